// The least that showing a window's picture can cost: filling an image of its size and putting that on the X server
// once, waiting until the server has it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class wxWindow;

class eScreenFloor
{
public:
    explicit eScreenFloor(wxWindow& window);
    ~eScreenFloor();

    // Fills the image with 0x00RRGGBB, puts it where the window lies, and waits for the server.
    void fillAndPut(uint32_t pixel);
    // Waits until the server has done all that was sent to it.
    void sync() const;

private:
    struct eX11;
    std::unique_ptr<eX11> m_x11;
    std::vector<uint32_t> m_pixels;
};

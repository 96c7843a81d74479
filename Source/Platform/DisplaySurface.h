#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

class wxDC;

// Whether the DC draws into a picture held by the display server, as a window's paint DC does on X11. There a
// rectangle's outline stroked on whole pixels comes out as whole pixels, corners and all; drawn in memory, its
// corners are rounded.
bool drawsOnDisplayServer(wxDC& dc);

// Fills rectangles with opaque colours straight into the pixels of the picture in memory that the DC draws on, within
// the DC's clipping, the same to the pixel as the DC's own fill: a fill through the toolkit's brush and path costs far
// more than its pixels. Only where the DC draws on such a picture unscaled and unturned; elsewhere fills() is false.
// While it lives, nothing else draws on the DC, but between pause() and resume().
class eDirectFills
{
public:
    explicit eDirectFills(wxDC& dc);
    ~eDirectFills();
    eDirectFills(const eDirectFills&) = delete;
    eDirectFills& operator=(const eDirectFills&) = delete;

    bool fills() const { return m_picture != nullptr; }
    // In the DC's logical coordinates; the colour as 0xRRGGBB.
    void fill(const wxRect& rect, uint32_t rgb);
    void pause();
    void resume();

    struct ePicture; // The platform's own.

private:
    std::unique_ptr<ePicture> m_picture;
};

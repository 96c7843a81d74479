#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class wxDC;
class wxWindow;

// Has the window's paint handler draw straight onto the screen, without the toolkit's own picture in between, which
// the display server would fill and copy. For a window that paints at once each pixel that it is asked to, and only
// once it is shown.
void paintWithoutBuffer(wxWindow& window);

// Gives the window a window of the display server's own, so that repainting it draws it alone, not the frame and the
// windows around it with it. The toolkit still draws each of its paints into a picture first. Its paint handler draws
// everything, its background too (see eThemeBackground). False where it stays as it was. Once it is shown.
bool paintOnItsOwn(wxWindow& window);

// The background that the toolkit's theme gives a window's ancestor, as it lies under the window. The theme takes far
// longer to draw it than a copy of its picture, which is kept until the place, a size or the theme changes.
class eThemeBackground
{
public:
    eThemeBackground();
    ~eThemeBackground();
    eThemeBackground(const eThemeBackground&) = delete;
    eThemeBackground& operator=(const eThemeBackground&) = delete;

    // Onto the window's paint.
    void draw(wxDC& dc, const wxWindow& window, const wxWindow& ancestor);

    // The picture, and the theme's style that it was drawn from; the platform's own.
    struct eKept;

private:
    std::unique_ptr<eKept> m_kept;
};

// Draws rows of 0x00RRGGBB pixels at the origin, without the copy and the conversion that a wxBitmap would cost. A row
// begins `stride` pixels after the one above it; 0 is the width.
void drawNativePixels(wxDC& dc, const uint32_t* pixels, int width, int height, int stride = 0);

// A picture of 0x00RRGGBB pixels, row by row, that is drawn where it lies. Each row begins on 16 bytes, so that it can
// be written four pixels at a time past the processor's cache. Where the display server runs on this
// machine, the picture is in memory that the server shares: showing it sends no pixels over the connection.
class eNativePixels
{
public:
    eNativePixels();
    ~eNativePixels();
    eNativePixels(eNativePixels&& other) noexcept;
    eNativePixels& operator=(eNativePixels&& other) noexcept;

    // What the pixels hold after a change of size is undefined.
    void resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // From one row to the next, in pixels: the width, rounded up to a multiple of four.
    int stride() const { return m_stride; }

    // To be written. It waits until the display server has read the picture that was last shown.
    uint32_t* pixels();
    const uint32_t* pixels() const { return m_pixels; }

    // At the origin of the device context, within its clipping.
    void show(wxDC& dc);
    // Only within the window's paint handler: at its origin, where the toolkit asks it to paint. A DC of the
    // toolkit's, which would take longer to make than the pixels take to show, is not needed.
    void show(wxWindow& window);

    // A DC that draws on the pixels as one on a bitmap of 24 bits does, the same to the pixel. It waits as pixels()
    // does; the pixels are not shown while it lives. Null where there are no pixels.
    std::unique_ptr<wxDC> drawingContext();

    // The memory shared with the display server; the platform's own.
    struct eShared;

private:
    void releaseShared();

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    uint32_t* m_pixels = nullptr;
    std::unique_ptr<eShared> m_shared; // Null where the server cannot share memory.
    bool m_sharingRefused = false;
    std::vector<uint32_t> m_ownPixels;
};

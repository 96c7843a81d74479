#include "UI/Graphs/GraphCanvas.h"

#include <wx/rawbmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace
{
// A steeper line shows no stairs worth smoothing, and is drawn as plain spans.
constexpr int steepestSmoothSlope = 8;

// Smoothing spreads a line over two pixels, which makes it look thinner than a level one. This makes up for it.
constexpr double smoothGain = 1.3;

uint32_t pack(eRgb colour)
{
    return colour.red << 16 | colour.green << 8 | colour.blue;
}

eRgb unpack(uint32_t pixel)
{
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

// The weight runs from 0 to 256. Red and blue are mixed in one multiplication.
uint32_t mix(uint32_t below, uint32_t above, uint32_t weight)
{
    const auto part = [&](uint32_t mask) {
        return ((below & mask) * (256 - weight) + (above & mask) * weight) >> 8 & mask;
    };
    return part(0xFF00FF) | part(0x00FF00);
}

void fillPixels(uint32_t* pixels, int count, uint32_t colour)
{
    // Blocks of a fixed size are what the compiler turns into vector instructions.
    constexpr int blockSize = 16;
    std::array<uint32_t, blockSize> block;
    block.fill(colour);
    if (count < blockSize)
        return void(std::fill_n(pixels, count, colour));
    for (int done = 0; done < count - blockSize; done += blockSize)
        std::memcpy(pixels + done, block.data(), sizeof block);
    std::memcpy(pixels + count - blockSize, block.data(), sizeof block);
}
}

void eGraphCanvas::reset(wxSize size, eRgb background)
{
    m_size = {std::max(size.x, 1), std::max(size.y, 1)};
    m_pixels.resize(static_cast<size_t>(m_size.x) * m_size.y);
    fillPixels(m_pixels.data(), m_size.x * m_size.y, pack(background));
    clearClip();
    graphLinesDrawn = graphRectsDrawn = 0;
}

void eGraphCanvas::drawSpan(int x, int y0, int y1, eRgb colour)
{
    const int top = std::max(std::min(y0, y1), m_clip.y);
    const int end = std::min(std::max(y0, y1) + 1, m_clip.y + m_clip.height);
    if (x >= m_clip.x && x < m_clip.x + m_clip.width && top < end)
        fillPixels(column(x) + top, end - top, pack(colour));
}

void eGraphCanvas::fillRect(const wxRect& rect, eRgb colour)
{
    const wxRect area = rect.Intersect(m_clip);
    for (int x = area.x; x < area.x + area.width; ++x)
        fillPixels(column(x) + area.y, area.height, pack(colour));
}

void eGraphCanvas::shadeRect(const wxRect& rect, eRgb colour, uint8_t alpha)
{
    const wxRect area = rect.Intersect(m_clip);
    for (int x = area.x; x < area.x + area.width; ++x)
    {
        for (uint32_t& pixel : std::span{column(x) + area.y, static_cast<size_t>(area.height)})
            pixel = mix(pixel, pack(colour), alpha + 1);
    }
}

void eGraphCanvas::drawPatternedRect(const wxRect& rect, uint16_t pattern, eRgb colour)
{
    const wxRect area = rect.Intersect(m_clip);
    for (int x = area.x; x < area.x + area.width; ++x)
    {
        for (int y = area.y; y < area.y + area.height; ++y)
        {
            if (pattern >> (x - rect.x + y - rect.y) % 16 & 1)
                column(x)[y] = pack(colour);
        }
    }
}

void eGraphCanvas::blendPixel(int x, int y, uint32_t colour, double coverage)
{
    if (x >= m_clip.x && x < m_clip.x + m_clip.width && y >= m_clip.y && y < m_clip.y + m_clip.height)
        column(x)[y] = mix(column(x)[y], colour, static_cast<uint32_t>(std::min(coverage * smoothGain, 1.0) * 256));
}

// Each step along the longer direction shares its colour between the two nearest pixels. `from` is the left end.
void eGraphCanvas::drawSmoothLine(wxPoint from, wxPoint to, uint32_t colour)
{
    const wxPoint delta = to - from;
    const bool level = delta.x >= std::abs(delta.y);
    const int steps = level ? delta.x : std::abs(delta.y);
    const double slope = static_cast<double>(level ? delta.y : delta.x) / steps;
    const int first = level ? std::max(m_clip.x - from.x, 0) : 0;
    const int last = level ? std::min(m_clip.x + m_clip.width - from.x, steps) : steps;
    for (int step = first; step <= last; ++step)
    {
        const double across = step * slope;
        const int whole = static_cast<int>(std::floor(across));
        const double fraction = across - whole;
        const int x = from.x + (level ? step : whole);
        const int y = from.y + (level ? whole : delta.y > 0 ? step : -step);
        blendPixel(x, y, colour, 1 - fraction);
        blendPixel(x + !level, y + level, colour, fraction);
    }
}

void eGraphCanvas::drawLine(wxPoint from, wxPoint to, eRgb colour)
{
    if (to.x < from.x)
        std::swap(from, to);
    const wxPoint delta = to - from;
    if (delta.x > 1 && std::abs(delta.y) <= steepestSmoothSlope * delta.x)
        return drawSmoothLine(from, to, pack(colour));

    // Each column takes the part of the line that is nearest to it.
    int y = from.y;
    for (int step = 0; step < delta.x; ++step)
    {
        const int end = from.y + delta.y * (2 * step + 1) / (2 * delta.x);
        drawSpan(from.x + step, y, end, colour);
        y = end + (end < to.y) - (end > to.y);
    }
    drawSpan(to.x, y, to.y, colour);
}

eRgb eGraphCanvas::pixel(int x, int y) const
{
    return unpack(m_pixels.at(static_cast<size_t>(x) * m_size.y + y));
}

wxBitmap eGraphCanvas::toBitmap() const
{
    // Columns become rows a strip at a time, so that what is read stays in the processor's cache.
    constexpr int stripWidth = 32;
    const int width = m_size.x;
    const int height = m_size.y;

    wxBitmap bitmap{m_size, 24};
    wxNativePixelData data{bitmap};
    for (int left = 0; data && left < width; left += stripWidth)
    {
        const int count = std::min(stripWidth, width - left);
        wxNativePixelData::Iterator rowStart{data};
        rowStart.OffsetX(data, left);
        for (int y = 0; y < height; ++y, rowStart.OffsetY(data, 1))
        {
            const uint32_t* source = &m_pixels[static_cast<size_t>(left) * height + y];
            wxNativePixelData::Iterator target = rowStart;
            for (int i = 0; i < count; ++i, ++target, source += height)
            {
                const eRgb colour = unpack(*source);
                target.Red() = colour.red;
                target.Green() = colour.green;
                target.Blue() = colour.blue;
            }
        }
    }
    return bitmap;
}

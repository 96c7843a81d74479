#include "UI/Graphs/CanvasStrip.h"

#include <wx/image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// A steeper line shows no stairs worth smoothing, and is drawn as plain spans.
constexpr int steepestSmoothSlope = 8;

// Smoothing spreads a line over two pixels, which makes it look thinner than a level one. This makes up for it.
constexpr double smoothGain = 1.3;

// Four pixels, which the processor handles at once.
using eQuad = uint32_t __attribute__((vector_size(16)));
constexpr int quadSize = 4;

eQuad loadQuad(const uint32_t* pixels)
{
    eQuad quad;
    std::memcpy(&quad, pixels, sizeof quad);
    return quad;
}

void storeQuad(uint32_t* pixels, eQuad quad)
{
    std::memcpy(pixels, &quad, sizeof quad);
}

// The weight runs from 0 to 256. Red and blue are mixed in one multiplication.
uint32_t mix(uint32_t below, uint32_t above, uint32_t weight)
{
    const auto part = [&](uint32_t mask) {
        return ((below & mask) * (256 - weight) + (above & mask) * weight) >> 8 & mask;
    };
    return part(0xFF00FF) | part(0x00FF00);
}

// The same for four pixels, a byte in sixteen bits, as the processor multiplies sixteen bits at once.
using eQuadBytes = uint8_t __attribute__((vector_size(16)));
using eQuadWords = uint16_t __attribute__((vector_size(32)));

eQuad mix(eQuad below, uint32_t above, uint32_t weight)
{
    // A cast between vectors of one size keeps the bits.
    const eQuadWords under = __builtin_convertvector((eQuadBytes)below, eQuadWords);
    const eQuadWords over = __builtin_convertvector((eQuadBytes)(eQuad{} + above), eQuadWords);
    const eQuadWords mixed = (under * static_cast<uint16_t>(256 - weight) + over * static_cast<uint16_t>(weight)) >> 8;
    return (eQuad) __builtin_convertvector(mixed, eQuadBytes);
}

uint32_t cover(uint32_t pixel, eRgb colour, eRgb share)
{
    const auto part = [](unsigned below, unsigned above, unsigned weight) {
        return static_cast<uint8_t>((below * (255 - weight) + above * weight + 127) / 255);
    };
    const eRgb below = unpackPixel(pixel);
    return packPixel({part(below.red, colour.red, share.red), part(below.green, colour.green, share.green),
                      part(below.blue, colour.blue, share.blue)});
}

// The last stores overlap those before them, which is quicker than going on pixel by pixel.
void fillPixels(uint32_t* pixels, int count, uint32_t colour)
{
    constexpr int blockSize = 4 * quadSize;
    const eQuad quad = eQuad{} + colour;
    if (count < quadSize)
    {
        if (count > 0)
            pixels[0] = pixels[count / 2] = pixels[count - 1] = colour;
        return;
    }
    const auto storeFour = [&](int first, int second, int third, int fourth) {
        storeQuad(pixels + first, quad);
        storeQuad(pixels + second, quad);
        storeQuad(pixels + third, quad);
        storeQuad(pixels + fourth, quad);
    };
    int done = 0;
    for (; done + blockSize < count; done += blockSize)
        storeFour(done, done + quadSize, done + 2 * quadSize, done + 3 * quadSize);
    const int last = count - quadSize;
    storeFour(std::min(done, last), std::min(done + quadSize, last), std::min(done + 2 * quadSize, last), last);
}

// Writes past the processor's cache, which then need not first read what it overwrites: the picture is read next by
// the display server, not by us. The address is a multiple of 16 bytes.
void streamQuad(uint32_t* pixels, eQuad quad)
{
#ifdef __SSE2__
    _mm_stream_si128(reinterpret_cast<__m128i*>(pixels), reinterpret_cast<__m128i>(quad));
#else
    storeQuad(pixels, quad);
#endif
}

// Turns four columns of four pixels into four rows.
template <void storeQuad(uint32_t*, eQuad)>
void transposeQuads(const uint32_t* columns, size_t height, uint32_t* rows, size_t width)
{
    const eQuad a = loadQuad(columns);
    const eQuad b = loadQuad(columns + height);
    const eQuad c = loadQuad(columns + 2 * height);
    const eQuad d = loadQuad(columns + 3 * height);
    const eQuad upperLeft = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const eQuad upperRight = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const eQuad lowerLeft = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const eQuad lowerRight = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    storeQuad(rows, __builtin_shufflevector(upperLeft, upperRight, 0, 1, 4, 5));
    storeQuad(rows + width, __builtin_shufflevector(upperLeft, upperRight, 2, 3, 6, 7));
    storeQuad(rows + 2 * width, __builtin_shufflevector(lowerLeft, lowerRight, 0, 1, 4, 5));
    storeQuad(rows + 3 * width, __builtin_shufflevector(lowerLeft, lowerRight, 2, 3, 6, 7));
}
}

void eCanvasStrip::begin(int left, int width, int height)
{
    m_left = left;
    m_width = width;
    m_height = height;
    m_pixels.resize(static_cast<size_t>(width) * height);
    m_heldSpans.assign(width, {});
    m_clip = {left, 0, width, height};
}

void eCanvasStrip::fill(eRgb colour)
{
    fillPixels(m_pixels.data(), m_width * m_height, packPixel(colour));
}

// Where the height is no multiple of four, the last quads of a column overlap those before them. Columns beyond the
// last whole quad are copied pixel by pixel.
void eCanvasStrip::store(uint32_t* rows, size_t stride)
{
    drawHeldSpans();
    const size_t height = m_height;
    const int quadsEnd = m_width / quadSize * quadSize;
    const bool aligned = reinterpret_cast<uintptr_t>(rows) % sizeof(eQuad) == 0 && stride % quadSize == 0;
    const auto transpose = aligned ? transposeQuads<streamQuad> : transposeQuads<storeQuad>;
    for (size_t top = 0; top < height; top += quadSize)
    {
        const size_t y = std::min(top, height - quadSize);
        for (int x = 0; x < quadsEnd; x += quadSize)
            transpose(storedColumn(m_left + x) + y, height, rows + y * stride + x, stride);
    }
#ifdef __SSE2__
    _mm_sfence();
#endif
    for (int x = quadsEnd; x < m_width; ++x)
    {
        for (size_t y = 0; y < height; ++y)
            rows[y * stride + x] = storedColumn(m_left + x)[y];
    }
}

inline uint32_t* eCanvasStrip::column(int x)
{
    if (eSpan& held = m_heldSpans[x - m_left]; held.top < held.end)
    {
        fillPixels(storedColumn(x) + held.top, held.end - held.top, held.colour);
        held = {};
    }
    return storedColumn(x);
}

void eCanvasStrip::drawHeldSpans()
{
    for (int x = m_left; x < m_left + m_width; ++x)
        column(x);
}

inline bool eCanvasStrip::isInClip(int x, int y) const
{
    return x >= m_clip.x && x < m_clip.x + m_clip.width && y >= m_clip.y && y < m_clip.y + m_clip.height;
}

void eCanvasStrip::drawSpan(int x, int y0, int y1, eRgb colour)
{
    const int top = std::max(std::min(y0, y1), m_clip.y);
    const int end = std::min(std::max(y0, y1) + 1, m_clip.y + m_clip.height);
    if (x < m_clip.x || x >= m_clip.x + m_clip.width || top >= end)
        return;

    eSpan& held = m_heldSpans[x - m_left];
    if (held.colour == packPixel(colour) && top <= held.end && end >= held.top)
    {
        held = {std::min(top, held.top), std::max(end, held.end), held.colour};
        return;
    }
    const int below = std::max(end, held.top);
    fillPixels(storedColumn(x) + held.top, std::min(top, held.end) - held.top, held.colour);
    fillPixels(storedColumn(x) + below, held.end - below, held.colour);
    held = {top, end, packPixel(colour)};
}

void eCanvasStrip::fillRect(const wxRect& rect, eRgb colour)
{
    const wxRect area = rect.Intersect(m_clip);
    for (int x = area.x; x < area.x + area.width; ++x)
        fillPixels(column(x) + area.y, area.height, packPixel(colour));
}

void eCanvasStrip::shadeRect(const wxRect& rect, eRgb colour, uint8_t alpha)
{
    const wxRect area = rect.Intersect(m_clip);
    for (int x = area.x; x < area.x + area.width; ++x)
    {
        uint32_t* pixels = column(x) + area.y;
        int y = 0;
        for (; y + quadSize <= area.height; y += quadSize)
            storeQuad(pixels + y, mix(loadQuad(pixels + y), packPixel(colour), alpha + 1));
        for (; y < area.height; ++y)
            pixels[y] = mix(pixels[y], packPixel(colour), alpha + 1);
    }
}

void eCanvasStrip::drawPatternedRect(const wxRect& rect, uint16_t pattern, eRgb colour)
{
    const wxRect area = rect.Intersect(m_clip);
    const uint32_t pixel = packPixel(colour);
    // A line one pixel high, as the grid's are, leaves every column without a dot untouched.
    if (area.height == 1)
    {
        const int y = area.y;
        for (int x = area.x; x < area.x + area.width; ++x)
        {
            if (pattern >> ((x - rect.x + y - rect.y) & 15) & 1)
                column(x)[y] = pixel;
        }
        return;
    }
    for (int x = area.x; x < area.x + area.width; ++x)
    {
        uint32_t* pixels = column(x);
        for (int y = area.y; y < area.y + area.height; ++y)
        {
            if (pattern >> ((x - rect.x + y - rect.y) & 15) & 1)
                pixels[y] = pixel;
        }
    }
}

// Each step along the longer direction shares its colour between the two nearest pixels. `from` is the left end.
// A step gives the same pixels whichever strip draws it, so that a line across strips shows no seam.
void eCanvasStrip::drawSmoothLine(wxPoint from, wxPoint to, uint32_t colour)
{
    const wxPoint delta = to - from;
    const bool level = delta.x >= std::abs(delta.y);
    const int steps = level ? delta.x : std::abs(delta.y);
    const double slope = static_cast<double>(level ? delta.y : delta.x) / steps;
    const int first = level ? std::max(m_clip.x - from.x, 0) : 0;
    const int last = level ? std::min(m_clip.x + m_clip.width - from.x, steps) : steps;

    // Each step's two pixels lie in one column or in two neighbours, whose addresses are kept: an even and an odd one.
    std::array<int, 2> columnXs{INT_MIN, INT_MIN};
    std::array<uint32_t*, 2> columns{};
    const auto blend = [&](int x, int y, double coverage) {
        if (!isInClip(x, y))
            return;
        if (columnXs[x & 1] != x)
        {
            columnXs[x & 1] = x;
            columns[x & 1] = column(x);
        }
        uint32_t& pixel = columns[x & 1][y];
        pixel = mix(pixel, colour, static_cast<uint32_t>(std::min(coverage * smoothGain, 1.0) * 256));
    };
    for (int step = first; step <= last; ++step)
    {
        const double across = step * slope;
        const int whole = static_cast<int>(std::floor(across));
        const double fraction = across - whole;
        const int x = from.x + (level ? step : whole);
        const int y = from.y + (level ? whole : delta.y > 0 ? step : -step);
        blend(x, y, 1 - fraction);
        blend(x + !level, y + level, fraction);
    }
}

void eCanvasStrip::drawLineToSpan(wxPoint from, wxPoint to, int y0, int y1, eRgb colour)
{
    const wxPoint delta = to - from;
    if (delta.x > 1 && std::abs(delta.y) <= steepestSmoothSlope * delta.x)
    {
        drawSmoothLine(from, to, packPixel(colour));
        return drawSpan(to.x, y0, y1, colour);
    }

    // Each column takes the part of the line that is nearest to it.
    int y = from.y;
    for (int step = 0; step < delta.x; ++step)
    {
        const int end = from.y + delta.y * (2 * step + 1) / (2 * delta.x);
        drawSpan(from.x + step, y, end, colour);
        y = end + (end < to.y) - (end > to.y);
    }
    // The line's last part and the span are drawn as one where they touch.
    const int top = std::min(y0, y1);
    const int bottom = std::max(y0, y1);
    const int lineTop = std::min(y, to.y);
    const int lineBottom = std::max(y, to.y);
    if (lineTop > bottom + 1 || lineBottom + 1 < top)
    {
        drawSpan(to.x, y, to.y, colour);
        return drawSpan(to.x, top, bottom, colour);
    }
    drawSpan(to.x, std::min(top, lineTop), std::max(bottom, lineBottom), colour);
}

void eCanvasStrip::drawColumns(std::span<const eTraceColumn> columns, int first, int end, eRgb colour, bool dots)
{
    for (int i = first; i < end; ++i)
    {
        const eTraceColumn& column = columns[i];
        if (column.isGap())
            continue;
        if (dots)
        {
            for (int x = column.x - 1; x <= column.x + 1; ++x)
                drawSpan(x, column.top - 1, column.bottom + 1, colour);
        }
        else if (i == 0 || columns[i - 1].isGap())
        {
            drawSpan(column.x, column.top, column.bottom, colour);
        }
        else
        {
            const eTraceColumn& previous = columns[i - 1];
            drawLineToSpan({previous.x, previous.last}, {column.x, column.first}, column.top, column.bottom, colour);
        }
    }
}

void eCanvasStrip::drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour, bool leftToRight)
{
    if (leftToRight)
    {
        const auto from =
            std::ranges::partition_point(ink, [&](const eInkDot& dot) { return at.x + dot.x < m_clip.x; });
        const auto to = std::ranges::partition_point(
            std::span{from, ink.end()}, [&](const eInkDot& dot) { return at.x + dot.x < m_clip.x + m_clip.width; });
        ink = std::span{from, to};
    }
    // A text's dots come column by column.
    int x = INT_MIN;
    uint32_t* pixels = nullptr;
    for (const eInkDot& dot : ink)
    {
        if (!isInClip(at.x + dot.x, at.y + dot.y))
            continue;
        if (at.x + dot.x != x)
        {
            x = at.x + dot.x;
            pixels = column(x);
        }
        uint32_t& pixel = pixels[at.y + dot.y];
        pixel = cover(pixel, colour, dot.cover);
    }
}

void eCanvasStrip::drawImage(const wxImage& image, wxPoint at)
{
    const wxSize size = image.GetSize();
    const uint8_t* rgb = image.GetData();
    const uint8_t* alpha = image.GetAlpha();
    for (int y = at.y; y < at.y + size.y; ++y)
    {
        for (int x = at.x; x < at.x + size.x; ++x, rgb += 3, ++alpha)
        {
            if (isInClip(x, y))
                column(x)[y] = cover(column(x)[y], {rgb[0], rgb[1], rgb[2]}, {*alpha, *alpha, *alpha});
        }
    }
}

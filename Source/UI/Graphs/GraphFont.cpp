/*
 * Has the toolkit render a text once, keeps the pixels it covers, and afterwards draws it by
 * handing those to the canvas. Measuring and drawing split a text in the same way, so a measured
 * width is the width drawn. The cache changes inside const methods, so one font must not be used
 * by several threads at once.
 */
#include "UI/Graphs/GraphFont.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
constexpr size_t mostPieces = 2000;
constexpr int overhang = 3;      // How far a letter may reach out of its box.
constexpr int widestText = 8000; // No screen shows more.
}

eGraphFont::eGraphFont(const wxFont& face, int points) : m_font{face}
{
    m_font.SetPointSize(points);
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    dc.SetFont(m_font);
    m_lineHeight = std::max(dc.GetCharHeight(), 1);
    m_ascent = dc.GetFontMetrics().ascent;
}

// White on black gives the share of each pixel that the text covers.
eGraphFont::ePiece eGraphFont::render(const wxString& text) const
{
    // A memory DC needs a bitmap to measure with; the real one is made once the size is known.
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    dc.SetFont(m_font);
    const wxSize size = dc.GetMultiLineTextExtent(text);
    dc.SelectObject(wxNullBitmap);
    // A text of 40 by 15 gets 46 by 21 pixels. The margin also keeps the bitmap from being empty
    // for an empty text. Only the bitmap is capped, not the width reported.
    bitmap.Create(std::min(size.x, widestText) + 2 * overhang, std::min(size.y, widestText) + 2 * overhang, 24);
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(m_font);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, overhang, overhang);
    dc.SelectObject(wxNullBitmap);

    ePiece result{size.x, {}};
    const wxImage image = bitmap.ConvertToImage();
    // Column by column, so that the dots come left to right. Places count from the text's own
    // corner and can be negative in the overhang.
    for (int x = 0; x < image.GetWidth(); ++x)
    {
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            if (const eRgb cover{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; cover != eRgb{0, 0, 0})
                result.ink.push_back({x - overhang, y - overhang, cover});
        }
    }
    return result;
}

const eGraphFont::ePiece& eGraphFont::piece(const std::wstring& text) const
{
    if (const auto found = m_pieces.find(text); found != m_pieces.end())
        return found->second;
    // Clearing ends all references returned before, so each piece must be used before the next is
    // asked for.
    if (m_pieces.size() >= mostPieces)
        m_pieces.clear();
    return m_pieces[text] = render(text);
}

template <class Visit>
void eGraphFont::forEachPiece(const wxString& text, Visit visit) const
{
    // "12.5" becomes four pieces, while "12.5 V" is kept whole because of the V. However many
    // numbers are shown, they need no more than 15 pieces. An empty text visits nothing.
    const std::wstring characters = text.ToStdWstring();
    if (characters.find_first_not_of(L"0123456789.,:- ") != std::wstring::npos)
        return visit(piece(characters));
    for (const wchar_t character : characters)
        visit(piece({character}));
}

int eGraphFont::widthOf(const wxString& text) const
{
    int width = 0;
    forEachPiece(text, [&](const ePiece& part) { width += part.width; });
    return width;
}

void eGraphFont::draw(eGraphCanvas& canvas, const wxString& text, wxPoint at, eRgb colour) const
{
    forEachPiece(text, [&](const ePiece& part) {
        canvas.drawInk(part.ink, at, colour);
        at.x += part.width;
    });
}

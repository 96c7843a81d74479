#pragma once

#include "UI/Graphs/GraphCanvas.h"

#include <wx/font.h>

#include <string>
#include <unordered_map>

// A font whose texts the toolkit lays out once, and not for each picture. Numbers change from one picture to the next,
// so they are put together from their characters.
class eGraphFont
{
public:
    eGraphFont(const wxFont& face, int points);

    const wxFont& native() const { return m_font; }
    int lineHeight() const { return m_lineHeight; }
    int ascent() const { return m_ascent; }

    int widthOf(const wxString& text) const;
    void draw(eGraphCanvas& canvas, const wxString& text, wxPoint at, eRgb colour) const;

private:
    struct ePiece
    {
        int width = 0;
        std::vector<eGraphCanvas::eInkDot> ink;
    };

    ePiece render(const wxString& text) const;
    const ePiece& piece(const std::wstring& text) const;
    template <class Visit>
    void forEachPiece(const wxString& text, Visit visit) const;

    wxFont m_font;
    int m_lineHeight;
    int m_ascent;
    mutable std::unordered_map<std::wstring, ePiece> m_pieces;
};

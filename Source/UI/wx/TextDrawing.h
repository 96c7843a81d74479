// Drawing and measuring texts that are painted again and again. Measuring a text costs as much as drawing it, and a
// device context's DrawText measures each text once more for its bounding box, which nothing here asks for.
#pragma once

#include "Platform/ShapedText.h"

#include <wx/dc.h>

#include <map>
#include <tuple>
#include <unordered_map>

// Draws in the DC's font and text colour, pixel for pixel as DrawText and DrawRotatedText would, without measuring.
void drawTextUnmeasured(wxDC& dc, const wxString& text, const wxPoint& at);
void drawRotatedTextUnmeasured(wxDC& dc, const wxString& text, const wxPoint& at, double degrees);

// Texts that do not overlap, each drawn as drawTextUnmeasured() draws it, but those that can be in a pass together,
// at the latest when the run ends: a grid's hundreds of numbers cost a few passes instead of one each. Nothing else
// drawn on the DC while the run lasts may overlap its texts.
class eTextRun
{
public:
    explicit eTextRun(wxDC& dc) : m_dc{dc}, m_shaped{dc} {}

    void draw(const wxString& text, const wxPoint& at);

private:
    wxDC& m_dc;
    eShapedTextRun m_shaped;
};

// The sizes of texts, and their shortened forms, in each font that they were measured in, kept from one paint to the
// next.
class eTextExtents
{
public:
    // Chooses the sizes for the DC's font, scale and kind; call it after each change of font.
    void prepare(const wxDC& dc);

    // As the DC's GetTextExtent gives it, after a prepare() for the DC's present font.
    wxSize of(const wxDC& dc, const wxString& text);
    // As wxControl::Ellipsize with wxELLIPSIZE_END gives it.
    wxString shortened(const wxDC& dc, const wxString& text, int width, int flags);

private:
    // More texts than any window shows at a time; what is in a full table is forgotten and measured again.
    static constexpr size_t maxTexts = 4096;

    struct eFont
    {
        std::unordered_map<wxString, wxSize> sizes;
        std::map<std::tuple<wxString, int, int>, wxString> shortened; // By text, width and flags.
    };

    std::map<wxString, eFont> m_fonts; // By the font's description, the scale and the kind of DC.
    eFont* m_font = nullptr;
};

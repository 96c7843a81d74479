// Texts drawn again and again keep their shaping: laying a text out into glyphs costs more than drawing them.
#pragma once

#include <wx/gdicmn.h>

#include <memory>
#include <optional>

class wxDC;
class wxString;

// Draws the text in the DC's font and text colour where DrawText would put it, looking the same to the pixel, and
// without measuring it for the DC's bounding box. False where the DC or the font does not allow it: the caller draws
// it then.
bool drawShapedText(wxDC& dc, const wxString& text, const wxPoint& at);

// The size of the text as drawShapedText() lays it out, from the same kept layout: measuring a text before drawing it
// shapes it once. Nothing where drawShapedText() would return false.
std::optional<wxSize> shapedTextSize(wxDC& dc, const wxString& text);

// How many times a text has been laid out for drawShapedText() and shapedTextSize(). A text drawn again on the same
// kind of surface with the same font options is drawn from its kept layout.
unsigned shapedTextsLaidOut();

// Texts that do not overlap, drawn as drawShapedText() draws each, in fewer passes: the glyphs of those in one font
// and colour are kept and drawn together, which costs far less than a pass for each text. They are drawn at the
// latest when the run ends; whatever else is drawn on the DC meanwhile must not overlap them.
class eShapedTextRun
{
public:
    explicit eShapedTextRun(wxDC& dc);
    ~eShapedTextRun();
    eShapedTextRun(const eShapedTextRun&) = delete;
    eShapedTextRun& operator=(const eShapedTextRun&) = delete;

    // In the DC's font and text colour, as drawShapedText() would, and false where it would.
    bool add(const wxString& text, const wxPoint& at);
    // Draws what is kept.
    void flush();

private:
    struct eKept;

    wxDC& m_dc;
    std::unique_ptr<eKept> m_kept;
};

#include "UI/Graphs/ReadOut.h"

#include "Platform/GlyphText.h"
#include "Platform/ShapedText.h"

#include <wx/dcclient.h>

#include <utility>

namespace
{
constexpr const char* nameEnd = ": ";

// "C: 1:02.345s" is the name "C: ", the number "1:02.345" and the unit "s". The name and the unit keep their shaping;
// the number, which changes, is put together from the pictures of its characters.
bool drawInParts(wxDC& dc, const wxString& label)
{
    const size_t nameLength = label.find(nameEnd);
    if (nameLength == wxString::npos)
        return false;
    const wxString name = label.Left(nameLength + 2);
    size_t numberEnd = name.length();
    while (numberEnd < label.length() && isGlyphText(label.Mid(numberEnd, 1)))
        ++numberEnd;
    const wxString number = label.Mid(name.length(), numberEnd - name.length());
    const wxString unit = label.Mid(numberEnd);
    // Each part is measured before any is drawn: a part that could be measured is drawn.
    const std::optional<wxSize> nameSize = shapedTextSize(dc, name);
    const std::optional<wxSize> numberSize = glyphTextSize(dc, number);
    if (!nameSize || !numberSize || (!unit.empty() && !shapedTextSize(dc, unit)))
        return false;
    drawShapedText(dc, name, {0, 0});
    drawGlyphText(dc, number, {nameSize->x, 0});
    if (!unit.empty())
        drawShapedText(dc, unit, {nameSize->x + numberSize->x, 0});
    return true;
}
}

eReadOut::eReadOut(wxWindow* parent, const wxSize& size)
    : wxGenericStaticText{parent, wxID_ANY, {}, wxDefaultPosition, size, wxST_NO_AUTORESIZE}
{
    // It draws its background itself, as the tool bar's theme gives it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &eReadOut::onPaint, this);
}

// A single line at the top left, as the static text puts it; anything else the static text draws. A new text is drawn
// without the frame around it, which would cost several times the text at each refresh.
void eReadOut::onPaint(wxPaintEvent& event)
{
    if (!std::exchange(m_onItsOwn, true))
        CallAfter([this] { paintOnItsOwn(*this); });
    const wxString label = GetLabel();
    {
        wxPaintDC dc{this};
        m_background.draw(dc, *this, *GetParent());
        if (IsEnabled() && label.find_first_of("\n&") == wxString::npos)
        {
            dc.SetFont(GetFont());
            dc.SetTextForeground(GetForegroundColour());
            if (!drawInParts(dc, label) && !drawShapedText(dc, label, {0, 0}))
                dc.DrawText(label, 0, 0);
            return;
        }
    }
    event.Skip();
}

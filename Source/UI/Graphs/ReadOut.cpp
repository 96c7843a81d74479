#include "UI/Graphs/ReadOut.h"

#include "Platform/ShapedText.h"

#include <wx/dcclient.h>

eReadOut::eReadOut(wxWindow* parent, const wxSize& size)
    : wxGenericStaticText{parent, wxID_ANY, {}, wxDefaultPosition, size, wxST_NO_AUTORESIZE}
{
    Bind(wxEVT_PAINT, &eReadOut::onPaint, this);
}

// A single line at the top left, as the static text puts it; anything else it draws itself.
void eReadOut::onPaint(wxPaintEvent& event)
{
    const wxString label = GetLabel();
    if (!IsEnabled() || label.find_first_of("\n&") != wxString::npos)
        return event.Skip();
    wxPaintDC dc{this};
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    if (!drawShapedText(dc, label, {0, 0}))
        dc.DrawText(label, 0, 0);
}

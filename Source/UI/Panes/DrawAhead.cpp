/*
 * Warms up text drawing in two passes: first every distinct font found in the hidden window's
 * tree, then the panes themselves. The pictures are thrown away, as only the side effects of
 * drawing into them are wanted. Where no device context is to be had, that part is skipped.
 */
#include "UI/Panes/DrawAhead.h"

#include "Platform/HiddenDrawing.h"
#include "UI/Panes/ContainerPane.h"

#include <wx/dc.h>

#include <set>

namespace
{
// The characters of numbers, units and captions.
constexpr const char* sample = "0123456789.,:-+%/ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";

void collectFonts(const wxWindow& window, std::set<wxString>& seen, std::vector<wxFont>& fonts)
{
    const wxFont font = window.GetFont();
    // The font's description is the key, so windows that share a font add its regular and bold
    // forms just once.
    for (const wxFont& each : {font, font.Bold()})
        if (each.IsOk() && seen.insert(each.GetNativeFontInfoDesc()).second)
            fonts.push_back(each);
    for (const wxWindow* child : window.GetChildren())
        collectFonts(*child, seen, fonts);
}
}

void drawAhead(wxWindow& hidden, wxWindow& shown, const std::vector<eContainerPane*>& panes)
{
    std::set<wxString> seen;
    std::vector<wxFont> fonts;
    collectFonts(hidden, seen, fonts);
    // One pixel is enough, since the text is measured and drawn only for its effect on the font.
    if (const eHiddenDrawing texts{shown, {1, 1}}; wxDC* dc = texts.dc())
        for (const wxFont& font : fonts)
        {
            dc->SetFont(font);
            dc->GetTextExtent(sample);
            dc->DrawText(sample, 0, 0);
        }
    for (eContainerPane* pane : panes)
    {
        // A hidden pane or one without an area is passed over, as a picture needs a positive size.
        if (!pane->IsShown() || pane->GetClientSize().x <= 0 || pane->GetClientSize().y <= 0)
            continue;
        if (const eHiddenDrawing picture{shown, pane->GetClientSize()}; wxDC* dc = picture.dc())
            pane->drawAhead(*dc);
    }
}

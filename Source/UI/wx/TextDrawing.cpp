/*
 * Draws and measures texts while sparing the DC repeated work. Unrotated text is tried as shaped
 * text first; what that refuses, and rotated text, goes to the graphics context behind the DC, or
 * to the DC itself. Measured results are kept in a table for each font, which prepare() selects
 * and the lookups fill on a miss.
 */
#include "UI/wx/TextDrawing.h"

#include <wx/control.h>
#include <wx/graphics.h>

#include <numbers>
#include <typeinfo>

namespace
{
constexpr size_t maxFonts = 16;
} // namespace

void drawTextUnmeasured(wxDC& dc, const wxString& text, const wxPoint& at)
{
    if (drawShapedText(dc, text, at))
        return;
    // A DC that draws through a graphics context has handed it its font and text colour.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // DrawText also handles a text background and other raster operations, which the direct call
    // below leaves out, so such DCs take the full path.
    if (!context || text.empty() || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT ||
        dc.GetLogicalFunction() != wxCOPY)
        return dc.DrawText(text, at);
    context->DrawText(text, at.x, at.y);
}

void eTextRun::draw(const wxString& text, const wxPoint& at)
{
    if (m_shaped.add(text, at))
        return;
    m_shaped.flush();
    drawTextUnmeasured(m_dc, text, at);
}

void drawRotatedTextUnmeasured(wxDC& dc, const wxString& text, const wxPoint& at, double degrees)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context || text.empty() || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT ||
        dc.GetLogicalFunction() != wxCOPY)
        return dc.DrawRotatedText(text, at, degrees);
    // The context takes radians: 90 degrees become about 1.571.
    context->DrawText(text, at.x, at.y, degrees * std::numbers::pi / 180);
}

void eTextExtents::prepare(const wxDC& dc)
{
    // A window and a picture in memory may hint a font differently.
    wxString key = dc.GetFont().GetNativeFontInfoDesc();
    key << ' ' << dc.GetContentScaleFactor() << ' ' << typeid(*dc.GetImpl()).name();
    // Clearing leaves m_font dangling, but only until it is set just below. A known key never
    // clears the tables.
    if (m_fonts.size() >= maxFonts && !m_fonts.contains(key))
        m_fonts.clear();
    m_font = &m_fonts[key];
    // Sizes and shortened forms count together, and only here, so a table may outgrow the limit
    // until the next prepare().
    if (m_font->sizes.size() + m_font->shortened.size() > maxTexts)
        *m_font = {};
}

wxSize eTextExtents::of(const wxDC& dc, const wxString& text)
{
    if (!m_font)
        return dc.GetTextExtent(text);
    const auto [entry, isNew] = m_font->sizes.try_emplace(text);
    if (isNew)
        entry->second = dc.GetTextExtent(text);
    return entry->second;
}

wxString eTextExtents::shortened(const wxDC& dc, const wxString& text, int width, int flags)
{
    if (!m_font)
        return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, flags);
    // The same text cut to another width or with other flags is another entry.
    const auto [entry, isNew] = m_font->shortened.try_emplace({text, width, flags});
    if (isNew)
        entry->second = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, flags);
    return entry->second;
}

/*
 * Draws texts and icons into the canvas at once, or queues them until show() has put the canvas on
 * the DC, so show() must follow the last of them.
 */
#include "UI/Graphs/GraphLettering.h"

#include "UI/Graphs/GraphStyle.h"

#include <wx/dc.h>
#include <wx/image.h>

eGraphLettering::eGraphLettering(eGraphCanvas& canvas, wxDC& dc)
    : m_canvas{canvas}, m_dc{dc}, m_fineScreen{dc.GetContentScaleFactor() != 1}
{
}

void eGraphLettering::drawText(const eGraphFont& font, const wxString& text, wxPoint at, eRgb colour)
{
    if (!m_fineScreen)
        return font.draw(m_canvas, text, at, colour);
    // The text is copied but the font is held by reference, so the font must live until show().
    const auto draw = [&font, text, at, colour](wxDC& dc) {
        dc.SetFont(font.native());
        dc.SetTextForeground(colour);
        dc.DrawText(text, at);
    };
    // The clip is stored too, since the canvas may have another by the time show() runs.
    m_overlays.push_back({m_canvas.clip(), draw});
}

void eGraphLettering::drawIcon(const eGraphIcon& icon, wxPoint at)
{
    if (!m_fineScreen && icon.bitmap.GetScaleFactor() == 1)
        return m_canvas.drawImage(icon.image, at);
    m_overlays.push_back({m_canvas.clip(), [bitmap = icon.bitmap, at](wxDC& dc) { dc.DrawBitmap(bitmap, at, true); }});
}

void eGraphLettering::show()
{
    m_canvas.show(m_dc);
    for (const eOverlay& overlay : m_overlays)
    {
        const wxDCClipper clipper{m_dc, overlay.clip};
        overlay.draw(m_dc);
    }
}

#include "UI/Logs/TuneDisplay/TuneDisplayView.h"

#include "Platform/PaintRegion.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"

#include <wx/window.h>

void eTuneDisplayView::tick()
{
    ++m_blinkTicks;
    eTuneDisplayPicture picture = theTuneDisplay->takePicture(m_canvas.GetClientSize(), m_shown, m_blinkTicks);
    for (const wxRect& area : eTuneDisplayCore::changedAreas(m_shown, picture, m_valueBands))
        m_canvas.RefreshRect(area, false);
    m_shown = std::move(picture);
}

// Draws the display as it is now, not as the last tick took it: a channel may have gone since, and the readings
// moved. Whatever differs from that tick's picture outside this paint is painted next, so that the screen never keeps
// a reading that the next tick would take for drawn.
void eTuneDisplayView::paint(wxDC& dc)
{
    eTuneDisplayPicture picture = theTuneDisplay->takePicture(m_canvas.GetClientSize(), m_shown, m_blinkTicks);
    const wxRegion update = paintedRegion(dc, m_canvas.GetUpdateRegion());
    if (m_shown.size != picture.size)
        m_valueBands.clear();
    theTuneDisplay->draw(dc, picture, update.IsEmpty() ? nullptr : &update, &m_valueBands);
    for (const wxRect& area : eTuneDisplayCore::changedAreas(m_shown, picture, m_valueBands))
    {
        if (!update.IsEmpty() && update.Contains(area) != wxInRegion)
            m_canvas.RefreshRect(area, false);
    }
    m_shown = std::move(picture);
    ++m_paintCount;
    m_lastPaintedBox = update.IsEmpty() ? wxRect{m_canvas.GetClientSize()} : update.GetBox();
}

void eTuneDisplayView::drawAhead(wxDC& dc)
{
    unsigned blinkTicks = m_blinkTicks;
    const eTuneDisplayPicture picture = theTuneDisplay->takePicture(m_canvas.GetClientSize(), m_shown, blinkTicks);
    theTuneDisplay->draw(dc, picture);
}

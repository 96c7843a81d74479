/*
 * Draws a box of memory figures near the bottom right corner of the given area, and traces the
 * same figures when log time enters another five-minute period. Both happen only while the
 * diagnostics setting is on. The figures are measured anew at each drawing, and the only state
 * kept between drawings is the number of the last period.
 */
#include "UI/Panes/LogDiagnostics.h"

#include "Common/ClientSettings.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/Log/LogDump.h"
#include "Model/Log/LogStore.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace
{
constexpr int reportPeriodTicks = 300 * ticksPerSecond;
constexpr int minBoxWidth = 160;
constexpr int padding = 5;

double megabytes(size_t bytes)
{
    // Sizes count in whole kilobytes, rounded up, before they become megabytes: 1500 bytes count
    // as 2048.
    constexpr size_t kilobyte = 1024;
    return static_cast<double>(roundUp(bytes, kilobyte)) / (kilobyte * kilobyte);
}

// The colons of the lines stand under each other, whatever the font.
void drawBox(wxDC& dc, const wxRect& area, const std::vector<wxString>& lines)
{
    const wxDCFontChanger font{dc, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)};
    const auto labelWidth = [&](const wxString& line) { return dc.GetTextExtent(line.BeforeFirst(':')).x; };
    int left = 0;
    int right = 0;
    // The widest label and the widest remainder may come from different lines. Their sum is the
    // width that holds every line once the colons are aligned.
    for (const wxString& line : lines)
    {
        left = std::max(left, labelWidth(line));
        right = std::max(right, dc.GetTextExtent(line).x - labelWidth(line));
    }

    const int lineHeight = dc.GetCharHeight();
    const wxSize size{std::max(minBoxWidth, left + right + 2 * padding),
                      static_cast<int>(lines.size()) * lineHeight + 2 * padding};
    const wxRect box{area.GetBottomRight() - size, size};
    const wxDCBrushChanger brush{dc, wxBrush{drawnColour(eDrawnColour::diagnosticsBox)}};
    const wxDCPenChanger pen{dc, wxPen{drawnColour(eDrawnColour::diagnosticsLine)}};
    const wxDCTextColourChanger text{dc, themeColour(eThemeColour::text)};
    dc.DrawRectangle(box);

    // Centres the text block where the minimum width leaves room to spare. With left 60, right 50
    // and a box of 160, the margin is 25 and the colons stand 85 pixels into the box.
    const int colon = box.x + (box.width - left - right) / 2 + left;
    for (int y = box.y + padding; const wxString& line : lines)
    {
        dc.DrawText(line, colon - labelWidth(line), y);
        y += lineHeight;
    }
}
}

void eLogDiagnostics::drawLogDiagnosticsIfEnabled(wxDC& dc, const wxRect& area)
{
    if (!theSettings->getSettingValue(eSetting::logShowDiagnosticInformation))
        return;

    const eLogMemoryUse use = measureLogMemory(*theLogStore);
    // Compares the pages counted by walking the log with the store's own counter, and traces a
    // mismatch at each drawing.
    if (use.pages != theLogStore->numPages())
        debugTrace("draw: s_numPages=%i, numUsedPages=%i\n", theLogStore->numPages(), use.pages);

    const int seconds = theLogStore->endTick() / ticksPerSecond;
    // Hours are not folded into days: 3725 seconds read "1h 02m 05s".
    const wxString time = wxString::Format("%ih %02im %02is", seconds / 3600, seconds / 60 % 60, seconds % 60);
    const double data = megabytes(use.bytes());
    const double packets = megabytes(theCommManager->getRecordedBytes());
    drawBox(dc, area,
            {"time: " + time, wxString::Format("d-memory: %.2f MB", data),
             wxString::Format("p-memory: %.2f MB", packets), wxString::Format("#channels: %i", use.channels),
             wxString::Format("#buffers: %i", use.buffers), wxString::Format("#pages: %i", use.pages),
             wxString::Format("#damaged frames: %zu", theCommManager->getDamagedLogFrames())});

    const int period = theLogStore->endTick() / reportPeriodTicks;
    // The exchange stores the new period in any case, so each change is traced once. The period is
    // 0 up to 299 seconds and 1 from 300. Skipping several periods gives one trace, and a log time
    // that falls back to an earlier period gives one too.
    if (std::exchange(m_lastDiagnosticsPeriod, period) != period)
        debugTrace("[%s]: MEM: %.2f MB + %.2f MB, %i channels, %i buffers, %i pages\n", time, data, packets,
                   use.channels, use.buffers, use.pages);
}

/*
 * Turns the log cursor's position into a short text and draws such a text as a coloured badge. The
 * two are separate, so a caption can hold the text and draw it later. Drawing reports the width
 * used, and the caller shortens its own text by that much.
 */
#include "UI/Panes/CursorNote.h"

#include "Model/Channels/LogFrequency.h"
#include "Model/Log/LogStore.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

#include <algorithm>

namespace
{
constexpr int padding = 4; // Pixels on either side of the text, and after the badge.
}

wxString cursorNoteText()
{
    if (!theLogStore || theLogStore->cursorTick() == eLogStore::liveEndCursor)
        return {};
    // Before the first sample of an empty log, it stands at its start.
    const int64_t milliseconds = int64_t{std::max(theLogStore->cursorTick(), 0)} * millisecondsPerTick;
    const int64_t seconds = milliseconds / 1000;
    const int64_t minutes = seconds / 60;
    const int fraction = static_cast<int>(milliseconds % 1000);
    // Hours appear only from 60 minutes on: 3723004 ms gives 3723 s and 62 min, hence
    // "1:02:03.004", while 34312 ms gives "0:34.312".
    const wxString time =
        minutes >= 60
            ? wxString::Format("%lld:%02lld:%02lld.%03d", static_cast<long long>(minutes / 60),
                               static_cast<long long>(minutes % 60), static_cast<long long>(seconds % 60), fraction)
            : wxString::Format("%lld:%02lld.%03d", static_cast<long long>(minutes),
                               static_cast<long long>(seconds % 60), fraction);
    return "At cursor " + time;
}

int drawCursorNote(wxDC& dc, const wxString& note, const wxRect& room)
{
    if (note.empty())
        return 0;
    const wxSize text = dc.GetTextExtent(note);
    const int width = std::min(text.x + 2 * padding, room.width);
    // GetRight is the last pixel inside, hence the + 1: a room from 40 to 139 and a badge 60 wide
    // give x = 80.
    const wxRect badge{room.GetRight() + 1 - width, room.y + 1, width, std::max(room.height - 2, 1)};
    const wxColour background = themeColour(eThemeColour::warning);
    dc.SetPen(background);
    dc.SetBrush(background);
    dc.DrawRectangle(badge);
    dc.SetTextForeground(contrastingTextColour(background));
    dc.DrawText(note, badge.x + padding, room.y + (room.height - text.y) / 2);
    return badge.width + padding;
}

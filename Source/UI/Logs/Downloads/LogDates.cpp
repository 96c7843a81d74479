/*
 * Turns the start time of a log into a short text, leaving out what today's date already tells.
 * Times from a file name are parsed and checked here, while internal logs bring theirs ready made.
 * The caller passes in today's date, so the result depends on the arguments alone.
 */
#include "UI/Logs/Downloads/LogDates.h"

#include <wx/datetime.h>

#include <cstdio>

namespace
{
// Padded with as much room as the missing digit would take.
wxString formatTime(const eLogStartTime& time)
{
    const wxString text = wxString::Format("%d:%02d", time.hour, time.minute);
    return text.length() == 4 ? "  " + text : text;
}

bool isSameDay(const eLogStartTime& time, const wxDateTime& date)
{
    return time.year == date.GetYear() && time.month == date.GetMonth() + 1 && time.day == date.GetDay();
}
}

wxString formatDriveLogDate(const wxString& fileName, const wxDateTime& today)
{
    eLogStartTime time;
    // Parsing stops at the first part that does not match, and the fields after it keep their
    // defaults.
    std::sscanf(fileName.utf8_str(), "%04d%02d%02d_%02d%02d", &time.year, &time.month, &time.day, &time.hour,
                &time.minute);
    // The month later picks a month name, so one out of range discards the whole time, not just
    // the month.
    if (time.month < 1 || time.month > 12)
        time = {};

    if (isSameDay(time, today))
        return "today  " + formatTime(time);
    if (time.year != today.GetYear())
        return wxString::Format("%02d/%02d/%04d   ", time.day, time.month, time.year) + formatTime(time);
    const auto month = static_cast<wxDateTime::Month>(time.month - 1);
    return wxString::Format("%d %s   ", time.day, wxDateTime::GetMonthName(month, wxDateTime::Name_Abbr)) +
           formatTime(time);
}

wxString formatInternalLogDate(const eLogStartTime& time, const wxDateTime& today)
{
    if (isSameDay(time, today))
        return formatTime(time);
    const wxString year = time.year == today.GetYear() ? wxString{} : wxString::Format("%d/", time.year);
    // 7 March at 14:30 gives "3/07 14:30" this year, and "2021/3/07 14:30" if it was in 2021.
    return year + wxString::Format("%d/%02d ", time.month, time.day) + formatTime(time);
}

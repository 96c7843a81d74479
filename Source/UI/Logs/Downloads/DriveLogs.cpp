/*
 * Finds log files on removable drives and turns each file's name, size and header into the texts
 * of a table. Control runs from scanLogDrives() through a sort by name to describeLog(), which
 * reads one header and has readUserArea() add the counters and variables. A file whose header
 * cannot be read, or whose counts do not fit, is traced and left out, and the rest are still
 * listed. The added texts follow the order of the log map, one for each definition, so they can be
 * looked up by position.
 */
#include "UI/Logs/Downloads/DriveLogs.h"

#include "Common/Files.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/LogFiles/LogFile.h"
#include "Model/Channels/LogMap.h"
#include "Platform/RemovableDrives.h"
#include "UI/Logs/Downloads/LogDates.h"

#include <wx/datetime.h>
#include <wx/filename.h>

#include <filesystem>

namespace
{
// Bytes of one counter in the file: readCounter() takes 4 for the records, 2 for the bits and 2
// for the occurrences.
constexpr size_t counterSize = 8;
constexpr size_t variableSize = 2;
constexpr double smallestShownSize = 128 * 1024;
constexpr double megabyte = 1024 * 1024;
// 64 bits wide, so that the sums made when rounding cannot overflow with a record count near the
// 32-bit limit.
constexpr uint64_t recordsPerSecond = framesPerSecond;

std::vector<wxString> findLogFiles(const wxString& folder)
{
    std::vector<wxString> paths;
    std::error_code error;
    // With the error code a folder that cannot be opened gives the end iterator, hence an empty
    // list instead of an exception.
    for (std::filesystem::directory_iterator file{folder.utf8_string(), error}, end; file != end; file.increment(error))
    {
        // The file systems of flash drives ignore case.
        const wxString name = fromUtf8(asBytes(file->path().filename().string()));
        if (endsWithNoCase(name, wxString{"."} + logFileExtension) && file->is_regular_file(error))
            paths.push_back(joinPath(folder, name));
    }
    return paths;
}

std::vector<wxString> scanLogDrives()
{
    for (const wxString& drive : getRemovableDrives())
    {
        std::vector<wxString> paths = findLogFiles(drive);
        debugTrace("%s %s, %u files\n", drive, "REMOVABLE", static_cast<unsigned>(paths.size()));
        if (!paths.empty())
            return paths;
    }
    return {};
}

wxString formatDuration(uint32_t records)
{
    if (records == logHeader::unknownRecordCount)
        return "???";
    // Rounds up, so a log of a single record shows as 0:01 and only an empty one as 0:00.
    const auto seconds = static_cast<unsigned>((records + recordsPerSecond - 1) / recordsPerSecond);
    return wxString::Format("%u:%02u", seconds / 60, seconds % 60);
}

wxString formatShortDuration(uint32_t records)
{
    if (records < recordsPerSecond)
        return "<1 sec";
    // Rounds to the nearest second, and from 60 seconds on to the nearest minute: 89 seconds give
    // (89 + 30) / 60 = 1 min, 90 give 2 min.
    const auto seconds = static_cast<unsigned>((records + recordsPerSecond / 2) / recordsPerSecond);
    return seconds < 60 ? wxString::Format("%u sec", seconds) : wxString::Format("%u min", (seconds + 30) / 60);
}

wxString readCounter(eByteReader& in, const eLogCounterDef& counter)
{
    const uint32_t records = in.u32();
    const uint16_t bits = in.u16();
    const uint16_t occurrences = in.u16();
    // A counter that never occurred and one that lies beyond the file's own counters both give an
    // empty text.
    if (in.overran() || occurrences == 0)
        return {};
    const wxString text = wxString::Format("%uX  %s", occurrences, formatShortDuration(records));
    return counter.bitNames.empty() ? text : text + " (" + counter.bitsToText(bits) + ")";
}

wxString readVariable(eByteReader& in, const eLogHeaderVariable& variable)
{
    const int value = variable.isUnsigned ? int{in.u16()} : int{in.s16()};
    // Rounds towards positive infinity: with a divider of 10, 15 becomes 2 and -15 becomes -1. A
    // divider below 1 counts as 1, which avoids a division by zero.
    const double divided = std::ceil(static_cast<double>(value) / std::max<int>(variable.divider, 1));
    return in.overran() ? wxString{} : wxString::Format("%i", static_cast<int>(divided));
}

// The header's own counts say where its values lie: the firmware that wrote it may have had more or fewer than ours.
bool readUserArea(const eLogFileHeader& header, eDriveLog& log)
{
    // The size code counts blocks of 16 bytes on top of six fixed ones, so a code of 0 allows 96
    // bytes.
    const size_t counterBytes = counterSize * header[logHeader::counterCount];
    const size_t variableBytes = variableSize * header[logHeader::variableCount];
    if (counterBytes + variableBytes > (header[logHeader::userAreaSizeCode] + 6U) * 16)
        return false;

    eByteReader area{eByteSpan{header}.subspan(logHeader::userArea)};
    // Each kind gets its own reader, cut to the file's count and to what is left of the header.
    // The counters must be taken first, as the variables begin right after the file's last
    // counter. A log map with fewer counters thus still finds the variables, and one with more
    // reads past the end and gets empty texts.
    eByteReader counters{area.bytes(std::min(counterBytes, area.remaining()))};
    eByteReader variables{area.bytes(std::min(variableBytes, area.remaining()))};
    for (const eLogCounterDef& counter : theLogMap->counters)
        log.counters.push_back(readCounter(counters, counter));
    for (const eLogHeaderVariable& variable : theLogMap->headerVariables)
        log.variables.push_back(readVariable(variables, variable));
    return true;
}

std::optional<eDriveLog> describeLog(const wxString& path, int id)
{
    const std::optional<eLogFileHeader> header = readLogFileHeader(path);
    if (!header)
    {
        debugTrace("LogFile: %s -- INVALID\n", path);
        return std::nullopt;
    }

    const wxFileName file{path};
    // The last decimal digit is the minor version: 123 is shown as 12.3.
    const unsigned firmware = loadU16(&(*header)[logHeader::firmwareVersion]);
    eDriveLog log{.id = id,
                  .path = path,
                  .date = formatDriveLogDate(file.GetFullName(), wxDateTime::Today()),
                  .duration = formatDuration(loadU32(&(*header)[logHeader::recordCount])),
                  .firmware = wxString::Format("%u.%u", firmware / 10, firmware % 10),
                  .size =
                      wxString::Format("%.1f MB", std::max(file.GetSize().ToDouble(), smallestShownSize) / megabyte)};
    if (readUserArea(*header, log))
        return log;
    debugTrace("LogFile: %s -- user area outsize header boundary\n", path);
    return std::nullopt;
}
}

std::vector<eDriveLog> listDriveLogs()
{
    std::vector<wxString> paths = scanLogDrives();
    std::ranges::sort(paths);

    std::vector<eDriveLog> logs;
    // Counts down through the ascending names, so the last name comes first with the highest
    // number. Numbers are given before the headers are read: if the second of three files is
    // unreadable, the list shows 3 and 1.
    for (int id = static_cast<int>(paths.size()); id > 0; --id)
    {
        if (std::optional<eDriveLog> log = describeLog(paths[id - 1], id))
            logs.push_back(std::move(*log));
    }
    return logs;
}

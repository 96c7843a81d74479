#include "SmallDevice/TraceRecorder.h"

#include "Common/CanFrame.h"
#include "Common/Files.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <wx/datetime.h>

void eTSTraceRecorder::addFrame(uint32_t id, const std::array<uint8_t, 8>& data, uint8_t length, uint64_t timeStamp,
                                bool remote, bool received)
{
    if (m_entries.size() >= maxEntries)
        m_entries.pop_front();
    m_entries.push_back({id, std::min<uint8_t>(length, 8), remote, received, data, timeStamp});
}

void eTSTraceRecorder::clear()
{
    std::deque<eTSTraceEntry>{}.swap(m_entries);
}

void eTSTraceRecorder::alignTransmitTimes()
{
    uint64_t previous = 0;
    auto it = m_entries.begin();
    while (it != m_entries.end())
    {
        if (it->received)
        {
            previous = it->timeStamp;
            ++it;
            continue;
        }
        const auto nextReceived = std::find_if(it, m_entries.end(), [](const eTSTraceEntry& e) { return e.received; });
        const uint64_t next =
            nextReceived == m_entries.end() ? std::numeric_limits<uint64_t>::max() : nextReceived->timeStamp;
        for (; it != nextReceived; ++it)
        {
            if (it->timeStamp < previous)
                it->timeStamp = previous;
            else if (it->timeStamp > next)
                it->timeStamp = next;
        }
        previous = next;
        if (it != m_entries.end())
            ++it;
    }
}

std::string traceHeader(const wxString& startTime)
{
    const std::string version = wxString::Format("HALVORN Tarsel v%i.%i", 90, 3).utf8_string();
    return ";\n;Start time: " + startTime.utf8_string() + "\n;Program:    " + version +
           "\n;\n;Number  Offset[ms]  Type   ID (hex) DLC    Data bytes (hex)\n"
           ";------  ----------  -----  --------  -  -----------------------\n";
}

char* formatTraceLine(const eTSTraceEntry& entry, uint32_t line, char* out)
{
    constexpr uint64_t offsetWrap = 10000000000000ull;
    constexpr size_t separatorAt = 17;
    static constexpr char hex[] = "0123456789ABCDEF";
    const double offsetMs = static_cast<double>(entry.timeStamp % offsetWrap) / 1000.0;
    int n = std::snprintf(out, traceLineCapacity, "%6u:%12.1f  %s     ", line, offsetMs, entry.received ? "Rx" : "Tx");
    out[separatorAt] = '.'; // Whatever the locale wrote there.
    char* at = out + n;
    if (entry.id & eCanFrame::extendedFlag)
        at += std::snprintf(at, 9, "%08X", entry.id & eCanFrame::idMask);
    else
        at += std::snprintf(at, 9, "     %03X", entry.id & 0x7FF);
    *at++ = ' ';
    *at++ = ' ';
    *at++ = static_cast<char>('0' + std::min<uint8_t>(entry.length, 8));
    *at++ = ' ';
    *at++ = ' ';
    if (entry.remote)
    {
        std::copy_n("RTR", 3, at);
        at += 3;
    }
    else
        for (size_t i = 0; i < std::min<size_t>(entry.length, 8); ++i)
        {
            if (i > 0)
                *at++ = ' ';
            *at++ = hex[entry.data[i] >> 4];
            *at++ = hex[entry.data[i] & 15];
        }
    *at++ = '\n';
    *at = 0;
    return out;
}

bool eTSTraceRecorder::writeTraceFile(const wxString& path, const wxString& startTime, wxString& error)
{
    eSafeFile file(path);
    if (!file.isOpen())
    {
        error = wxString::Format("Cannot open file '%s' for writing.", path);
        return false;
    }
    alignTransmitTimes();

    constexpr size_t chunk = 1 << 16;
    std::string text = traceHeader(startTime);
    text.reserve(chunk + traceLineCapacity);
    char line[traceLineCapacity + 1];
    uint32_t number = 0;
    for (const eTSTraceEntry& entry : m_entries)
    {
        text += formatTraceLine(entry, ++number, line);
        if (text.size() >= chunk)
        {
            file.write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            text.clear();
        }
    }
    file.write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!file.commit())
    {
        error = wxString::Format("Failed to save file '%s'.", path);
        return false;
    }
    return true;
}

wxString defaultTraceFileName()
{
    return wxDateTime::Now().Format("%Y%m%d_%H%M");
}

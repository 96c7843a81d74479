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

namespace
{
// Right-aligned in a field of the width, or wider where the number needs it, as "%*u" would write it.
char* putDecimal(char* at, uint64_t value, int width)
{
    char digits[20];
    int count = 0;
    do
        digits[count++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    for (int pad = width - count; pad > 0; --pad)
        *at++ = ' ';
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

char* putHex(char* at, uint32_t value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *at++ = hex[(value >> shift) & 15];
    return at;
}

// The milliseconds of a time stamp in microseconds, as "%12.1f" writes them and always with a dot. A time that
// lies halfway between two tenths is rounded as the printed double is, by the C library itself.
char* putOffset(char* at, uint64_t microseconds)
{
    constexpr int width = 12;
    if (microseconds % 100 == 50)
    {
        char* const start = at;
        at += std::snprintf(at, width + 8, "%12.1f", static_cast<double>(microseconds) / 1000.0);
        for (char* c = start; c != at; ++c)
            if (*c < '0' || *c > '9')
                *c = *c == ' ' || *c == '-' ? *c : '.'; // Whatever the locale wrote there.
        return at;
    }
    const uint64_t tenths = microseconds / 100 + (microseconds % 100 > 50 ? 1 : 0);
    at = putDecimal(at, tenths / 10, width - 2);
    *at++ = '.';
    *at++ = static_cast<char>('0' + tenths % 10);
    return at;
}
} // namespace

char* formatTraceLine(const eTSTraceEntry& entry, uint32_t line, char* out)
{
    constexpr uint64_t offsetWrap = 10000000000000ull;
    static constexpr char hex[] = "0123456789ABCDEF";
    char* at = putDecimal(out, line, 6);
    *at++ = ':';
    at = putOffset(at, entry.timeStamp % offsetWrap);
    at = std::copy_n(entry.received ? "  Rx     " : "  Tx     ", 9, at);
    if (entry.id & eCanFrame::extendedFlag)
        at = putHex(at, entry.id & eCanFrame::idMask, 8);
    else
        at = putHex(std::copy_n("     ", 5, at), entry.id & 0x7FF, 3);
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

// The CAN trace of the small-device window: every frame received or sent, oldest first, up to 999,999 of them, and
// the plain-text ".trace" file that is saved from it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <wx/string.h>

struct eTSTraceEntry
{
    uint32_t id = 0; // Bit 29 marks an extended id.
    uint8_t length = 0;
    bool remote = false;
    bool received = false;
    std::array<uint8_t, 8> data{};
    uint64_t timeStamp = 0; // Microseconds on the window's clock.
};

class eTSTraceRecorder
{
public:
    static constexpr size_t maxEntries = 999999;

    // The oldest entry makes room for the newest. Lengths above 8 are kept as 8.
    void addFrame(uint32_t id, const std::array<uint8_t, 8>& data, uint8_t length, uint64_t timeStamp, bool remote,
                  bool received);
    void clear();

    // Moves the time stamps of sent entries between those of the received entries around them.
    void alignTransmitTimes();

    // Aligns the sent entries and writes the file; false with the reason in `error` when it could not be written
    // whole. The header names `startTime` as its start.
    bool writeTraceFile(const wxString& path, const wxString& startTime, wxString& error);

    const std::deque<eTSTraceEntry>& entries() const { return m_entries; }

private:
    std::deque<eTSTraceEntry> m_entries;
};

// The lines of the header, the start time as "%Y-%m-%d %H:%M:%S".
std::string traceHeader(const wxString& startTime);

// One line of the file, its line feed included; `line` is counted from 1. Writes into `out`, which is returned.
char* formatTraceLine(const eTSTraceEntry& entry, uint32_t line, char* out);
constexpr size_t traceLineCapacity = 96;

// The default file name of a trace saved now: "20240131_0915".
wxString defaultTraceFileName();

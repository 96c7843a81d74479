// The two frame tables of the small-device window: the frames the user transmits, once or cyclically, kept in the
// settings store between runs; and one record per CAN id seen on the bus, counted, timed and aged. Both tables
// hold the same record, which the frame lists show through `frameCellText`.
#pragma once

#include "Common/CanFrame.h"

#include <functional>
#include <vector>
#include <wx/string.h>

class eSettingsStore;
class eTSTraceRecorder;
class eTSReceivedFrames;

struct eTSCanFrame
{
    uint32_t id = 0; // Bit 29 marks an extended id.
    std::array<uint8_t, 8> data{};
    uint8_t length = 0;
    bool rtr = false;
    uint32_t count = 0;
    bool active = true;    // Received: seen lately. Transmitted: not (cyclic and paused).
    uint64_t interval = 0; // Microseconds between the last two frames; 0 until the second.
    uint64_t lastTime = 0;
    uint16_t age = 0; // Ticks of the window's timer since the frame was last seen, up to the type's largest.
    bool fromBus = true;
    bool cyclic = true;
    bool paused = false;
    uint8_t frequency = 10; // Hz.
    uint8_t slot = 0;
    uint8_t tickCounter = 0;
    wxString comment;
    bool selected = false; // Mirrors the list's selection.

    bool running() const { return cyclic && !paused; }
    eCanFrame toCanFrame() const;
};

constexpr uint32_t maxFrameCount = 999999;

// A received frame that has missed two of its own intervals, and a tick of the timer that looks for it, has stopped:
// its rate reads 0.
bool hasStopped(const eTSCanFrame& frame);

// The text of a cell of the frame lists; `transmit` chooses the transmit list's columns 4 and 6.
wxString frameCellText(const eTSCanFrame& frame, int column, bool transmit);

// The stored text of a transmit frame, and its reading back; false when no id and length are found.
wxString formatTransmitFrame(const eTSCanFrame& frame);
bool parseTransmitFrame(const wxString& text, eTSCanFrame& frame);

// Writes a frame to the bus: false when the adapter did not take it.
using eTSFrameSender = std::function<bool(const eCanFrame&)>;

class eTSTransmitList
{
public:
    static constexpr int maxTransmitFrames = 100;
    static constexpr int ticksPerSecond = 20; // The window's 50 ms timer.
    static constexpr const char* keyPrefix = "transmitFrame";

    // Frames sent are counted in `received` too, as sent by the system.
    eTSTransmitList(eSettingsStore& store, eTSFrameSender sender, eTSReceivedFrames* received = nullptr);

    void load();
    // The smallest slot no frame uses, or -1 when all 100 are taken.
    int freeSlot() const;
    // The frame that "Add" offers to edit, or a copy of row `copyIndex` for "Duplicate": uncounted, unselected, in the
    // free slot. None when every slot is taken.
    std::optional<eTSCanFrame> draft(int copyIndex) const;
    // Inserts in sorted order and stores it; the index it took. False from `saved` when the store failed.
    size_t add(eTSCanFrame frame, bool* saved = nullptr);
    size_t replace(size_t index, eTSCanFrame frame, bool* saved = nullptr);
    bool remove(size_t index);
    bool save(const eTSCanFrame& frame);

    // Sends the frame and, when the adapter took it, counts and records it.
    bool sendOnce(eTSCanFrame& frame);
    // The cyclic frames that are due on this tick; true when one was sent.
    bool tick();

    // The commands on the selected rows; true when a row changed.
    bool start();
    bool pause();
    bool toggle();
    void setPaused(eTSCanFrame& frame, bool paused);

    std::vector<eTSCanFrame>& frames() { return m_frames; }
    const std::vector<eTSCanFrame>& frames() const { return m_frames; }
    size_t selectedCount() const;

    // The clock that sent frames are stamped with, in microseconds.
    std::function<uint64_t()> now;

private:
    size_t insertSorted(eTSCanFrame frame);

    eSettingsStore& m_store;
    eTSFrameSender m_send;
    eTSReceivedFrames* m_received;
    std::vector<eTSCanFrame> m_frames;
};

bool transmitOrder(const eTSCanFrame& a, const eTSCanFrame& b);

// One record per id seen, sorted by id.
class eTSReceivedFrames
{
public:
    static constexpr uint8_t maxAge = 25; // Ticks: 1.25 s.

    explicit eTSReceivedFrames(eTSTraceRecorder* recorder = nullptr) : m_recorder(recorder) {}

    // Counts the frame and hands it to the trace. Lengths above 8 count as 8.
    void record(uint32_t id, const std::array<uint8_t, 8>& data, uint64_t time, uint8_t length, bool rtr, bool fromBus);
    // One tick older; true when a record's active flag or its rate's text changed.
    bool age();
    void clear() { m_frames.clear(); }

    const std::vector<eTSCanFrame>& frames() const { return m_frames; }

private:
    eTSTraceRecorder* m_recorder;
    std::vector<eTSCanFrame> m_frames;
};

#include "SmallDevice/FrameTables.h"

#include "SmallDevice/StreamState.h"
#include "SmallDevice/TraceRecorder.h"

#include "Common/Numbers.h"
#include "Common/SettingsStore.h"
#include "Common/Text.h"
#include "Common/Trace.h"

#include <limits>

#include <algorithm>

eCanFrame eTSCanFrame::toCanFrame() const
{
    eCanFrame frame{.id = id, .dlc = std::min<uint8_t>(length, 8), .remote = rtr};
    if (!rtr)
        std::copy_n(data.begin(), frame.dlc, frame.data.begin());
    return frame;
}

namespace
{
wxString dataBytesText(const eTSCanFrame& frame, bool gapAfterFour)
{
    if (frame.rtr)
        return "RTR";
    wxString text;
    for (size_t i = 0; i < std::min<size_t>(frame.length, 8); ++i)
        text += wxString::Format(i == 0 ? "%02X" : (gapAfterFour && i == 4) ? "  %02X" : " %02X", frame.data[i]);
    return text;
}

wxString rateText(const eTSCanFrame& frame)
{
    if (frame.interval == 0)
        return {};
    if (hasStopped(frame))
        return "0.0 Hz";
    const double seconds = static_cast<double>(frame.interval) / 1000000.0;
    if (seconds < 0.001)
        return "> 1000 Hz";
    if (seconds > 1)
        return "< 1 Hz";
    return wxString::Format("%.1f Hz", 1 / seconds);
}

bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

bool isLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The settings at the end of a stored frame, right to left; `end` is left before the first of them.
void parseSettings(const wxString& text, size_t& end, int& manual, int& paused, int& frequency)
{
    for (;;)
    {
        const size_t equals = end == 0 ? wxString::npos : text.rfind('=', end - 1);
        if (equals == wxString::npos || equals == 0)
            return;
        const wxString value = trimmed(text.Mid(equals + 1, end - equals - 1));
        size_t keyEnd = equals;
        while (keyEnd > 0 && isBlank(text[keyEnd - 1]))
            --keyEnd;
        size_t keyStart = keyEnd;
        while (keyStart > 0 && isLetter(text[keyStart - 1]))
            --keyStart;
        const wxString key = text.Mid(keyStart, keyEnd - keyStart).Lower();

        size_t unitStart = value.length();
        while (unitStart > 0 && isLetter(value[unitStart - 1]))
            --unitStart;
        const wxString unit = value.Mid(unitStart).Lower();
        const int number = parseNumberText(value.Left(unitStart));
        if (key == "manual")
            manual = number;
        else if (key == "paused")
            paused = number;
        else if (key == "cycle" && (unit == "hz" || unit.empty()))
            frequency = number;

        end = keyStart;
        while (end > 0 && isBlank(text[end - 1]))
            --end;
        if (end > 0 && text[end - 1] == ',')
            --end;
        while (end > 0 && isBlank(text[end - 1]))
            --end;
    }
}
} // namespace

bool hasStopped(const eTSCanFrame& frame)
{
    constexpr uint64_t tickUs = 1000000 / eTSTransmitList::ticksPerSecond;
    return frame.interval != 0 && frame.age * tickUs > 2 * frame.interval + tickUs;
}

wxString frameCellText(const eTSCanFrame& frame, int column, bool transmit)
{
    switch (column)
    {
    case 1: return canIdDigits(frame.id) + "h";
    case 2: return wxString::Format("%i", frame.length);
    case 3: return dataBytesText(frame, true);
    case 4:
        if (!transmit)
            return rateText(frame);
        if (!frame.cyclic)
            return "Manual";
        return wxString::Format("%u Hz", frame.frequency) +
               (frame.paused ? wxString::FromUTF8(" [\xE2\x80\x8A ]") : " [X]");
    case 5: return wxString::Format("%u", frame.count);
    case 6:
        if (transmit)
            return frame.comment;
        return frame.fromBus ? "" : "Tx";
    default: return {};
    }
}

wxString formatTransmitFrame(const eTSCanFrame& frame)
{
    wxString text = canIdDigits(frame.id) + wxString::Format("  %i  ", frame.length);
    if (frame.rtr)
        text += "RTR";
    else
        for (size_t i = 0; i < std::min<size_t>(frame.length, 8); ++i)
            text += wxString::Format("%02X ", frame.data[i]);
    text += wxString::Format(" manual=%i,cycle=%iHz,paused=%i", frame.cyclic ? 0 : 1, frame.frequency,
                             frame.paused ? 1 : 0);
    if (!frame.comment.empty())
        text += "  #" + frame.comment;
    return text;
}

bool parseTransmitFrame(const wxString& stored, eTSCanFrame& frame)
{
    wxString text = stored;
    if (const int hash = text.Find('#'); hash != wxNOT_FOUND)
    {
        frame.comment = text.Mid(static_cast<size_t>(hash) + 1);
        text = text.Left(static_cast<size_t>(hash));
    }

    size_t end = text.length();
    int manual = 0, paused = 0, frequency = 0;
    parseSettings(text, end, manual, paused, frequency);
    frame.cyclic = manual == 0;
    frame.frequency = saturate<uint8_t>(frequency);
    frame.paused = paused != 0;
    frame.active = !frame.paused;

    size_t at = end;
    frame.data.fill(0);
    frame.rtr = at > 2 && text.Mid(at - 3, 3).Upper() == "RTR";
    if (frame.rtr)
        at -= 3;
    else
    {
        std::vector<uint8_t> reversed;
        while (reversed.size() < 8)
        {
            size_t pair = at;
            while (pair > 0 && isBlank(text[pair - 1]))
                --pair;
            if (pair < 2 || hexCharValue(text[pair - 2]) > 15 || hexCharValue(text[pair - 1]) > 15)
                break;
            reversed.push_back(static_cast<uint8_t>(hexCharValue(text[pair - 2]) << 4 | hexCharValue(text[pair - 1])));
            at = pair - 2;
        }
        std::reverse_copy(reversed.begin(), reversed.end(), frame.data.begin());
    }

    while (at > 0 && isBlank(text[at - 1]))
        --at;
    if (at < 2 || text[at - 1] < '0' || text[at - 1] > '8' || !isBlank(text[at - 2]))
        return false;
    frame.length = static_cast<uint8_t>(text[at - 1].GetValue() - '0');
    at -= 1;
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    size_t idStart = at;
    while (idStart > 0 && hexCharValue(text[idStart - 1]) <= 15)
        --idStart;
    const size_t digits = at - idStart;
    if (digits == 0)
        return false;
    uint64_t value = 0;
    for (size_t i = idStart; i < at; ++i)
        value = (value << 4 | hexCharValue(text[i])) & 0xFFFFFFFFFull;
    const bool extended = digits >= 5 || (digits == 4 && value > 0x7FF);
    frame.id = extended ? (static_cast<uint32_t>(value) & eCanFrame::idMask) | eCanFrame::extendedFlag
                        : static_cast<uint32_t>(value) & 0x7FF;
    frame.count = 0;
    return true;
}

bool transmitOrder(const eTSCanFrame& a, const eTSCanFrame& b)
{
    if (a.id != b.id)
        return a.id < b.id;
    if (a.rtr != b.rtr)
        return a.rtr < b.rtr;
    if (a.length != b.length)
        return a.length < b.length;
    const size_t n = std::min<size_t>(a.length, 8);
    return std::lexicographical_compare(a.data.begin(), a.data.begin() + n, b.data.begin(), b.data.begin() + n);
}

eTSTransmitList::eTSTransmitList(eSettingsStore& store, eTSFrameSender sender, eTSReceivedFrames* received)
    : now([] { return uint64_t{0}; }), m_store(store), m_send(std::move(sender)), m_received(received)
{
}

void eTSTransmitList::load()
{
    m_frames.clear();
    for (int slot = 0; slot < maxTransmitFrames; ++slot)
    {
        const wxString text = m_store.read(wxString::Format("%s%i", keyPrefix, slot + 1));
        eTSCanFrame frame;
        if (!text.empty() && parseTransmitFrame(text, frame))
        {
            frame.slot = static_cast<uint8_t>(slot);
            insertSorted(std::move(frame));
        }
    }
}

int eTSTransmitList::freeSlot() const
{
    for (int slot = 0; slot < maxTransmitFrames; ++slot)
        if (std::none_of(m_frames.begin(), m_frames.end(), [&](const eTSCanFrame& f) { return f.slot == slot; }))
            return slot;
    return -1;
}

std::optional<eTSCanFrame> eTSTransmitList::draft(int copyIndex) const
{
    const int slot = freeSlot();
    if (slot < 0)
        return std::nullopt;
    eTSCanFrame frame;
    if (copyIndex >= 0 && static_cast<size_t>(copyIndex) < m_frames.size())
        frame = m_frames[static_cast<size_t>(copyIndex)];
    else
    {
        constexpr uint32_t newFrameId = 0x500;
        frame.id = newFrameId;
        frame.length = 8;
    }
    frame.count = 0;
    frame.selected = false;
    frame.slot = static_cast<uint8_t>(slot);
    return frame;
}

size_t eTSTransmitList::insertSorted(eTSCanFrame frame)
{
    // The index is taken before the insertion, which may move the frames.
    const size_t index = static_cast<size_t>(std::upper_bound(m_frames.begin(), m_frames.end(), frame, transmitOrder) -
                                             m_frames.begin());
    m_frames.insert(m_frames.begin() + static_cast<std::ptrdiff_t>(index), std::move(frame));
    return index;
}

size_t eTSTransmitList::add(eTSCanFrame frame, bool* saved)
{
    const bool stored = save(frame);
    if (saved)
        *saved = stored;
    return insertSorted(std::move(frame));
}

size_t eTSTransmitList::replace(size_t index, eTSCanFrame frame, bool* saved)
{
    if (index < m_frames.size())
    {
        frame.slot = m_frames[index].slot;
        m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return add(std::move(frame), saved);
}

bool eTSTransmitList::remove(size_t index)
{
    if (index >= m_frames.size())
        return false;
    const bool removed = m_store.remove(wxString::Format("%s%i", keyPrefix, m_frames[index].slot + 1));
    m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(index));
    return removed;
}

bool eTSTransmitList::save(const eTSCanFrame& frame)
{
    return m_store.write(wxString::Format("%s%i", keyPrefix, frame.slot + 1), formatTransmitFrame(frame));
}

bool eTSTransmitList::sendOnce(eTSCanFrame& frame)
{
    if (!m_send || !m_send(frame.toCanFrame()))
    {
        debugTrace("failed to send frame %s\n", canIdDigits(frame.id));
        return false;
    }
    if (frame.count < maxFrameCount)
        ++frame.count;
    if (m_received)
        m_received->record(frame.id, frame.data, now(), frame.length, frame.rtr, false);
    return true;
}

bool eTSTransmitList::tick()
{
    bool sent = false;
    for (eTSCanFrame& frame : m_frames)
    {
        if (!frame.running())
            continue;
        ++frame.tickCounter;
        if (frame.frequency * frame.tickCounter >= ticksPerSecond)
        {
            frame.tickCounter = 0;
            sent |= sendOnce(frame);
        }
    }
    return sent;
}

void eTSTransmitList::setPaused(eTSCanFrame& frame, bool paused)
{
    frame.paused = paused;
    frame.active = !paused;
    frame.tickCounter = 255; // It reads 0 after the next tick.
    save(frame);
}

bool eTSTransmitList::start()
{
    bool changed = false;
    for (eTSCanFrame& frame : m_frames)
    {
        if (!frame.selected || frame.running())
            continue;
        if (frame.cyclic)
            setPaused(frame, false);
        else
            sendOnce(frame);
        changed = true;
    }
    return changed;
}

bool eTSTransmitList::pause()
{
    bool changed = false;
    for (eTSCanFrame& frame : m_frames)
        if (frame.selected && frame.running())
        {
            setPaused(frame, true);
            changed = true;
        }
    return changed;
}

bool eTSTransmitList::toggle()
{
    bool changed = false;
    for (eTSCanFrame& frame : m_frames)
    {
        if (!frame.selected)
            continue;
        if (frame.cyclic)
            setPaused(frame, !frame.paused);
        else
            sendOnce(frame);
        changed = true;
    }
    return changed;
}

size_t eTSTransmitList::selectedCount() const
{
    return static_cast<size_t>(std::count_if(m_frames.begin(), m_frames.end(), [](auto& f) { return f.selected; }));
}

void eTSReceivedFrames::record(uint32_t id, const std::array<uint8_t, 8>& data, uint64_t time, uint8_t length, bool rtr,
                               bool fromBus)
{
    length = std::min<uint8_t>(length, 8);
    auto at = std::lower_bound(m_frames.begin(), m_frames.end(), id,
                               [](const eTSCanFrame& f, uint32_t value) { return f.id < value; });
    if (at != m_frames.end() && at->id == id)
    {
        if (at->count < maxFrameCount)
            ++at->count;
    }
    else
    {
        eTSCanFrame frame;
        frame.id = id;
        frame.count = 1;
        at = m_frames.insert(at, std::move(frame));
    }
    eTSCanFrame& frame = *at;
    frame.interval = frame.count >= 2 ? time - frame.lastTime : 0;
    frame.lastTime = time;
    frame.length = length;
    frame.rtr = rtr;
    frame.fromBus = fromBus;
    frame.age = 0;
    frame.active = true;
    frame.data.fill(0);
    std::copy_n(data.begin(), length, frame.data.begin());
    if (m_recorder)
        m_recorder->addFrame(id, data, length, time, rtr, fromBus);
}

bool eTSReceivedFrames::age()
{
    bool changed = false;
    for (eTSCanFrame& frame : m_frames)
    {
        const bool wasStopped = hasStopped(frame);
        if (frame.age < std::numeric_limits<decltype(frame.age)>::max())
            ++frame.age;
        const bool active = frame.age < maxAge;
        changed |= active != frame.active || hasStopped(frame) != wasStopped;
        frame.active = active;
    }
    return changed;
}

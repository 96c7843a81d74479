/*
 * Pairs the beginnings and ends of engine events into labelled bars. add() takes the samples in
 * the order of the capture and keeps, for each lane and index, a state and the latest end, from
 * which it tells whether a sample completes a bar or waits for its partner. The labels come from
 * the capture's header: letters if it asks for them, otherwise cylinder numbers, with the bank and
 * the cylinders served where these matter.
 */
#include "UI/Graphs/Scope/ScopeEvents.h"

#include "Common/Numbers.h"
#include "Common/Text.h"

namespace
{
// A spark this early may have had its dwell begin before the capture did.
constexpr double longestDwellMs = 5;

constexpr int maskBits = 16;

bool usesLetters(const eScopeHeader& header)
{
    return header[scopeHeader::letterLabels] != 0;
}

wxUniChar letter(int index)
{
    return 'A' + index;
}

int cylinderAt(const eScopeHeader& header, int index)
{
    return header[scopeHeader::cylinderNumbers + index];
}

wxString bankMark(int bank)
{
    constexpr const char* named[] = {"", "(s)", "(t)"};
    return bank < int(std::size(named)) ? wxString{named[bank]} : wxString::Format("(x%i)", bank);
}

// Bit 0 stands for cylinder 1, so a mask of 0x12 gives "(2,5)".
wxString servedCylinders(unsigned mask)
{
    std::vector<wxString> numbers;
    for (int bit = 0; bit < maskBits; ++bit)
        if (mask >> bit & 1)
            numbers.push_back(intToString(bit + 1));
    return "(" + joinStrings(numbers, ",") + ")";
}
}

wxString tdcLabel(const eScopeHeader& header, int index)
{
    if (usesLetters(header))
        return wxString::Format("tdc%c", letter(index));
    // Without a cylinder the label falls back on the position: index 2 gives "#3".
    const int cylinder = cylinderAt(header, index);
    return cylinder ? wxString::Format("tdc%i", cylinder) : wxString::Format("#%i", index + 1);
}

wxString knockLabel(const eScopeHeader& header, int index)
{
    if (usesLetters(header))
        return wxString::Format("knk%c:", letter(index));
    // No cylinder gives a bare dash; a cylinder without a sensor number gives, for instance,
    // "knk3:-".
    const int cylinder = cylinderAt(header, index);
    const int sensor = header[scopeHeader::knockNumbers + index];
    if (cylinder == 0)
        return "-";
    return wxString::Format("knk%i:", cylinder) + (sensor ? intToString(sensor) : wxString{"-"});
}

wxString outputLabel(const eScopeHeader& header, const wxString& prefix, size_t maskTable, int index)
{
    if (usesLetters(header))
        return prefix + letter(index);
    // A count of 0 leaves the cylinder at 0 and returns before the division by perBank below.
    const int perBank = header[scopeHeader::outputsPerBank];
    const int cylinder = perBank ? cylinderAt(header, index % perBank) : 0;
    if (cylinder == 0)
        return "-";

    const int bank = index / perBank;
    const uint32_t mask = loadU16(&header[maskTable + index * sizeof(uint16_t)]);
    // With 4 outputs per bank, index 5 is in bank 1; if its cylinder is 3, its own bit is 3 + 4 -
    // 1 = 6 and the mask 0x40. Any other mask is spelled out after the number. The remainder is
    // taken before the shift and keeps it below 32.
    const bool servesItsOwn = mask == uint32_t{1} << (cylinder + perBank * bank - 1) % 32;
    return bankMark(bank) + prefix + intToString(cylinder) + (servesItsOwn ? wxString{} : servedCylinders(mask));
}

std::optional<eScopeEventBar> eScopeEventPairing::add(const eScopeSample& sample, eScopeEventEnd end)
{
    const eScopeEventKind kind = sample.eventKind();
    // Kinds beyond the last lane share it, and its slots as well.
    const int lane = std::min(static_cast<int>(kind), lanes - 1);
    eSlot& slot = m_slots[lane][sample.eventIndex()];
    // Copied before the slot is overwritten, since the bar starts at the previous end.
    const eSlot before = slot;
    slot.last = end;

    if (!sample.phase())
    {
        // A sample of phase 0 is a beginning. After an early end it completes an event in reverse
        // order; after another beginning it closes a bar but leaves the state unknown.
        slot.state = before.state == eState::Begun        ? eState::Unknown
                     : before.state == eState::EndedEarly ? eState::Ended
                                                          : eState::Begun;
    }
    else
    {
        // An ignition end at 3 ms with nothing before it gives a bar from before the capture. At 8
        // ms it counts as an early end and waits for its beginning.
        const bool mayHaveBegun = kind != eScopeEventKind::Ignition || end.time <= longestDwellMs;
        const bool begun = before.state == eState::Begun || (before.state == eState::Unknown && mayHaveBegun);
        slot.state = begun ? eState::Ended : eState::EndedEarly;
    }
    if (slot.state == eState::Begun || slot.state == eState::EndedEarly)
        return std::nullopt;

    eScopeEventBar bar{kind, lane, sample.eventIndex(), before.last, end, before.state == eState::EndedEarly};
    bar.label = label(bar);
    return bar;
}

wxString eScopeEventPairing::label(const eScopeEventBar& bar) const
{
    // An event from before the capture starts at minus infinity, so its length counts from 0. An
    // ignition that ends at 20 and begins at 20.5 reads -0.500.
    const double length = bar.to.time - std::max(bar.from.time, 0.0);
    switch (bar.kind)
    {
    case eScopeEventKind::TopDeadCentre: return tdcLabel(m_header, bar.index);
    case eScopeEventKind::Injection: return outputLabel(m_header, "inj", scopeHeader::injectionMasks, bar.index);
    case eScopeEventKind::Ignition:
        return wxString::Format(L"%s: %.3f\u200Ams",
                                outputLabel(m_header, "ign", scopeHeader::ignitionMasks, bar.index),
                                bar.outOfOrder ? -length : length);
    case eScopeEventKind::Knock: return knockLabel(m_header, bar.index);
    case eScopeEventKind::Pump: return wxString::Format("pump%i", bar.index + 1);
    }
    return wxString::Format("unknown%i", bar.index + 1);
}

/*
 * Converts loaded DBC messages into a CANX document. convertFile loads the DBC file and the unit
 * map, then hands over to saveCanx, which has buildCanxDocument fill the document and writes it
 * out. buildCanxDocument packs messages with neighbouring identifiers into one message object and
 * calls addFrameChannels for each message, which turns its signals into channels or notes why they
 * were dropped. The counts, the notes and the set of used channel names are shared by the whole
 * run. The grouping relies on messages being sorted by identifier, as finishLoad leaves them.
 */
#include "Model/CanFiles/DbcToCanx.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/CanFiles/CanxLayout.h"
#include "Model/CanFiles/ReceiveImport.h"

#include <charconv>
#include <cmath>

namespace
{
// Messages whose identifiers agree but for these bits share a message object.
constexpr int groupShift = 3;
constexpr int dataBits = 64;
// Relative for offsets beyond 1 in size and absolute below that, so an offset near zero does not
// trip on floating-point noise.
constexpr double offsetTolerance = 1e-9;

// The shortest text that gives the number back.
wxString numberText(double value)
{
    char digits[400]; // Any double in fixed notation.
    const auto end = std::to_chars(digits, std::end(digits), value, std::chars_format::fixed).ptr;
    // to_chars writes no terminating null, so the length has to come from the end pointer.
    return wxString::FromAscii(digits, static_cast<size_t>(end - digits));
}

// The smallest power of two whose aligned block holds both identifiers. Sorted input makes
// checking the two ends enough, since those between share the same upper bits. 0x101 and 0x102
// differ by 3 and need 4, but 0x103 and 0x104 differ by 7 and need 8, although they are adjacent.
// The result is right only for identifiers that agree above the lowest three bits.
int groupWidth(uint32_t first, uint32_t last)
{
    const uint32_t differ = first ^ last;
    return differ == 0 ? 1 : differ <= 1 ? 2 : differ <= 3 ? 4 : 8;
}
} // namespace

// Adds one frame to the message object and a channel for each signal that passes the checks; a
// signal that fails one leaves a note in counts.leftOut instead. The frame is added first, so a
// message that loses all its signals still appears, without channels.
void addFrameChannels(eCanxMessage& mob, uint8_t offset, const wxString& id, const eDbcMessage& message,
                      eUnitMap& unitMap, std::set<wxString>& usedIds, eDbcToCanx& counts)
{
    eCanxFrame& frame = mob.frames.emplace_back();
    frame.offset = offset;
    frame.id = id;
    int multiplexors = 0, multiplexed = 0;
    for (const eDbcSignal& signal : message.signals)
    {
        debugTrace("  count=%-2i at pos=%-2i:  f=%6.2f, o=%6.2f ---- %50s: ", signal.bitCount, signal.startBit,
                   signal.factor, signal.offset, signal.name());
        // Tested before the other checks, so that these signals are only counted here and share
        // one note after the loop.
        if (signal.muxRole != dbcPlainSignal)
        {
            debugTrace("WARNING: multiplexed/multiplexor\n");
            ++(signal.muxRole == dbcMultiplexor ? multiplexors : multiplexed);
            continue;
        }
        if (const wxString why = whyNotReceivable(signal, message); !why.empty())
        {
            debugTrace("WARNING: not receivable\n");
            counts.leftOut.push_back(why);
            continue;
        }
        // The file's channel types are integers of its own; a reader of the format takes any other type as "u8".
        if (signal.valueType == dbcFloat32)
        {
            counts.leftOut.push_back(wxString::Format("Signal '%s' of message '%s' was left out: it is a "
                                                      "floating-point number, which a CANX file cannot describe. "
                                                      "Import the DBC file itself to receive it.",
                                                      signal.name(), message.name));
            continue;
        }
        // The signals dropped so far never reach the unit map, so their units cannot turn up in
        // its report of unconverted units.
        eUnitMapResult unit;
        unitMap.convertUnit(signal.unit(), unit);
        // The unit conversion applies to the scaled value, so it multiplies the signal's offset
        // too. With factor 0.5 and offset 10, a unit scale of 1.8 and unit offset of 32 give a
        // factor of 0.9 and an offset of 50.
        const double wantedOffset = signal.offset * unit.scale + unit.offset;
        const eCanxScaling scaling = canxScaling(signal.factor * unit.scale, wantedOffset);
        // The file counts the offset in steps of the last of at most three decimal places, as a 32-bit number.
        const double offsetSteps = std::round(wantedOffset * decimalScale(scaling.decimalPlaces));
        if (offsetSteps < INT32_MIN || offsetSteps > INT32_MAX)
        {
            counts.leftOut.push_back(wxString::Format("Signal '%s' of message '%s' was left out: its offset %s is "
                                                      "beyond what a CANX file holds.",
                                                      signal.name(), message.name, numberText(wantedOffset)));
            continue;
        }
        const double writtenOffset = scaling.offset / static_cast<double>(decimalScale(scaling.decimalPlaces));
        // The channel is still written here; only a note is added. An offset of 1.2344 stored as
        // 1.234 is off by 0.0004, far above the tolerance, and is reported.
        if (std::fabs(writtenOffset - wantedOffset) > offsetTolerance * std::max(1.0, std::fabs(wantedOffset)))
            counts.leftOut.push_back(wxString::Format("Signal '%s' of message '%s': its offset %s was written as "
                                                      "%s, the nearest that a CANX file holds.",
                                                      signal.name(), message.name, numberText(wantedOffset),
                                                      numberText(writtenOffset)));

        // The layout counts a big-endian field's bits from the top of byte 0, where the signal's start bit counts
        // from the bottom of byte 7.
        const int firstBit = signal.isMotorola ? dataBits - signal.startBit - signal.bitCount : signal.startBit;
        // A 16-bit Motorola signal that fills bytes 0 and 1 has start bit 48, so its first bit is
        // 64 - 48 - 16 = 0.
        eCanxChannel channel = canxChannelLayout(firstBit, signal.bitCount, signal.isSigned, signal.isMotorola);
        // usedIds covers the whole document, so names used in earlier messages count as well.
        channel.id = distinctCanxId(signal.name(), usedIds);
        channel.multiplier = scaling.multiplier;
        channel.divider = scaling.divider;
        if (scaling.decimalPlaces != 0)
            channel.decimalPlaces = scaling.decimalPlaces;
        if (scaling.offset != 0)
            channel.offset = scaling.offset;
        channel.unit = unit.unitText;
        // A CANX channel holds such a signal whole, as a 32-bit type; the trace still marks it as wider than 16 bits.
        if (signal.bitCount > 16)
            debugTrace("WARNING: bitCount > 16\n");
        if (channel.bitCount)
            debugTrace("byteOffset=%i, type=%ls --- bitCount=%i, startBit=%i\n", channel.byteOffset.value_or(0),
                       channel.type, *channel.bitCount, channel.bitPosition.value_or(0));
        else
            debugTrace("byteOffset=%i, type=%ls\n", channel.byteOffset.value_or(0), channel.type);
        frame.channels.push_back(channel);
        ++counts.signals;
    }
    if (multiplexors + multiplexed > 0)
    {
        std::vector<wxString> parts;
        if (multiplexors > 0)
            parts.push_back(multiplexors == 1 ? wxString{"its multiplexor"}
                                              : wxString::Format("its %i multiplexors", multiplexors));
        if (multiplexed > 0)
            parts.push_back(multiplexed == 1 ? wxString{"1 multiplexed signal"}
                                             : wxString::Format("%i multiplexed signals", multiplexed));
        counts.leftOut.push_back(wxString::Format("Message '%s' is multiplexed, which a CANX file cannot describe: "
                                                  "%s %s left out. Import the DBC file itself to receive them.",
                                                  message.name, joinStrings(parts, " and "),
                                                  multiplexors + multiplexed == 1 ? "was" : "were"));
    }
}

eCanxDocument buildCanxDocument(const eDbcConverter& dbc, eUnitMap& unitMap, eDbcToCanx& counts)
{
    unitMap.clearUnconvertedUnits();
    eCanxDocument document;
    std::set<wxString> usedIds;
    const std::vector<eDbcMessage>& messages = dbc.messages;
    // Each pass handles one run of messages that agree above the lowest three bits. The extended
    // flag is among the compared bits, so standard and extended frames never share a message
    // object.
    for (size_t first = 0; first < messages.size();)
    {
        size_t end = first + 1;
        while (end < messages.size() && messages[end].id >> groupShift == messages[first].id >> groupShift)
            ++end;
        const uint32_t firstId = messages[first].id;
        const int width = groupWidth(firstId, messages[end - 1].id);
        // The width is a power of two, so the mask rounds down to a multiple of it: 0x103 with
        // width 8 gives base 0x100 and frame offset 3.
        const uint32_t base = firstId & ~static_cast<uint32_t>(width - 1);
        eCanxMessage& mob = document.messages.emplace_back();
        // A shared message object takes the name of its lowest identifier; each frame keeps its
        // own message's name.
        mob.id = messages[first].name;
        mob.extended = (firstId & dbcExtendedFlag) != 0;
        mob.canId = base & ~dbcExtendedFlag;
        mob.prefixedCanId = true;
        mob.canbusIF.reset(); // The user picks the bus on import.
        mob.width = width;
        ++counts.mobs;
        for (size_t i = first; i < end; ++i)
        {
            const eDbcMessage& message = messages[i];
            debugTrace("0x%03X, dlc:%i - '%s'\n", message.id, message.dlc, message.name);
            ++counts.frames;
            addFrameChannels(mob, static_cast<uint8_t>((message.id & 0xFF) - (base & 0xFF)), message.name, message,
                             unitMap, usedIds, counts);
        }
        first = end;
    }
    debugTrace("%i frames, %i optimizedMobs, %i signals\n", counts.frames, counts.mobs, counts.signals);
    return document;
}

std::vector<wxString> eDbcConverter::convertFile(const wxString& dbcPath)
{
    eDbcConverter dbc;
    if (!dbc.loadDbcFile(dbcPath))
        return {dbc.failure};
    std::vector<wxString> texts;
    eUnitMap unitMap;
    // A failed unit map load is reported but does not stop the conversion.
    if (!unitMap.load(replaceFileExtension(dbcPath, "unitmap")))
        texts.push_back(unitMap.failure);
    for (const wxString& text : dbc.saveCanx(replaceFileExtension(dbcPath, "canx"), unitMap))
        texts.push_back(text);
    return texts;
}

std::vector<wxString> eDbcConverter::saveCanx(const wxString& canxPath, eUnitMap& unitMap) const
{
    std::vector<wxString> texts;
    eDbcToCanx counts;
    // Must run before the notes are gathered and the unit report is made, because it fills
    // counts.leftOut and clears the map's earlier unconverted units.
    const eCanxDocument document = buildCanxDocument(*this, unitMap, counts);
    // A copy, as the converter stays unchanged: what reading left out comes first, then what this
    // conversion left out.
    std::vector<wxString> notes = leftOut;
    notes.insert(notes.end(), counts.leftOut.begin(), counts.leftOut.end());
    if (!notes.empty())
        texts.push_back(leftOutText(notes));
    if (!saveCanxFile(document, canxPath))
        texts.push_back(wxString::Format("Failed to create file '%s'.", canxPath));
    else
        texts.push_back(unitMap.unconvertedUnitsReport());
    return texts;
}

/*
 * Turns the stream items of the active bank into a CANX document or the text of a DBC file. Both
 * writers start from selectStreamItems, which filters the items and groups them by slot and frame,
 * then convert the names to what their format allows and number the repeated ones through
 * eTSUniqueNames. The CANX writer makes one message for each slot and frame, while the DBC writer
 * gathers the items by CAN identifier first. The selection points at items of the state's
 * descriptor, so the descriptor has to stay in place until the writer is done. What had to be left
 * out is told after the file has been dealt with.
 */
#include "SmallDevice/StreamExport.h"

#include "SmallDevice/Device.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/CanFiles/CanxDocument.h"
#include "Model/Channels/UnitRegistry.h"

using namespace SmallDevice;

namespace
{
constexpr const char* compoundWarning = "Compound Index not supported.\n";

// Width in bits; 0 for a type that is none of the six integers, which callers have to handle.
int typeWidth(uint8_t type)
{
    switch (type)
    {
    case u8Type:
    case s8Type: return 8;
    case u16Type:
    case s16Type: return 16;
    case u32Type:
    case s32Type: return 32;
    default: return 0;
    }
}

// A bit count of 0, or one equal to the type's own width, means the whole value. A u16 item with a
// count of 16 is therefore no bit field, while one with a count of 4 is.
bool hasBitField(const eTSStreamItem& item)
{
    return item.bitCount != 0 && item.bitCount != typeWidth(item.plainType());
}

wxString canxType(const eTSStreamItem& item)
{
    const wxString order = item.isLittleEndian() ? "-le" : "-be";
    // The mask takes bits 4 and 5 out of the comparison. A type that still matches no case gives
    // an empty text, and one-byte types carry no byte order.
    switch (item.type & 0xCF)
    {
    case u8Type: return "u8";
    case s8Type: return "s8";
    case u16Type: return "u16" + order;
    case s16Type: return "s16" + order;
    case u32Type: return "u32" + order;
    case s32Type: return "s32" + order;
    default: return {};
    }
}

// A DBC file has no word on its encoding: readers take its units as ISO 8859-1 and its other texts as Windows-1252,
// which agree on every character of the first. A character beyond it is written as "?".
eBytes toLatin1(const wxString& text)
{
    eBytes bytes;
    bytes.reserve(text.length());
    for (const wxUniChar c : text)
        bytes.push_back(c.GetValue() <= 0xFF ? static_cast<uint8_t>(c.GetValue()) : uint8_t{'?'});
    return bytes;
}

// A unit or enumeration text inside DBC quotes.
wxString dbcText(wxString text)
{
    // A double quote would end the DBC string early, and a line break would split the statement.
    text.Replace("\"", "'");
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    return text;
}

// The transform has to be the one that the writer applies before it calls next(), since
// eTSUniqueNames looks names up by their converted text. Two names that differ only before the
// conversion are then counted as the same.
std::vector<wxString> selectedNames(const eTSStreamSelection& selection, wxString (*transform)(const wxString&))
{
    std::vector<wxString> names;
    for (const auto& frames : selection.slots)
        for (const auto& [frame, items] : frames)
            for (const eTSSelectedItem& selected : items)
                names.push_back(transform(selected.item->name));
    return names;
}

wxString canxName(const wxString& name)
{
    wxString text = name;
    text.Replace(" ", "_");
    return text;
}

// What the file does not hold of what the window shows.
void showCompoundWarning(const eTSStreamSelection& selection)
{
    if (!selection.withoutId.empty())
        showMessageBox("Not exported, as the device sets no CAN identifier for the stream that carries them: " +
                           joinStrings(selection.withoutId, ", ") + ".",
                       wxOK | wxICON_EXCLAMATION | wxCENTRE);
    if (selection.compound)
        showMessageBox(compoundWarning, wxOK | wxICON_EXCLAMATION | wxCENTRE);
}
} // namespace

// Without a descriptor the selection is empty. The order of the tests decides what is reported: an
// item of another bank or without a value is passed over silently, and a slot's missing identifier
// is noted only for items that would otherwise have been exported.
eTSStreamSelection selectStreamItems(const eTSStreamState& state)
{
    eTSStreamSelection selection;
    const eTSDescriptor* descriptor = state.descriptor();
    if (!descriptor)
        return selection;
    for (size_t s = 0; s < streamSlotCount; ++s)
    {
        const eTSStreamSlot& slot = state.slots[s];
        for (const eTSStreamItem& item : descriptor->streamItems())
        {
            if (item.bank != state.activeBank || item.slot() != s || !item.hasValue())
                continue;
            // Tested before the rule, so a compound item raises the warning even when its rule
            // does not hold.
            if (item.isCompound())
            {
                selection.compound = true;
                continue;
            }
            if (!state.ruleHolds(item.rule))
                continue;
            // Tested after the rule, so only arrays that would really be part of the stream are
            // reported, with one message for each.
            if (item.isArray())
            {
                ++selection.arrays;
                showMessageBox("Arrays not supported.", wxOK | wxICON_INFORMATION | wxCENTRE);
                continue;
            }
            if (!slot.hasBaseId())
            {
                selection.withoutId.push_back(item.name);
                continue;
            }
            // With a first id of 0x200, an item of frame 2 gets 0x202. The items of one slot and
            // frame all get the same id, which writeCanxFile relies on.
            const uint32_t frameId = slot.firstId() + static_cast<uint32_t>(item.frameNumber());
            selection.slots[s][static_cast<uint8_t>(item.frameNumber())].push_back({&item, frameId});
        }
    }
    return selection;
}

// Needs the complete list before the first call of next(), as the first of several equal names is
// numbered too.
eTSUniqueNames::eTSUniqueNames(const std::vector<wxString>& names)
{
    for (const wxString& name : names)
        ++m_counts[name];
    for (const auto& [name, count] : m_counts)
        if (count == 1)
            m_taken.insert(name);
}

wxString eTSUniqueNames::next(const wxString& name)
{
    // A name that occurs once, or was not in the list, comes back unchanged.
    const auto count = m_counts.find(name);
    if (count == m_counts.end() || count->second < 2)
        return name;
    wxString candidate;
    // The counter of each name goes on from its last number. For "Temp", "Temp" and "Temp1", the
    // first "Temp" skips "Temp1", which is in the list, and becomes "Temp2"; the second becomes
    // "Temp3". The set of taken names also keeps apart numbers given to different names, as "A"
    // and "A1" could both arrive at "A11".
    do
        candidate = name + wxString::Format("%u", ++m_used[name]);
    while (m_taken.contains(candidate) || m_counts.contains(candidate));
    m_taken.insert(candidate);
    return candidate;
}

void writeCanxFile(const eTSDevice&, const eTSStreamState& state, const wxString& path)
{
    const eTSStreamSelection selection = selectStreamItems(state);
    eTSUniqueNames names{selectedNames(selection, canxName)};
    eCanxDocument document;
    unsigned mob = 0;
    for (const auto& frames : selection.slots)
        for (const auto& [frameNumber, items] : frames)
        {
            // A frame gets its entry in the map when its first item is added, so the list is not
            // empty here, and the first item's id stands for them all.
            const uint32_t frameId = items.front().frameId;
            eCanxMessage message;
            message.id = wxString::Format("m_%u", mob++);
            message.extended = (frameId & eCanFrame::extendedFlag) != 0;
            // Takes the extended flag out of the number, as the message holds it separately; a
            // standard id keeps its 11 bits.
            message.canId = frameId & (message.extended ? eCanFrame::idMask : 0x7FF);
            message.prefixedCanId = true;
            message.canbusIF.reset();
            message.width = 1;
            eCanxFrame& frame = message.frames.emplace_back();
            frame.offset = 0;
            frame.id = "frame +0";
            for (const eTSSelectedItem& selected : items)
            {
                const eTSStreamItem& item = *selected.item;
                eCanxChannel channel;
                // Each call can use up a number, so it is made once per item.
                channel.id = names.next(canxName(item.name));
                channel.type = canxType(item);
                channel.byteOffset = item.byteInFrame();
                channel.multiplier = item.multiplier;
                channel.divider = static_cast<int>(decodeScaledU16(item.dividerField));
                channel.offset = item.offset;
                // For a whole value the bit fields of the channel keep their defaults.
                if (hasBitField(item))
                {
                    channel.bitCount = item.bitCount;
                    channel.bitPosition = item.bitPosition;
                }
                channel.unit = eUnitRegistry::exchangeUnitName(item.unit); // The name that the import reads.
                frame.channels.push_back(std::move(channel));
            }
            document.messages.push_back(std::move(message));
        }
    if (!saveCanxFile(document, path))
        showMessageBox(wxString::Format("Failed to create file '%s'.", path), wxOK | wxICON_ERROR | wxCENTRE);
    showCompoundWarning(selection);
}

// Digits are dropped along with blanks and signs: "AB-12 c" becomes "ABc". A name without a single
// usable character gives "id", so that the message name does not begin with the underscore that
// follows the prefix.
wxString makeDbcMessagePrefix(const wxString& kindName)
{
    wxString prefix;
    for (wxUniChar c : kindName)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            prefix += c;
    return prefix.empty() ? wxString{"id"} : prefix;
}

// Replaces each unusable character by an underscore and so keeps the length: "2nd Temp" becomes
// "_nd_Temp". Different names can end up equal, which is why the writer counts them after this
// conversion.
wxString makeDbcSignalName(const wxString& text)
{
    wxString name;
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        // A DBC identifier may not begin with a digit.
        const bool digit = c >= '0' && c <= '9' && i > 0;
        name += letter || digit ? c : wxUniChar('_');
    }
    return name;
}

// Gives the quotient as decimal text, with as many decimals as it needs when the divider is 2, 5
// or 10 times a power of ten, and six otherwise. 1 over 20 gives "0.05", 1 over 4 gives
// "0.250000". Dividers 0 and 1 both leave the numerator as it is.
wxString formatScaleText(int32_t numerator, uint32_t divider)
{
    if (numerator == 0)
        return "0";
    if (divider <= 1)
        return wxString::Format("%i", numerator);
    int decimals = 0;
    uint32_t power = 1;
    // In round k, power is 10 to the k, and a match needs k + 1 decimals. A divider of 20 matches
    // 2 * 10 in round 1 and gets two.
    for (int k = 0; k <= 9 && decimals == 0; ++k)
    {
        if (divider == 2 * power || divider == 5 * power || (power <= 429496729 && divider == power * 10))
            decimals = k + 1;
        // One more multiplication by ten would not fit in 32 bits.
        if (power > 429496729)
            break;
        power *= 10;
    }
    const double quotient = static_cast<double>(numerator) / divider;
    wxString text = decimals > 0 ? wxString::Format("%.*f", decimals, quotient) : wxString::Format("%.6f", quotient);
    // The formatting follows the locale, which may set a decimal comma; inside the brackets of a
    // DBC signal the comma separates factor and offset.
    text.Replace(",", ".");
    return text;
}

namespace
{
struct eSignalLayout
{
    int start;
    int size;
};

// Works out the lowest bit of the value first, then the start bit as DBC counts it: the least
// significant bit for little endian, the most significant for big endian. A type of unknown width
// is laid out as 8 bits.
eSignalLayout dbcLayout(const eTSStreamItem& item)
{
    const int width = typeWidth(item.plainType()) == 0 ? 8 : typeWidth(item.plainType());
    const int byte = item.byteInFrame();
    // Big-endian positions are counted from the end of the eight-byte frame, so that bits rise
    // with significance across bytes. A u16 at byte 2 has its lowest bit at 64 - 16 - 16 = 32.
    int lowest = item.isLittleEndian() ? 8 * byte : std::max(0, 64 - 8 * byte - width);
    int size = width;
    if (hasBitField(item))
    {
        lowest += item.bitPosition;
        size = item.bitCount;
    }
    if (item.isLittleEndian())
        return {lowest, size};
    const int msb = lowest + size - 1;
    // Turns the count from the end back into DBC numbering, where byte 0 holds bits 0 to 7. For
    // that u16 the top bit is 32 + 16 - 1 = 47, giving (7 - 5) * 8 + 7 = 23, the top bit of byte
    // 2.
    return {(7 - msb / 8) * 8 + msb % 8, size};
}

bool isSignedType(uint8_t type)
{
    return type == s8Type || type == s16Type || type == s32Type;
}

// An enumerated signal remembered until all messages are written, since the value descriptions
// follow them. It keeps the finished signal name, because asking next() again would give another
// number.
struct eValueTable
{
    uint32_t messageId;
    wxString signal;
    uint8_t table;
};
} // namespace

void writeDbcFile(const eTSDevice& device, const eTSStreamState& state, const wxString& path)
{
    const eTSStreamSelection selection = selectStreamItems(state);
    // Keyed by identifier, so that items of different slots that share one end up in a single
    // message, and messages come out in rising order.
    std::map<uint32_t, std::vector<const eTSStreamItem*>> messages;
    std::vector<wxString> signalNames;
    for (const auto& frames : selection.slots)
        for (const auto& [frameNumber, items] : frames)
            for (const eTSSelectedItem& selected : items)
            {
                messages[selected.frameId].push_back(selected.item);
                signalNames.push_back(makeDbcSignalName(selected.item->name));
            }
    eTSUniqueNames names{signalNames};

    // Opened before the text is built; a failure here ends the export without the warnings about
    // items left out.
    eSafeFile file(path);
    if (!file.isOpen())
    {
        showMessageBox(wxString::Format("Failed to create file '%s'.", path), wxOK | wxICON_ERROR | wxCENTRE);
        return;
    }
    wxString text = "VERSION \"\"\n\nNS_ : \n";
    for (const char* keyword : {"NS_DESC_",     "CM_",
                                "BA_DEF_",      "BA_",
                                "VAL_",         "CAT_DEF_",
                                "CAT_",         "FILTER",
                                "BA_DEF_DEF_",  "EV_DATA_",
                                "ENVVAR_DATA_", "SGTYPE_",
                                "SGTYPE_VAL_",  "BA_DEF_SGTYPE_",
                                "BA_SGTYPE_",   "SIG_TYPE_REF_",
                                "VAL_TABLE_",   "SIG_GROUP_",
                                "SIG_VALTYPE_", "SIGTYPE_VALTYPE_"})
        text += wxString("\t") + keyword + "\n";
    text += "\nBS_:\n\nBU_:\n\n\n";

    const wxString prefix = makeDbcMessagePrefix(device.kindName());
    std::vector<eValueTable> valueTables;
    for (const auto& [frameId, items] : messages)
    {
        const bool extended = (frameId & eCanFrame::extendedFlag) != 0;
        const uint32_t id = frameId & (extended ? eCanFrame::idMask : 0x7FF);
        // DBC marks an extended identifier by bit 31. 0x18FF0001 is written as 0x98FF0001, in
        // decimal 2566848513.
        const uint32_t dbcId = extended ? id | 0x80000000u : id;
        const wxString messageName = prefix + "_" + canIdDigits(frameId);
        text += wxString::Format("BO_ %u %s: 8 Vector__XXX\n", dbcId, messageName);
        for (const eTSStreamItem* item : items)
        {
            const wxString signal = names.next(makeDbcSignalName(item->name));
            const eSignalLayout layout = dbcLayout(*item);
            // A multiplier of 1 with a divider of 10 becomes the factor 0.1. In the line below,
            // byte order 1 is little endian and 0 big endian, a minus stands for signed, and [0|0]
            // gives no limits.
            const uint32_t divider = decodeScaledU16(item->dividerField);
            // The offset is added after the division, as in the live view.
            text += wxString::Format(" SG_ %s : %i|%i@%c%c (%s,%s) [0|0] \"%s\" Vector__XXX\n", signal, layout.start,
                                     layout.size, item->isLittleEndian() ? '1' : '0',
                                     isSignedType(item->plainType()) ? '-' : '+',
                                     formatScaleText(item->multiplier, divider), formatScaleText(item->offset, 1),
                                     dbcText(eUnitRegistry::exchangeUnitName(item->unit)));
            if (item->isEnumerated())
                valueTables.push_back({dbcId, signal, item->detail});
        }
        text += "\n";
    }
    text += "\n";
    const eTSDescriptor* descriptor = state.descriptor();
    for (const eValueTable& table : valueTables)
    {
        text += wxString::Format("VAL_ %u %s", table.messageId, table.signal);
        // A table number beyond the descriptor's tables leaves a statement without entries.
        if (descriptor && table.table < descriptor->enumTables().size())
            for (const eTSEnumItem& entry : descriptor->enumTables()[table.table])
                text += wxString::Format(" %i \"%s\"", entry.value, dbcText(entry.text));
        text += " ;\n";
    }
    const eBytes bytes = toLatin1(text);
    file.write(bytes);
    if (!file.commit())
        showMessageBox(wxString::Format("Failed to save file '%s'.", path), wxOK | wxICON_ERROR | wxCENTRE);
    showCompoundWarning(selection);
}

/*
 * Turns the XML of a CANX file into plain structs, offers their channels as inputs that can be
 * ticked, and builds received frames from the ticked ones. `readDocument` gathers messages,
 * failures and warnings, and any failure ends the import before the user is asked. `eCanxImport`
 * then owns the file's data, and its inputs are indices into that data. Ticks are matched to
 * channels by position, so listing the inputs and building the frames must walk the document in
 * the same order and pass over the same channels. Building and merging come before applying, which
 * is a step of its own.
 */
#include "Model/CanFiles/CanxImport.h"

#include "Common/Bytes.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/CanFiles/CanxDocument.h"
#include "Model/CanFiles/CanxLayout.h"
#include "Model/CanFiles/ReceiveImport.h"
#include "Model/Channels/UnitRegistry.h"

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace
{
// Follows the list of what was left out when a ticked channel has an unknown unit, so it begins
// with a line break of its own.
const char* const unknownUnitAdvice =
    "\nTo give such a channel its unit, edit the received frame in the project tree and choose the unit in the "
    "channel's editor, or write a unit that this program knows into the file and import it again.";

const wxString noText;

// A missing attribute reads as empty text, which the number readers then turn into their fallback.
wxString attribute(const wxXmlNode* node, const char* name)
{
    return node->GetAttribute(name, noText);
}

// Nothing is returned for text that is not wholly a number, so a caller can tell "unreadable" from
// 0. "-0x10" gives -16; "12 " and "1.5" give nothing, as only leading blanks are dropped.
std::optional<int> parseWholeInt(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    std::string_view view = bytes;
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    bool negative = false;
    if (!view.empty() && (view.front() == '-' || view.front() == '+'))
    {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" stays decimal: its "0" is read, the "x" is left over, and the text is refused
    // below.
    if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X'))
    {
        base = 16;
        view.remove_prefix(2);
    }
    // 64 bits leave room to see that a number is beyond 32 bits before it is narrowed.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value, base);
    if (view.empty() || error != std::errc{} || end != view.data() + view.size())
        return std::nullopt;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
    {
        // A hexadecimal text may give all 32 bits, as "%X" writes a negative number.
        if (base == 16 && !negative && value <= UINT32_MAX)
            return static_cast<int>(static_cast<uint32_t>(value));
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int intAttribute(const wxXmlNode* node, const char* name, int fallback)
{
    return parseCanxInt(attribute(node, name), fallback);
}

// "0x" goes in front, and one further "0x" that the writer put there is taken too.
uint32_t hexAttribute(const wxXmlNode* node, const char* name)
{
    // "600" and "0x600" both give 1536. A missing attribute becomes a bare "0x", which does not
    // parse and so gives 0.
    wxString text = attribute(node, name);
    if (text.StartsWith("0x") || text.StartsWith("0X"))
        text = text.Mid(2);
    // An identifier with its top bit set comes back from the parser as a negative int, and the
    // cast restores its bits.
    return static_cast<uint32_t>(parseCanxInt("0x" + text, 0));
}

// Just the exact texts "1" and "0" count; "true" or a missing attribute gives the fallback.
bool flagAttribute(const wxXmlNode* node, const char* name, bool fallback)
{
    const wxString text = attribute(node, name);
    return text == "1" ? true : text == "0" ? false : fallback;
}

// 30 characters as UTF-16 code units count them.
size_t utf16Length(const wxString& text)
{
    size_t length = 0;
    // A character above 0xFFFF takes a surrogate pair in UTF-16, hence two units.
    for (const wxUniChar c : text)
        length += c.GetValue() > 0xFFFF ? 2 : 1;
    return length;
}

// Cuts between characters, so a surrogate pair is not split: with 29 units taken and a two-unit
// character next, the result stays at 29.
wxString utf16Left(const wxString& text, size_t units)
{
    wxString result;
    size_t length = 0;
    for (const wxUniChar c : text)
    {
        length += c.GetValue() > 0xFFFF ? 2 : 1;
        if (length > units)
            break;
        result += c;
    }
    return result;
}

// Besides returning the channel, this may add a failure to `file`. Unreadable numbers take
// defaults and do not fail the file.
eCanxReadChannel readChannel(const wxXmlNode* node, eCanxFile& file)
{
    eCanxReadChannel channel;
    channel.id = attribute(node, "id");
    // One overlong name is a failure, which keeps the whole file from being imported. The name is
    // still cut, so what is stored keeps to the limit.
    if (utf16Length(channel.id) > maxCanxIdLength)
    {
        file.failures.push_back(
            wxString::Format("Name '%s' too long. Max %i characters.", channel.id, static_cast<int>(maxCanxIdLength)));
        channel.id = utf16Left(channel.id, maxCanxIdLength);
    }
    channel.details = attribute(node, "details");
    channel.type = attribute(node, "type");
    channel.byteOffset = intAttribute(node, "byteOffset", 0);
    channel.bitPosition = intAttribute(node, "bitPosition", 0);
    // An absent or unreadable count stays unset rather than 0, so that `canxReceiveChannel` can
    // fall back on the width of the type.
    if (node->HasAttribute("bitCount"))
        if (const auto count = parseWholeInt(attribute(node, "bitCount")))
            channel.bitCount = *count;
    channel.multiplier = intAttribute(node, "multiplier", 1);
    channel.divider = intAttribute(node, "divider", 1);
    // `canxFactor` divides by this.
    if (channel.divider == 0)
        channel.divider = 1;
    channel.offset = intAttribute(node, "offset", 0);
    channel.decimalPlaces = intAttribute(node, "decimalPlaces", 0);
    // `decimalDivisor` has cases for 0 to 3 places; a negative number ends up as 3 too, not as 0.
    if (channel.decimalPlaces > 3 || channel.decimalPlaces < 0)
        channel.decimalPlaces = 3;
    // "C", and the other ASCII spellings that devices write, name the registry's units.
    channel.unit = eUnitRegistry::exchangeUnitName(attribute(node, "unit"));
    return channel;
}

eCanxReadMessage readMessage(const wxXmlNode* mob, eCanxFile& file)
{
    eCanxReadMessage message;
    message.id = attribute(mob, "id");
    // The identifier is masked to the range that "ext" selects. The extended flag is part of the
    // stored value, so later sums and comparisons of identifiers carry it along.
    const uint32_t id = hexAttribute(mob, "canbusID");
    message.canId =
        flagAttribute(mob, "ext", false) ? (id & maxExtendedCanId) | canExtendedFlag : id & maxStandardCanId;
    message.shift = intAttribute(mob, "shift", 0);
    message.width = intAttribute(mob, "width", 1);
    for (const wxXmlNode* child = mob->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // Counted before the name is tested: an element that is not a frame still makes
        // `nameOfFrame` add the offset.
        ++message.childCount;
        if (child->GetName() != "frame")
            continue;
        eCanxReadFrame& frame = message.frames.emplace_back();
        frame.id = attribute(child, "id");
        frame.offset = intAttribute(child, "offset", 0);
        // The element's name is not tested here: each element inside a frame is read as a channel.
        for (const wxXmlNode* node = child->GetChildren(); node; node = node->GetNext())
            if (node->GetType() == wxXML_ELEMENT_NODE)
                frame.channels.push_back(readChannel(node, file));
    }
    return message;
}

// The value is (raw x multiplier / divider + offset) / 10^decimalPlaces.
double decimalDivisor(const eCanxReadChannel& channel)
{
    return channel.decimalPlaces == 0 ? 1 : channel.decimalPlaces == 1 ? 10 : channel.decimalPlaces == 2 ? 100 : 1000;
}

// The divisor is a double, so no fraction is lost: multiplier 1, divider 2 and one decimal place
// give 1 / (2 * 10) = 0.05.
double canxFactor(const eCanxReadChannel& channel)
{
    return channel.multiplier / (channel.divider * decimalDivisor(channel));
}

// The offset is scaled by the decimal places but not by the divider: 5 with one decimal place is
// 0.5.
double canxOffset(const eCanxReadChannel& channel)
{
    return channel.offset / decimalDivisor(channel);
}

// Message "ecu" with two children names its frame at offset 1 "ecu+1"; as an only child the frame
// is just "ecu". The file's warnings and the import share this, so both speak of a frame by the
// same name.
wxString nameOfFrame(const eCanxReadMessage& message, const eCanxReadFrame& frame)
{
    return message.childCount > 1 ? message.id + wxString::Format("+%i", frame.offset) : message.id;
}

// More bits than a channel holds: such a field is named as the file opens, and not offered, as a DBC signal is not.
bool isTooWide(const eCanxReadChannel& channel)
{
    return channel.bitCount && *channel.bitCount > maxCanxBitCount;
}

// Of a bit count that the file gives, beyond what a channel holds; the DBC import says the same of its signals.
wxString tooManyBitsText(const eCanxReadChannel& channel, const wxString& frameName)
{
    return wxString::Format("Channel '%s' of frame '%s' was left out: it has %i bits, a channel at most %i.",
                            channel.id, frameName, channel.bitCount.value_or(0), maxCanxBitCount);
}

eCanxFile readDocument(const wxXmlDocument* document, const wxString& path)
{
    eCanxFile file;
    // A file that does not exist arrives here as a null document and gets the same message as
    // broken XML.
    if (!document || !document->IsOk() || !document->GetRoot())
    {
        file.failures.push_back(wxString::Format("CANX '%s' load failure.\nCheck XML syntax.", path));
        return file;
    }
    const wxXmlNode* root = document->GetRoot();
    if (root->GetName() != "CANbuseXport")
    {
        file.failures.push_back(wxString::Format("File '%s' is not valid CANX File.", path));
        return file;
    }
    for (const wxXmlNode* mob = root->GetChildren(); mob; mob = mob->GetNext())
        if (mob->GetType() == wxXML_ELEMENT_NODE && mob->GetName() == "mob")
            file.messages.push_back(readMessage(mob, file));

    // This runs after the reading because a frame's name depends on the message's final child
    // count. A channel that is too wide gets that warning alone, even if its type is a
    // floating-point one.
    for (const eCanxReadMessage& message : file.messages)
        for (const eCanxReadFrame& frame : message.frames)
            for (const eCanxReadChannel& channel : frame.channels)
                if (isTooWide(channel))
                    file.warnings.push_back(tooManyBitsText(channel, nameOfFrame(message, frame)));
                else if (channel.type == canxFloatLittleEndian || channel.type == canxFloatBigEndian)
                    file.warnings.push_back(floatChannelLimitsText(
                        wxString::Format("Channel '%s' of frame '%s'", channel.id, nameOfFrame(message, frame)),
                        canxFactor(channel), canxOffset(channel)));

    // Names are compared across the whole document, not within a frame. A name used three times
    // gives two warnings, and warnings do not stop the import.
    std::set<wxString> names;
    for (const eCanxReadMessage& message : file.messages)
        for (const eCanxReadFrame& frame : message.frames)
            for (const eCanxReadChannel& channel : frame.channels)
                if (!names.insert(channel.id).second)
                    file.warnings.push_back(
                        wxString::Format("WARNING: Input '%s' defined multiple times.", channel.id));
    return file;
}
}

int parseCanxInt(const wxString& text, int fallback)
{
    return parseWholeInt(text).value_or(fallback);
}

// The path is not opened here; it serves the failure messages.
eCanxFile readCanxText(eByteSpan xml, const wxString& path)
{
    const std::unique_ptr<wxXmlDocument> document = parseXml(xml);
    return readDocument(document.get(), path);
}

eCanxFile readCanxFile(const wxString& path)
{
    const std::unique_ptr<wxXmlDocument> document = wxFileName::FileExists(path) ? loadXmlFile(path) : nullptr;
    return readDocument(document.get(), path);
}

// Finds the field's place and scaling. An empty result means that the bits do not fit; an unknown
// unit does not prevent a channel.
std::optional<eReceiveChannel> canxReceiveChannel(const eCanxReadChannel& channel)
{
    // A single-precision number takes the place of a 32-bit integer, and always has its 32 bits.
    static constexpr eCanValueType floatTypes[] = {{canxFloatLittleEndian, 32, true, true},
                                                   {canxFloatBigEndian, 32, true, false}};
    const std::string typeName = channel.type.utf8_string();
    // The floating-point types are looked up first, because `findCanValueType` would be asked
    // about a name outside the format's integer types.
    const auto floatType = std::ranges::find(floatTypes, std::string_view{typeName}, &eCanValueType::name);
    const bool isFloat = floatType != std::end(floatTypes);
    const eCanValueType& type = isFloat ? *floatType : findCanValueType(typeName);
    const int bytes = type.width / 8;
    // A 64-bit type without a bit count reads its low 32 bits; more bits than a channel holds are not cut.
    const int bitCount = isFloat ? 32 : channel.bitCount.value_or(std::min(type.width, 32));
    if (bitCount > maxCanxBitCount)
        return std::nullopt;
    // The file's offsets may be any 32-bit numbers: the bit is found in 64 bits, then checked.
    const int64_t start = type.littleEndian ? int64_t{channel.byteOffset} * 8 + channel.bitPosition
                                            : (int64_t{8} - bytes - channel.byteOffset) * 8 + channel.bitPosition;
    // The range test must come before the cast. Byte offset 536870912 is bit 4294967296, which cut
    // to 32 bits would pass for bit 0.
    if (start < 0 || start >= 64 || !isImportableField(static_cast<int>(start), bitCount))
        return std::nullopt;

    const double factor = canxFactor(channel);
    const double offset = canxOffset(channel);
    // 0 stands for "no unit" and is kept when the registry does not know the name;
    // `importCANXChannels` reports that case.
    uint16_t unitId = 0;
    if (!channel.unit.empty())
    {
        // An unknown unit is named in the import's own message, with what becomes of the channel.
        const eUnitRef unit = theUnitRegistry->findUnitByXmlName(channel.unit);
        if (unit != unitNotFound)
            unitId = theUnitRegistry->getUnitId(unit.quantity, unit.unit);
        else
            debugTrace("Unit '%s' not found.\n", channel.unit);
    }
    return importedChannel(channel.id, bitCount, static_cast<int>(start), type.littleEndian, type.isSigned, unitId,
                           factor, offset, isFloat);
}

// The inputs are built once from the file moved in here. They hold indices into `m_file`, so its
// messages, frames and channels must stay in place afterwards.
eCanxImport::eCanxImport(eCanxFile file) : m_file{std::move(file)}
{
    loadCANXInputs();
}

void eCanxImport::loadCANXInputs()
{
    for (size_t m = 0; m < m_file.messages.size(); ++m)
        loadCANXFrameInputs(static_cast<int>(m));
}

void eCanxImport::loadCANXFrameInputs(int mob)
{
    // Leaving out channels that are too wide must match the same test in `importCANXChannels`;
    // otherwise later ticks would fall on the wrong channels.
    const eCanxReadMessage& message = m_file.messages.at(static_cast<size_t>(mob));
    for (size_t f = 0; f < message.frames.size(); ++f)
        for (size_t c = 0; c < message.frames[f].channels.size(); ++c)
            if (!isTooWide(message.frames[f].channels[c]))
                m_inputs.push_back({mob, static_cast<int>(f), static_cast<int>(c), false});
}

wxString eCanxImport::frameName(const eCanxReadMessage& message, const eCanxReadFrame& frame)
{
    return nameOfFrame(message, frame);
}

// A frame "ecu+1" with its own id "Temperatures" is shown as "ecu+1: Temperatures"; an id equal to
// the name is not repeated. The offset stands in when the name is empty, as with an only child of
// a message without an id.
wxString eCanxImport::frameLabel(const eCanxInput& input) const
{
    const eCanxReadFrame& read = frame(input);
    const wxString name = frameName(m_file.messages.at(static_cast<size_t>(input.mob)), read);
    const wxString shown = name.empty() ? wxString::Format("Frame at offset %i", read.offset) : name;
    return read.id.empty() || read.id == name ? shown : shown + ": " + read.id;
}

// Uses the same test of the unit as `importCANXChannels`, so that the advice accompanies the
// sentences about unknown units.
bool eCanxImport::anyCheckedUnitUnknown() const
{
    return std::ranges::any_of(m_inputs, [&](const eCanxInput& input) {
        const wxString& unit = channel(input).unit;
        return input.checked && !unit.empty() && theUnitRegistry->findUnitByXmlName(unit) == unitNotFound;
    });
}

// `at` throws for an input whose indices do not exist in this file.
const eCanxReadFrame& eCanxImport::frame(const eCanxInput& input) const
{
    return m_file.messages.at(static_cast<size_t>(input.mob)).frames.at(static_cast<size_t>(input.frame));
}

const eCanxReadChannel& eCanxImport::channel(const eCanxInput& input) const
{
    return frame(input).channels.at(static_cast<size_t>(input.channel));
}

bool eCanxImport::hasSelection() const
{
    return std::ranges::any_of(m_inputs, &eCanxInput::checked);
}

// For an extended message the value includes the extended flag, so a new base has to be given in
// the same form.
uint32_t eCanxImport::firstCanId() const
{
    return m_file.messages.empty() ? 0 : m_file.messages.front().canId;
}

wxString eCanxImport::mobName() const
{
    return m_file.messages.size() > 1 ? wxString{"<multiple>"}
           : m_file.messages.empty()  ? wxString{}
                                      : m_file.messages.front().id;
}

std::vector<eImportFrame> eCanxImport::frames(uint32_t newBase, uint8_t bus, std::vector<wxString>& skipped) const
{
    // The difference may wrap, and the unsigned addition later wraps it back: from 0x600 to a base
    // of 0x500, a second message at 0x610 lands on 0x510.
    const uint32_t delta = newBase - firstCanId();
    std::vector<eImportFrame> result;
    // One iterator runs through all messages and is advanced by the calls below; it is not reset
    // for a message.
    auto input = m_inputs.begin();
    for (const eCanxReadMessage& message : m_file.messages)
    {
        debugTrace("maybe mob: %ls\n", message.id);
        importCANXMob(message, delta, bus, input, result, skipped);
    }
    return result;
}

void eCanxImport::importCANXMob(const eCanxReadMessage& message, uint32_t delta, uint8_t bus,
                                std::vector<eCanxInput>::const_iterator& input, std::vector<eImportFrame>& result,
                                std::vector<wxString>& skipped) const
{
    const uint32_t base = message.canId + delta;
    debugTrace("frame: canbusID=%i, width=%i, step=%i\n", static_cast<int>(base), message.width, message.shift);
    for (const eCanxReadFrame& frame : message.frames)
    {
        eImportFrame imported;
        // The shift spaces the frames: offset 2 with shift 3 adds 16 to the base, so 0x600 becomes
        // 0x610. The mask keeps the shift count within 0 to 31, as shifting a 32-bit number by
        // more is undefined.
        imported.canId = base + (static_cast<uint32_t>(frame.offset) << (message.shift & 31));
        imported.bus = bus;
        imported.name = frameName(message, frame);
        std::vector<wxString> leftOut;
        // Called even for a frame without a tick, because the call moves `input` past the frame's
        // channels.
        importCANXChannels(frame, input, imported, leftOut);
        // Nothing was ticked in this frame, so it is passed over silently, before its identifier
        // could cause a message.
        if (imported.subFrames.front().channels.empty() && leftOut.empty())
            continue;
        // The sentence about the frame replaces those about its channels, which are dropped with
        // `leftOut`.
        if (!isValidCanId(imported.canId))
        {
            skipped.push_back(wxString::Format("Frame '%s' was left out: its identifier 0x%X is out of range.",
                                               imported.name, imported.canId & ~canExtendedFlag));
            continue;
        }
        // The sentences are kept even when no channel remains, so the user learns why a ticked
        // frame is missing.
        skipped.insert(skipped.end(), leftOut.begin(), leftOut.end());
        if (!imported.subFrames.front().channels.empty())
            result.push_back(std::move(imported));
    }
}

void eCanxImport::importCANXChannels(const eCanxReadFrame& frame, std::vector<eCanxInput>::const_iterator& input,
                                     eImportFrame& imported, std::vector<wxString>& leftOut) const
{
    for (const eCanxReadChannel& channel : frame.channels)
    {
        // No input was made for such a channel, so the iterator must not move.
        if (isTooWide(channel))
            continue;
        // The iterator moves before the tick is looked at, so unticked channels use up their input
        // too.
        const bool checked = (input++)->checked;
        if (!checked)
            continue;
        debugTrace("channel: id=%-30s type=%-10s byteOffset=%-2i multiplier=%-3i divider=%-3i offset=%-3i  "
                   "decimalPlaces=%i\n",
                   channel.id, channel.type, channel.byteOffset, channel.multiplier, channel.divider, channel.offset,
                   channel.decimalPlaces);
        if (const auto received = canxReceiveChannel(channel))
        {
            imported.subFrames.front().channels.push_back(*received);
            // The channel has already been added at this point; the sentence tells only of the
            // lost unit. `leftOut` can therefore hold text for a frame that is imported in full.
            if (!channel.unit.empty() && theUnitRegistry->findUnitByXmlName(channel.unit) == unitNotFound)
                leftOut.push_back(wxString::Format("Unit '%s' not found: channel '%s' of frame '%s' is imported "
                                                   "without a unit.",
                                                   channel.unit, channel.id, imported.name));
        }
        else
            leftOut.push_back(wxString::Format("Channel '%s' of frame '%s' was left out: its bits do not lie inside "
                                               "the 8 data bytes, or it has more than 32 of them.",
                                               channel.id, imported.name));
    }
}

eImportOutcome loadCanxFile(const wxString& path, const std::function<bool(eCanxChoice&)>& choose,
                            std::unique_ptr<eCustomUndo> payload)
{
    debugTrace("loadCANXFile begin\n");
    eCanxFile file = readCanxFile(path);
    eImportOutcome outcome;
    // The dialog is not opened for a failed file, even if some of its messages were read.
    if (!file.failures.empty())
    {
        outcome.messages = std::move(file.failures);
        return outcome;
    }
    eCanxImport import{std::move(file)};
    if (import.inputs().empty())
    {
        outcome.messages = {nothingToImportText(path)};
        return outcome;
    }
    // The choice refers to `import` itself, so ticks set through it are what `hasSelection` and
    // the merge see. The base starts at the file's own, which leaves the identifiers unchanged.
    eCanxChoice choice{import, import.firstCanId(), 0};
    // Cancel and a confirmation without any tick end alike: an outcome without messages from here,
    // and nothing applied.
    if (!choose(choice) || !import.hasSelection())
        return outcome;

    outcome = applyCanxMerge(mergeCanxChoice(choice), import, std::move(payload));
    debugTrace("loadCANXFile end\n");
    return outcome;
}

eCanxMerge mergeCanxChoice(const eCanxChoice& choice)
{
    eCanxMerge merge;
    // `frames` fills `merge.skipped` while it builds the argument, so the list is complete when
    // the merge begins.
    merge.merged = mergeReceiveFrames(choice.import.frames(choice.baseId, choice.bus, merge.skipped));
    return merge;
}

eImportOutcome applyCanxMerge(eCanxMerge merge, const eCanxImport& import, std::unique_ptr<eCustomUndo> payload)
{
    eImportOutcome outcome = applyMergedFrames(std::move(merge.merged), "Load CANX File", std::move(payload));
    // What was left out goes in front of the messages that applying produced. `import` must still
    // hold the ticks of the merge, since the advice on units is decided from them.
    if (!merge.skipped.empty())
        outcome.messages.insert(outcome.messages.begin(),
                                leftOutText(merge.skipped) + (import.anyCheckedUnitUnknown() ? unknownUnitAdvice : ""));
    return outcome;
}

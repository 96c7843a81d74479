// The random user's CAN frames: received frames with their indexes and channels, transmitted frames, and the CANX
// and DBC files that bring in received frames.
#include "Common/Bytes.h"
#include "Model/CanFiles/CanxDocument.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/DbcImport.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/CanFrames/TransmitFrame.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "RandomTuner.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
constexpr int largestCanxMessages = 3;
constexpr int largestDbcMessages = 4;
// For each extension. A seventh path pushes the oldest out of the list, but its file stays on
// disk.
constexpr int filesKept = 6;

// A name that a CAN file may give a frame or channel: plain, or one that an element of the project has already.
const wchar_t* const fileNames[] = {L"rpm", L"Speed", L"coolant", L"MAP", L"lambda 1", L"a/b", L"Ä°", L"x"};
const char* const fileUnits[] = {"", "rpm", "kPa", "%", "degC", "km/h", "V", "furlongs"};
}

uint32_t eRandomTuner::anyCanId()
{
    // The simulator's bus carries frames of the first three.
    static constexpr uint32_t known[] = {0x100, 0x200, 0x18FF0010 | canExtendedFlag,      0x300,
                                         0,     0x7FF, maxExtendedCanId | canExtendedFlag};
    // Half of the draws take a known identifier, so that frames often meet on the same one. The
    // extended flag travels inside the returned value, and callers that need the bare number must
    // mask it out.
    switch (m_dice.below(4))
    {
    case 0: return m_dice.between(0, maxStandardCanId);
    case 1: return static_cast<uint32_t>(m_dice.between(0, maxExtendedCanId)) | canExtendedFlag;
    default: return m_dice.among(known);
    }
}

wxString eRandomTuner::fileName()
{
    const wxString name = m_dice.among(fileNames);
    // The bare name comes back one time in three, which makes duplicates likely; otherwise a
    // number is added, as in "rpm42".
    return m_dice.oneIn(3) ? name : wxString::Format("%s%i", name, m_dice.between(1, 99));
}

// --- Received frames, as their editor changes them

bool eRandomTuner::fillInReceiveFrame(eElementEdit& edit)
{
    eReceiveFrameModel frame{edit.items, edit.index, edit.isNew, edit.name};
    if (edit.isNew || m_dice.oneIn(3))
    {
        frame.setCanId(anyCanId());
        frame.setBus(m_dice.below(2));
        frame.setCompound(m_dice.oneIn(3));
    }
    // A new frame gets at least one change. As long as it has no channel, each change is an
    // attempt to add one.
    for (int changes = m_dice.between(edit.isNew ? 1 : 0, 6); changes > 0; --changes)
        changeReceiveFrame(frame);

    // A refused name is replaced once by a new one. If that is refused too, the edit is given up
    // before the name and the timeout are stored.
    wxString name = m_dice.oneIn(3) ? newName() : edit.name;
    if (!frame.frameNameProblem(name).empty())
        name = newName();
    if (!frame.frameNameProblem(name).empty())
        return false;
    frame.storeName(name);
    frame.setTimeoutSeconds(m_dice.between(0, 1000) / 100.0);
    // Now and then the user thinks better of it.
    if (m_dice.oneIn(8))
        return false;
    // Keeps the largest count seen so far. Edits that were given up have returned above and don't
    // count.
    outcomes["most channels in a received frame"] =
        std::max(outcomes["most channels in a received frame"], frame.channelCount());
    // One less than the subframes, because the first has no index value of its own:
    // changeReceiveFrame sets values from subframe 1 on.
    outcomes["most indexes in a received frame"] =
        std::max(outcomes["most indexes in a received frame"], frame.subFrameCount() - 1);
    return true;
}

// Makes one random change through the model, as the editor would. A refusal is no failure here:
// its message goes to the prompter's list and the run continues.
void eRandomTuner::changeReceiveFrame(eReceiveFrameModel& frame)
{
    const auto anyChannelIndex = [&] { return m_dice.below(frame.channelCount()); };
    const auto refused = [&](const std::optional<wxString>& message) {
        if (message)
            m_prompter.messages.push_back(message->utf8_string());
    };
    // Without channels only 0 and 1 can come up, and both add one, so anyChannelIndex never draws
    // from an empty frame. Otherwise two draws in ten add a channel, 2 to 8 have a case each and 9
    // takes the default.
    switch (m_dice.below(frame.channelCount() == 0 ? 2 : 10))
    {
    case 0:
    case 1:
    {
        eReceiveChannel channel = newReceiveChannel(frame.newChannelName());
        storeChannel(anyChannelSettings(channel.entry.name), channel);
        return refused(frame.addChannel(m_dice.below(frame.subFrameCount()), channel));
    }
    case 2:
    {
        const int index = anyChannelIndex();
        eReceiveChannel channel = frame.channel(index);
        eReceiveChannelSettings settings = anyChannelSettings(m_dice.oneIn(2) ? channel.entry.name : newName());
        // A name that the frame refuses falls back to the channel's present one, so that the other
        // new settings are still tried. The index tells the check which channel is being renamed.
        if (!frame.channelNameProblem(settings.name, index).empty())
            settings.name = channel.entry.name;
        storeChannel(settings, channel);
        return refused(frame.replaceChannel(index, channel));
    }
    case 3:
    {
        const int index = anyChannelIndex();
        eReceiveChannel copy = frame.channel(index);
        copy.entry.name = frame.copyName(copy.entry.name);
        return refused(frame.duplicateChannel(index, copy));
    }
    case 4: return frame.deleteChannel(anyChannelIndex());
    case 5: std::ignore = frame.moveUp(anyChannelIndex()); return;
    case 6: std::ignore = frame.moveDown(anyChannelIndex()); return;
    case 7:
        // On a frame that isn't compound this draw only makes it compound; an index can be added
        // by a later one. The values go up to 300, past what one byte holds.
        if (!frame.isCompound())
            return frame.setCompound(true);
        return refused(frame.addIndex(static_cast<uint16_t>(m_dice.between(0, 300))));
    case 8: std::ignore = frame.deleteIndex(m_dice.below(frame.subFrameCount())); return;
    default:
        // Subframe 0 is left out of the draw, so at least two subframes are needed to change an
        // index value. With just one, the compound setting is toggled instead.
        if (frame.subFrameCount() > 1)
            frame.setIndexValue(m_dice.between(1, frame.subFrameCount() - 1),
                                static_cast<uint16_t>(m_dice.between(0, UINT16_MAX)));
        else
            frame.setCompound(!frame.isCompound());
    }
}

eReceiveChannelSettings eRandomTuner::anyChannelSettings(const wxString& name)
{
    static constexpr double factors[] = {1, 0.1, 0.25, 0.01, 2, -1, 1000, 0.001, 0};
    static constexpr double offsets[] = {0, -40, 10.5, 1000, -0.001};

    eReceiveChannelSettings s;
    s.name = name;
    s.type = static_cast<eChannelType>(m_dice.below(3));
    s.format = static_cast<eDataFormat>(m_dice.below(4));
    s.littleEndian = m_dice.oneIn(2);
    // The ranges of the editor's fields for that format.
    const int bits = s.format == eDataFormat::custom ? 32 : formatBytes(s.format) * 8;
    // Keeps a value of a fixed format inside the eight data bytes: 16 bits allow offsets 0 to 6,
    // and 32 bits 0 to 4.
    s.byteOffset = m_dice.between(0, s.format == eDataFormat::custom ? 7 : 8 - bits / 8);
    s.extractBitfield = m_dice.oneIn(3);
    s.bitCount = s.extractBitfield ? m_dice.between(1, bits) : bits;
    // Drawn after the count, so that the field ends within the value: 5 bits out of 16 can start
    // at 0 to 11.
    s.bitPosition = s.extractBitfield ? m_dice.between(0, bits - s.bitCount) : 0;
    // The custom fields are filled in for the other formats too. Length and start are drawn
    // independently, so 32 bits may start at bit 63.
    s.customBitCount = m_dice.between(1, 32);
    s.startBit = m_dice.between(0, 63);
    s.scaleEdited = m_dice.oneIn(2);
    s.factor = m_dice.among(factors);
    s.offset = m_dice.among(offsets);
    s.valuesEdited = m_dice.oneIn(2);
    // From -100.0 to 10000.0 in steps of 0.1.
    s.defaultValue = m_dice.between(-1000, 100000) / 10.0;
    s.timeoutValue = m_dice.between(-1000, 100000) / 10.0;
    s.keepPrevious = m_dice.oneIn(2);
    // The id is drawn as a position in the registry's list of names, so the list must not be
    // empty.
    s.unitId = static_cast<uint16_t>(m_dice.below(theUnitRegistry->xmlNames().size()));
    return s;
}

// --- Transmitted frames, as their editor checks and stores them

bool eRandomTuner::fillInTransmitFrame(eElementEdit& edit)
{
    eUberItem& item = edit.items.at(0);
    // Has to come first, because the settings are then loaded from the item's data.
    prepareTransmitItem(item, edit.isNew, edit.name);
    eTransmitFrameSettings s = loadTransmitFrame(item.data(), item.names.empty() ? wxString{} : item.names[0].name);
    s.name = nameFor(edit);
    if (edit.isNew || m_dice.oneIn(2))
    {
        s.canId = anyCanId();
        s.bus = m_dice.below(2);
    }
    s.dlc = m_dice.between(0, 8);
    s.triggered = m_dice.oneIn(4);
    // Cleared when the frame isn't triggered, so that no channel loaded earlier stays behind in
    // the settings.
    s.trigger = s.triggered ? channelRefToName(anyChannel()) : wxString{};
    s.risingEdge = m_dice.oneIn(2);
    s.frequency = m_dice.among(std::array{1, 2, 5, 10, 20, 50, 100});
    s.bigEndian = m_dice.oneIn(2);
    const std::span<const eTransmitFormatChoice> formats = transmitFormatChoices();
    for (eTransmitSlot& slot : s.slots)
    {
        // About half of the slots keep what was loaded from the item.
        if (m_dice.oneIn(2))
            continue;
        slot.channel = m_dice.oneIn(4) ? wxString{} : channelRefToName(anyOperand());
        // One format in five is any code from 0 to 0x3F, whether or not the editor's choices offer
        // it.
        slot.format = m_dice.oneIn(5) ? static_cast<uint8_t>(m_dice.between(0, 0x3F)) : m_dice.among(formats).code;
        slot.multiplier = m_dice.among(std::array<uint16_t, 6>{0, 1, 10, 100, 1000, 7});
    }

    eValidatedFrame checked;
    // The cast is to a reference, so it throws if the edit belongs to an adapter of another kind.
    const auto otherFrames = [&](int bus) {
        return dynamic_cast<eCanbusTransmitAdapter&>(edit.adapter)
            .countFramesOnBus(static_cast<uint8_t>(bus), edit.index);
    };
    // The check gets a random yes or no for each question it asks, and hands its results to the
    // store below through checked.
    if (const auto problem = checkTransmitFrame(
            s, edit.index, [this] { return m_dice.oneIn(2); }, otherFrames, checked))
    {
        // The user reads why and gives up.
        m_prompter.messages.push_back(problem->message.utf8_string());
        return false;
    }
    ++outcomes["transmit frames stored"];
    // Name and settings are written only now that the check has passed; a refused frame has
    // returned above.
    item.setName(nameKind::plain, 0, s.name);
    storeTransmitFrame(s, checked, {item.data().data(), item.data().size()});
    return true;
}

// --- The steps

void eRandomTuner::addCanFrame()
{
    if (m_dice.oneIn(3))
        theAdapterRegistry->transmitFrames().onNew(0);
    else
        theAdapterRegistry->receiveFrames().onNew(0);
}

eAdapter& eRandomTuner::anyFrameKind()
{
    eAdapter& received = theAdapterRegistry->receiveFrames();
    eAdapter& transmitted = theAdapterRegistry->transmitFrames();
    // When one kind has no frames the other is returned, and when both are empty that is still an
    // empty one. Callers must therefore look at count() before they draw an index.
    if (received.count() == 0 || transmitted.count() == 0)
        return received.count() == 0 ? transmitted : received;
    return m_dice.oneIn(3) ? transmitted : received;
}

void eRandomTuner::editCanFrame()
{
    eAdapter& frames = anyFrameKind();
    if (frames.count() == 0)
        return addCanFrame();
    const int index = m_dice.below(frames.count());
    // A duplicate needs room for one more; when canAdd() says no, the frame is edited instead.
    if (m_dice.oneIn(5) && frames.canAdd())
        frames.onDuplicate(index);
    else
        frames.onEdit(index);
}

void eRandomTuner::moveOrDeleteCanFrame()
{
    eAdapter& frames = anyFrameKind();
    if (frames.count() == 0)
        return;
    const int index = m_dice.below(frames.count());
    switch (m_dice.below(3))
    {
    // The number to delete stops at the end of the list: with 5 frames and index 3 it is 1 or 2.
    // The moves have no such limit and are also tried on the first and last frame.
    case 0: frames.onDelete(index, m_dice.between(1, frames.count() - index)); return;
    case 1: frames.moveUp(index); return;
    default: frames.moveDown(index);
    }
}

wxString eRandomTuner::canFilePath(const wxString& extension)
{
    wxFileName::Mkdir(m_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // One counter serves all extensions, so a path isn't used twice by the same tuner: bus1.canx
    // may be followed by bus2.dbc.
    const wxString path = wxFileName{m_folder, wxString::Format("bus%i.%s", ++m_files, extension)}.GetFullPath();
    auto& kept = m_canFiles[extension];
    kept.push_back(path);
    if (kept.size() > filesKept)
        kept.erase(kept.begin());
    return path;
}

// Mostly a file written now; now and then one imported before, whose frames the project may hold already.
std::optional<wxString> eRandomTuner::earlierFile(const wxString& extension)
{
    const auto& kept = m_canFiles[extension];
    // The list is empty until the first file of this extension is written, and among() needs
    // something to choose from.
    if (kept.empty() || !m_dice.oneIn(4))
        return std::nullopt;
    return m_dice.among(kept);
}

// Writes a random document or takes an earlier file, then imports it with random answers in place
// of the user's dialog. Both ways go through the file on disk, so that reading is exercised as
// well.
void eRandomTuner::importCanxFile()
{
    const std::optional<wxString> earlier = earlierFile("canx");
    wxString path = earlier.value_or(wxString{});
    if (!earlier)
    {
        eCanxDocument document;
        for (int messages = m_dice.between(1, largestCanxMessages); messages > 0; --messages)
        {
            eCanxMessage& message = document.messages.emplace_back();
            message.id = fileName();
            const uint32_t canId = anyCanId();
            message.extended = (canId & canExtendedFlag) != 0;
            // The flag moves to its own field: 0x18FF0010 with the flag set becomes an extended
            // message with the bare number 0x18FF0010.
            message.canId = canId & ~canExtendedFlag;
            message.canbusIF = m_dice.oneIn(4) ? std::optional<int>{} : std::optional{m_dice.between(1, 2)};
            for (int frames = m_dice.between(1, 2); frames > 0; --frames)
            {
                eCanxFrame& frame = message.frames.emplace_back();
                // Counted after the frame was appended, so the first gets 0 and the second 1.
                frame.offset = static_cast<int>(message.frames.size()) - 1;
                for (int channels = m_dice.between(1, 5); channels > 0; --channels)
                {
                    const eCanValueType& type = m_dice.among(canValueTypes());
                    eCanxChannel& channel = frame.channels.emplace_back();
                    channel.id = fileName();
                    channel.type = wxString{type.name.data(), type.name.size()};
                    // The type's width sets the last offset: 16 bits allow 0 to 6. Widths over 64
                    // count as 64, which leaves only 0 and keeps the range from turning negative.
                    channel.byteOffset = m_dice.between(0, 8 - std::min(type.width, 64) / 8);
                    channel.bitPosition = m_dice.oneIn(3) ? m_dice.between(0, 7) : 0;
                    // Left unset two times in three. When set, it is at most the type's width and
                    // never over 40.
                    if (m_dice.oneIn(3))
                        channel.bitCount = m_dice.between(1, std::min(type.width, 40));
                    channel.multiplier = m_dice.among(std::array{1, 1, 10, -1, 3});
                    // The repeated 1 makes the plain case more likely, and 0 is among the values
                    // that the import has to cope with.
                    channel.divider = m_dice.among(std::array{1, 1, 10, 100, 0});
                    channel.decimalPlaces = m_dice.between(0, 3);
                    channel.offset = m_dice.among(std::array{0, 0, -400, 1000});
                    channel.unit = m_dice.among(fileUnits);
                }
            }
        }
        path = canFilePath("canx");
        // A failed assertion leaves just this function, before the import; the caller runs on with
        // the failure recorded.
        ASSERT_TRUE(saveCanxFile(document, path));
    }

    const eImportOutcome outcome = loadCanxFile(
        path,
        [this](eCanxChoice& choice) {
            // About a third of the inputs are unchecked, so that partial imports occur. Returning
            // false, one time in eight, stands for Cancel.
            for (size_t input = 0; input < choice.import.inputs().size(); ++input)
                choice.import.setChecked(input, !m_dice.oneIn(3));
            if (m_dice.oneIn(4))
                choice.baseId = anyCanId();
            choice.bus = static_cast<uint8_t>(m_dice.below(2));
            return !m_dice.oneIn(8);
        },
        nullptr);
    outcomes["CANX imports applied"] += outcome.applied;
    // About half of the applied imports are marked to be undone; one that wasn't applied clears
    // the mark.
    m_undoesImport = outcome.applied && m_dice.oneIn(2);
    for (const wxString& message : outcome.messages)
        m_prompter.messages.push_back(message.utf8_string());
}

// A DBC file as other tools write it, with a multiplexed message now and then.
void eRandomTuner::importDbcFile()
{
    const std::optional<wxString> earlier = earlierFile("dbc");
    wxString path = earlier.value_or(wxString{});
    if (!earlier)
    {
        std::string text = "VERSION \"\"\n\nBU_: ECU GATEWAY\n\n";
        for (int messages = m_dice.between(1, largestDbcMessages); messages > 0; --messages)
        {
            const uint32_t canId = anyCanId();
            // DBC files mark an extended identifier with bit 31.
            const uint32_t written = canId & canExtendedFlag ? (canId & maxExtendedCanId) | 0x80000000 : canId;
            // canFilePath raises m_files only after the text is complete, so the name carries the
            // number of the file before: Message3_2 goes into bus4.dbc. Names still differ from
            // file to file and within one.
            text += "BO_ " + std::to_string(written) + " Message" + std::to_string(m_files) + "_" +
                    std::to_string(messages) + ": 8 ECU\n";
            const bool multiplexed = m_dice.oneIn(3);
            // The multiplexor takes the first byte. The signals below may then carry m0, m1 or m2,
            // the values of it under which they are present.
            if (multiplexed)
                text += " SG_ mux M : 0|8@1+ (1,0) [0|255] \"\" GATEWAY\n";
            for (int signals = m_dice.between(1, 6); signals > 0; --signals)
            {
                const bool motorola = m_dice.oneIn(2);
                const int bits = m_dice.among(std::array{1, 4, 8, 12, 16, 32, 40});
                // Start and length are drawn independently, so a signal such as 60|40 runs past
                // the eight bytes of its message.
                const int start = m_dice.between(0, 63);
                // Cut down to what a DBC name can hold: "lambda 1" becomes "lambda" and "a/b"
                // becomes "a". A name outside ASCII is written as "sig", and the number added to
                // each keeps the signals of a message apart.
                const wxString signal = wxString{m_dice.among(fileNames)}.BeforeFirst(' ').BeforeFirst('/');
                const std::string role = multiplexed && m_dice.oneIn(2) ? " m" + std::to_string(m_dice.below(3)) : "";
                text += " SG_ " + (signal.IsAscii() ? signal.utf8_string() : std::string{"sig"}) +
                        std::to_string(signals) + role + " : " + std::to_string(start) + "|" + std::to_string(bits) +
                        "@" + (motorola ? "0" : "1") + (m_dice.oneIn(3) ? "-" : "+") + " (" +
                        m_dice.among(std::array{"1", "0.25", "0.1", "-2", "1e-3"}) + "," +
                        m_dice.among(std::array{"0", "-40", "100.5"}) + ") [0|0] \"" + m_dice.among(fileUnits) +
                        "\" GATEWAY\n";
            }
            text += "\n";
        }
        path = canFilePath("dbc");
        wxFFile file{path, "wb"};
        // Closing is part of the check, because the loader below reads the file from disk and
        // buffered text must have arrived there.
        ASSERT_TRUE(file.IsOpened() && file.Write(text.data(), text.size()) == text.size() && file.Close());
    }

    eDbcConverter dbc;
    ASSERT_TRUE(dbc.loadDbcFile(path)) << dbc.failure.utf8_string();
    // Has to be read before the converter is moved into the import.
    for (const wxString& sentence : dbc.leftOut)
        m_prompter.messages.push_back(sentence.utf8_string());
    eDbcImport import{std::move(dbc)};
    eUnitMap noRules;
    import.translateUnits(noRules);
    // About a third of the rows are left out, as a user might do in the dialog.
    for (eDbcRow& row : import.rows())
        row.checked = !m_dice.oneIn(3);
    if (m_dice.oneIn(8))
        return; // Cancel
    const eImportOutcome outcome = importDbcRows(import, static_cast<uint8_t>(m_dice.below(2)), nullptr);
    outcomes["DBC imports applied"] += outcome.applied;
    m_undoesImport = outcome.applied && m_dice.oneIn(2);
    for (const wxString& message : outcome.messages)
        m_prompter.messages.push_back(message.utf8_string());
}

/*
 * Exercises the adapters through which elements are added, edited, moved, copied and deleted, and
 * the channel names and references that tie elements together. The tests work on shared global
 * state: the uber buffer, the memory map's working image, the log map, the log settings and the
 * log store. Since a channel's id depends on its element's place and width, many tests change an
 * element and then look for the same channel through its name, a formula or the samples. Dialogs
 * are replaced by registered editor functions, and the messages a user would see are collected by
 * the prompter.
 */
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Elements/DisabledAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class Elements : public eModelTest
{
protected:
    // Edits a number as its dialog would.
    bool editNumber(int index, const wxString& name, uint8_t format)
    {
        // The editor stays registered after this method returns, so it captures the name and
        // format by copy.
        theAdapterRegistry->registerEditor("eNumber", [=](eElementEdit& edit) {
            edit.items[0].data()[blockRecord::format] = format;
            // The name is set together with the channel class of the new format, because the width
            // decides which range of ids the channel belongs to.
            edit.items[0].setNumberName(unifiedChannelClass(format), name, true, 0, 0);
            return true;
        });
        return program.onEdit(index);
    }

    // Answers with the message for a refused name, or an empty text for an accepted one. Passing
    // an index tells the check which element is being named, so that its present name does not
    // count against it.
    std::string nameProblem(const wxString& name, const eAdapter& kind, int index = eAdapter::noElement)
    {
        const bool accepted = theAdapterRegistry->checkChannelName(&kind, index, name, -1, true);
        const std::vector<std::string> messages = prompter.takeMessages();
        // A refusal must raise exactly one message and an acceptance none.
        EXPECT_EQ(messages.size(), accepted ? 0 : 1);
        return messages.empty() ? "" : messages[0];
    }

    // These references are bound while the fixture is constructed, after its base class, so the
    // registry and the memory map must already exist by then.
    eProgramAdapter& program = theAdapterRegistry->program();
    eMapTable& table = tableAt("engine/volumetricEff/base");
    eMapVariable& setting = variableAt("logger/userMarkerChannel");
};
}

TEST_F(Elements, TheShippedStructuresHaveTheLayoutThatTheRecordsAssume)
{
    // The records are read and written at fixed offsets, while the description has its own layout.
    // A difference between the two would make the code touch the wrong bytes, so each offset is
    // looked up by field name and compared.
    const std::tuple<const char*, const char*, size_t> fields[] = {
        {"eBlock", "groupId", blockRecord::group},
        {"eNumber", "decimalPlaces", blockRecord::decimalPlaces},
        {"eNumber", "format", blockRecord::format},
        {"eNumber", "method", blockRecord::method},
        {"eLogicalOperation", "const1", 6},
        {"eLogicalOperation", "time2", 12},
        {"eLogicalOperation", "flags", 15},
        {"eNumberOperation", "const1", 6},
        {"eNumberOperation", "type", 10},
        {"eNumberOperation", "scale3", 14},
        {"eGroup", "expanded", 1},
        {"eCanbusReceiveFrame", "importStream", receiveFrameRecord::bus},
        {"eCanbusReceiveChannel", "format", receiveChannelRecord::format},
        {"eCanbusTransmitFrame", "triggerChannel", transmitFrameRecord::trigger},
        {"eCanbusTransmitFrame", "channels0", transmitFrameRecord::channels},
        {"eCanbusTransmitFrame", "multipliers0", transmitFrameRecord::multipliers},
        {"eCanbusTransmitFrame", "dlc", transmitFrameRecord::length},
        {"eCanbusTransmitFrame", "triggerEdge", transmitFrameRecord::edge},
        {"eCanbusTransmitFrame", "formats0", transmitFrameRecord::formats},
    };
    for (const auto& [type, id, offset] : fields)
    {
        const eMapItem* field = theMemoryMap->findStructChecked(type).findField(id);
        // Must stop the test here, since the next line uses the pointer.
        ASSERT_TRUE(field) << type << "." << id;
        EXPECT_EQ(field->offset, offset) << type << "." << id;
    }
    EXPECT_EQ(program.tables.headerSize(), 6);
}

TEST_F(Elements, DeletingTheFirstOfTwoNumbersLeavesEveryUseOfTheSecondOnIt)
{
    addNumber("first");
    addNumber("second");
    // The sum is 32 bits wide and so takes its ids from another range, leaving "first" and
    // "second" as neighbours among the 16-bit ones.
    addNumber("sum", {makeOperation(numberOpcode::addition, "first", "second")}, 2);
    addTableBlock("lookUp", "second", "sum");
    addTransmitFrame("frame", 0x123, "second");
    // Everything below is tied to this id: a map axis, a map variable, a logging rate, a colour
    // and recorded samples. All of them have to follow when the id changes.
    const uint32_t oldId = parseChannelRef("second");
    table.xAxis().setChannel(oldId);
    setting.setRawValue(theMemoryMap->workingImage.data(), oldId);
    workingLogSettings().setChannelFrequency(oldId, eLogFrequency::hz100);
    theLogMap->getChannelDef(oldId).color = 5;
    theLogStore->getBufferFor(oldId, eLogFrequency::hz100);
    const eLogChannel* samples = theLogStore->channel(oldId);

    program.onDelete(0, 1);

    const uint32_t id = parseChannelRef("second");
    // With "first" gone, "second" moves down by one id. References that kept the old number would
    // point past it.
    EXPECT_EQ(id, oldId - 1);
    EXPECT_EQ(table.xAxis().channelId(), id);
    EXPECT_EQ(setting.getRawValueAt(), id);
    // The use of the deleted number stays in the formula as "deleted" instead of silently turning
    // to the channel that took over its id.
    EXPECT_THAT(projectTreeText(), ElementsAre("second: 0", "sum: (deleted + second)", "lookUp: second, sum",
                                               "frame: second, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_EQ(workingLogSettings().channelFrequencies[id][0], eLogFrequency::hz100);
    EXPECT_EQ(theLogMap->getChannelDef(id).color, 5);
    // The same object answers for the new id, so the samples were handed over and not rebuilt.
    EXPECT_EQ(theLogStore->channel(id), samples);
}

TEST_F(Elements, ReferencesFollowAChannelThatIsRenamedWidenedOrMoved)
{
    addNumber("wide", {}, 2);
    addNumber("a");
    addNumber("b");
    addLogical("f", {makeOperation(logicalOpcode::logicalAnd, "a", "b")});
    theLogStore->getBufferFor(parseChannelRef("a"), eLogFrequency::hz10);

    // Index 1 is "a". It gets a new name and goes from 16 to 32 bits in one edit, which moves its
    // channel to the other range of ids.
    ASSERT_TRUE(editNumber(1, "renamed", 2));
    EXPECT_EQ(program.describeFormula(3), "renamed and b");
    EXPECT_FALSE(theLogStore->channel(parseChannelRef("renamed"))) << "16-bit samples are no use to a 32-bit channel.";

    program.moveUp(1);
    // Ids follow the order of the elements, and a 32-bit channel takes two of them. Moved ahead of
    // "wide", the renamed channel therefore lies exactly two ids below it.
    EXPECT_EQ(parseChannelRef("renamed") + 2, parseChannelRef("wide"));
    EXPECT_EQ(program.describeFormula(3), "renamed and b");
}

TEST_F(Elements, AReceiveFrameIsMovedCopiedAndDeletedWithItsOwnNestedItems)
{
    eAdapter& frames = theAdapterRegistry->receiveFrames();
    // The second list of channels is left empty on purpose: a frame must keep its nested items
    // apart from its neighbour's even then.
    addReceiveFrame("one", {{"a", "b"}, {}});
    addReceiveFrame("two", {{"c"}});
    addLogical("f", {makeOperation(logicalOpcode::logicalOr, "b", "c")});
    const auto channelNames = [&](int index) {
        std::vector<wxString> names;
        for (const uint16_t id : frames.channelsOf(index))
            names.push_back(channelRefToName(id));
        return names;
    };

    frames.moveDown(0);
    EXPECT_THAT(channelNames(0), ElementsAre("c"));
    EXPECT_EQ(frames.loadItems(1, 1)[1].itemCount, 2);

    // Duplicating an element opens its editor. This one accepts the name proposed for the copy.
    theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [](eElementEdit& edit) {
        edit.items[0].setName(nameKind::plain, 0, edit.name);
        return true;
    });
    // The copy goes directly behind its original, which pushes frame "one" from index 1 to index
    // 2.
    EXPECT_EQ(frames.onDuplicate(0), 1);
    EXPECT_EQ(frames.name(1), "two2");
    EXPECT_THAT(channelNames(2), ElementsAre("a", "b"));

    frames.onDelete(1, 1);
    EXPECT_THAT(channelNames(1), ElementsAre("a", "b"));
    // The logical block still names "b" and "c" after the move, the copy and the deletion, so its
    // reference to "c" stayed with the original frame and not with the copy.
    EXPECT_EQ(program.describeFormula(0), "b or c");
}

TEST_F(Elements, AnElementThatDoesNotFitIsRefusedWholeAndNothingIsSent)
{
    // Uses up all 120 channels of 32 bits, so the next one fails for want of an id and not of
    // memory.
    for (int number = 0; number < 120; ++number)
        ASSERT_TRUE(addNumber(wxString::Format("n%i", number), {}, 2));
    // Tries to add one more number and compares everything a half-done attempt could leave behind:
    // the working image, the undo history, the packets sent and the name itself. The image is
    // copied beforehand because the adapter works on it in place.
    const auto expectRefusal = [&](uint8_t format, const char* reason) {
        const eRecordingLink link;
        const auto before = theMemoryMap->workingImage.bytes;
        const int steps = theUndoHistory->count();
        EXPECT_FALSE(addNumber("more", {}, format));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr(reason)));
        EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
        EXPECT_EQ(theUndoHistory->count(), steps);
        EXPECT_THAT(link.packets, IsEmpty());
        EXPECT_EQ(parseChannelRef("more"), channelRef::none);
    };
    expectRefusal(2, "Too many 32-bit channels. Max: 120.");

    fillUberBuffer();
    // Drops whatever was collected while filling the buffer, since the refusal must be the only
    // message found.
    prompter.takeMessages();
    // Asks for 16 bits this time. A 32-bit number would be refused for its channel count and never
    // show the lack of memory.
    expectRefusal(1, "Not enough free memory");
}

TEST_F(Elements, ANewChannelIsLoggedAt10HzOrAsFastAsTheRequestAllows)
{
    addNumber("roomy");
    // A rate is a pair of frequencies, and with room to spare both get 10 Hz.
    EXPECT_THAT(workingLogSettings().channelFrequencies[parseChannelRef("roomy")], testing::Each(eLogFrequency::hz10));

    // Up to the last byte of the log frame.
    eLogRequestBlock& rates = workingLogSettings();
    for (uint16_t id = 4; id < theUberBuffer->pool(nameKind::x8).firstId; ++id)
    {
        // The rates are tried in rising order and a change is kept only if the request still
        // passes. If 50 Hz fits and 500 Hz does not, the channel is put back to 50 Hz. This packs
        // the request as tightly as these three rates allow.
        for (const eLogFrequency frequency : {eLogFrequency::hz25, eLogFrequency::hz50, eLogFrequency::hz500})
        {
            const eLogFrequencyPair before = std::exchange(rates.channelFrequencies[id], {frequency, frequency});
            if (!checkLogRequestLimits(rates))
                rates.channelFrequencies[id] = before;
        }
    }
    // Together the eight numbers need more room than is left at 10 Hz, so the later ones have to
    // settle for another rate.
    for (int number = 0; number < 8; ++number)
        ASSERT_TRUE(addNumber(wxString::Format("tight%i", number), {}, 2));
    EXPECT_GT(rates.channelFrequencies[parseChannelRef("tight7")][0], eLogFrequency::hz10);
    EXPECT_TRUE(checkLogRequestLimits(rates));
    // The element is added without a complaint: its logging rate gives way, not the element.
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(Elements, ANameMustBeShortUniqueAndReadBackAsItsOwnChannel)
{
    addNumber("Speed");
    addReceiveFrame("frame", {{"wheel"}});
    const eAdapter& groups = theAdapterRegistry->groups();

    EXPECT_EQ(nameProblem("", program), "Please specify channel name.");
    // The limit counts encoded bytes, not letters. An é takes two bytes in UTF-8, so fifteen of
    // them make exactly 30, and one x more makes 31.
    EXPECT_EQ(nameProblem(wxString(L'é', 15), program), "");
    EXPECT_EQ(nameProblem(wxString(L'é', 15) + "x", program),
              "Channel name too long.\n\nIt has 31 characters after encoding, but 30 characters is allowed.");
    EXPECT_EQ(nameProblem("Speed", groups), "Channel name \"Speed\" already used by Number #1.");
    EXPECT_EQ(nameProblem("frame", program), "Channel name \"frame\" already used by CANbus Receive Frame (rx) #1.");
    // As channel names these would be read as something else: a channel spelt in another case, a
    // number or a negative constant. A group has no channel, so the same names are fine for it.
    for (const char* ambiguous : {"speed", "Wheel", "ENGINE/rpm", "12", "0x1F", "-x"})
    {
        EXPECT_NE(nameProblem(ambiguous, program), "") << ambiguous;
        EXPECT_EQ(nameProblem(ambiguous, groups), "") << ambiguous;
    }
    EXPECT_EQ(nameProblem("Speed", program, 0), "");
    // An element may change the case of its own name, although another one could not take that
    // spelling.
    EXPECT_EQ(nameProblem("SPEED", program, 0), "");
}

TEST_F(Elements, ProposedNamesAreFreeAndFitThirtyBytes)
{
    const wxString longName(L'é', 15);
    for (const wxString& name :
         {wxString{"a9"}, wxString{"speed"}, wxString{"speed2"}, wxString{"n_number6"}, longName})
        addNumber(name);

    // There are five numbers, so counting starts at 6. "n_number6" is taken, which leaves 7.
    EXPECT_EQ(program.defaultName(blockType::number), "n_number7");
    // Five numbers and no table: the first table is the first of its name.
    EXPECT_EQ(program.defaultName(blockType::table), "t_table1");
    // A number at the end of the name is counted up until the name is free: a9 gives a10, while
    // speed skips the existing speed2 and becomes speed3.
    EXPECT_EQ(program.uniqueName(0), "a10");
    EXPECT_EQ(program.uniqueName(1), "speed3");
    // The name already fills all 30 bytes and comes back as it is, so this proposal is not free.
    EXPECT_EQ(program.uniqueName(4), longName);

    // Here a name is shortened to make room for its suffix: fourteen é are 28 bytes, and "-2"
    // brings them to 30. "Speed" gets a suffix because "speed" differs only in case, and names
    // that cannot stand as they are get an underscore in front.
    const std::pair<wxString, wxString> names[] = {
        {"free", "free"}, {"Speed", "Speed-2"}, {longName, longName.Left(14) + "-2"}, {"-x", "_-x-2"}, {"", "_-2"}};
    for (const auto& [name, unique] : names)
        EXPECT_EQ(theAdapterRegistry->makeUniqueName(name), unique);
    EXPECT_EQ(splitNameSuffix("a-12", 1).number, 12);
    // A trailing 1 is not taken for a counter, so it remains part of the base name.
    EXPECT_EQ(splitNameSuffix("a-1", 1).base, "a-1");
}

TEST_F(Elements, ChannelReferencesReadBackAsTheyAreWritten)
{
    addNumber("mine");
    const uint16_t errors = theLogMap->findChannel("communication/can2/errors");
    const eParamListEntry& bit = theLogMap->getChannelDef(errors).getLogParamList()->entries.at(1);
    // Constants carry the flag 0x200000 and keep their value in the low 15 bits as two's
    // complement. 16383 is 0x3FFF, and -16383 is 0x8000 - 0x3FFF = 0x4001.
    const std::pair<wxString, uint32_t> references[] = {
        {"", 2},
        {"16383", 0x203FFF},
        {"-16383", 0x204001},
        {"engine/rpm", theLogMap->findChannel("engine/rpm")},
        {"mine", theUberBuffer->pool(nameKind::x16).firstId},
        {"communication/can2/errors." + bit.name, channelRef::makeBit(errors, bit.value)},
    };
    for (const auto& [text, reference] : references)
    {
        // Parsing the upper-case text shows that case does not matter for reading, while the text
        // written back has the original spelling.
        EXPECT_EQ(parseChannelRef(text.Upper()), reference) << text;
        EXPECT_EQ(channelRefToName(reference), text);
    }
    // Hexadecimal is accepted behind a minus sign too: 0x8000 - 0x10 = 0x7FF0. It is only parsed
    // here, not written back.
    EXPECT_EQ(parseChannelRef("-0x10"), 0x207FF0);

    // The ten-digit text is refused although its value would be 1, so the range message also
    // covers constants with too many digits.
    const std::pair<const char*, const char*> errorsOfTexts[] = {
        {"-16384", "Constant '-16384' is outside of valid range [-16383..16383]."},
        {"0000000001", "Constant '0000000001' is outside of valid range [-16383..16383]."},
        {"-", "Value '-' is not valid negative constant."},
        {"engine/rpm.x", "Channel 'engine/rpm.x' not found."},
    };
    for (const auto& [text, expected] : errorsOfTexts)
    {
        wxString message;
        EXPECT_EQ(parseChannelRef(text, &message), channelRef::none);
        EXPECT_EQ(message, expected);
    }
}

TEST_F(Elements, ATransmitFrameSaysWhatItSendsAndCountsTowardsItsBus)
{
    eCanbusTransmitAdapter& frames = theAdapterRegistry->transmitFrames();
    addTransmitFrame("standard", 0x123);
    addTransmitFrame("extended", extendedCanIdFlag | 5);
    EXPECT_EQ(frames.describeDetails(0), "send 0x123 @ CAN1, 10 Hz");
    // The count is in frames per second: two frames at 10 Hz make 20. The second argument leaves
    // out one element, so its own share is not counted.
    EXPECT_EQ(frames.countFramesOnBus(0, eAdapter::noElement), 20);
    EXPECT_EQ(frames.countFramesOnBus(0, 1), 10);

    // A view into the buffer, so the writes below change the frame directly, without its dialog.
    // References have to be encoded before they are stored in a record.
    const eMutableByteSpan record = theUberBuffer->itemBytes(*frames.bindings()[0].array, 1);
    storeU16(&record[transmitFrameRecord::trigger], encodeChannelRef(parseChannelRef("engine/rpm")));
    storeU16(&record[transmitFrameRecord::channels], encodeChannelRef(parseChannelRef("sensors/map")));
    storeU16(&record[transmitFrameRecord::multipliers], 0);
    record[transmitFrameRecord::length] = 1;
    // An extended id is shown with eight digits and without its flag, and the trigger takes the
    // place of the rate.
    EXPECT_EQ(frames.describeDetails(1), "send 0x00000005 @ CAN1, engine/rpm.rising");
    // A multiplier of 0 is shown as raw, and the length of 1 hides all channels behind the first
    // byte.
    EXPECT_EQ(frames.describeFormula(1), "   raw sensors/map");
    // A triggered frame has no fixed rate, so only the standard frame still counts.
    EXPECT_EQ(frames.countFramesOnBus(0, eAdapter::noElement), 10);
}

TEST_F(Elements, ADamagedBlockShowsNothingAndOpensNoDialog)
{
    addNumber("n");
    addTableBlock("t", "engine/rpm", "n");
    // This editor would accept anything, so the refusal of the table below comes from the damaged
    // record and not from a missing dialog.
    theAdapterRegistry->registerEditor("eTable", [](eElementEdit&) { return true; });
    const eUberArray& blocks = *program.bindings()[0].array;
    // Damages the type of the first block, and the line after it damages the content of the
    // second. The names stay readable, which is why the tree can still list both.
    theUberBuffer->itemBytes(blocks, 0)[blockRecord::type] = 9;
    theUberBuffer->itemBytes(blocks, 1)[uber::recordHeaderSize + 1] = 200;

    EXPECT_THAT(projectTreeText(), ElementsAre("n", "t"));
    EXPECT_FALSE(program.onEdit(0));
    EXPECT_FALSE(program.onEdit(1));
    // A damaged block must still be deletable, or the user could not get rid of it.
    program.onDelete(0, 1);
    EXPECT_THAT(projectTreeText(), ElementsAre("t"));
}

TEST_F(Elements, TheKindsOfOtherProductsTakeNoElement)
{
    EXPECT_FALSE(theAdapterRegistry->kind(elementKind::keyboard).canAdd());
    EXPECT_FALSE(theAdapterRegistry->kind(elementKind::timer).canAdd());
    // Both kinds were asked, but only the timer left a message: the keyboard is refused silently.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Too many elements of type Timer. Max: 0."));
    EXPECT_EQ(keyboardFirmwareProblem(1, 43), "To use '2x2 Halvorn (7 colors)' firmware v44.0 or newer is needed.");
    EXPECT_EQ(keyboardFirmwareProblem(1, 44), "");
}

TEST_F(Elements, ChannelNamesAreFoundInAnyCaseWithinTheirRange)
{
    addNumber("ownNumber");
    // Looks for a channel whose name contains capitals, so that its lower-case spelling really
    // differs from the original.
    const auto named = std::ranges::find_if(theLogMap->channels, [](const eChannelDef& channel) {
        return channel.link == noLink && channel.fullId != channel.fullId.Lower();
    });
    ASSERT_NE(named, theLogMap->channels.end());
    const uint32_t id = named->channelId;
    for (const wxString& spelling : {named->fullId, named->fullId.Upper(), named->fullId.Lower()})
    {
        EXPECT_EQ(findChannelIdByName(spelling, 0, maxChannels, true, false), id) << spelling;
        // The search starts one id behind the channel, so the right name must still not be found
        // outside the given range.
        EXPECT_EQ(findChannelIdByName(spelling, id + 1, maxChannels, true, false), channelRef::none) << spelling;
    }
    EXPECT_EQ(parseChannelRef("OWNNUMBER"), parseChannelRef("ownNumber"));
    // Without this, the comparison above would also hold if neither spelling were found.
    EXPECT_NE(parseChannelRef("ownNumber"), channelRef::none);
    EXPECT_EQ(findChannelIdByName(named->fullId + "x", 0, maxChannels, true, false), channelRef::none);
}

TEST_F(Elements, NamesReadOnceForAnImportAreRefusedAsEachCheckRefusesThem)
{
    addNumber("Speed");
    addReceiveFrame("frame", {{"wheel"}});
    const auto described = std::ranges::find_if(theLogMap->channels, [](const eChannelDef& channel) {
        return channel.link == noLink && channel.fullId != channel.fullId.Upper();
    });
    ASSERT_NE(described, theLogMap->channels.end());

    // Collects the names once, so it has to be created after the elements whose names it should
    // know.
    const eFreeNames names;
    const std::pair<wxString, bool> cases[] = {
        {"free", true},
        {"", false},
        {wxString(L'é', 15), true},
        {wxString(L'é', 15) + "x", false},
        {"Speed", false},                   // A number, and its unified channel.
        {"SPEED", false},                   // The unified channel in another case.
        {"frame", false},                   // An element's name as spelt.
        {"Frame", true},                    // The frame names no channel: case matters.
        {"Wheel", false},                   // A received channel.
        {described->fullId.Upper(), false}, // A channel of the description in another case.
        {"12", false},
        {"0x1F", false},
        {"-x", false},
        {"-1.5", false},
        {"free.bit", true}, // A name with a dot may name a bit of a channel.
    };
    for (const auto& [name, free] : cases)
    {
        // Each name goes through the collected names and through the single check, which must
        // agree. Otherwise an import could take a name that the registry refuses.
        EXPECT_EQ(names.isFree(name, name.Lower()), free) << name;
        EXPECT_EQ(theAdapterRegistry->checkChannelName(nullptr, eAdapter::noElement, name, -1, false), free) << name;
    }
}

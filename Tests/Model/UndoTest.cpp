/*
 * Checks that undo and redo bring the working image back exactly, send the device what it needs
 * and keep recorded log data. A step is opened before its change, by a push in the test or by the
 * element functions themselves, and whatever follows up to the next push belongs to it. Most tests
 * take a copy of the image, go back and forth, and compare bytes; a recording link created just
 * before an undo shows the packets it causes. The later ones cover swaps and settings that were
 * changed without a step of their own.
 */
#include "Common/Bytes.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

using testing::ElementsAre;

namespace
{
class Undo : public eModelTest
{
protected:
    void setCylinders(int count)
    {
        // The step has to exist before the value changes, as undo returns to the state at the
        // push.
        history.push("Cylinders");
        cylinders.setRawValue(theMemoryMap->workingImage.data(), count);
    }

    // These initializers run while the fixture is constructed, before SetUp, so the history and
    // the description must already exist once the base class is constructed.
    eUndoHistory& history = *theUndoHistory;
    eMapVariable& cylinders = variableAt("engine/cylindersCount");
    eMapTable& table = tableAt("engine/volumetricEff/base");
};
}

TEST_F(Undo, BringsBackVariablesTablesElementsAndLogRatesAlike)
{
    // Each edit makes exactly one step, and later ones need earlier ones: the table axis and the
    // log rate name the channel "second". They run in the loop below, so names are looked up at
    // that moment.
    const std::function<void()> edits[] = {
        [&] { setCylinders(6); },
        [&] { addNumber("first"); },
        [&] { addLogical("f", {makeOperation(logicalOpcode::isTrue, "first")}); },
        [&] { addNumber("second"); },
        [&] {
            history.push("Table");
            setTableShape(table, 20, 3, "mine");
            table.xAxis().setChannel(parseChannelRef("second"));
            table.setRawCell(1, 1, 77);
        },
        [&] {
            history.push("Rate");
            eLogRequestBlock block = workingLogSettings();
            block.setChannelFrequency(parseChannelRef("second"), eLogFrequency::hz500);
            prepareLogRequestsToQARNO(block);
            sendLogRequestsToQARNO(block);
        },
        [&] { theAdapterRegistry->program().moveDown(1); },
        [&] { theAdapterRegistry->program().onDelete(0, 1); },
    };
    // One state before the first edit and one after each, so a history position is also the index
    // of its state.
    std::deque<eConfigImage> states{theMemoryMap->workingImage};
    for (const auto& edit : edits)
    {
        edit();
        states.push_back(theMemoryMap->workingImage);
    }
    const auto expectState = [&] {
        EXPECT_TRUE(theMemoryMap->workingImage.bytes == states[history.position()].bytes) << history.position();
        // The tables' positions follow from the image, so they have to unpack after every move as
        // well.
        EXPECT_EQ(unpackTables(), "");
    };

    while (history.canUndo())
    {
        history.undo();
        expectState();
    }
    while (history.canRedo())
    {
        history.redo();
        expectState();
    }
    EXPECT_EQ(history.position(), std::size(edits));
    // Deleting "first" may renumber the channels, but the axis must still name the same one.
    EXPECT_EQ(channelRefToName(table.xAxis().channelId()), "second");
}

TEST_F(Undo, SendsOnlyWhatDiffers)
{
    setCylinders(6);
    // Created after the edit, so that it records the packets of the undo alone.
    const eRecordingLink link;
    history.undo();

    ePacketBuilder expected;
    // Prepared after the undo, when the variable holds the restored value that the undo must have
    // sent.
    prepareVariable(expected, cylinders);
    EXPECT_THAT(link.packets, ElementsAre(testing::ElementsAreArray(expected.items())));
}

TEST_F(Undo, FindsRoomInAFullBuffer)
{
    history.push("Shrink");
    setTableShape(table, 2, 2, {});
    fillUberBuffer();
    // Filling the buffer may add steps of its own, so the position is noted afterwards.
    const int full = history.position();
    const eConfigImage before = theMemoryMap->workingImage;

    // One step in which the table takes the room that elements gave up.
    theAdapterRegistry->program().onDelete(0, 2);
    // Reshaping opens no step, so it joins that of the deletion. Undo must shrink the table before
    // the elements fit again, and redo must remove the elements before the table can grow; a fixed
    // order for both would run out of room.
    ASSERT_TRUE(setTableShape(table, 22, 22, {}));
    const eConfigImage after = theMemoryMap->workingImage;

    history.undo();
    EXPECT_EQ(history.position(), full);
    EXPECT_TRUE(theMemoryMap->compareImages(theMemoryMap->workingImage, before));
    history.redo();
    EXPECT_TRUE(theMemoryMap->compareImages(theMemoryMap->workingImage, after));
}

TEST_F(Undo, KeepsTheRecordedDataOfEveryChannelThatStillExists)
{
    addNumber("first");
    addNumber("second");
    theAdapterRegistry->program().onDelete(0, 1);
    const auto record = [](uint32_t id) {
        // Asking for a buffer starts the channel's recording, so that there is an object to find
        // again.
        theLogStore->getBufferFor(id, eLogFrequency::hz10);
        return theLogStore->channel(id);
    };
    const eLogChannel* second = record(parseChannelRef("second"));
    const eLogChannel* client = record(theLogMap->bytesPerFrameId);

    history.undo();

    // With "first" back, "second" may have another id, so it is looked up by name. The same
    // pointer shows that its data moved along, and the empty result for "first" that it did not
    // stay behind under an id now used by another channel.
    EXPECT_EQ(theLogStore->channel(parseChannelRef("second")), second);
    EXPECT_EQ(theLogStore->channel(parseChannelRef("first")), nullptr);
    EXPECT_EQ(theLogStore->channel(theLogMap->bytesPerFrameId), client);
}

TEST_F(Undo, SwapsBackWhatWasSwapped)
{
    const eConfigImage before = theMemoryMap->workingImage;
    history.push("Swap");
    ePacketBuilder swapped;
    // Exchanges a stretch of one byte with the three bytes behind it: A BCD becomes BCD A.
    swapAdjacentBinary(swapped, cylinders.offset, 1, 3, true);

    const eRecordingLink link;
    history.undo();
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before.bytes);
    history.redo();
    ASSERT_EQ(link.packets.size(), 2);
    // Packet 0 is the undo. The redo sends the same swap command again, not the bytes that
    // changed.
    EXPECT_THAT(link.packets[1], testing::ElementsAreArray(swapped.items()));
}

TEST_F(Undo, ANewStepEndsTheRedosAndAPayloadHearsOfItsOwnStep)
{
    struct ePayload : eCustomUndo
    {
        // The string is held by reference, so it has to outlive every undo or redo of the step.
        explicit ePayload(std::string& log) : calls{log} {}
        void onUndo() override { calls += "undo "; }
        void onRedo() override { calls += "redo "; }
        std::string& calls;
    };
    std::string calls;
    history.push("With payload", std::make_unique<ePayload>(calls));
    setCylinders(6);
    history.undo();
    // The first undo takes back the cylinders and must not call the payload; the second reaches
    // the payload's own step, and the redo repeats just that one.
    history.undo();
    history.redo();
    EXPECT_EQ(calls, "undo redo ");

    // A step whose action fails is not recorded, so the redo that was possible before remains.
    EXPECT_FALSE(history.record("Refused", nullptr, [] { return false; }));
    EXPECT_TRUE(history.canRedo());
    setCylinders(8);
    EXPECT_FALSE(history.canRedo());
    // The payload's step and the new one; the undone change to 6 is gone.
    EXPECT_EQ(history.count(), 2);

    loadShippedDescription();
    EXPECT_FALSE(history.canUndo());
}

TEST_F(Undo, AChangeWithoutAStepIsKeptUnlessASwapGaveItsPlaceAnotherMeaning)
{
    history.push("Swap");
    ePacketBuilder swapped;
    swapAdjacentBinary(swapped, cylinders.offset, 1, 3, true);
    history.push("Cylinders");
    cylinders.setRawValue(theMemoryMap->workingImage.data(), 5);

    // A setting is edited.
    cylinders.setRawValue(theMemoryMap->workingImage.data(), 7);
    // Tells the history that the value was changed outside any step and should survive undo.
    history.keepVariable(cylinders.offset, cylinders.getStorageSize());

    history.undo();
    // Without the call above, undo would bring back the value from before the step, and redo would
    // bring back 5.
    EXPECT_EQ(cylinders.getRawValueAt(), 7);
    cylinders.setRawValue(theMemoryMap->workingImage.data(), 9);
    history.keepVariable(cylinders.offset, cylinders.getStorageSize());
    history.undo();
    // Undoing the swap puts other bytes at this offset, so the 9 does not belong there.
    EXPECT_NE(cylinders.getRawValueAt(), 9);
    history.redo();
    EXPECT_EQ(cylinders.getRawValueAt(), 9);
    history.redo();
    // The step once wrote 5, but the value kept later takes precedence.
    EXPECT_EQ(cylinders.getRawValueAt(), 9);
}

TEST_F(Undo, ASettingThatNamesAChannelWhichUndoTakesAwayNamesItAsDeleted)
{
    eMapVariable& marker = variableAt("logger/userMarkerChannel");
    ASSERT_TRUE(addNumber("first"));
    ASSERT_TRUE(addNumber("second"));
    const uint32_t second = parseChannelRef("second");
    marker.setRawValue(theMemoryMap->workingImage.data(), static_cast<int32_t>(second));
    // The choice of marker belongs to no step, so undo has to treat it as a kept change.
    history.keepVariable(marker.offset, marker.getStorageSize());

    history.undo();
    EXPECT_EQ(parseChannelRef("second"), channelRef::none);
    // A stale reference could come to mean whichever channel is given that id next, so the setting
    // is marked as deleted.
    EXPECT_EQ(static_cast<uint32_t>(marker.getRawValueAt()), channelRef::deleted);
    history.undo();
    EXPECT_EQ(static_cast<uint32_t>(marker.getRawValueAt()), channelRef::deleted);

    // With the channel back, so is the user's choice.
    history.redo();
    history.redo();
    EXPECT_EQ(static_cast<uint32_t>(marker.getRawValueAt()), second);
}

TEST_F(Undo, ASettingThatNamesAChannelWhoseSignUndoChangesTellsTheDeviceTheSignItHasThen)
{
    eMapVariable& marker = variableAt("logger/userMarkerChannel");
    uint8_t* const image = theMemoryMap->workingImage.data();
    const auto editFrame = [](eChannelType type) {
        // Stands in for the dialog. It is registered again on each call, so that the editor
        // carries the type wanted this time.
        theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [type](eElementEdit& edit) {
            eReceiveFrameModel model{edit.items, edit.index, edit.isNew, edit.name};
            eReceiveChannel channel = edit.isNew ? newReceiveChannel("c") : model.channel(0);
            eReceiveChannelSettings settings = loadChannel(channel);
            settings.type = type;
            storeChannel(settings, channel);
            model.storeName(edit.name);
            return !(edit.isNew ? model.addChannel(0, channel) : model.replaceChannel(0, channel));
        });
        eAdapter& frames = theAdapterRegistry->receiveFrames();
        // The first call creates the frame with its channel; later calls edit that same frame.
        return frames.count() == 0 ? frames.onNew(0) == 0 : frames.onEdit(0);
    };
    ASSERT_TRUE(editFrame(eChannelType::unsignedInt));
    const uint32_t c = parseChannelRef("c");
    // The stored form depends on the channel's present sign, so it is taken before the type
    // changes.
    const uint16_t unsignedForm = encodeChannelRef(c);
    ASSERT_TRUE(editFrame(eChannelType::signedInt));
    ASSERT_EQ(parseChannelRef("c"), c) << "The channel keeps its place.";
    marker.setRawValue(image, static_cast<int32_t>(c));
    history.keepVariable(marker.offset, marker.getStorageSize());
    const uint16_t signedForm = loadU16(marker.getValuePtr(image));
    ASSERT_NE(signedForm, unsignedForm);

    history.undo();
    // The setting still names the same channel id, but its two stored bytes must follow the sign
    // that undo restored.
    EXPECT_EQ(loadU16(marker.getValuePtr(image)), unsignedForm);
    history.redo();
    EXPECT_EQ(loadU16(marker.getValuePtr(image)), signedForm);
}

TEST_F(Undo, ASwapIsUndoneAfterItsStepWasUndoneAndRedone)
{
    const eConfigImage before = theMemoryMap->workingImage;
    history.push("Swap");
    ePacketBuilder swapped;
    swapAdjacentBinary(swapped, cylinders.offset, 1, 3, true);
    // One round trip before the next step checks that the history still knows the swap as a swap
    // afterwards.
    history.undo();
    history.redo();
    setCylinders(6);

    // Takes back the cylinders before the link exists, so that the recorded packet is that of the
    // swap.
    history.undo();
    const eRecordingLink link;
    history.undo();
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before.bytes);

    ePacketBuilder swappedBack;
    // The reverse exchanges three bytes with one. It is built after the image was compared, so it
    // cannot affect that result.
    swapAdjacentBinary(swappedBack, cylinders.offset, 3, 1, false);
    ASSERT_EQ(link.packets.size(), 1);
    const auto& sent = link.packets[0];
    const auto& expected = swappedBack.items();
    // The packet must begin with the swap and may carry more after it.
    EXPECT_TRUE(sent.size() >= expected.size() && std::equal(expected.begin(), expected.end(), sent.begin()));
}

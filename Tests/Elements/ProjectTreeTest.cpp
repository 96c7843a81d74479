// The project tree's commands against a simulated unit, which applies what it is sent with its own code.
#include "Model/Elements/ProjectTree.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogStore.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ConnectedTest.h"
#include "Support/TestElements.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Builds on a connected unit, so a test can compare the device's memory with the working image
// after each command.
class ProjectTree : public eConnectedTest
{
protected:
    static eElementRef block(int index) { return {elementKind::program, index}; }
    static eElementRef group(int index) { return {elementKind::group, index}; }

    // Groups "A", "B" and "C", each with one logical function.
    void addThreeGroups()
    {
        for (int index = 0; const char* name : {"A", "B", "C"})
        {
            addLogical(wxString{name}.Lower());
            // Answers the question for the group's name and has to be set before the command asks.
            prompter.texts = {name};
            ASSERT_TRUE(commands.group({block(index++)}));
        }
    }

    eProjectTreeCommands commands;
    eGroupAdapter& groups = theAdapterRegistry->groups();
};
}

TEST_F(ProjectTree, MembersStayWithTheirGroupWhenGroupsMoveComeAndGo)
{
    addThreeGroups();
    // C moves above B. Members must go with their groups although the groups' positions have
    // changed.
    groups.moveUp(2);
    EXPECT_THAT(projectTreeText(), ElementsAre("A", "  a: false", "C", "  c: false", "B", "  b: false"));

    // The first answer is taken by a function and refused, so the question comes again and gets
    // the second. The copy of the group starts without members.
    prompter.texts = {"b", "copy"};
    EXPECT_EQ(groups.onDuplicate(0), 1);
    EXPECT_THAT(prompter.messages, testing::Contains(HasSubstr("\"b\" already used by Logical Function #2")));
    EXPECT_THAT(projectTreeText(), ElementsAre("A", "  a: false", "copy", "C", "  c: false", "B", "  b: false"));
    EXPECT_TRUE(deviceHoldsImage());

    // The groups now stand in the order A, copy, C, B, so this dissolves A and C. Their functions
    // stay, at the top level.
    commands.ungroup({group(0), group(2)});
    EXPECT_THAT(projectTreeText(), ElementsAre("copy", "B", "  b: false", "a: false", "c: false"));
    EXPECT_TRUE(deviceHoldsImage());

    // Deleting group B takes its member b along, unlike ungrouping. The returned element is the
    // one before it.
    EXPECT_EQ(commands.deleteElements({group(1)}), group(0));
    EXPECT_THAT(projectTreeText(), ElementsAre("copy", "a: false", "c: false"));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(ProjectTree, AnElementWhoseGroupIsMissingLiesAtTheTopLevel)
{
    addLogical("lost");
    // Gives the function a group that does not exist. groupAt must then answer 0, meaning no
    // group.
    theAdapterRegistry->program().setGroup(0, 1);
    EXPECT_EQ(groupAt(block(0)), 0);

    prompter.texts = {"new"};
    // A group made later must not take in the function through its old, unfulfilled group number.
    groups.onNew(0);
    EXPECT_THAT(projectTreeText(), ElementsAre("new", "lost: false"));
}

TEST_F(ProjectTree, EachRunOfDeletedNeighboursIsOneStep)
{
    for (const char* name : {"r0", "r1", "r2", "r3", "r4", "r5"})
        addReceiveFrame(name, {{wxString{name} + "_channel"}});
    // Uses the channel of r4, which moves to a lower position when its neighbours go. The frame
    // must still name r4_channel afterwards.
    addTransmitFrame("out", 1, "r4_channel");
    theUndoHistory->clear();

    const int frames = elementKind::receiveFrame;
    // Frames 2 and 3 are neighbours and form one run, 5 forms another, which makes the two undo
    // steps expected below.
    EXPECT_EQ(commands.deleteElements({{frames, 2}, {frames, 3}, {frames, 5}}), (eElementRef{frames, 0}));

    EXPECT_THAT(projectTreeText(), ElementsAre("r0", "r1", "r4", HasSubstr("out: r4_channel")));
    EXPECT_EQ(theUndoHistory->count(), 2);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(listProjectTreeRows(VIEW_CANBUS).size(), 4);
}

TEST_F(ProjectTree, AnEditOfManyPacketsAndItsUndoReachTheDeviceWhole)
{
    addNumber("first");
    addNumber("second");
    // The 400 operations each name "second" twice, so deleting "first", which stands before it,
    // affects a long stretch of memory.
    addNumber("big", eProgramOperations(400, makeOperation(numberOpcode::addition, "second", "second")));
    ePacketBuilder builder;
    eMapTable& table = tableAt("engine/volumetricEff/base");
    // The table axis and the marker's variable refer to "second" too, from other places than the
    // program.
    table.xAxis().setChannel(parseChannelRef("second"));
    prepareWholeTable(builder, table);
    variableAt("logger/userMarkerChannel").setRawValueAt(parseChannelRef("second"), 0, builder);
    deviceLink().sendPacket(builder);
    // The later comparisons mean something only if device and image agree at the start.
    ASSERT_TRUE(deviceHoldsImage());

    commands.deleteElements({block(0)});
    EXPECT_TRUE(deviceHoldsImage());
    theUndoHistory->undo();
    EXPECT_TRUE(deviceHoldsImage());
    // Goes one step further back than the deletion; the redo then brings that step back.
    theUndoHistory->undo();
    EXPECT_TRUE(deviceHoldsImage());
    theUndoHistory->redo();
    EXPECT_TRUE(deviceHoldsImage());
    // Compared by name, because the channel's number may change when elements before it come and
    // go.
    EXPECT_EQ(channelRefToName(table.xAxis().channelId()), "second");
}

TEST_F(ProjectTree, TheLiveLogGoesOnWithTheChannelsThatAnEditLeaves)
{
    constexpr int frames = 25;
    addNumber("first");
    addNumber("second");
    receiveFrames(frames);

    commands.deleteElements({block(0)});
    receiveFrames(frames);
    theUndoHistory->undo();
    receiveFrames(frames);

    // Looks the channel up by name at each call, since its number can differ after the deletion
    // and the undo.
    const auto firstTick = [](const char* name) {
        return theLogStore->channel(parseChannelRef(name))->buffers().front().startTick();
    };
    ASSERT_TRUE(theLogStore->getLatestRawValue(parseChannelRef("first")));
    ASSERT_TRUE(theLogStore->getLatestRawValue(parseChannelRef("second")));
    // The log of "second" must reach back into the first 25 frames, although the element before it
    // was deleted and restored.
    EXPECT_LT(firstTick("second"), frames * ticksPerFrame);
    // The log of "first" begins anew after the undo, so not before 50 frames have passed.
    EXPECT_GE(firstTick("first"), 2 * frames * ticksPerFrame);
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

TEST_F(ProjectTree, AFullImageRefusesAGroupAndLeavesDeviceAndHistoryAlone)
{
    fillUberBuffer();
    prompter.takeMessages();
    // Leaves a step that can be redone. A command that succeeds would discard it, so the refused
    // one must be seen to keep it.
    theUndoHistory->undo();
    const auto before = theMemoryMap->workingImage.bytes;
    const int position = theUndoHistory->position();

    prompter.texts = {"a name that takes much room"};
    EXPECT_FALSE(commands.group({block(0)}));

    // The prompter records questions as well as errors, so the request for the name comes first.
    EXPECT_THAT(prompter.messages, ElementsAre("Group name:", HasSubstr("Not enough free memory")));
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(theUndoHistory->position(), position);
    EXPECT_TRUE(theUndoHistory->canRedo());
}

TEST_F(ProjectTree, TheConnectionsOfMarkedChannelsAreListedUpToTwelve)
{
    // Has one flag for each channel, found by the channel's number.
    std::vector<bool> marks(maxChannels);
    EXPECT_THAT(collectConnections(marks), testing::IsEmpty());
    marks[parseChannelRef("engine/rpm")] = true;
    const std::vector<wxString> connections = collectConnections(marks);
    EXPECT_THAT(connections, testing::Contains(tableAt("engine/volumetricEff/base").name + " (X axis)"));

    EXPECT_EQ(lostConnectionsText({"one"}), "1 connection will be lost:\n\n - one");
    // Two line breaks follow the heading, 11 separate the 12 entries and one stands before "more",
    // which makes 14.
    EXPECT_EQ(lostConnectionsText(connections).Freq('\n'), 14);
    EXPECT_TRUE(lostConnectionsText(connections).EndsWith("\n --- more ---"));
}

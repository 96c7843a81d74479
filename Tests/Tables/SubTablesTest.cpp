/*
 * Runs the operations on a group of sub-tables in one long sequence: add, duplicate, move, delete,
 * rename, and finally undo. Each step builds on the slots that the one before it left, so their
 * order matters. After each group of steps the names of the used slots are compared, and the
 * device with the working image.
 */
#include "UI/Tables/SubTables.h"

#include "Tables/TableTest.h"

using testing::ElementsAre;

using SubTables = eTableTest;

// No description has sub-tables, so three neighbours with the same cell type stand in for them.
TEST_F(SubTables, AreAddedCopiedMovedAndDeletedOnBothSidesAndUndone)
{
    auto& tables = theMemoryMap->tables;
    int first = 0;
    while (tables[first].storage != tables[first + 1].storage || tables[first].storage != tables[first + 2].storage)
        ++first;
    // Leaves one used slot and two free ones, on the device too, since names() compares both
    // sides.
    for (const int unused : {first + 1, first + 2})
    {
        clearTable(tables[unused]);
        theCommManager->writeWholeTable(tables[unused]);
    }
    // A copy taken after the clearing, because that is the state to which undoing must lead back.
    const eConfigImage before = theMemoryMap->workingImage;
    eSubTables subTables{first, 3};
    const auto names = [&] {
        EXPECT_TRUE(deviceHoldsImage());
        std::vector<wxString> used;
        for (int i = 0; i < subTables.countUsed(); ++i)
            used.push_back(tables[first + i].getDisplayName());
        return used;
    };

    ASSERT_TRUE(subTables.checkRoomForNew("New") && subTables.checkRoomForCopy(0, "Copy"));
    EXPECT_EQ(subTables.newSubTable("wet7"), 1);
    // "wet7" exists, so the unique name made from "wet" is "wet8". It fills the last slot, and the
    // next addition returns -1.
    EXPECT_EQ(subTables.duplicateSubTable(1, subTables.makeUniqueName("wet")), 2);
    EXPECT_EQ(subTables.newSubTable("one too many"), -1);
    // A move returns the new index, or -1 at the end of the group.
    EXPECT_EQ(subTables.moveSubTableLeft(2), 1);
    EXPECT_EQ(subTables.moveSubTableRight(2), -1);
    EXPECT_THAT(names(), ElementsAre("default", "wet8", "wet7"));

    EXPECT_TRUE(subTables.deleteSubTable(0));
    EXPECT_TRUE(subTables.renameSubTable(0, "dry", true));
    EXPECT_THAT(names(), ElementsAre("dry", "wet7"));
    EXPECT_FALSE(subTables.checkNewName(0, wxString('x', 32), "Rename"));
    EXPECT_THAT(prompter.messages, ElementsAre(testing::EndsWith("too long. Max 31 characters.")));

    while (theUndoHistory->canUndo())
        theUndoHistory->undo();
    EXPECT_THAT(names(), ElementsAre("default"));
    EXPECT_TRUE(theMemoryMap->compareImages(before, theMemoryMap->workingImage));
}

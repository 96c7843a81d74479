/*
 * Checks the rows of the settings tree without showing a window. The tree fills a root row from
 * the project structure; the tests change settings, mostly through applyEdit, then read the raw
 * values, the rows' text and children, and the packets that the link has recorded. A row is found
 * by the project item that its userData points to.
 */
#include "UI/SmartGrid/SettingsTree.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/ModelTest.h"
#include "UI/SmartGrid/SettingEdit.h"
#include "UI/SmartGrid/SettingRows.h"

namespace
{
constexpr int auxiliary14 = 40;
constexpr int halfBridge2A = 44;

// Searches depth first below parent, which is itself not compared. The row stays owned by its
// parent; nullptr means that no row shows the item.
wxSGProperty* findRow(wxSGProperty& parent, const ePItem* item)
{
    for (const auto& row : parent.children)
    {
        if (wxSGProperty* found = row->userData == item ? row.get() : findRow(*row, item))
            return found;
    }
    return nullptr;
}

class SettingsTree : public eModelTest
{
protected:
    static ePProperty& setting(const wxString& path)
    {
        return dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path));
    }

    wxSGProperty& row(const wxString& path) { return *findRow(root, theProjectStructure->findItemByPath(path)); }

    wxSGProperty root{"ROOT"};
    // Declared after root, so that it is destroyed before the row that it fills; optional, so that
    // a test can end and remake it while root lives on.
    std::optional<eSettingsTree> tree{std::in_place, root, theProjectStructure->root};
    eRecordingLink link;
};
}

TEST_F(SettingsTree, AnOutputChosenTwiceIsMarkedUntilTheFirstMovesAway)
{
    ePProperty& first = setting("outputs/tacho/output");
    ePProperty& second = setting("outputs/speedometer/output");
    auto& secondRow = dynamic_cast<eSGResourceIndexProperty&>(row("outputs/speedometer/output"));
    ASSERT_TRUE(applyEdit(first, auxiliary14) && applyEdit(second, auxiliary14));
    // Bit 0x80 marks the clash and the low bits keep the choice: 0x80 | 40 is 168.
    EXPECT_EQ(second.getRawValue(), 0x80 | auxiliary14);
    EXPECT_EQ(secondRow.getTextColour(), (eRgb{255, 0, 0}));
    EXPECT_EQ(secondRow.getValueText(), "Auxiliary 14");
    EXPECT_FALSE(secondRow.childSource);

    link.packets.clear();
    ASSERT_TRUE(applyEdit(first, 0));
    EXPECT_EQ(second.getRawValue(), auxiliary14);
    EXPECT_FALSE(secondRow.hasConflict());
    EXPECT_EQ(secondRow.childSource->label, "Auxiliary 14");
    // Two settings have changed, the one moved and the mark on the other, yet a single packet
    // carries the edit.
    EXPECT_EQ(link.packets.size(), 1u);
}

TEST_F(SettingsTree, HalfABridgeShowsTheSettingsOfTheWhole)
{
    ASSERT_TRUE(applyEdit(setting("outputs/tacho/output"), halfBridge2A));
    EXPECT_EQ(row("outputs/tacho/output").childSource->children.back()->childSource->label, "H-bridge 2");
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

TEST_F(SettingsTree, AnEditThatTheDeviceMissesIsAFailure)
{
    link.lostPacket = 0;
    EXPECT_FALSE(applyEdit(setting("engine/displacement"), 1600));
}

TEST_F(SettingsTree, AnEditOutlivesTheUndoAndRedoOfOtherSteps)
{
    ePProperty& cylinders = setting("engine/cylindersCount");
    ePProperty& displacement = setting("engine/displacement");
    const int32_t cylindersBefore = cylinders.getRawValue();
    theUndoHistory->push("Cylinders");
    // Set directly and not through applyEdit, so that the undo steps take it back while the
    // applied edit stays at 1600.
    cylinders.item->setRawValue(getValuePointer(cylinders.base), cylindersBefore + 2);
    theUndoHistory->push("Another");
    ASSERT_TRUE(applyEdit(displacement, 1600));

    for (const auto step : {&eUndoHistory::undo, &eUndoHistory::undo, &eUndoHistory::redo, &eUndoHistory::redo})
    {
        (*theUndoHistory.*step)();
        EXPECT_EQ(displacement.getRawValue(), 1600) << theUndoHistory->position();
    }
    theUndoHistory->undo();
    theUndoHistory->undo();
    EXPECT_EQ(cylinders.getRawValue(), cylindersBefore);
}

TEST_F(SettingsTree, TheExpansionIsKeptByLabels)
{
    // Knock/Renamed matches no row, so it is missing from what is read back.
    tree->setExpandedPaths("Knock;Knock/Detection;Knock/Renamed");
    EXPECT_TRUE(row("knock/detection").expanded);
    EXPECT_FALSE(row("engine").expanded);
    EXPECT_EQ(tree->getExpandedPaths(), "Knock;Knock/Detection");
}

TEST_F(SettingsTree, RowsAndItemsMayDieInEitherOrder)
{
    tree.reset();
    EXPECT_TRUE(applyEdit(setting("knock/enable"), 0));

    tree.emplace(root, theProjectStructure->root);
    // Replaces the items under the rows; after the reload the first row must not point to an old
    // one.
    loadShippedDescription();
    tree->reload();
    EXPECT_FALSE(root.children.front()->userData);
}

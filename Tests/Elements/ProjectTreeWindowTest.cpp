/*
 * Works the project tree's pane inside the running application with mouse, keys and menu commands,
 * and compares the rows it shows with the model and the device. Each test calls open, which must
 * come before any helper that reads the tree, since it sets the pane and tree pointers. Elements
 * added through the model before that appear when the pane opens; later changes have to reach the
 * rows through the pane itself or a refresh. The helpers read rows as text and turn names into
 * points to click, so tests speak of elements by name.
 */
#include "UI/Elements/ProjectTreeWindow.h"
#include "Common/Xml.h"
#include "DialogUser.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Support/TestElements.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Panes/Shell.h"
#include "UI/wx/TreeListCtrl.h"

#include <algorithm>
#include <set>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

using testing::ElementsAre;

namespace
{
class ProjectTreeWindow : public eApplicationTest
{
protected:
    void open()
    {
        pane = &openPane<eProjectTreeWindow>(paneType::projectTree);
        tree = findWindows<wxTreeListCtrl2>(pane).at(0);
    }

    // Walks two levels, a top-level item followed at once by its children, as the tree is no
    // deeper than groups and members. Collapsed groups are included, because this follows the
    // tree's structure and not what is visible.
    std::vector<wxTreeItemId> items() const
    {
        std::vector<wxTreeItemId> all;
        for (const wxTreeItemId item : tree->GetItemChildren(tree->GetRootItem()))
        {
            all.push_back(item);
            std::ranges::copy(tree->GetItemChildren(item), std::back_inserter(all));
        }
        return all;
    }

    // Members are indented by two spaces, and the second column follows after a colon unless it is
    // empty.
    std::vector<wxString> rows() const
    {
        std::vector<wxString> texts;
        for (const wxTreeItemId item : items())
            texts.push_back((tree->GetItemParent(item) == tree->GetRootItem() ? "" : "  ") + tree->GetItemText(item) +
                            (tree->GetItemText(item, 1).empty() ? "" : ": " + tree->GetItemText(item, 1)));
        return texts;
    }

    // Gives the middle of the element's cell in the second column. An unknown name makes at()
    // throw instead of clicking somewhere else.
    wxPoint pointOf(const wxString& name) const
    {
        const std::vector<wxTreeItemId> all = items();
        const auto item = std::ranges::find(all, name, [&](wxTreeItemId each) { return tree->GetItemText(each); });
        const wxRect cell = tree->GetBoundingRect(all.at(item - all.begin()), 1);
        return cell.GetPosition() + cell.GetSize() / 2;
    }

    // Hands the command straight to the pane, with no menu or tool bar taking part.
    void sendCommand(int id)
    {
        wxCommandEvent event{wxEVT_MENU, id};
        pane->ProcessWindowEvent(event);
    }

    eProjectTreeWindow* pane = nullptr;
    wxTreeListCtrl2* tree = nullptr;
};
}

TEST_F(ProjectTreeWindow, GroupDragMoveAndDeleteAreUndoneOnTheDeviceToo)
{
    addNumber("a");
    addNumber("b");
    addLogical("f", {makeOperation(logicalOpcode::isTrue, "b")});
    addNumber("c");
    // From here the history counts only what the user does in the window.
    theUndoHistory->clear();
    const eConfigImage before = theMemoryMap->workingImage;
    open();

    clickAt(tree, pointOf("b"));
    prompter.texts = {"Boost"};
    pressKey("ctrl+g");
    // Dropping f on b, a member of a group, puts f into that group.
    dragMouse(tree, pointOf("f"), tree, pointOf("b"));
    EXPECT_THAT(rows(), ElementsAre("Boost", "  b: 0", "  f: b", "a: 0", "c: 0"));

    clickAt(tree, pointOf("c"));
    // c is last of four, so three moves bring it to the front. Two of them pass the members b and
    // f, which the tree shows inside their group.
    for (int step = 0; step < 3; ++step)
        pressKey("alt+Up");
    // c is now the first function of the program, so it has nowhere further to go.
    EXPECT_FALSE(buttonOf(*pane, "Move up")->IsEnabled());
    clickAt(tree, pointOf("a"));
    pressKey("Delete");
    EXPECT_THAT(rows(), ElementsAre("Boost", "  b: 0", "  f: b", "c: 0"));
    EXPECT_TRUE(deviceHoldsImage());
    // Grouping, attaching and deleting are one step each and the moves are three.
    ASSERT_EQ(theUndoHistory->count(), 6);
    EXPECT_EQ(theUndoHistory->stepName(1), "Attach to group Boost");

    for (int step = 0; step < 6; ++step)
        pressKey("ctrl+z");
    // Undoing all six restores the order as well as the deleted element, and removes the group.
    EXPECT_THAT(rows(), ElementsAre("a: 0", "b: 0", "f: b", "c: 0"));
    EXPECT_TRUE(theMemoryMap->compareImages(theMemoryMap->workingImage, before));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(ProjectTreeWindow, ANewElementIsShownSelectedAndSent)
{
    open();
    // With no element in the tree nothing is selected, so every command that needs a selection is
    // off.
    for (const char* label : {"Duplicate", "Edit", "Delete", "Move up", "Move down", "Group", "Ungroup"})
        EXPECT_FALSE(buttonOf(*pane, label)->IsEnabled()) << label;

    // The ids for new elements run through the element kinds first and the block types after them.
    const int newLogical = eProjectTreeWindow::firstNewElementId + theAdapterRegistry->kindCount() + blockType::logical;
    withModalDialog([&] { sendCommand(newLogical); }, clickOk);
    EXPECT_TRUE(buttonOf(*pane, "Duplicate")->IsEnabled());
    // Puts the focus back on the tree so that the shortcut reaches the pane.
    focusWindow(tree);
    withModalDialog([&] { pressKey("ctrl+d"); }, clickOk);

    EXPECT_THAT(rows(), ElementsAre("f_logical1: false", "f_logical2: false"));
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "f_logical2");
    EXPECT_TRUE(deviceHoldsImage());
}

// The import's mnemonic is the dot of its fixed label; every other entry's is a letter, and no two share one.
TEST_F(ProjectTreeWindow, EachEntryOfTheAddMenuHasAMnemonicOfItsOwn)
{
    // Registers an importer for the import entry that is looked for below.
    theAdapterRegistry->importers[".canx"] = [](const wxString&) { return 0; };
    open();
    std::vector<wxString> labels;
    const bool opened = withPopupMenu(
        [&] {
            wxCommandEvent click{wxEVT_BUTTON, buttonOf(*pane, "Add")->GetId()};
            click.SetEventObject(buttonOf(*pane, "Add"));
            buttonOf(*pane, "Add")->ProcessWindowEvent(click);
        },
        [&](wxMenu& menu) {
            for (const wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator())
                    labels.push_back(item->GetItemLabel());
            // The returned keys are pressed while the menu is up; Escape closes it without
            // choosing an entry.
            return std::vector<std::string>{"Escape"};
        });
    ASSERT_TRUE(opened);
    EXPECT_NE(std::ranges::find(labels, "Import &.CANX/.DBC file"), labels.end()) << testing::PrintToString(labels);
    std::set<wxUniChar> letters;
    for (const wxString& label : labels)
    {
        const size_t mark = label.find('&');
        ASSERT_LT(mark + 1, label.length()) << label;
        // Mnemonics ignore case, so letters are compared in lower case. The insertion into the set
        // fails for a letter that is already taken.
        const wxUniChar letter = wxTolower(label[mark + 1]);
        EXPECT_TRUE(wxIsalpha(letter) || label == "Import &.CANX/.DBC file") << label;
        EXPECT_TRUE(letters.insert(letter).second) << label;
    }
}

// Ctrl+Shift+K saves a picture of an element's dialog, but only for a developer.
TEST_F(ProjectTreeWindow, AnElementDialogIsCapturedWithItsKeyInDeveloperModeOnly)
{
    open();
    const int newLogical = eProjectTreeWindow::firstNewElementId + theAdapterRegistry->kindCount() + blockType::logical;
    const wxString picture = tempPath("dialog.png");
    for (const bool developer : {false, true})
    {
        theProductFlags->developerMode = developer;
        prompter.files = {picture};
        // Cleared in each pass so that the count below belongs to this pass alone: no request
        // without developer mode, one with it.
        prompter.fileRequests.clear();
        withModalDialog([&] { sendCommand(newLogical); },
                        [](wxDialog& dialog) {
                            pressKey("ctrl+shift+k");
                            clickOk(dialog);
                        });
        EXPECT_EQ(prompter.fileRequests.size(), developer ? 1u : 0u) << "developer mode " << developer;
    }
    theProductFlags->developerMode = false;
    wxImage saved;
    // Loading the file proves that a real picture was written, not only that a file name was asked
    // for.
    ASSERT_TRUE(saved.LoadFile(picture, wxBITMAP_TYPE_PNG));
    EXPECT_GT(saved.GetWidth(), 100);
}

TEST_F(ProjectTreeWindow, AClosedGroupStaysClosedOnTheDeviceAndInEveryTree)
{
    ASSERT_TRUE(addGroupWithAMember());
    open();
    // Closing the group in the tree is itself an edit: the state goes into the group's element and
    // on to the device.
    tree->Collapse(items()[0]);
    EXPECT_FALSE(theAdapterRegistry->groups().isExpanded(0));
    EXPECT_TRUE(deviceHoldsImage());

    addLogical("other");
    // The refresh must take the closed state from the element, or the group would open again.
    eProjectTreeWindow::refreshLogGroupWindows();
    EXPECT_THAT(rows(), ElementsAre("group", "  member: false", "other: false"));
    EXPECT_FALSE(tree->IsExpanded(items()[0]));
}

TEST_F(ProjectTreeWindow, AnImportGoesToTheImporterOfItsExtension)
{
    // An importer returns the index of the new element, which the pane then selects.
    theAdapterRegistry->importers[".canx"] = [](const wxString&) { return addReceiveFrame("imported", {}) - 1; };
    open();
    ASSERT_TRUE(findWindows<wxToolBar>(pane).at(0)->FindById(eProjectTreeWindow::importId));

    // One answer for each command. The first has an extension that no importer has registered; the
    // second shows that upper case still finds ".canx".
    prompter.files = {"frames.txt", "FRAMES.CANX"};
    sendCommand(eProjectTreeWindow::importId);
    sendCommand(eProjectTreeWindow::importId);

    EXPECT_THAT(prompter.messages, ElementsAre("Unrecognized file extension."));
    EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "imported");
}

TEST_F(ProjectTreeWindow, AnElementFileIsProposedUnderABareNameAndReadBack)
{
    // The least that the tool bar's helper needs: one object that is both the window and the
    // element dialog, with nothing to store or load.
    struct eFrameDialog : wxDialog, eIElementDialog
    {
        using wxDialog::wxDialog;
        bool validate() override { return true; }
        void storeToElement() override {}
        void loadFromElement() override {}
    } dialog{theShell->frame(), wxID_ANY, "Frame"};
    dialog.SetSizer(new wxBoxSizer{wxVERTICAL});
    eToolBarHelper toolBar;
    // The name holds a path on purpose. Only "up" may be left of it in the proposed file name.
    toolBar.createForElementDialog(&dialog, &dialog, theAdapterRegistry->transmitFrames(), "../up");

    const wxString path = tempPath("frame.vellixetx");
    // Used in order by the save, by the load of the same file and by the load of one that holds no
    // element.
    prompter.files = {path, path, writeFile("other.xml", "<other/>")};
    toolBar.saveElementFile();
    toolBar.loadElementFile();
    toolBar.loadElementFile();

    EXPECT_TRUE(prompter.fileRequests.at(0).name.EndsWith("up.vellixetx"));
    EXPECT_FALSE(prompter.fileRequests.at(0).name.Contains("/"));
    EXPECT_EQ(getXmlAttr(loadXmlFile(path)->GetRoot(), "type"), "eCanbusTransmitFrame");
    // A single message means that the file just saved was read back without complaint.
    EXPECT_THAT(prompter.messages, ElementsAre("'element' node not found"));
}

TEST_F(ProjectTreeWindow, TheNameColumnHoldsTheLongestNameWhole)
{
    const wxString name = "rx_Global_PATS_Cntrl_In_Status";
    ASSERT_TRUE(addReceiveFrame(name, {{"rpm"}}));
    open();
    const std::vector<wxTreeItemId> all = items();
    const auto item = std::ranges::find(all, name, [&](wxTreeItemId each) { return tree->GetItemText(each); });
    // Stops here if the name is not shown in full text, before its width is measured.
    ASSERT_NE(item, all.end());
    // Beside the text: the chevron's room, the icon and the cell's padding.
    EXPECT_GE(tree->GetColumnWidth(0), tree->GetTextExtent(name).x + 40);
}

// A frame that the device receives says which frame, as one that it sends does.
TEST_F(ProjectTreeWindow, EveryCanFrameShowsItsIdAndBus)
{
    ASSERT_TRUE(addReceiveFrame("rx_engine", {{"rpm"}}));
    ASSERT_TRUE(addReceiveFrame("rx_gearbox", {{"gear"}}));
    ASSERT_TRUE(addTransmitFrame("tx_dash", 0x400));
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();
    // The ids are written straight into the frames' records, so this has to happen before the pane
    // opens and reads them.
    const eMutableByteSpan engine = theUberBuffer->itemBytes(*frames.bindings()[0].array, 0);
    storeU32(&engine[receiveFrameRecord::canId], 0x600);
    const eMutableByteSpan gearbox = theUberBuffer->itemBytes(*frames.bindings()[0].array, 1);
    // The flag for an extended id is stored in the same word as the id and must not show in the
    // text.
    storeU32(&gearbox[receiveFrameRecord::canId], extendedCanIdFlag | 0x18FF0A00);
    // Buses count from 0 in the record and from 1 on the screen, so 1 is shown as CAN2.
    gearbox[receiveFrameRecord::bus] = 1;
    open();

    std::vector<wxString> details;
    for (const wxTreeItemId item : items())
        details.push_back(tree->GetItemText(item) + ": " + tree->GetItemText(item, 2));
    // Compared in any order, since only the text of each frame matters here and not its place in
    // the tree.
    EXPECT_THAT(details, testing::UnorderedElementsAre("rx_engine: receive 0x600 @ CAN1",
                                                       "rx_gearbox: receive 0x18FF0A00 @ CAN2",
                                                       "tx_dash: send 0x400 @ CAN1, 10 Hz"));
}

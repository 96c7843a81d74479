/*
 * Drives a tree list in a shown window with mouse and key input, then reads back its selection,
 * current column and events. The fixture fills the tree before showing the frame and keeps the
 * item ids by label, which placeOf turns into points to click. A refill overwrites those ids, so a
 * place has to be asked for again after it.
 */
#include "Support/Windows/WindowTest.h"
#include "UI/wx/TreeListCtrl.h"

using testing::ElementsAre;

namespace
{
// A group "g" holding "a" and "b", then "c".
class TreeList : public eWindowTest
{
protected:
    TreeList()
    {
        tree->AddColumn("Name", 150);
        tree->AddColumn("Value", 100);
        fill();
        showAndActivate(frame);
    }

    void fill()
    {
        const wxTreeItemId root = tree->AddRoot("root");
        items["g"] = tree->AppendItem(root, "g");
        items["a"] = tree->AppendItem(items["g"], "a");
        items["b"] = tree->AppendItem(items["g"], "b");
        items["c"] = tree->AppendItem(root, "c");
    }

    wxPoint placeOf(const char* name, int column = 0)
    {
        return tree->GetBoundingRect(items[name], column).GetPosition() + wxPoint{80, 8};
    }

    std::vector<wxString> selection() const
    {
        std::vector<wxString> names;
        for (const wxTreeItemId item : tree->GetSelections())
            names.push_back(tree->GetItemText(item));
        return names;
    }

    // Declared before the tree, which takes it as its parent while the members are initialised.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tree");
    wxTreeListCtrl2* tree = new wxTreeListCtrl2(frame, wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_FOOTER);
    std::map<std::string, wxTreeItemId> items;
};
}

TEST_F(TreeList, IsWalkedAndSelectedFromTheKeyboard)
{
    clickAt(tree, placeOf("g"));
    for (const char* keys : {"Right", "Down", "shift+Down", "shift+Down"})
        pressKey(keys);
    // Right opened "g", Down went to "a", and the two shifted steps added "b" and then "c", which
    // lies outside the group.
    EXPECT_THAT(selection(), ElementsAre("a", "b", "c"));

    // From "c", Up goes to "b", the first Left to its parent "g", the second closes "g", and Down
    // then skips the hidden children.
    for (const char* keys : {"Up", "Left", "Left", "Down"})
        pressKey(keys);
    EXPECT_FALSE(tree->IsExpanded(items["g"]));
    EXPECT_THAT(selection(), ElementsAre("c"));
}

TEST_F(TreeList, ARightClickMakesItsCellCurrentBeforeTheMenu)
{
    // Starts from the other column, so that the 1 seen by the menu handler can come from the click
    // alone.
    tree->SetCurrentColumn(0);
    std::pair<wxString, int> menuFor;
    frame->Bind(wxEVT_TREE_ITEM_MENU, [&](wxTreeEvent& event) {
        menuFor = {tree->GetItemText(event.GetItem()), tree->GetCurrentColumn()};
    });
    clickAt(tree, placeOf("c", 1), 3);
    EXPECT_THAT(menuFor, testing::Pair("c", 1));
}

TEST_F(TreeList, HandlersOfADropAndOfADoubleClickMayRebuildIt)
{
    std::vector<wxString> targets;
    const auto noteAndRebuild = [&](wxTreeEvent& event) {
        // The text is read before fill(), as the event's item belongs to the tree being replaced.
        targets.push_back(tree->GetItemText(event.GetItem()));
        fill();
        event.Skip();
    };
    // wxWidgets drops a tree drag that its begin handler does not allow.
    frame->Bind(wxEVT_TREE_BEGIN_DRAG, [](wxTreeEvent& event) { event.Allow(); });
    frame->Bind(wxEVT_TREE_END_DRAG, noteAndRebuild);
    frame->Bind(wxEVT_TREE_ITEM_ACTIVATED, noteAndRebuild);

    dragMouse(tree, placeOf("g"), tree, placeOf("c"));
    clickAt(tree, placeOf("g") + wxPoint{30, 0}, 1, 2);
    EXPECT_THAT(targets, ElementsAre("c", "g"));
}

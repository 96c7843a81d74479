/*
 * Checks how a tab list names, selects, closes, moves and renames its tabs, and what it reports
 * while doing so. The fixture is itself the controller that the list calls: it answers the list's
 * questions from one flag and writes the reports down as text with the tab's index. A test fills
 * the list, acts on it, and compares the record, in order, with what it expects.
 */
#include "UI/Panes/TabList.h"

#include "Support/Test.h"

using testing::ElementsAre;

namespace
{
class TabList : public eTest, public eTabsController
{
protected:
    // Clears the record last, so that nothing reported while the list is being filled counts in
    // the test.
    void fill(std::initializer_list<const char*> names, int selected = 0)
    {
        tabs.clear();
        for (const char* name : names)
            tabs.append(name, nullptr);
        tabs.select(selected, true);
        calls.clear();
    }

    void note(const char* call, int index) { calls.push_back(call + std::to_string(index)); }

    void OnTabChanged(int index, eTabData, bool) override { note("changed ", index); }
    bool canAddTab() override { return allowed; }
    // New and duplicated tabs get data, while those from fill have none, so a test can tell that a
    // copy's data came from the controller.
    eTabData addTab(int, const wxString&) override { return std::make_shared<Switchable>(); }
    eTabData OnTabDuplicated(int, eTabData, const wxString&) override { return std::make_shared<Switchable>(); }
    void OnTabClosed(int index, eTabData) override { note("closed ", index); }
    bool canRenameTab(int, eTabData, const wxString&) override { return allowed; }
    void onTabRenamed(int index, eTabData, const wxString&, bool) override { note("renamed ", index); }
    void onAfterTabRename(int index, eTabData) override { note("after ", index); }
    void moveTabLeft(int index, eTabData) override { note("left ", index); }

    eTabList tabs{*this, "Desktop"};
    std::vector<std::string> calls;
    bool allowed = true;
};

TEST_F(TabList, NewAndDuplicatedTabsGetTheNextFreeNumberAndAreSelected)
{
    const auto current = [this] { return tabs[tabs.selectedIndex()].name; };
    tabs.newTab();
    EXPECT_EQ(current(), "Desktop");
    tabs.newTab();
    EXPECT_EQ(current(), "Desktop2");

    fill({"a", "Desktop4", "c"});
    // The number follows the highest one in use: Desktop4 leads to Desktop5, though 2 and 3 are
    // free.
    tabs.newTab();
    EXPECT_EQ(current(), "Desktop5");

    fill({"Plan", "Desktop 1", "Desktop 2", "7"}, 3);
    // Goes from the back, so that a copy put in at index + 1 does not shift the tabs still to be
    // duplicated. "Desktop 1" becomes "Desktop 3" because "Desktop 2" is taken.
    for (const auto& [index, name] : {std::pair{3, "8"}, {1, "Desktop 3"}, {0, "Plan2"}})
    {
        tabs.duplicateTab(index);
        EXPECT_EQ(tabs.selectedIndex(), index + 1);
        EXPECT_EQ(current(), name);
        EXPECT_TRUE(tabs[index + 1].data);
    }

    allowed = false;
    EXPECT_FALSE(tabs.newTab());
    // Four tabs and three copies; the refused one added nothing.
    EXPECT_EQ(tabs.count(), 7);
}

TEST_F(TabList, ANeighbourIsSelectedBeforeTheCurrentTabGoesAndTheLastTabStays)
{
    fill({"a", "b", "c"});
    tabs.closeTab(0);
    // The change is reported with the index from before the removal: b is 1 here and 0 afterwards.
    EXPECT_THAT(calls, ElementsAre("changed 1", "closed 0"));
    EXPECT_EQ(tabs[tabs.selectedIndex()].name, "b");

    fill({"a", "b"}, 1);
    tabs.closeTab(1);
    tabs.closeTab(0);
    EXPECT_THAT(calls, ElementsAre("changed 0", "closed 1"));
}

TEST_F(TabList, AMovedTabStaysSelected)
{
    fill({"a", "b"}, 1);
    tabs.moveLeft(1);
    // The tab is already the first, so this call reports nothing.
    tabs.moveLeft(0);
    EXPECT_THAT(calls, ElementsAre("left 1"));
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs[0].name, "b");
}

TEST_F(TabList, ABlankOrRefusedNameKeepsTheOldOne)
{
    fill({"a"});
    tabs.rename(0, "  Dyno ", false);
    tabs.rename(0, " ", false);
    allowed = false;
    tabs.rename(0, "Road", false);
    EXPECT_EQ(tabs[0].name, "Dyno");
    // The name is trimmed and reported once, but the closing "after" comes for the blank and the
    // refused name too.
    EXPECT_THAT(calls, ElementsAre("renamed 0", "after 0", "after 0", "after 0"));
}
}

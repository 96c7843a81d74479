// The import dialogs' check list without its window: grouping, the flat list by name, the filter and the ticks.
#include "Model/CanFiles/ImportTree.h"
#include "Support/Test.h"

using testing::ElementsAre;

namespace
{
eImportTreeInput input(int group, const wxString& name, const wxString& details = {})
{
    eImportTreeInput result;
    result.group = group;
    result.groupLabel = wxString::Format("frame%i", group);
    result.name = name;
    result.texts = {name};
    result.searched = {name, details};
    return result;
}

// The shown rows as "name" and groups as "[label]", with their tick.
std::vector<std::string> shown(const eImportTree& tree)
{
    std::vector<std::string> rows;
    const char* marks[] = {" ", "x", "~"};
    const auto add = [&](int node) {
        const eImportTreeNode& n = tree.nodes()[static_cast<size_t>(node)];
        const std::string text =
            n.isGroup ? "[" + tree.labelOf(node).utf8_string() + "]" : tree.shownInput(node).name.get().utf8_string();
        rows.push_back(marks[static_cast<int>(tree.state(node))] + text);
    };
    for (const int top : tree.topNodes())
    {
        add(top);
        for (const int child : tree.childrenOf(top))
            add(child);
    }
    return rows;
}

class ImportTree : public eTest
{
protected:
    ImportTree()
    {
        tree.setInputs({input(0, "rpm", "engine speed"), input(0, "oilTemp"), input(1, "rpm"), input(1, "map10"),
                        input(1, "map2"), input(2, "ecu.tps", "throttle")});
    }
    eImportTree tree;
};
}

TEST_F(ImportTree, FramesGroupTheirChannelsAndTheFlatListHasOneRowAName)
{
    EXPECT_THAT(shown(tree), ElementsAre(" [frame0]", " rpm", " oilTemp", " [frame1]", " rpm", " map10", " map2",
                                         " [frame2]", " ecu.tps"));
    // Ticking one channel under a frame leaves the frame undetermined, and the same name elsewhere unticked.
    tree.setChecked(tree.childrenOf(tree.topNodes()[0])[0], true);
    EXPECT_THAT(shown(tree), ElementsAre("~[frame0]", "xrpm", " oilTemp", " [frame1]", " rpm", " map10", " map2",
                                         " [frame2]", " ecu.tps"));
    EXPECT_TRUE(tree.inputs()[0].checked);
    EXPECT_FALSE(tree.inputs()[2].checked);

    // Flat: one row per name, in natural order; its tick sets every input of the name.
    tree.setGrouped(false);
    EXPECT_THAT(shown(tree), ElementsAre(" ecu.tps", " map2", " map10", " oilTemp", "~rpm"));
    tree.setChecked(tree.topNodes()[4], true);
    EXPECT_TRUE(tree.inputs()[0].checked && tree.inputs()[2].checked);
    tree.setChecked(tree.topNodes()[4], false);
    EXPECT_FALSE(tree.inputs()[0].checked || tree.inputs()[2].checked);

    // A frame's box ticks all its channels.
    tree.setGrouped(true);
    tree.setChecked(tree.topNodes()[1], true);
    EXPECT_THAT(shown(tree), ElementsAre(" [frame0]", " rpm", " oilTemp", "x[frame1]", "xrpm", "xmap10", "xmap2",
                                         " [frame2]", " ecu.tps"));
}

TEST_F(ImportTree, TheFilterNeedsEveryWordInSomeTextAndKeepsTheTicks)
{
    tree.inputs()[1].checked = true;
    tree.setFilter("ENGINE  rpm");
    EXPECT_THAT(shown(tree), ElementsAre(" [frame0]", " rpm"));
    tree.setFilter("throttle");
    EXPECT_THAT(shown(tree), ElementsAre(" [frame2]", " ecu.tps"));
    // Select all ticks the shown rows only.
    tree.setAllChecked(true);
    EXPECT_TRUE(tree.inputs()[5].checked);
    EXPECT_FALSE(tree.inputs()[3].checked);
    tree.setFilter("");
    EXPECT_TRUE(tree.inputs()[1].checked);
    EXPECT_EQ(shown(tree).size(), 9u);

    tree.setWarningsOnly(true, [](const eImportTreeInput& row) { return row.name.get().StartsWith("map"); });
    EXPECT_THAT(shown(tree), ElementsAre(" [frame1]", " map10", " map2"));
}

// Typing into the filter and taking letters back, words added and reordered, and the warnings choice changed on the
// way: each step shows what a tree that was given only that filter shows.
TEST_F(ImportTree, EachFilterShowsTheSameAsWhenItIsTheFirst)
{
    const auto hasWarning = [](const eImportTreeInput& row) { return row.name.get().StartsWith("map"); };
    tree.setWarningsOnly(false, hasWarning);
    const struct
    {
        const char* filter;
        bool warningsOnly;
    } steps[] = {{"m", false},      {"ma", false},   {"map", false},   {"map1", false},  {"map", false},
                 {"ap1", false},    {"map1", false}, {"map10", false}, {"1 map", false}, {"1 map p", false},
                 {"m", true},       {"m", false},    {"e", false},     {"en", false},    {"engine s", false},
                 {"engine", false}, {"t", false},    {"th", false},    {"", false},      {"oil  o", false}};
    for (const auto& step : steps)
    {
        tree.setShown(true, step.warningsOnly, step.filter);
        eImportTree fresh;
        fresh.setInputs(tree.inputs());
        fresh.setWarningsOnly(step.warningsOnly, hasWarning);
        fresh.setFilter(step.filter);
        EXPECT_EQ(shown(tree), shown(fresh)) << '"' << step.filter << '"';
        tree.setGrouped(false);
        fresh.setGrouped(false);
        EXPECT_EQ(shown(tree), shown(fresh)) << '"' << step.filter << "\" flat";
        tree.setGrouped(true);
    }
    // New texts to look in: the earlier filter's result says nothing about them.
    tree.setFilter("map");
    std::vector<eImportTreeInput> inputs = tree.inputs();
    inputs[1].searched = {"mapOil"};
    tree.setInputs(std::move(inputs));
    tree.setFilter("mapo");
    EXPECT_THAT(shown(tree), ElementsAre(" [frame0]", " oilTemp"));
}

TEST_F(ImportTree, SpaceClearsASelectionWithATickAndTicksOneWithout)
{
    tree.setGrouped(false);
    const std::vector<int> selection = {tree.topNodes()[0], tree.topNodes()[1]};
    tree.setChecked(selection[0], true);
    tree.toggle(selection);
    EXPECT_FALSE(tree.anyChecked());
    tree.toggle(selection);
    EXPECT_THAT(shown(tree), ElementsAre("xecu.tps", "xmap2", " map10", " oilTemp", " rpm"));
}

TEST_F(ImportTree, CopiedNamesAreSortedEachWithCrLf)
{
    tree.setFilter("m");
    EXPECT_EQ(tree.shownNamesText(naturalLessNoCase), "map2\r\nmap10\r\noilTemp\r\nrpm\r\nrpm\r\n");
    tree.setGrouped(false);
    tree.setFilter("");
    EXPECT_EQ(tree.shownNamesText(compareNamesEcuFirst), "ecu.tps\r\nmap2\r\nmap10\r\noilTemp\r\nrpm\r\n");
}

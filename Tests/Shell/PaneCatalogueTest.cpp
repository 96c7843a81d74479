#include "UI/Panes/PaneCatalogue.h"

#include "Model/Description/ConfigTreeStructure.h"
#include "Support/ModelTest.h"
#include "UI/Panes/PaneFactory.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace
{
class PaneCatalogue : public eModelTest
{
protected:
    PaneCatalogue()
    {
        for (const char* type :
             {paneType::smartGrid, paneType::textLog, paneType::table, paneType::graphLog, paneType::loggedChannels})
            factory->add(type, [](wxWindow*) { return nullptr; });
    }

    // The selected label has a star in front.
    static std::vector<std::string> shownFor(const wxString& filter)
    {
        const ePaneCatalogue catalogue;
        const eFilteredCatalogue result = catalogue.filter(filter);
        std::vector<std::string> labels;
        for (const int index : result.shown)
            labels.push_back((index == result.selected ? "*" : "") + catalogue.nodes()[index].label.utf8_string());
        return labels;
    }

    eSingleOwner<ePaneFactory> factory{thePaneFactory};
};

TEST_F(PaneCatalogue, EveryTableLeafLeadsToATableOfItsOwn)
{
    const ePaneCatalogue catalogue;
    std::set<int> tables;
    for (const eMainTreeNode& node : catalogue.nodes())
    {
        if (node.pane.type != paneType::table)
            continue;
        const eConfigTablePath found = theConfigTree->findNodeByPath(node.pane.path);
        ASSERT_TRUE(found.table) << node.pane.path;
        EXPECT_TRUE(tables.insert(found.tableIndex()).second) << node.pane.path;
    }
    EXPECT_TRUE(tables.contains(theMemoryMap->indexOfTable(tableAt("fuel/rail2/injSetup/deadTime"))));
}

TEST_F(PaneCatalogue, OffersOnlyWhatCanBeBuiltAndNoSettingsOfResourcesOrElements)
{
    const auto all = shownFor("");
    EXPECT_EQ(all.front(), "*Windows");
    EXPECT_THAT(all, testing::IsSupersetOf({"Fuel - Smart Grid", "Fuel Text Log", "Resources Text Log"}));
    for (const char* absent : {"Scope", "Resources - Smart Grid", "Custom", "Custom Text Log"})
        EXPECT_THAT(all, Not(Contains(absent)));
}

TEST_F(PaneCatalogue, TheFilterTakesWordsInAnyOrderAndCase)
{
    EXPECT_THAT(shownFor(" LOG  graph"), ElementsAre("Windows", "*Graph Log"));
    EXPECT_THAT(shownFor("no such pane"), ElementsAre());
    EXPECT_THAT(shownFor("windows"), Contains("Graph Log")) << "a folder brings its leaves";
    EXPECT_THAT(shownFor("log"), Contains("*Logged Channels")) << "a label that starts with the word is preferred";
    EXPECT_THAT(shownFor("battery"), Contains(testing::EndsWith("ECU Text Log"))) << "by a channel's name";
}
}

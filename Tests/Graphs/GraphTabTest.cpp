/*
 * Checks how a graph tab arranges channels in rows and axes, and how whole layouts are read from
 * XML and written back. One fixture builds rows from channel names and runs commands on them. The
 * other loads an XML fragment into a set of tabs and then binds the stored names to channels. Both
 * compare the text of describeRows, so a single string covers the order of rows, axes and
 * channels.
 */
#include "GraphTestLog.h"

#include "Common/Text.h"
#include "Common/Xml.h"
#include "Support/ModelTest.h"
#include "UI/Graphs/GraphTabs.h"
#include "UI/Panes/ChildrenManager.h"

namespace
{
class GraphTab : public eModelTest
{
protected:
    void addRow(std::initializer_list<const char*> names)
    {
        std::vector<uint32_t> ids;
        std::ranges::transform(names, std::back_inserter(ids), channelNamed);
        tab.insertChannelsAsRow(ids, false);
    }

    // "rpm | clt iat, map | tps1"
    void addThreeRows()
    {
        tab = eGraphTab{"Test"};
        addRow({"engine/rpm"});
        addRow({"sensors/clt", "sensors/map", "sensors/iat"});
        addRow({"sensors/tps1"});
    }

    eGraphTab tab{"Test"};
};

class GraphLayout : public eModelTest
{
protected:
    void load(const wxString& xml)
    {
        tabs.load(parseXml(toUtf8("<graphLog>" + xml + "</graphLog>"))->GetRoot());
        tabs.rebindChannelsByName();
    }

    // Declared before the tabs, so it is built before them and destroyed after them.
    eSingleOwner<eChildrenManager> manager{theChildrenManager};
    eGraphTabs tabs;
};
}

TEST_F(GraphTab, RowsShareTheHeightAndHaveOneAxisForEachUnit)
{
    addThreeRows();
    EXPECT_EQ(describeRows(tab), "rpm | clt iat, map | tps1");
    for (const eGraphRow& row : tab.rows)
        EXPECT_NEAR(row.heightFraction, 1.0 / 3, 1e-9);

    // The three equal rows now end at 200, 400 and 600. A separator is still caught 2 pixels below
    // its line, and the bottom of the last row is no separator.
    tab.layoutRows(600);
    EXPECT_EQ(tab.hitTestRowSeparator(202), 0);
    EXPECT_EQ(tab.hitTestRowSeparator(203), std::nullopt);
    EXPECT_EQ(tab.hitTestRowSeparator(600), std::nullopt);
    // A drag leaves both neighbours at least 50 pixels: 590 stops at 350, because row 1 ends at
    // 400, and -5 stops at 50. The far edge of row 1 stays put.
    tab.resizeRow(0, 590, 600);
    EXPECT_EQ(tab.rows[0].bottomY, 350);
    tab.resizeRow(0, -5, 600);
    EXPECT_EQ(tab.rows[0].bottomY, 50);
    EXPECT_EQ(tab.rows[1].bottomY, 400);
}

TEST_F(GraphTab, CommandsActOnTheSelection)
{
    // A position is a row and an item, counted through all axes of the row as shown: in "clt iat,
    // map" the channel map is item 2, though it was added before iat. After a deletion the focus
    // goes to the channel that followed, or to the one before if none did.
    const struct
    {
        eGraphPosition from;
        // Nine steps from the first of the five channels run past the last one, which has to leave
        // all of them selected.
        int extendBy;
        void (eGraphTab::*command)();
        const char* rows;
        eGraphPosition focus;
    } cases[] = {
        {{1, 2}, 0, &eGraphTab::deleteSelectedChannels, "rpm | clt iat | tps1", {2, 0}},
        {{0, 0}, 1, &eGraphTab::deleteSelectedChannels, "iat, map | tps1", {0, 0}},
        {{2, 0}, 0, &eGraphTab::deleteSelectedChannels, "rpm | clt iat, map", {1, 2}},
        {{0, 0}, 9, &eGraphTab::deleteSelectedChannels, "", {0, 0}},
        {{1, 2}, 1, &eGraphTab::deleteSelectedRows, "rpm", {0, 0}},
        {{1, 2}, 1, &eGraphTab::groupSelection, "rpm | map, tps1 | clt iat", {1, 0}},
        {{1, 0}, 2, &eGraphTab::groupSelection, "rpm | clt iat, map | tps1", {1, 2}},
        {{1, 0}, 2, &eGraphTab::ungroupSelection, "rpm | clt | iat | map | tps1", {1, 0}},
        {{1, 1}, 0, &eGraphTab::moveRowUp, "clt iat, map | rpm | tps1", {0, 1}},
        {{2, 0}, 0, &eGraphTab::moveRowDown, "rpm | clt iat, map | tps1", {2, 0}},
    };
    for (const auto& test : cases)
    {
        addThreeRows();
        tab.setFocus(test.from);
        for (int i = 0; i < test.extendBy; ++i)
            tab.selectNext(true);
        (tab.*test.command)();
        EXPECT_EQ(describeRows(tab), test.rows);
        EXPECT_EQ(tab.focus(), test.focus) << test.rows;

        // Each command must also cope with a tab that has no rows, and add none.
        tab = eGraphTab{"Empty"};
        (tab.*test.command)();
        EXPECT_TRUE(tab.rows.empty());
    }
}

TEST_F(GraphTab, NothingIsAddedOrLostBeyondTheLimits)
{
    const std::vector<uint32_t> many(300, channelNamed("engine/rpm"));
    tab.insertChannelsAsRow(many, false);
    for (const uint32_t id : many)
        tab.appendChannelRow(id);
    EXPECT_EQ(tab.rows[0].itemCount(), 256);
    EXPECT_EQ(tab.rowCount(), 256);

    // Splitting a row needs free rows, and all 256 are taken. The channels must stay as they are:
    // 256 in the first row and one in each of the other 255.
    tab.ungroupSelection();
    EXPECT_EQ(tab.items().size(), 256U + 255);
}

TEST_F(GraphTab, AnAxisScalesToTheDataWithRoomAroundAFlatTrace)
{
    addRow({"sensors/tps1"}); // 0 to 100 %, in tenths.
    eGraphAxis& axis = tab.rows[0].axes[0];
    const auto shown = [&] { return std::pair{axis.getDisplayRange().min, axis.getDisplayRange().max}; };
    EXPECT_EQ(shown(), std::pair(0.0, 100.0));

    // A flat trace gets a span of 10 that holds its value: 500 is 50.0 and gives 45 to 55, while
    // 30 is 3.0 and gives 3 to 13. Samples that differ give their own minimum and maximum.
    const std::pair<std::vector<int32_t>, std::pair<double, double>> cases[] = {
        {{500}, {45, 55}}, {{70}, {5, 15}}, {{30}, {3, 13}}, {{200, 900}, {20, 90}}};
    for (const auto& [samples, range] : cases)
    {
        // Without this the samples would add up over the cases, and 30 after 500 would give 3 to
        // 50.
        theLogStore->clear();
        logSamples("sensors/tps1", eLogFrequency::hz25, samples);
        EXPECT_EQ(shown(), range);
    }
    tab.toggleAutoscale();
    EXPECT_EQ(shown(), std::pair(0.0, 100.0));
}

TEST_F(GraphLayout, TabsComeBackAsTheyWereSaved)
{
    load(R"(<tab name="A">
              <group height="30"><axis unit="x" autoscale="0" min="0.7" max="1.25"><graph id="sensors/lambda1"/></axis></group>
              <group height="90"><axis unit="rpm"><graph id="engine/rpm"/><graph id="no/such"/></axis></group>
            </tab><tab name="B"/>)");
    wxXmlNode saved{wxXML_ELEMENT_NODE, "graphLog"};
    tabs.save(saved);
    // Heights are saved as percentages of their sum: 30 of 30 + 90 is 25.
    EXPECT_EQ(getXmlAttr(findXmlChild(findXmlChild(&saved, "tab"), "group"), "height"), "25.000");
    tabs.load(&saved);
    tabs.rebindChannelsByName();

    ASSERT_EQ(tabs.tabs().size(), 2U);
    const eGraphTab& tab = *tabs.tabs()[0];
    EXPECT_EQ(describeRows(tab), "lambda1 | rpm such");
    // A channel that the log map lacks keeps its name and its place, unbound.
    EXPECT_FALSE(tab.rows[1].itemAt(1)->isBound());
    const eDisplayRange range = tab.rows[0].axes[0].getDisplayRange();
    EXPECT_EQ(std::tuple(range.min, range.max, range.divider), std::tuple(0.7, 1.25, 1000.0));
}

TEST_F(GraphLayout, OldAndOddLayoutsAreRead)
{
    load(R"(<tab><graph id="engine/rpm"/>
                 <group><graph id="sensors/clt"/><graph id="sensors/map"/></group>
                 <group><axis/></group>
                 <group><axis unit="V"/><axis><graph id="sensors/tps1"/></axis></group></tab>)");
    eGraphTab& tab = *tabs.tabs().at(0);
    EXPECT_EQ(describeRows(tab), "rpm | clt, map | tps1");
    // The group with nothing but an empty axis gave no row, and the empty axis beside tps1 adds no
    // item. So tps1 is alone here, and deleting it takes the row away too.
    EXPECT_EQ(tab.rows[2].itemAt(1), nullptr);
    tab.setFocus({2, 0});
    tab.deleteSelectedChannels();
    EXPECT_EQ(tab.rowCount(), 2);

    load("");
    EXPECT_EQ(tabs.tabs().at(0)->name, "Tab 1");
}

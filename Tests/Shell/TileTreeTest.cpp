// The desktops without their windows: tiles, splitters, drops and the layout file's tile elements.

#include "Common/Text.h"
#include "Common/Xml.h"
#include "Shell/TileText.h"
#include "Support/Test.h"
#include "UI/Panes/GridDrag.h"
#include "UI/Panes/LayoutFile.h"

namespace
{
// The shortest length, in pixels, that the tests let a drag leave a single pane.
constexpr int leafMinimum = 20;

eDesktopList parseDesktops(const std::string& content)
{
    const auto document = parseXml(toUtf8("<desktops>" + content + "</desktops>"));
    return loadDesktopList(*document->GetRoot());
}

class TileTree : public eTest
{
protected:
    // Replaces the whole list, so references to tiles of an earlier build are no longer valid. The
    // tree is laid out once, which gives the tiles their rectangles before a test touches them.
    eGridTile& build(const std::string& tiles, wxSize size = {1000, 600})
    {
        m_list = parseDesktops("<desktop>" + tileXml(tiles) + "</desktop>");
        root().layoutTile(wxRect{size});
        return root();
    }

    eGridTile& root() { return m_list.desktops.front()->root; }

    // The name must be in the tree, since the search result is used without a check. The reference
    // points into the tree and lasts until that tile is destroyed or the list is replaced.
    eGridTile& leaf(const wxString& name)
    {
        const auto leaves = root().leaves();
        return **std::ranges::find(leaves, name, [](const eGridTile* tile) { return tile->paneId.path; });
    }

    // The widths of the root's direct children; a nested list counts as one.
    std::vector<int> lengths()
    {
        std::vector<int> found;
        for (const auto& child : root().children)
            found.push_back(child->w);
        return found;
    }

    eDesktopList m_list;
};

// A splitter takes 4 pixels between two tiles and the rest is shared out: 101 leaves 97, split
// into 48 and 49. Weights that are all zero share evenly, a negative one counts as zero, and two
// of INT_MAX must not overflow. A width of 5 is less than two splitters need, and the lengths stop
// at zero.
TEST_F(TileTree, LengthsFollowTheWeightsAndFillTheList)
{
    const struct
    {
        std::vector<int> weights;
        int width;
        std::vector<int> lengths;
    } cases[] = {
        {{1}, 500, {500}},         {{1, 1}, 101, {48, 49}},  {{1, 2, 1}, 408, {100, 200, 100}},
        {{0, 0}, 104, {50, 50}},   {{-5, 1}, 104, {0, 100}}, {{INT_MAX, INT_MAX}, 2004, {1000, 1000}},
        {{1, 1, 1}, 5, {0, 0, 0}},
    };
    for (const auto& each : cases)
    {
        build(std::string{"abc"}.substr(0, each.weights.size()));
        for (size_t i = 0; i < each.weights.size(); ++i)
            root().children[i]->p = each.weights[i];
        // The weights were changed after build had laid the tree out, so it has to be laid out
        // again.
        root().layoutTile({0, 0, each.width, 50});
        EXPECT_EQ(lengths(), each.lengths);
    }

    build("ay(bc)", {101, 104});
    // a ends at 48 and its splitter at 52, where the column starts with the remaining 49. Of the
    // height of 104, 100 is left for two panes, so c starts at 50 + 4.
    EXPECT_EQ(leaf("c").rect, wxRect(52, 54, 49, 50));
}

// A pane that reads only from a width on keeps it beside others, through nested lists, while all of them fit; where
// they do not, the widths follow the least widths.
TEST_F(TileTree, ATileKeepsItsLeastWidthWhileAllFit)
{
    const auto leastOfA = [](const eGridTile& tile) {
        return eGridTile::eWidthNeed{tile.paneId.path == "a" ? 300 : 0};
    };
    // At 604 there are 596 to share: a takes its 300 and the others 148 each. At 1204 the even
    // share of 398 is already enough. At 250 only 242 are left, less than a needs, and as the
    // others need nothing, a gets it all.
    const struct
    {
        std::string tiles;
        int width;
        std::vector<int> lengths;
        int widthOfA;
    } cases[] = {
        {"abc", 604, {300, 148, 148}, 300},   {"bac", 604, {148, 300, 148}, 300}, {"abc", 1204, {398, 399, 399}, 398},
        {"y(ab)cd", 504, {300, 98, 98}, 300}, {"abc", 250, {242, 0, 0}, 242},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.tiles + " at " + std::to_string(each.width));
        build(each.tiles);
        for (const auto& child : root().children)
            child->p = 1;
        root().layoutTile({0, 0, each.width, 50}, leastOfA);
        EXPECT_EQ(lengths(), each.lengths);
        EXPECT_EQ(leaf("a").rect.width, each.widthOfA);
    }
}

// Where not every least width fits, the pane that gives way ("h") keeps no more than its own least width, and the
// others shrink only below what is left, in proportion to their least widths; inside a nested list too.
TEST_F(TileTree, ThePaneThatGivesWayShrinksFirst)
{
    // The second field marks the pane that gives way.
    const auto needs = [](const eGridTile& tile) {
        const wxString& name = tile.paneId.path;
        return eGridTile::eWidthNeed{name == "a" ? 300 : name == "b" ? 200 : name == "h" ? 100 : 0, name == "h"};
    };
    // At 508 there are 500 for needs of 600: h keeps its 100, and a and b share 400 as 300 to 200,
    // which gives 240 and 160. At 88 the 80 left are less than h alone needs, so all three shrink
    // as 300 to 200 to 100. In the nested case the list gets 404, of which its own splitter takes
    // 4.
    const struct
    {
        std::string tiles;
        int width;
        std::vector<int> lengths;
        std::vector<int> widthsOfAbh;
    } cases[] = {
        {"abh", 1208, {400, 400, 400}, {400, 400, 400}}, {"abh", 708, {300, 200, 200}, {300, 200, 200}},
        {"abh", 608, {300, 200, 100}, {300, 200, 100}},  {"hab", 508, {100, 240, 160}, {240, 160, 100}},
        {"abh", 88, {40, 26, 14}, {40, 26, 14}},         {"y(x(ab)c)h", 508, {404, 100}, {240, 160, 100}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.tiles + " at " + std::to_string(each.width));
        build(each.tiles);
        root().layoutTile({0, 0, each.width, 50}, needs);
        EXPECT_EQ(lengths(), each.lengths);
        EXPECT_EQ((std::vector{leaf("a").rect.width, leaf("b").rect.width, leaf("h").rect.width}), each.widthsOfAbh);
    }
}

// A tile short of the width that shows its content whole ("t", "u") takes what it lacks from a tile wider than its own
// content ("s") first, then from those that fill any width ("f"), each of which keeps half of its share; a list is as
// wide as its widest content across. Widths the user has set are kept, also through the layout file.
TEST_F(TileTree, ATileShortOfItsContentTakesRoomToSpareBeforeAFillerGivesHalfOfItsShare)
{
    // The third field is the width that shows the content whole; 0 marks a filler.
    const auto needs = [](const eGridTile& tile) {
        const wxString& name = tile.paneId.path;
        return eGridTile::eWidthNeed{20, false, name == "t" ? 500 : name == "u" ? 450 : name == "s" ? 200 : 0};
    };
    // "ft" at 804 starts from 400 each: t lacks 100 and f gives it. At 404 t lacks 300, but f
    // stops at 100, half of its 200. "fst" at 908 starts from 300 each: s gives its spare 100
    // first, then f the other 100. Two short tiles, "tu", take nothing from each other.
    const struct
    {
        std::string tiles;
        int width;
        std::vector<int> lengths;
    } cases[] = {
        {"ft", 1204, {600, 600}},       {"ft", 804, {300, 500}},       {"ft", 404, {100, 300}},
        {"fst", 1208, {400, 300, 500}}, {"fst", 908, {200, 200, 500}}, {"tu", 804, {400, 400}},
        {"fy(tf)", 804, {300, 500}},    {"sy(tf)", 604, {200, 400}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.tiles + " at " + std::to_string(each.width));
        build(each.tiles);
        root().layoutTile({0, 0, each.width, 50}, needs);
        EXPECT_EQ(lengths(), each.lengths);
    }

    build("ft");
    root().layoutTile({0, 0, 804, 50}, needs);
    // The user makes f 500 wide, which leaves t 300 of its 500. The next layout must not take that
    // back.
    resizeTile(leaf("f"), 500, leafMinimum);
    root().layoutTile({0, 0, 804, 50}, needs);
    EXPECT_THAT(lengths(), testing::ElementsAre(500, 300));

    const eDesktops& desktops = m_list.desktops;
    wxXmlDocument written;
    written.SetRoot(addXmlChild(nullptr, "desktops"));
    // Written and read again, the tree is a new one, so only what the layout file holds can keep
    // the widths.
    writeDesktopList(*written.GetRoot(), desktops, desktops.front().get());
    m_list = loadDesktopList(*written.GetRoot());
    root().layoutTile({0, 0, 804, 50}, needs);
    EXPECT_THAT(lengths(), testing::ElementsAre(500, 300));
}

// The root is a horizontal list and may hold a single child, as in "y(ab)". A nested list left
// with one tile gives way to that tile, and a nested list that runs the same way as its parent is
// merged into it.
TEST_F(TileTree, AMovedPaneJoinsTheListOrSplitsItsTargetAndLeavesNoListOfOne)
{
    const struct
    {
        const char *before, *moved;
        ePlacement placement;
        const char *target, *after;
    } cases[] = {
        {"abc", "c", PLACE_LEFT, "a", "cab"},
        {"abc", "a", PLACE_RIGHT, "c", "bca"},
        {"ab", "a", PLACE_ABOVE, "b", "y(ab)"},
        {"ay(bc)", "a", PLACE_BELOW, "b", "y(bac)"},
        {"ay(bc)", "b", PLACE_LEFT, "c", "abc"},
        {"ay(bc)", "c", PLACE_BELOW, "a", "y(ac)b"},
        {"y(ax(bc))", "b", PLACE_RIGHT, "a", "y(x(ab)c)"},
    };
    for (const auto& each : cases)
    {
        build(each.before);
        // Taken before the move: the target must stay the same tile, with its settings, even when
        // the list around it is dissolved.
        eGridTile& target = leaf(each.target);
        target.settings.setInt("zoom", 7);
        insertTile(target, each.placement, removeTile(leaf(each.moved)));
        EXPECT_EQ(tileText(root()), each.after) << each.before;
        EXPECT_EQ(leaf(each.target).settings.getInt("zoom", 0), 7);
    }
}

// With b gone, c takes over the column's share of 500. The new d gets the average of 100 and 500,
// which is 300, and 900 pixels then match the shares exactly.
TEST_F(TileTree, AnInsertedTileGetsAnAverageShareAndAMergedOneItsListsShare)
{
    build("ay(bc)");
    leaf("a").p = 100;
    leaf("b").parent->p = 500;
    removeTile(leaf("b"));
    insertTile(leaf("a"), PLACE_RIGHT, eGridTile::makeLeaf({"Probe", "d"}, nullptr));
    root().layoutTile({0, 0, 908, 100});
    EXPECT_THAT(lengths(), testing::ElementsAre(100, 300, 500));
}

TEST_F(TileTree, ASplitterPushesTheTilesAfterItDownToTheirMinimum)
{
    build("ay(x(bc)d)e", {608, 300});
    // Each column is 200 wide, so the first splitter covers 200 to 203. A hit names the tile
    // before the splitter, and that may be a list, as in the third check.
    ASSERT_EQ(hitTestSplitter(root(), {201, 150}), &leaf("a"));
    EXPECT_EQ(hitTestSplitter(root(), {100, 150}), nullptr);
    EXPECT_EQ(hitTestSplitter(root(), {300, 149}), leaf("b").parent);

    EXPECT_EQ(clampTileLength(leaf("a"), -50, leafMinimum), 20);
    // Of 600, the column must keep 44, as b and c stand side by side in it with a splitter
    // between, and e must keep 20. That leaves 536.
    EXPECT_EQ(clampTileLength(leaf("a"), 5000, leafMinimum), 536);
    resizeTile(leaf("a"), 536, leafMinimum);
    EXPECT_THAT(lengths(), testing::ElementsAre(536, 44, 20));

    // The 320 that become free are shared as the tiles stand, 44 to 20, which makes 220 and 100.
    // At double the width, all three lengths double.
    resizeTile(leaf("a"), 280, leafMinimum);
    root().layoutTile({0, 0, 1208, 300});
    EXPECT_THAT(lengths(), testing::ElementsAre(560, 440, 200));

    root().layoutTile({0, 0, 80, 300});
    // The 72 pixels left are fewer than the 84 that the minimums need, so there is no length to
    // offer.
    EXPECT_EQ(clampTileLength(leaf("a"), 20, leafMinimum), std::nullopt);
}

TEST_F(TileTree, ADragMendsATileThatWasUnderItsMinimum)
{
    // b keeps the share it was built with, beside two of 100. When a takes 300 of the 402 pixels,
    // 102 remain: b is raised to 20 and c gets the other 82.
    build("abc");
    leaf("a").p = leaf("c").p = 100;
    root().layoutTile({0, 0, 410, 100});
    resizeTile(leaf("a"), 300, leafMinimum);
    EXPECT_THAT(lengths(), testing::ElementsAre(300, 20, 82));
}

TEST_F(TileTree, ADropGoesToTheNearestHalfOfAnotherPane)
{
    // b covers 204 to 403, with its middle at 304, 100. The point 354, 150 is equally far from the
    // right and the lower edge, and the lower one wins. The last three points lie on the dragged
    // pane itself, on the splitter and outside, and give no drop.
    build("ab", {404, 200});
    const std::pair<wxPoint, ePlacement> cases[] = {
        {{220, 100}, PLACE_LEFT},  {{390, 110}, PLACE_RIGHT}, {{300, 20}, PLACE_ABOVE}, {{304, 190}, PLACE_BELOW},
        {{354, 150}, PLACE_BELOW}, {{100, 100}, PLACE_NONE},  {{201, 50}, PLACE_NONE},  {{900, 50}, PLACE_NONE},
    };
    for (const auto& [point, placement] : cases)
        EXPECT_EQ(dropHitTest(root(), leaf("a"), point).placement, placement) << point.x << "," << point.y;
    // The rectangle is the half of b that the dropped pane would take.
    EXPECT_EQ(dropHitTest(root(), leaf("a"), {300, 190}).rect, wxRect(204, 100, 200, 100));
}

TEST_F(TileTree, ArrowsFindTheNeighbourThroughNestedLists)
{
    build("y(ax(bc))d");
    // From d to the left the search enters the column and takes its first pane, a; from a
    // downwards it enters the row and takes b. An empty name stands for no neighbour.
    const std::tuple<const char*, ePlacement, const char*> cases[] = {
        {"c", PLACE_ABOVE, "a"}, {"a", PLACE_BELOW, "b"}, {"c", PLACE_RIGHT, "d"}, {"d", PLACE_LEFT, "a"},
        {"c", PLACE_LEFT, "b"},  {"b", PLACE_LEFT, ""},   {"d", PLACE_BELOW, ""},
    };
    for (const auto& [from, direction, to] : cases)
    {
        const eGridTile* found = findNeighbourLeaf(leaf(from), direction);
        EXPECT_EQ(found ? found->paneId.path : "", to) << from;
    }
}

TEST_F(TileTree, OldAndSloppyLayoutsAreTidiedAsTheyAreRead)
{
    const eDesktopList list = parseDesktops(R"(
        <desktop active="1"/>
        <desktop name="Old" w="x" active="1">
          <y-list p="7"><x-list/><window type="Variables" p="3" s.expanded="a;b" other="1"/></y-list>
          <window type="Scope" p="-4"/> <window/> <gauge/>
        </desktop>
        <desktop active="yes"/>)");
    // Of two desktops marked active the later one wins, and "yes" does not count as a mark.
    EXPECT_EQ(list.activeIndex, 1);

    wxXmlDocument written;
    written.SetRoot(addXmlChild(nullptr, "desktops"));
    // The desktop passed as the active one is the one that gets the active attribute.
    writeDesktopList(*written.GetRoot(), list.desktops, list.desktops[1].get());
    // The empty list is dropped, and the list then left with one pane hands it its share, 7
    // instead of 3. Variables and Scope are written under other type names, a negative share
    // becomes 0, and an unreadable size becomes 800 by 600. Elements that name no pane and
    // attributes without the "s." prefix are not written.
    EXPECT_THAT(fromUtf8(xmlToBytes(written)).utf8_string(), testing::HasSubstr(R"(
  <desktop name="Unnamed" w="800" h="600"/>
  <desktop name="Old" w="800" h="600" active="1">
    <window type="SmartGrid" w="200" p="7" s.expanded="a;b"/>
    <window type="LoggedChannels" w="800" p="0"/>
  </desktop>
)"));

    // Without any desktop in the file, the list still gets one.
    EXPECT_EQ(parseDesktops("").desktops.at(0)->name, "Desktop 1");
}

// getInt reads the digits at the start, so "12px" gives 12, and a word gives 0 rather than the
// fallback. getDouble does use the fallback for a word. The last argument of setDouble is the
// number of decimals written.
TEST(PaneSettings, FallsBackOnlyForAbsentEmptyOrUnreadableValues)
{
    ePaneSettings settings;
    settings.set("empty", "");
    settings.set("mixed", "12px");
    settings.set("word", "wide");
    settings.setDouble("zoom", 1.5, 2);

    EXPECT_EQ(settings.getInt("absent", 5), 5);
    EXPECT_EQ(settings.getInt("empty", 5), 5);
    EXPECT_EQ(settings.getInt("mixed", 5), 12);
    EXPECT_EQ(settings.getInt("word", 5), 0);
    EXPECT_EQ(settings.getDouble("word", 2.5), 2.5);
    EXPECT_EQ(settings.lookup("zoom"), "1.50");
    EXPECT_EQ(settings.getDouble("zoom", 0), 1.5);
}
}

/*
 * Builds small project trees by path and runs the upgrade's helpers on them: path lookup, node
 * moves, path renames, and changes to table axes and cells. Results are read back from the tree
 * and, for moves, through applyPathRenames, because a recorded move also leaves a rename in the
 * conversion. Refused operations are checked for leaving the data as it was.
 */
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/ValueConverters.h"
#include "UpgradeTest.h"

namespace
{

class NodeOperations : public eUpgradeTest
{
protected:
    bool move(const wxString& from, const wxString& to, eMoveMode mode = eMoveMode::recorded)
    {
        return moveProjectNode(conversion, scopes, from, to, mode);
    }
};

TEST_F(NodeOperations, PathsNameArrayItemsFromOne)
{
    // The XML comment between the items is not counted, so "second" is fan2. An item hides a
    // variable of the same name, as with fan1, while fan3 lies past the two items and falls back
    // to the variable.
    addXml("s", R"(<arrayVariable id="fan"><item value="first"><variable id="on" value="1"/></item><!-- no item -->
                   <item value="second"/></arrayVariable>
                   <variable id="fan1" value="hidden by the item"/><variable id="fan3" value="variable"/>
                   <channel id="speed"/>)");

    EXPECT_EQ(findProjectNode("", scopes), scopes);
    EXPECT_EQ(value("s/fan1"), "first");
    EXPECT_EQ(value("s/fan1/on"), "1");
    EXPECT_EQ(value("s/fan2/"), "second");
    EXPECT_EQ(value("s/fan3"), "variable");
    EXPECT_EQ(attribute("s/fan", "id"), "fan");
    // An array without a number leads to no member, ids are case-sensitive, and a channel stays
    // unfound unless channel nodes are asked for.
    for (const char* path : {"s/fan0", "s/fan4", "s/fan99999999999", "s/fan/on", "s/speed", "s//fan", "S/fan"})
        EXPECT_FALSE(findProjectNode(path, scopes)) << path;
    EXPECT_TRUE(findProjectNode("s/speed", scopes, eChannelNodes::included));
}

TEST_F(NodeOperations, AQuietMoveTakesTheTableAndARecordedOneItsChannel)
{
    addChannel("s/ve");
    addTable("s/ve", "rpm", "0", "7");
    addNode("variable", "s/new");

    // s/ve holds both a channel and a table. The quiet move takes the table, so the second one
    // finds nothing to move although the channel is still there.
    EXPECT_TRUE(move("s/ve", "s/new/base", eMoveMode::quiet));
    EXPECT_EQ(tableData("s/new/base"), "7");
    EXPECT_FALSE(move("s/ve", "s/new/other", eMoveMode::quiet));
    EXPECT_EQ(conversion.applyPathRenames("s/ve"), "s/ve");

    // The ^ names the channel of s/new itself, so the rename leads to s/new without it.
    EXPECT_TRUE(move("s/ve", "s/new/^"));
    EXPECT_TRUE(findProjectNode("s/new/^", scopes, eChannelNodes::included));
    EXPECT_EQ(conversion.applyPathRenames("s/ve"), "s/new");
}

TEST_F(NodeOperations, ARefusedMoveChangesAndRecordsNothing)
{
    addSetting("s/struct/member", "1");
    addSetting("s/plain", "2");
    addXml("s", R"(<arrayVariable id="list"><item/></arrayVariable>)");
    const eBytes before = xmlToBytes(*document);

    // Refused in turn: a structure with a member, a whole scope, a target whose parent does not
    // exist, a target below the node itself, and a target inside an item of the moved array.
    EXPECT_FALSE(move("s/struct", "s/other"));
    EXPECT_FALSE(move("s", "t"));
    EXPECT_FALSE(move("s/plain", "nowhere/plain"));
    EXPECT_FALSE(move("s/plain", "s/plain/source"));
    EXPECT_FALSE(move("s/list", "s/list1/inner"));

    EXPECT_EQ(xmlToBytes(*document), before);
    EXPECT_TRUE(conversion.pathRenames().empty());
}

TEST_F(NodeOperations, NumberedChannelsMoveOnlyWhenTheFirstIsAChannel)
{
    addChannel("s/c1");
    addChannel("s/c3");
    addSetting("s/v1", "0");
    addChannel("s/v2");

    // v1 is a setting, so the channel v2 stays too. In the next call the gap at c2 neither stops
    // c3 from moving nor records a rename for c2.
    EXPECT_FALSE(moveNumberedChannels(conversion, scopes, "s/v$", "s/w$", 2));
    EXPECT_TRUE(moveNumberedChannels(conversion, scopes, "s/c$", "s/d$", 3));

    EXPECT_EQ(conversion.applyPathRenames("s/v2"), "s/v2");
    EXPECT_EQ(conversion.applyPathRenames("s/c2"), "s/c2");
    EXPECT_EQ(conversion.applyPathRenames("s/c3"), "s/d3");
}

TEST_F(NodeOperations, RenamesApplyInOrderAndStopAtPathBoundaries)
{
    // Each rename works on the result of the one before: a/b/d.x becomes c/d.x, then e.x. A match
    // must end at a slash, a dot or the end of the name, and plain numbers stay as they are.
    conversion.addPathRename("a/b", "c");
    conversion.addPathRename("c/d", "e");
    conversion.addPathRename("own/^", "own/value");
    conversion.addPathRename("12", "never");
    conversion.addPathRename("-5", "never");

    const std::pair<const char*, const char*> cases[] = {
        {"a/b/d.x", "e.x"}, {"a/bd", "a/bd"}, {"own", "own/value"}, {"own/d", "own/d"}, {"12", "12"}, {"-5", "-5"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(conversion.applyPathRenames(name), expected);
}

class TableOperations : public eUpgradeTest
{
protected:
    wxXmlNode* addSquare(const std::string& xChannel, const std::string& yChannel, const std::string& cells,
                         const std::string& width = "2")
    {
        // Removes the table of an earlier call, since adding a node does not replace one with the
        // same id.
        deleteProjectNode("s/t", scopes);
        addXml("s", "<table id='t'><x size='" + width + "' channel='" + xChannel +
                        "' data='0 10'/><y size='2' channel='" + yChannel + "' data='-5 20'/><v data='" + cells +
                        "'/></table>");
        return findProjectNode("s/t", scopes);
    }

    wxString contents() const
    {
        return tableData("s/t", "x") + " | " + tableData("s/t", "y") + " | " + tableData("s/t");
    }
};

TEST_F(TableOperations, FlippingAnAxisTakesTheCellsAlong)
{
    // The bins 0 10 are negated and reversed to -10 0, and the two cells of each row swap with
    // them.
    EXPECT_TRUE(flipTableAxis(addSquare("c", "other", "1 2 3 4"), "c"));
    EXPECT_EQ(contents(), "-10 0 | -5 20 | 2 1 4 3");

    // Flipping y swaps whole rows instead, and the surplus fifth cell is dropped.
    EXPECT_TRUE(flipTableAxis(addSquare("other", "c", "1 2 3 4 99"), "c"));
    EXPECT_EQ(contents(), "0 10 | -20 5 | 3 4 1 2");
}

TEST_F(TableOperations, BothAxesOnOneChannelAreEachChangedOnce)
{
    addSquare("c", "c", "1 2 3 4");
    // The callback must run once for a table whose axes both match, as a second flip would undo
    // the first.
    forEachTableWithAxisChannel(scopes, "c", [](wxXmlNode* table) { flipTableAxis(table, "c"); });
    EXPECT_EQ(contents(), "-10 0 | -20 5 | 4 3 2 1");

    forEachTableWithAxisChannel(scopes, "c", [](wxXmlNode* table) { convertTableAxis(table, "c", divideBy5); });
    EXPECT_EQ(contents(), "-2 0 | -4 1 | 4 3 2 1");
}

TEST_F(TableOperations, AMalformedTableIsLeftAsItIs)
{
    // Too few cells, widths that are negative, zero or huge, a cell that is no number, and no
    // cells at all.
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 3", "2"}, {"1 2 3 4", "-2"}, {"1 2 3 4", "0"}, {"1 2 3 4", "2000000000"}, {"1 two 3 4", "2"}, {"", "2"},
    };
    for (const auto& [cells, width] : cases)
    {
        EXPECT_FALSE(flipTableAxis(addSquare("c", "other", cells, width), "c")) << cells << ", width " << width;
        EXPECT_EQ(contents(), wxString{"0 10 | -5 20 | "} + cells);
    }

    // One unreadable cell stops the conversion of the whole table, so the 1 before it is not
    // negated either.
    addSquare("c", "other", "1 two 3 4");
    EXPECT_FALSE(convertTableValues(scopes, "s/t", negate));
    EXPECT_EQ(tableData("s/t"), "1 two 3 4");
}

}

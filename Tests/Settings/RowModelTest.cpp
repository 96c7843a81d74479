/*
 * Tests the list of visible rows that a property tree is turned into, and the movement of the
 * current row and the scroll position over it, without a window. A fixture builds one small tree;
 * each test changes its expansion, filter or view height and compares the labels listed. Changes
 * made directly to a property or the tree need rebuildRows() before the rows show them, while the
 * model's own calls, such as setFilter(), update the rows themselves.
 */
#include "Model/Image/ParamList.h"
#include "Support/Test.h"
#include "UI/SmartGrid/SGRowModel.h"

using testing::ElementsAre;

namespace
{
constexpr int rowHeight = 20;

// A row with a view of 500 pixels inside, more than twice the ten rows of 20 pixels that the
// fixture shows.
class eTallProperty : public wxSGProperty
{
public:
    using wxSGProperty::wxSGProperty;

    bool isExpandable() const override { return true; }
    bool hasEmbeddedView() const override { return true; }
    int layOutEmbedded(int) override { return 500; }
};

class RowModel : public eTest
{
protected:
    RowModel()
    {
        wxSGProperty& ignition = add(model.root, "Ignition");
        add(add(ignition, "Timing"), "Advance");
        add(ignition, "Dwell");
        add(add(model.root, "Fuel"), "Pressure");
        add(add(model.root, "Idle"), "Timing");
        showRows(10);
    }

    // Returns the new child, which the parent owns, so that calls can be nested to build a path
    // downwards.
    static wxSGProperty& add(wxSGProperty& parent, const wxString& label)
    {
        return parent.append(std::make_unique<wxSGProperty>(label));
    }

    // Gives the view exactly the height of that many rows below the top margin.
    void showRows(int count) { model.setMetrics(rowHeight, 400, wxSGRowModel::topMargin + count * rowHeight); }

    // One dot for each level.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> labels;
        for (const wxSGRow& row : model.rows())
            labels.push_back(std::string(row.depth, '.') + row.property->label.utf8_string());
        return labels;
    }

    wxSGRowModel model;
};
}

TEST_F(RowModel, AFilterListsEachAlternativeWithItsAncestorsAndThenRestoresTheExpansion)
{
    model.toggleExpanded(2);
    model.select(1);
    // Commas separate alternatives and blanks separate words, all of which must match; case and
    // empty alternatives do not count. "Advance" is listed since its path holds both "ign" and
    // "tim", while "Dwell" lacks the second.
    model.setFilter("ign  TIM,fuel, ");
    EXPECT_THAT(listed(), ElementsAre("Ignition", ".Timing", "..Advance", "Fuel", ".Pressure"));
    EXPECT_EQ(model.getCurrentProperty()->label, "Fuel");

    model.setFilter("dwell");
    // The filter hides "Fuel", the current row, so the first row takes over.
    EXPECT_EQ(model.currentRow(), 0u);
    // No word at all counts as no filter. Only "Idle", opened at the start, is open again: what
    // the filter opened was not kept.
    model.setFilter(" , ");
    EXPECT_THAT(listed(), ElementsAre("Ignition", "Fuel", "Idle", ".Timing"));
}

// Words are looked for in each label, and a filter of more words than that takes in the labels' joined path.
TEST_F(RowModel, AWordMatchesInAnyLabelOfThePathButNeverAcrossTwo)
{
    // 70 alternatives that match nothing: they must not change the result, only the way in which
    // it is found.
    wxString manyWords;
    for (int i = 0; i < 70; ++i)
        manyWords << ", nothing" << i;
    const struct
    {
        const char* filter;
        std::vector<std::string> rows;
    } cases[] = {
        {"ign adv", {"Ignition", ".Timing", "..Advance"}},
        {"timing ignition", {"Ignition", ".Timing", "..Advance"}},
        {"nti", {}}, // Not across the blank between "Ignition" and "Timing".
        {"ng ad", {"Ignition", ".Timing", "..Advance"}},
        {"pres fuel, idle tim", {"Fuel", ".Pressure", "Idle", ".Timing"}},
    };
    for (const bool many : {false, true})
        for (const auto& [filter, rows] : cases)
        {
            model.setFilter(many ? filter + manyWords : wxString{filter});
            EXPECT_EQ(listed(), rows) << filter << (many ? " with many words" : "");
        }
}

TEST_F(RowModel, AGroupCanBeClosedUnderAFilter)
{
    model.setFilter("timing");
    // Row 0 is "Ignition". Rebuilding under the same filter must not open it again.
    model.toggleExpanded(0);
    model.rebuildRows();
    EXPECT_THAT(listed(), ElementsAre("Ignition", "Idle", ".Timing"));

    // Another filter opens it again, and so does the same one typed anew.
    model.setFilter("timin");
    EXPECT_THAT(listed(), ElementsAre("Ignition", ".Timing", "..Advance", "Idle", ".Timing"));
    model.toggleExpanded(0);
    model.setFilter("timin");
    EXPECT_THAT(listed(), ElementsAre("Ignition", ".Timing", "..Advance", "Idle", ".Timing"));
}

TEST_F(RowModel, AValueSwitchesItsChildrenOn)
{
    auto& enable = model.root.append(std::make_unique<wxSGBoolProperty>("Enable", ""));
    add(enable, "Gain");
    enable.setValue(0);
    model.rebuildRows();
    EXPECT_EQ(listed().back(), "Enable");

    // Switches the value on directly at the property, so the rows are stale until the rebuild.
    // "Enable" is row 3, and the new child names it as its owner.
    enable.quickChange(false);
    model.rebuildRows();
    EXPECT_EQ(listed().back(), ".Gain");
    EXPECT_EQ(model.rows().back().ownerRow, 3u);
}

TEST_F(RowModel, ASourceIsListedUnderEachUserButNotUnderItself)
{
    wxSGProperty pin{"Pin"};
    // "Partner" takes its children from "Pin", which holds "Partner" itself: followed without a
    // stop, the list would never end.
    add(pin, "Partner").childSource = &pin;
    model.root.children.clear();
    add(model.root, "Fan").childSource = &pin;
    add(model.root, "Pump").childSource = &pin;
    model.collapseAll();
    EXPECT_THAT(listed(), ElementsAre("Fan", ".Partner", "Pump", ".Partner"));

    // Rows 1 and 3 show the same property object, so the model must remember the user above it as
    // well to stay on row 3.
    model.select(3);
    model.setFilter("partner");
    EXPECT_EQ(model.currentRow(), 3u) << "it stays under the same user";
}

TEST_F(RowModel, LeftAndRightWalkTheTree)
{
    // The first call opens "Ignition" and the second steps to "Timing", which stays closed, so one
    // row down is "Dwell".
    model.expandOrChild();
    model.expandOrChild();
    model.moveDown();
    EXPECT_EQ(model.getCurrentProperty()->label, "Dwell");
    model.collapseOrParent();
    EXPECT_EQ(model.currentRow(), 0u);
    model.collapseOrParent();
    EXPECT_THAT(listed(), ElementsAre("Ignition", "Fuel", "Idle"));

    model.toggleExpanded(1);
    model.select(2);
    model.toggleExpanded(1);
    EXPECT_EQ(model.getCurrentProperty()->label, "Fuel") << "closing a group around the current row selects the group";
}

TEST_F(RowModel, TheCurrentRowStaysInView)
{
    // Every label has an "e" or an "i", so the filter opens the whole tree of 8 rows.
    model.setFilter("e,i");
    ASSERT_EQ(model.rows().size(), 8u);
    model.moveEnd();
    EXPECT_EQ(model.firstRow(), 0u) << "all rows fit";

    showRows(3);
    const auto place = [&] { return std::pair<int, int>(model.firstRow(), model.currentRow()); };
    EXPECT_EQ(place(), std::pair(5, 7));
    // With three rows in view, paging first goes to the edge of the view and only then a page
    // further: from row 7 to 5, then to 2. At the end the view stops at row 5, the last start that
    // still fills it (8 - 3).
    const std::pair<void (wxSGRowModel::*)(), std::pair<int, int>> steps[] = {
        {&wxSGRowModel::pageUp, {5, 5}},   {&wxSGRowModel::pageUp, {2, 2}},   {&wxSGRowModel::moveUp, {1, 1}},
        {&wxSGRowModel::pageDown, {1, 3}}, {&wxSGRowModel::pageDown, {4, 6}}, {&wxSGRowModel::pageDown, {5, 7}},
        {&wxSGRowModel::moveDown, {5, 7}}, {&wxSGRowModel::moveHome, {0, 0}},
    };
    for (const auto& [step, expected] : steps)
    {
        (model.*step)();
        EXPECT_EQ(place(), expected);
    }
    // The target is limited to row 5, and the current row is drawn from 0 into the view.
    model.scrollTo(100);
    EXPECT_EQ(place(), std::pair(5, 5));
}

TEST_F(RowModel, ARowTallerThanTheViewComesToTheTop)
{
    model.root.append(std::make_unique<eTallProperty>("Table")).expanded = true;
    model.rebuildRows();
    model.moveEnd();
    // Aligned at its lower edge, the row would have its beginning above the view.
    EXPECT_EQ(model.firstRow(), 3u);
    EXPECT_EQ(model.getRowAt(400), 3u);
}

TEST_F(RowModel, NumbersAreScaledAndLimited)
{
    // Shown value = raw / scale: 3 / 0.5 = 6. A scale of 0 leaves the raw value as it is instead
    // of dividing by it.
    const std::tuple<double, int, const char*> shown[] = {
        {10, 123, "12.3"}, {1000, 5, "0.005"}, {0.5, 3, "6"}, {0, 7, "7"}};
    for (const auto& [scale, raw, text] : shown)
        EXPECT_EQ(wxSGFloatProperty({}, {}, scale).format(raw), text);

    wxSGFloatProperty row{{}, {}, 10};
    // Limits are raw values: with a scale of 10 they allow -5.0 to 25.5, so "25.6" gives 256 and
    // is refused.
    row.minValue = -50;
    row.maxValue = 255;
    int32_t raw = 0;
    // Blanks around the number are dropped, a comma serves as the decimal point, and 123.4 is cut
    // to 123.
    EXPECT_TRUE(row.parse(" 12,34 ", raw) && raw == 123);
    EXPECT_TRUE(row.parse("-5", raw) && raw == -50);
    for (const char* refused : {"", "-", "1x", "25.6", "-5.1", "1e300", "nan"})
        EXPECT_FALSE(row.parse(refused, raw)) << refused;

    wxSGFloatProperty lambda{{}, {}, 1000};
    lambda.minValue = 600;
    lambda.maxValue = 1500;
    // Steps are raw as well: 10 is one whole unit at a scale of 10, and 1 is 0.001 at a scale of
    // 1000.
    EXPECT_EQ(row.rawStep(), 10);
    EXPECT_EQ(lambda.rawStep(), 1);
}

TEST_F(RowModel, AQuickChangeWrapsRoundWithinTheLimits)
{
    eParamList list;
    for (const int value : {0, 2, 4, 9})
        list.entries.push_back({.value = value});
    wxSGEnumProperty row{{}, {}, list};
    // The limits leave only 2 and 4 of the list, so 0 and 9 must be passed over. With both limits
    // at 2 there is no other value to change to, and quickChange() returns false.
    row.minValue = 2;
    row.maxValue = 4;
    row.setValue(2);
    EXPECT_TRUE(row.quickChange(true));
    EXPECT_EQ(row.value(), 4);
    EXPECT_TRUE(row.quickChange(false));
    EXPECT_EQ(row.value(), 2);
    row.maxValue = 2;
    EXPECT_FALSE(row.quickChange(false));
}

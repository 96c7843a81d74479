// What the grid keeps of earlier paints never shows on screen once the rows have changed.
#include "Support/Windows/WindowTest.h"
#include "UI/SmartGrid/SGRowModel.h"
#include "UI/SmartGrid/SGSmartGrid.h"

#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace
{
using SmartGridPaint = eWindowTest;

const wxSize gridSize{360, 200};

// A header, a row whose value changes width, a label too long for its column, and units.
void fill(wxSGSmartGrid& grid, int32_t voltage, const wxString& label)
{
    grid.clear();
    wxSGProperty& header = grid.root().append(std::make_unique<wxSGProperty>("Sensors"));
    header.expanded = true;
    header.append(std::make_unique<wxSGIntProperty>(label, "mV")).setValue(voltage);
    header.append(std::make_unique<wxSGIntProperty>("Voltage at 100 %", "mV")).setValue(voltage / 2);
    grid.resetRows();
}

wxImage rowsOnScreen(wxSGSmartGrid& grid)
{
    grid.rowArea()->Refresh();
    grid.rowArea()->Update();
    processEventsUntil([] { return false; }, 0.2);
    wxWindow& rows = *grid.rowArea();
    return screenPicture({rows.ClientToScreen(wxPoint{}), rows.GetClientSize()});
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(SmartGridPaint, ChangedValuesAndLabelsLookAsInAGridThatNeverShowedTheOldOnes)
{
    wxFrame frame{nullptr, wxID_ANY, "Grids"};
    auto* shown = new wxSGSmartGrid{&frame};
    auto* fresh = new wxSGSmartGrid{&frame};
    auto* elsewhere = new wxTextCtrl{&frame, wxID_ANY, {}, {10, 230}};
    shown->SetSize(10, 10, gridSize.x, gridSize.y);
    fresh->SetSize(400, 10, gridSize.x, gridSize.y);
    frame.SetClientSize(780, 270);
    showAndActivate(&frame);
    // Neither grid has the keyboard, so that both draw their current row alike.
    focusWindow(elsewhere);

    const wxString longLabel = "Lowest valid voltage of the main signal";
    fill(*shown, 12, "Voltage at 0 %");
    const wxImage before = rowsOnScreen(*shown);
    fill(*shown, -123456, longLabel);
    fill(*fresh, -123456, longLabel);
    const wxImage fresher = rowsOnScreen(*fresh);
    EXPECT_FALSE(samePixels(before, fresher));
    EXPECT_TRUE(samePixels(rowsOnScreen(*shown), fresher));
}
} // namespace

// As beside the help pane at twice the scale: the values and units give up room, and the names still read.
TEST_F(SmartGridPaint, ANarrowGridKeepsRoomForTheNames)
{
    wxFrame frame{nullptr, wxID_ANY, "Grid"};
    auto* grid = new wxSGSmartGrid{&frame};
    frame.SetClientSize(224, 200);
    grid->SetSize(frame.GetClientSize());
    showAndActivate(&frame);
    fill(*grid, 4900, "Soft limit");
    const wxRect value = grid->getValueCell(1);
    const int labelLeft = wxSGRowModel::getLabelLeft(grid->model().rows().at(1));
    EXPECT_GE(value.x - labelLeft, grid->rowArea()->GetTextExtent("Soft limit").x);
    EXPECT_GE(value.width, grid->rowArea()->GetTextExtent("4900").x + 8);
    EXPECT_GE(grid->rowArea()->GetClientSize().x - value.GetRight(), grid->rowArea()->GetTextExtent("mV").x);
}

// As at twice the scale: the editor's range has no room beside the name, and the name stays whole; the range is in the
// editor's tool tip.
TEST_F(SmartGridPaint, AnOpenEditorLeavesANarrowRowsNameWhole)
{
    wxFrame frame{nullptr, wxID_ANY, "Grid"};
    auto* grid = new wxSGSmartGrid{&frame};
    auto* elsewhere = new wxTextCtrl{&frame, wxID_ANY, {}, {10, 210}};
    frame.SetClientSize(300, 260);
    grid->SetSize(300, 200);
    showAndActivate(&frame);
    grid->clear();
    wxSGProperty& header = grid->root().append(std::make_unique<wxSGProperty>("RPM limiter"));
    header.expanded = true;
    wxSGProperty& row = header.append(std::make_unique<wxSGIntProperty>("Hard fuel cut", "rpm"));
    row.minValue = 1000;
    row.maxValue = 9000;
    row.setValue(7500);
    grid->resetRows();

    const wxRect value = grid->getValueCell(1);
    const int labelLeft = wxSGRowModel::getLabelLeft(grid->model().rows().at(1));
    const int labelWidth = grid->rowArea()->GetTextExtent("Hard fuel cut").x;
    ASSERT_GT(labelWidth + grid->rowArea()->GetTextExtent("1000 to 9000").x, value.x - labelLeft)
        << "the row has room for both";
    const wxRect name{grid->rowArea()->ClientToScreen(wxPoint{labelLeft, value.y}), wxSize{labelWidth, value.height}};

    // The row as it is drawn while it is not the current one: so is an edited row.
    focusWindow(elsewhere);
    processEventsUntil([] { return false; }, 0.2);
    const wxImage before = screenPicture(name);
    focusWindow(grid->rowArea());
    pressKey("Down");
    pressKey("7");
    processEventsUntil([] { return false; }, 0.2);
    auto* editor = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    ASSERT_TRUE(editor) << "no editor opened";
    ASSERT_TRUE(editor->GetToolTip());
    EXPECT_EQ(editor->GetToolTip()->GetTip(), "1000 to 9000");
    grid->rowArea()->Refresh();
    grid->rowArea()->Update();
    processEventsUntil([] { return false; }, 0.2);
    EXPECT_TRUE(samePixels(screenPicture(name), before)) << "the name is cut or drawn over";
}

namespace
{
// A group that shows a live value, as a sensor's does.
class eValuedGroup : public wxSGProperty
{
public:
    using wxSGProperty::wxSGProperty;
    bool hasValue() const override { return true; }
    wxString getValueText() const override { return "94"; }
};
}

// As at twice the scale: a group whose name is longer than the names' column, but not than the room that its value
// leaves, shows its name whole, as a grid wide enough for it does.
TEST_F(SmartGridPaint, AGroupsNameTakesTheRoomThatItsValueLeaves)
{
    wxFrame frame{nullptr, wxID_ANY, "Grids"};
    auto* narrow = new wxSGSmartGrid{&frame};
    auto* wide = new wxSGSmartGrid{&frame};
    auto* elsewhere = new wxTextCtrl{&frame, wxID_ANY, {}, {10, 230}};
    const wxString label = "Throttle position 1 sensor";
    for (wxSGSmartGrid* grid : {narrow, wide})
    {
        grid->clear();
        wxSGProperty& header = grid->root().append(std::make_unique<wxSGProperty>("Sensors"));
        header.expanded = true;
        auto& group = header.append(std::make_unique<eValuedGroup>(label));
        group.append(std::make_unique<wxSGIntProperty>("Input", "mV")).setValue(3);
        grid->resetRows();
    }
    const int labelWidth = narrow->rowArea()->GetTextExtent(label).x;
    const int labelLeft = wxSGRowModel::getLabelLeft(narrow->model().rows().at(1));
    // The narrowest grid whose group's value leaves room for the name.
    int width = 120;
    const auto fits = [&](int x) {
        narrow->SetSize(10, 10, x, 200);
        const wxRect value = narrow->getValueCell(1);
        return labelLeft + labelWidth + 24 + narrow->rowArea()->GetTextExtent("94").x <= value.GetRight();
    };
    while (width < 700 && !fits(width))
        ++width;
    wide->SetSize(10 + width + 20, 10, labelLeft + labelWidth + 400, 200);
    frame.SetClientSize(width + labelLeft + labelWidth + 460, 270);
    showAndActivate(&frame);
    focusWindow(elsewhere);
    processEventsUntil([] { return false; }, 0.2);
    ASSERT_LT(narrow->getValueCell(1).x, labelLeft + labelWidth) << "the names' column has room for the name";

    const auto name = [&](wxSGSmartGrid* grid) {
        grid->rowArea()->Refresh();
        grid->rowArea()->Update();
        processEventsUntil([] { return false; }, 0.2);
        const wxRect cell = grid->getValueCell(1);
        return screenPicture(
            {grid->rowArea()->ClientToScreen(wxPoint{labelLeft, cell.y}), wxSize{labelWidth, cell.height}});
    };
    EXPECT_TRUE(samePixels(name(narrow), name(wide))) << "the group's name is cut at " << width;
}

// As at twice the scale: a value column wider than its values gives way to the names that it would cut, down to the
// widest value shown, and the units next; a wider value takes its room back. A wide grid keeps its columns as set.
TEST_F(SmartGridPaint, TheValuesGiveWayToTheNamesDownToTheWidestValue)
{
    wxFrame frame{nullptr, wxID_ANY, "Grid"};
    auto* grid = new wxSGSmartGrid{&frame};
    frame.SetClientSize(900, 200);
    grid->SetSize(600, 200);
    showAndActivate(&frame);
    const wxString label = "Reference tooth before TDC";
    grid->clear();
    wxSGProperty& header = grid->root().append(std::make_unique<wxSGProperty>("Trigger"));
    header.expanded = true;
    wxSGProperty& reference = header.append(std::make_unique<wxSGIntProperty>(label, "deg"));
    reference.setValue(60);
    header.append(std::make_unique<wxSGIntProperty>("Threshold", "mV")).setValue(300);
    grid->resetRows();

    wxWindow& rows = *grid->rowArea();
    const int frameWidth = grid->GetSize().x - rows.GetClientSize().x;
    const int labelEnd = wxSGRowModel::getLabelLeft(grid->model().rows().at(1)) + rows.GetTextExtent(label).x + 3;
    const int valueNeeds = rows.GetTextExtent("300").x + 6;
    const int unitsNeed = rows.GetTextExtent("deg").x + 4;
    const auto layOut = [&](int clientWidth) {
        grid->SetSize(frameWidth + clientWidth, 200);
        processEventsUntil([] { return false; }, 0.1);
        EXPECT_EQ(rows.GetClientSize().x, clientWidth);
        const wxRect value = grid->getValueCell(1);
        EXPECT_EQ(grid->getValueCell(2).x, value.x) << clientWidth << " px: the values are not in one column";
        EXPECT_GE(clientWidth - value.GetRight() - 1, unitsNeed) << clientWidth << " px: the units are cut";
        return value;
    };

    // Forty pixels short of the name whole beside the value and units columns as they were set.
    wxRect value = layOut(labelEnd + 120 + 64 - 40);
    EXPECT_GE(value.x, labelEnd) << "the name is cut";
    EXPECT_LT(value.width, 120);
    EXPECT_GE(value.width, valueNeeds);

    // Too narrow for it whole: the values keep what they need, and the name what is left.
    value = layOut(labelEnd + 56 + 40 - 30);
    EXPECT_LT(value.x, labelEnd);
    EXPECT_GE(value.width, std::max(valueNeeds, 56));

    // A wider value than those before takes back its room, from the name.
    layOut(labelEnd + 120 + 64 - 40);
    reference.setValue(-1234567);
    grid->refreshLiveRows();
    EXPECT_GE(grid->getValueCell(1).width, rows.GetTextExtent("-1234567").x + 6);

    EXPECT_EQ(layOut(600).width, 180) << "a wide grid's value column is three tenths of it";
}

// A table grid in a window too small for its table.
#include "Support/Windows/WindowTest.h"
#include "Tables/TableTest.h"
#include "UI/Tables/TableGridCtrl.h"

#include <wx/frame.h>
#include <wx/scrolbar.h>

namespace
{
// X11's wheel buttons.
constexpr int wheelUp = 4;
constexpr int wheelDown = 5;
constexpr int wheelRight = 7;

class SmallTableGrid : public eWindowed<eTableTest>
{
protected:
    SmallTableGrid()
    {
        auto* frame = new wxFrame{nullptr, wxID_ANY, "grid", wxDefaultPosition, {320, 220}};
        grid = new eTableGridCtrl{frame, &config};
        showAndActivate(frame);
        focusWindow(grid);
        fullSize = grid->cellRect({0, 0}).GetSize();
    }

    std::vector<wxScrollBar*> shownBars() const
    {
        std::vector<wxScrollBar*> bars;
        for (wxWindow* child : grid->GetChildren())
            if (auto* bar = dynamic_cast<wxScrollBar*>(child); bar && bar->IsShown())
                bars.push_back(bar);
        return bars;
    }

    // The part of the window that the scroll bars leave free.
    wxRect room() const
    {
        wxRect room{grid->GetClientSize()};
        for (const wxScrollBar* bar : shownBars())
            if (bar->IsVertical())
                room.width = std::min(room.width, bar->GetPosition().x);
            else
                room.height = std::min(room.height, bar->GetPosition().y);
        return room;
    }

    bool inView(eCellPosition cell) const
    {
        const wxRect rect = grid->cellRect(cell);
        return !rect.IsEmpty() && room().Contains(rect);
    }

    // Every cell that is drawn at all is drawn whole, at full size, and clear of the scroll bars.
    void expectOnlyWholeCells() const
    {
        for (int column = 0; column < config.getColumns(); ++column)
            for (int row = 0; row < config.getRows(); ++row)
                if (const wxRect rect = grid->cellRect({column, row}); !rect.IsEmpty())
                {
                    EXPECT_EQ(rect.GetSize(), fullSize) << column << ", " << row;
                    EXPECT_TRUE(room().Contains(rect)) << column << ", " << row;
                }
    }

    void turnWheel(int button, int notches) { clickAt(grid, wxPoint{} + grid->GetClientSize() / 2, button, notches); }

    eTableGridCtrl* grid = nullptr;
    wxSize fullSize; // Of the cells that the grid shows first.
};
} // namespace

TEST_F(SmallTableGrid, TheWheelReachesEveryCornerOfTheTableAndShowsOnlyWholeCells)
{
    ASSERT_EQ(shownBars().size(), 2U);
    ASSERT_TRUE(inView({0, 0}));
    ASSERT_FALSE(inView({15, 15}));
    expectOnlyWholeCells();

    turnWheel(wheelUp, 16);
    EXPECT_TRUE(inView({0, 15})) << "the top row";
    EXPECT_FALSE(inView({0, 0}));
    expectOnlyWholeCells();
    turnWheel(wheelRight, 16);
    EXPECT_TRUE(inView({15, 15})) << "the top right cell";
    expectOnlyWholeCells();
    turnWheel(wheelDown, 16);
    EXPECT_TRUE(inView({15, 0})) << "the bottom right cell";
    expectOnlyWholeCells();
}

TEST_F(SmallTableGrid, KeysBringTheCursorIntoViewAndActOnlyWhereItCanBeSeen)
{
    pressKey("End");
    EXPECT_TRUE(inView({15, 0}));
    pressKey("Home");
    EXPECT_TRUE(inView({0, 15}));
    expectOnlyWholeCells();

    turnWheel(wheelDown, 16);
    ASSERT_FALSE(inView({0, 15})) << "the wheel leaves the cursor where it was";
    const float before = config.getCell(0, 15);
    pressKey("equal");
    EXPECT_GT(config.getCell(0, 15), before);
    EXPECT_TRUE(inView({0, 15})) << "the changed cell";
}

TEST_F(SmallTableGrid, WhatIsRepaintedInPartsOfAScrolledTableLooksAsIfPaintedWhole)
{
    const auto picture = [&] {
        processEventsUntil([] { return false; }, 0.2);
        return screenPicture({grid->ClientToScreen(wxPoint{}), grid->GetClientSize()});
    };
    turnWheel(wheelUp, 6);
    turnWheel(wheelRight, 5);
    // The lowest and leftmost cell in view, beside those scrolled out of it.
    eCellPosition corner{config.getColumns(), config.getRows()};
    for (int column = 0; column < config.getColumns(); ++column)
        for (int row = 0; row < config.getRows(); ++row)
            if (inView({column, row}))
                corner = {std::min(corner.column, column), std::min(corner.row, row)};
    ASSERT_GT(corner.column, 0);
    ASSERT_GT(corner.row, 0);
    ASSERT_TRUE(inView({corner.column + 2, corner.row + 2}));
    const wxRect cornerRect = grid->cellRect(corner);

    // Changed cells, selections and cursors in the view's corner, where it meets the lines that are out of sight.
    grid->editor().selection().moveTo({corner.column + 1, corner.row + 1});
    for (const char* key : {"equal", "shift+Right", "shift+Up", "equal", "Down", "Left", "minus", "Right", "minus"})
        pressKey(key);
    const wxImage inParts = picture();
    ASSERT_EQ(grid->cellRect(corner), cornerRect) << "the keys scrolled the table";

    // Scrolled away and back, the view is painted whole.
    turnWheel(wheelDown, 1);
    ASSERT_NE(grid->cellRect(corner), cornerRect);
    turnWheel(wheelUp, 1);
    const wxImage whole = picture();
    ASSERT_EQ(grid->cellRect(corner), cornerRect);
    ASSERT_EQ(inParts.GetSize(), whole.GetSize());
    EXPECT_TRUE(std::equal(inParts.GetData(), inParts.GetData() + 3 * inParts.GetWidth() * inParts.GetHeight(),
                           whole.GetData()));
}

TEST_F(SmallTableGrid, TheBarOfATableThatScrollsOneWayRunsAlongItsCells)
{
    const auto onlyBar = [&](wxSize size) -> const wxScrollBar* {
        // The window manager applies the new size when it gets to it.
        grid->GetParent()->SetClientSize(size);
        processEventsUntil([&] { return grid->GetParent()->GetClientSize() == size; });
        grid->SetSize(grid->GetParent()->GetClientSize());
        wxYield();
        const std::vector<wxScrollBar*> bars = shownBars();
        return bars.size() == 1 ? bars.front() : nullptr;
    };

    // Below the bottom row come the X bins and the axis' title, then the bar; the table stands in the middle.
    const wxScrollBar* bar = onlyBar({320, 900});
    ASSERT_TRUE(bar && !bar->IsVertical());
    const int cellsEnd = grid->cellRect({0, 0}).GetBottom();
    EXPECT_GT(bar->GetPosition().y, cellsEnd);
    EXPECT_LT(bar->GetPosition().y, cellsEnd + 3 * fullSize.y);
    EXPECT_GT(grid->cellRect({0, 15}).GetTop(), fullSize.y);
    expectOnlyWholeCells();

    bar = onlyBar({1200, 220});
    ASSERT_TRUE(bar && bar->IsVertical());
    const int lastColumnEnd = grid->cellRect({15, 0}).GetRight();
    EXPECT_GT(bar->GetPosition().x, lastColumnEnd);
    EXPECT_LE(bar->GetPosition().x, lastColumnEnd + 2);
    expectOnlyWholeCells();
}

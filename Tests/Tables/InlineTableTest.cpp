// The settings grid's tables: all that they paint stays within the room that they ask for.
#include "Support/Windows/WindowTest.h"
#include "Tables/TableTest.h"
#include "UI/Tables/TableGridCtrl.h"

#include <wx/dcmemory.h>

using InlineTable = eWindowed<eTableTest>;

TEST_F(InlineTable, PaintsItsYAxisTitleAndIconWithinTheHeightItAskedFor)
{
    // Five rows, and a title longer than they are high.
    eMapTable& table = tableAt("fuel/corrections/afterStart");
    config.setTable(&table, theMemoryMap->indexOfTable(table));
    wxFrame host{nullptr, wxID_ANY, "host"};
    eTableGridCtrl grid{&host, &config, true};
    grid.relayoutToWidth(300);
    const wxSize asked = grid.getRequiredSize();
    grid.setOrigin(0, 0);

    constexpr int below = 40;
    wxBitmap bitmap{asked.x, asked.y + below, 24};
    {
        wxMemoryDC dc{bitmap};
        dc.SetBackground(wxBrush{*wxBLACK});
        dc.Clear();
        grid.paintGrid(dc, false);
    }
    const wxImage picture = bitmap.ConvertToImage();
    int paintedBelow = 0;
    for (int y = asked.y; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            paintedBelow += picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) > 0;
    EXPECT_EQ(paintedBelow, 0);

    int paintedLeft = 0;
    for (int y = 0; y < asked.y; ++y)
        for (int x = 0; x < grid.cellRect({headerIndex, 0}).x; ++x)
            paintedLeft += picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) > 0;
    EXPECT_GT(paintedLeft, 50) << "the title";
}

// Eleven columns in a narrow row: a smaller font first, then whole columns with a bar below them that pages through
// them, never slivers.
TEST_F(InlineTable, ColumnsThatDoNotFitScrollWholeUnderABar)
{
    eMapTable& table = tableAt("sensors/clt/calibration");
    config.setTable(&table, theMemoryMap->indexOfTable(table));
    ASSERT_GE(config.getColumns(), 10);
    wxFrame host{nullptr, wxID_ANY, "host"};
    eTableGridCtrl grid{&host, &config, true};
    for (const int width : {420, 240})
    {
        SCOPED_TRACE(testing::Message() << width << " px");
        grid.relayoutToWidth(width);
        grid.setOrigin(0, 0);
        int shown = 0;
        for (int column = 0; column < config.getColumns(); ++column)
        {
            const wxRect cell = grid.cellRect({column, 0});
            if (cell.IsEmpty())
                continue;
            ++shown;
            EXPECT_GE(cell.width, grid.cellRect({0, 0}).width) << "column " << column << " is whole";
            EXPECT_LE(cell.GetRight(), width) << "column " << column;
        }
        const wxRect track = grid.embeddedBarTrack();
        if (shown < config.getColumns())
        {
            EXPECT_FALSE(track.IsEmpty()) << "a bar shows that there is more";
            EXPECT_LE(track.GetBottom(), grid.embeddedHeight()) << "within the height asked for";
            EXPECT_LT(grid.embeddedBarThumb().width, track.width);
        }
        else
            EXPECT_TRUE(track.IsEmpty());
    }
    // Clicking the bar right of its thumb, once it was painted, shows the last columns.
    wxBitmap bitmap{240, grid.embeddedHeight(), 24};
    {
        wxMemoryDC dc{bitmap};
        grid.paintGrid(dc, true);
    }
    wxMouseEvent click{wxEVT_LEFT_DOWN};
    const wxRect track = grid.embeddedBarTrack();
    click.SetPosition({track.GetRight() - 1, track.y + track.height / 2});
    grid.onMouse(click);
    EXPECT_FALSE(grid.cellRect({config.getColumns() - 1, 0}).IsEmpty());
    EXPECT_TRUE(grid.cellRect({0, 0}).IsEmpty());
}

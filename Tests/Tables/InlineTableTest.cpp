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

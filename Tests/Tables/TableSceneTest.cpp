// The sizes by which the table grid centres its numbers.
#include "UI/Tables/TableScene.h"
#include "Common/Numbers.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dcmemory.h>

namespace
{
TEST(NumberExtent, IsTheSizeThatTheDCMeasuresInEveryFontSizeAndAfterAChangeOfFont)
{
    startToolkit();
    wxBitmap bitmap{200, 50, 24};
    wxMemoryDC dc{bitmap};
    const std::vector<double> values = {0, 1, -1, 7.5, -12.25, 100, 111.111, -987.654, 4711, 0.001, 88888, -0.5};
    // Back to a size measured before, so that a stale measure would show.
    for (const int size : {6, 8, 9, 12, 16, 8, 25})
        for (const bool bold : {false, true})
        {
            wxFont font = *wxNORMAL_FONT;
            font.SetPointSize(size);
            dc.SetFont(bold ? font.Bold() : font);
            for (const double value : values)
                for (int decimals = 0; decimals <= 3; ++decimals)
                {
                    const wxString text = formatDecimals(value, decimals);
                    EXPECT_EQ(numberExtent(dc, text), dc.GetTextExtent(text)) << text << " at " << size;
                }
            for (const wxString text : {"", "#", "1e5", "nan", "-inf"})
                EXPECT_EQ(numberExtent(dc, text), dc.GetTextExtent(text)) << text;
        }
}
}

// Texts drawn from what was kept of earlier paints look as the toolkit would draw them, whatever changed meanwhile.
#include "UI/wx/TextDrawing.h"
#include "Support/Windows/WindowTest.h"

#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cairo.h>

namespace
{
const wxSize pictureSize{260, 160};

using TextDrawing = eWindowTest;

// A picture of what `draw` puts on a white ground.
wxImage picture(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap{pictureSize, 24};
    {
        wxMemoryDC dc{bitmap};
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

std::vector<wxFont> someFonts()
{
    std::vector<wxFont> fonts;
    // Back to a font drawn before, so that a text kept from another font would show.
    for (const int size : {9, 14, 9, 7})
    {
        wxFont font = *wxNORMAL_FONT;
        font.SetPointSize(size);
        fonts.push_back(font);
        fonts.push_back(font.Bold());
    }
    return fonts;
}

const wxString texts[] = {"Ignition", "Voltage at 100 %", "-12.25", "Öl, Zündung, Größe", "Ignition "};

TEST_F(TextDrawing, LooksAsDrawTextInEachFontAndColourAfterTheSameTextInAnother)
{
    for (const wxFont& font : someFonts())
        for (const wxColour& colour : {*wxBLACK, wxColour{200, 30, 30}, wxColour{20, 90, 220}})
        {
            const auto draw = [&](bool unmeasured) {
                return picture([&](wxDC& dc) {
                    dc.SetFont(font);
                    dc.SetTextForeground(colour);
                    int y = 2;
                    for (const wxString& text : texts)
                    {
                        unmeasured ? drawTextUnmeasured(dc, text, {3, y}) : dc.DrawText(text, 3, y);
                        y += 28;
                    }
                });
            };
            const wxImage expected = draw(false);
            EXPECT_TRUE(samePixels(draw(true), expected))
                << font.GetNativeFontInfoDesc() << " " << colour.GetAsString();
            // Drawn a second time from what the first has kept.
            EXPECT_TRUE(samePixels(draw(true), expected)) << font.GetNativeFontInfoDesc();
        }
}

TEST_F(TextDrawing, RotatedLooksAsDrawRotatedText)
{
    wxFont font = *wxNORMAL_FONT;
    font.SetPointSize(10);
    const auto draw = [&](bool unmeasured) {
        return picture([&](wxDC& dc) {
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLUE);
            for (const auto& [text, x] : {std::pair{wxString{"Engine Load[kPa]"}, 30}, {"-12.25", 90}})
                unmeasured ? drawRotatedTextUnmeasured(dc, text, {x, 150}, 90) : dc.DrawRotatedText(text, x, 150, 90);
        });
    };
    EXPECT_TRUE(samePixels(draw(true), draw(false)));
}

// A grid's numbers line by line, a change of colour and of font within a line, and texts that the toolkit lays out
// in its own way: one that falls back to another font, one on a coloured ground and one in several lines.
TEST_F(TextDrawing, ARunOfTextsLooksAsEachDrawnAlone)
{
    const auto draw = [&](bool run) {
        return picture([&](wxDC& dc) {
            std::optional<eTextRun> texts;
            if (run)
                texts.emplace(dc);
            const auto text = [&](const wxString& shown, wxPoint at) {
                run ? texts->draw(shown, at) : dc.DrawText(shown, at);
            };
            wxFont font = *wxNORMAL_FONT;
            font.SetPointSize(8);
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 5; ++column)
                    text(wxString::Format("%d.%d", row * 37 - column * 11, column), {4 + column * 40, 2 + row * 16});
            dc.SetTextForeground(wxColour{200, 30, 30});
            text("-3.5", {210, 50});
            text("-12.25", {4, 66});
            font.SetPointSize(12);
            dc.SetFont(font.Bold());
            text("88.8", {60, 66});
            text("\u65e5\u672c 4.5", {120, 66});
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(*wxYELLOW);
            text("Ignition", {4, 90});
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            text("two\nlines", {120, 90});
            text("1.5", {4, 130});
        });
    };
    EXPECT_TRUE(samePixels(draw(true), draw(false)));
}

// A window's paint and a picture in memory, or two DCs of which one sets the font options, draw in turn: each text is
// laid out once for each, and looks as the toolkit draws it on each.
TEST_F(TextDrawing, TextsDrawnInTurnWithOtherFontOptionsAreLaidOutOnceForEach)
{
    wxFont font = *wxNORMAL_FONT;
    font.SetPointSize(9);
    const auto draw = [&](bool ownOptions, bool unmeasured) {
        return picture([&](wxDC& dc) {
            if (ownOptions)
            {
                auto* context = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
                cairo_font_options_t* options = cairo_font_options_create();
                cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
                cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
                cairo_set_font_options(context, options);
                cairo_font_options_destroy(options);
            }
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            int y = 2;
            for (const wxString& text : texts)
            {
                unmeasured ? drawTextUnmeasured(dc, text, {3, y}) : dc.DrawText(text, 3, y);
                y += 28;
            }
        });
    };
    const wxImage expected[] = {draw(false, false), draw(true, false)};
    ASSERT_FALSE(samePixels(expected[0], expected[1])) << "The options change nothing.";
    for (const bool ownOptions : {false, true})
        EXPECT_TRUE(samePixels(draw(ownOptions, true), expected[ownOptions])) << ownOptions;
    const unsigned laidOut = shapedTextsLaidOut();
    for (int round = 0; round < 3; ++round)
        for (const bool ownOptions : {false, true})
            EXPECT_TRUE(samePixels(draw(ownOptions, true), expected[ownOptions])) << ownOptions;
    EXPECT_EQ(shapedTextsLaidOut(), laidOut);
}

// Where text is drawn on a coloured ground, or the DC inverts, the toolkit's own drawing does it.
TEST_F(TextDrawing, KeepsTheDCsBackgroundModeAndLogicalFunction)
{
    for (const bool invert : {false, true})
    {
        const auto draw = [&](bool unmeasured) {
            return picture([&](wxDC& dc) {
                dc.SetTextForeground(*wxBLACK);
                if (invert)
                    dc.SetLogicalFunction(wxINVERT);
                else
                {
                    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
                    dc.SetTextBackground(*wxYELLOW);
                }
                unmeasured ? drawTextUnmeasured(dc, "Ignition", {5, 5}) : dc.DrawText("Ignition", 5, 5);
            });
        };
        EXPECT_TRUE(samePixels(draw(true), draw(false))) << invert;
    }
}

TEST_F(TextDrawing, KeptExtentsAreThoseOfTheFontNowSet)
{
    wxBitmap bitmap{pictureSize, 24};
    wxMemoryDC dc{bitmap};
    eTextExtents extents;
    for (const wxFont& font : someFonts())
    {
        dc.SetFont(font);
        extents.prepare(dc);
        for (const wxString& text : texts)
        {
            EXPECT_EQ(extents.of(dc, text), dc.GetTextExtent(text)) << text << " in " << font.GetNativeFontInfoDesc();
            for (const int width : {30, 60, 400})
                EXPECT_EQ(extents.shortened(dc, text, width, wxELLIPSIZE_FLAGS_NONE),
                          wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE))
                    << text << " in " << width;
        }
    }
}
} // namespace

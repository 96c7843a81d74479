// Readings drawn from the pictures of their characters look, to the pixel, as the toolkit draws them.
#include "Platform/GlyphText.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <functional>
#include <optional>
#include <random>

namespace
{
class GlyphText : public eWindowTest
{
protected:
    ~GlyphText() override { isDarkTheme = true; }
};

struct eDrawn
{
    wxImage toolkit;
    wxImage pictures;
    bool fromPictures = false;
    wxSize measured; // By the toolkit.
    std::optional<wxSize> fromPictureSizes;
};

// What `draw` draws in that font on the tune display's background.
wxImage onTuneBackground(const wxFont& font, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap{260, 120, 24};
    {
        wxMemoryDC dc{bitmap};
        dc.SetBackground(wxColour{drawnColour(eDrawnColour::tuneBackground)});
        dc.Clear();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetFont(font);
        dc.SetTextForeground(tuneDisplayTextColour());
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The text on the tune display's background, once as the toolkit draws it and once from the pictures.
eDrawn drawBoth(const wxString& text, const wxFont& font, wxPoint at)
{
    eDrawn drawn;
    drawn.toolkit = onTuneBackground(font, [&](wxDC& dc) { dc.GetGraphicsContext()->DrawText(text, at.x, at.y); });
    drawn.pictures = onTuneBackground(font, [&](wxDC& dc) {
        if (!isGlyphText(text))
            drawTextAt(dc, text, at); // The tune display's way, for a text that is not a reading.
        else if (!(drawn.fromPictures = drawGlyphText(dc, text, at)))
            dc.GetGraphicsContext()->DrawText(text, at.x, at.y);
        drawn.fromPictureSizes = glyphTextSize(dc, text);
        drawn.measured = dc.GetTextExtent(text);
    });
    return drawn;
}

int differingPixels(const wxImage& one, const wxImage& other)
{
    const size_t bytes = size_t(one.GetWidth()) * one.GetHeight() * 3;
    int differing = 0;
    for (size_t i = 0; i < bytes; i += 3)
        differing += !std::equal(one.GetData() + i, one.GetData() + i + 3, other.GetData() + i);
    return differing;
}

std::vector<wxString> readings()
{
    std::vector<wxString> texts{"0",       "-0.5",  "14.7", "1013", "-40",   "+12.25", "99 %", "12:34",
                                "1,250.5", "0.000", "-",    "7",    "11111", "--",     "  3"};
    std::mt19937 random{39};
    std::uniform_real_distribution<double> value{-5000, 5000};
    for (int i = 0; i < 40; ++i)
        texts.push_back(wxString::FromCDouble(value(random), i % 4));
    return texts;
}

// Units and captions, which the display draws from their kept layouts.
std::vector<wxString> words()
{
    return {" kPa", wxString::FromUTF8(" °C"), " rpm", " AFR", "Manifold pressure", "Rail 1 injector", "LAMBDA 1"};
}
} // namespace

TEST_F(GlyphText, ReadingsLookAsTheToolkitDrawsThemInEitherThemeAndAtEverySize)
{
    const std::vector<wxString> numbers = readings();
    std::vector<wxString> texts = words();
    texts.insert(texts.end(), numbers.begin(), numbers.end());
    int drawnFromPictures = 0, drawnAtAll = 0;
    for (const bool dark : {true, false})
    {
        isDarkTheme = dark;
        for (const int pointSize : {6, 8, 9, 11, 13, 16, 20, 27, 36, 48, 69})
        {
            for (const bool bold : {false, true})
            {
                const wxFont font = tuneDisplayFont(pointSize, bold);
                for (size_t i = 0; i < texts.size(); ++i)
                {
                    const wxPoint at{3 + int(i % 3), 2 + int(i % 2)};
                    const eDrawn drawn = drawBoth(texts[i], font, at);
                    const wxString what = wxString::Format("\"%s\" at %d points%s%s", texts[i], pointSize,
                                                           bold ? " bold" : "", dark ? " dark" : " light");
                    ASSERT_EQ(differingPixels(drawn.toolkit, drawn.pictures), 0) << what;
                    if (!isGlyphText(texts[i]))
                        continue;
                    ++drawnAtAll;
                    drawnFromPictures += drawn.fromPictures;
                    if (drawn.fromPictureSizes)
                    {
                        ASSERT_EQ(*drawn.fromPictureSizes, drawn.measured) << what;
                    }
                    EXPECT_EQ(drawn.fromPictureSizes.has_value(), drawn.fromPictures) << what;
                }
            }
        }
    }
    // The display's own font kerns none of a number's characters: the pictures are what draws its readings.
    EXPECT_EQ(drawnFromPictures, drawnAtAll);
}

// A resize tries more sizes than are kept: the pictures of the fonts tried first are made again when next asked for.
TEST_F(GlyphText, MoreFontsThanAreKeptStillDrawAlike)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int size = 6; size < 90; ++size)
        {
            const eDrawn drawn = drawBoth("-12.5", tuneDisplayFont(size, size % 2), {2, 2});
            ASSERT_TRUE(drawn.fromPictures) << size;
            ASSERT_EQ(differingPixels(drawn.toolkit, drawn.pictures), 0) << size << " points";
        }
}

// This font kerns a comma before a minus: a text with that pair is the toolkit's to draw, every time, and the pictures
// still draw the font's other texts.
TEST_F(GlyphText, APairThatTheFontKernsLeavesItsTextsToTheToolkit)
{
    const wxFont font{wxFontInfo(20).FaceName("URW Gothic")};
    ASSERT_EQ(font.GetFaceName(), "URW Gothic");
    for (const auto& [text, fromPictures] :
         {std::pair{"12,-5", false}, {"12,5", true}, {"-5,-1", false}, {"12,-5", false}, {"1,2", true}})
    {
        const eDrawn drawn = drawBoth(text, font, {3, 2});
        EXPECT_EQ(drawn.fromPictures, fromPictures) << text;
        EXPECT_EQ(drawn.fromPictureSizes.has_value(), fromPictures) << text;
        EXPECT_EQ(differingPixels(drawn.toolkit, drawn.pictures), 0) << text;
    }
}

// A reading drawn into a clipping of its own looks as the toolkit's text does in the DC clipped to it: cut where the
// clipping crosses its ink, whole where the clipping holds it.
TEST_F(GlyphText, AClippedReadingLooksAsTheToolkitDrawsItClipped)
{
    const wxFont font = tuneDisplayFont(20, true);
    const wxPoint at{6, 4};
    for (const wxRect& clip : {wxRect{0, 0, 260, 120}, wxRect{20, 10, 30, 12}, wxRect{6, 4, 1, 1},
                               wxRect{0, 0, 40, 200}, wxRect{200, 100, 10, 10}})
    {
        const wxImage toolkit = onTuneBackground(font, [&](wxDC& dc) {
            const wxDCClipper clipper{dc, clip};
            dc.GetGraphicsContext()->DrawText("-1048.75", at.x, at.y);
        });
        bool fromPictures = false;
        const wxImage pictures =
            onTuneBackground(font, [&](wxDC& dc) { fromPictures = drawGlyphText(dc, "-1048.75", at, clip); });
        EXPECT_TRUE(fromPictures);
        EXPECT_EQ(differingPixels(toolkit, pictures), 0)
            << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height;
    }
}

// The words that the display measures again and again are remembered for each font they were measured in: each font,
// and a font made anew with the same looks, gets the extent that the toolkit measures in it.
TEST_F(GlyphText, AWordMeasuredAgainHasTheExtentOfTheFontItIsMeasuredIn)
{
    wxBitmap bitmap{100, 40, 24};
    wxMemoryDC dc{bitmap};
    for (int pass = 0; pass < 3; ++pass)
        for (int size = 6; size < 80; size += 7)
        {
            const wxFont font = pass < 2 ? tuneDisplayFont(size, pass == 1) : wxFont{wxFontInfo(size).Italic()};
            dc.SetFont(font);
            for (const wxString& word : {wxString{"LAMBDA 1"}, wxString::FromUTF8(" °C"), wxString{"kPa"}})
                ASSERT_EQ(measureText(dc, word), dc.GetTextExtent(word)) << word << " at " << size << " points";
        }
}

TEST_F(GlyphText, TextsThatAreNotNumbersAreLeftToTheToolkit)
{
    wxBitmap bitmap{100, 40, 24};
    wxMemoryDC dc{bitmap};
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(tuneDisplayFont(12, false));
    for (const wxString& text :
         {wxString{"kPa"}, wxString{"AFR"}, wxString::FromUTF8("12 °C"), wxString{"1\n2"}, wxString{}})
        EXPECT_FALSE(drawGlyphText(dc, text, {0, 0})) << text;
    // Drawn over what is behind it, not on a background of its own.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    EXPECT_FALSE(drawGlyphText(dc, "12", {0, 0}));
}

// On the screen too, where the window's surface may have font options of its own: each reading is drawn once by the
// toolkit in the left half of a window and once from the pictures in the right half, and the halves are compared. A
// reading drawn again is drawn from the mask kept of it on the display server.
TEST_F(GlyphText, ReadingsOnTheScreenLookAsTheToolkitDrawsThem)
{
    constexpr int half = 320;
    const std::vector<wxString> texts{"-12.5", "1013", "0.000", "+7", "99 %", "12:34", "1,250.5", "-4471.06"};
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Readings", wxDefaultPosition, {2 * half, 520}};
    auto* canvas = new wxWindow{frame, wxID_ANY};
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    int pointSize = 9, painted = 0, fromPictures = 0;
    canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc{canvas};
        dc.SetBackground(wxColour{drawnColour(eDrawnColour::tuneBackground)});
        dc.Clear();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetFont(tuneDisplayFont(pointSize, true));
        dc.SetTextForeground(tuneDisplayTextColour());
        const int rowHeight = dc.GetTextExtent("0").y + 4;
        fromPictures = 0;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            const wxPoint at{5, 3 + int(i) * rowHeight};
            dc.GetGraphicsContext()->DrawText(texts[i], at.x, at.y);
            fromPictures += drawGlyphText(dc, texts[i], at + wxPoint{half, 0});
        }
        ++painted;
    });
    showAndActivate(frame);
    waitUntilPainted(canvas);
    const auto differingHalves = [&] {
        painted = 0;
        canvas->Refresh(false);
        EXPECT_TRUE(processEventsUntil([&] { return painted > 0; }));
        processEvents();
        const wxSize area = canvas->GetClientSize();
        const wxImage screen = screenPicture(wxRect{canvas->GetScreenPosition(), area});
        int differing = 0;
        for (int y = 0; y < area.y; ++y)
            for (int x = 0; x < half && x + half < area.x; ++x)
                differing += screen.GetRed(x, y) != screen.GetRed(x + half, y) ||
                             screen.GetGreen(x, y) != screen.GetGreen(x + half, y) ||
                             screen.GetBlue(x, y) != screen.GetBlue(x + half, y);
        return differing;
    };
    for (const int size : {9, 14, 20, 36})
    {
        pointSize = size;
        EXPECT_EQ(differingHalves(), 0) << size << " points";
        EXPECT_EQ(fromPictures, std::ssize(texts)) << size << " points";
        // Drawn again, each reading comes from the mask kept of it, and looks the same.
        const unsigned putTogether = glyphTextsPutTogether();
        EXPECT_EQ(differingHalves(), 0) << size << " points, again";
        EXPECT_EQ(fromPictures, std::ssize(texts)) << size << " points, again";
        EXPECT_EQ(glyphTextsPutTogether(), putTogether) << size << " points";
    }
}

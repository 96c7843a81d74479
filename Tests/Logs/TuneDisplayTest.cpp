/*
 * Feeds samples into the application's log and checks what the tune display makes of them, from
 * single cell readings up to docked panes and the floating frame. The lower-level tests measure
 * layouts or paint into a bitmap held in memory and look up single pixels, while the others open
 * real windows, send clicks and keys, and compare pixels taken from the screen. They all work on
 * application-wide objects such as theTuneDisplay, theLogStore and theLogMap, so the order of
 * steps within a test matters: a sample once appended stays for later readings. Painting in memory
 * also carries the last picture and a tick count from one call to the next.
 */
#include "Common/Xml.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/DisplaySurface.h"
#include "Platform/HiddenDrawing.h"
#include "Support/DbcText.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "Support/Windows/Display.h"
#include "UI/Logs/TuneDisplay/LambdaBars.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCellLayout.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/Logs/TuneDisplay/TuneDisplayFrame.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/Panes/DrawAhead.h"

#include <wx/dcmemory.h>

#include <set>

using testing::ElementsAre;

namespace
{
// The fixed pixel positions looked up after paint(), such as row 45 for the markers and (5, 170)
// for the alarm, hold for this size only.
const wxSize displaySize{450, 400};

class TuneDisplay : public eOfflineApplicationTest
{
protected:
    static eTuneDisplayGrid& grid() { return theTuneDisplay->grid; }

    // Reads through a cell of its own, so the grid is left alone. Samples are appended before the
    // reading; without them the cell reads what earlier calls left in the log.
    static eTuneDisplayReading readingOf(uint32_t reference, std::vector<int32_t> samples = {})
    {
        if (!samples.empty())
            appendLogSamples(channelRef::id(reference), eLogFrequency::hz25, samples);
        eTuneDisplayCell cell;
        cell.selection.setChannel(reference);
        return cell.read();
    }

    // Both steps get the same root, so the document has to live until the second one returns.
    static void load(std::string_view element)
    {
        const auto document = parseXml(asBytes(element));
        theTuneDisplay->load(document->GetRoot());
        theTuneDisplay->afterDesktopsLoaded(document->GetRoot());
    }

    // Each call takes a new picture from the previous one and draws it, so successive calls behave
    // like successive repaints of one window, even when the size or the grid has changed between
    // them.
    wxImage paint(wxSize size = displaySize)
    {
        wxBitmap bitmap{size};
        {
            // The inner scope ends the DC before the conversion, since a bitmap should not be read
            // while it is still selected into a DC.
            wxMemoryDC dc{bitmap};
            shown = theTuneDisplay->takePicture(size, shown, blinkTicks);
            theTuneDisplay->draw(dc, shown);
        }
        // One paint counts as one tick of blinking, which makes the alarm's rhythm depend on the
        // number of calls and not on time.
        ++blinkTicks;
        return bitmap.ConvertToImage();
    }

    static wxColour colourAt(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    // Waits until the frame is really on the screen, then activates it so that keys pressed next
    // go to it. Tests that need only the waiting ignore the returned canvas.
    static wxWindow* floatingCanvas()
    {
        EXPECT_TRUE(processEventsUntil(
            [] { return theTuneDisplay->floatingFrame() && theTuneDisplay->floatingFrame()->IsShownOnScreen(); }));
        theTuneDisplay->floatingFrame()->Raise();
        showAndActivate(theTuneDisplay->floatingFrame());
        return theTuneDisplay->floatingFrame()->GetChildren().front();
    }

    // The click that opens the menu is handed over as an action, and the keys then walk the open
    // menu: End goes to its last item, Right enters a submenu, Return chooses.
    static void chooseFromMenu(wxWindow* window, wxPoint point, const std::vector<std::string>& keys)
    {
        withPopupMenu([&] { clickAt(window, point, 3); }, keys);
    }

    eTuneDisplayPicture shown;
    unsigned blinkTicks = 0;
};
}

TEST_F(TuneDisplay, ACellShowsTheNewestValueOrWhyItCannot)
{
    EXPECT_EQ(readingOf(channelNamed("engine/rpm")).value, std::nullopt);
    EXPECT_EQ(readingOf(channelNamed("engine/rpm"), {900, 6500}).value, "6500");
    // The stored integer is scaled and then rounded for display: 987 stands for 0.987 and shows as
    // 0.99, just as 1013 shows as 101.3 for the pressure below.
    EXPECT_EQ(readingOf(channelNamed("sensors/lambda1"), {987}).value, "0.99");
    const eTuneDisplayReading pressure = readingOf(channelNamed("sensors/map"), {500, 1013});
    EXPECT_EQ(pressure.value, "101.3");
    EXPECT_EQ(pressure.label, "Manifold pressure");
    // A cursor off the live end, as a paused graph log sets it, is where every pane reads.
    theLogStore->advanceEnd(40);
    // The end of the log is moved on first, so that tick 0 lies behind it when the cursor goes
    // there.
    theLogStore->updateVisibleEnd();
    theLogStore->setCursorTick(0);
    // No samples are passed, so this reads the log as it stands: the cursor finds the older
    // sample, 500, and after the return to the live end the same call finds 1013 again.
    EXPECT_EQ(readingOf(channelNamed("sensors/map")).value, "50.0");
    theLogStore->followLiveEnd();
    EXPECT_EQ(readingOf(channelNamed("sensors/map")).value, "101.3");

    const uint16_t errors = theLogMap->can2ErrorsId;
    // A bitfield as a whole has no value to show, and its label says why. The sample 2 is binary
    // 10, so bit 0 reads 0 and bit 1 reads 1 below.
    EXPECT_EQ(readingOf(errors, {2}).value, std::nullopt);
    EXPECT_EQ(readingOf(errors).label, "Bitfield channel not valid");
    EXPECT_EQ(readingOf(channelRef::makeBit(errors, 0)).value, "0");
    EXPECT_EQ(readingOf(channelRef::makeBit(errors, 1)).value, "1");

    using eLines = std::pair<wxString, wxString>;
    // The limit is inclusive: this label has exactly 22 characters and stays on one line.
    EXPECT_EQ(splitLabel("Intake air temperature", 22), (eLines{"Intake air temperature", ""}));
    // The break is not the last one that fits, as "Rail 1 injector pulse" has only 21 characters;
    // the label is divided into more even parts.
    EXPECT_EQ(splitLabel("Rail 1 injector pulse width", 22), (eLines{"Rail 1 injector", "pulse width"}));
    // Here the label is not broken after "n_boost", although each part would fit alone. The first
    // 22 characters are kept and three dots follow them, so the result is longer than the limit.
    EXPECT_EQ(splitLabel("n_boost errorFilteredSlowly", 22), (eLines{"n_boost errorFilteredS...", ""}));
}

// A float channel's sample that the float held and the channel cannot carry leaves the cell without a value.
TEST_F(TuneDisplay, AFloatThatItsChannelCannotCarryHasNoValue)
{
    // The SG_ line alone describes a signed 32-bit integer. The SIG_VALTYPE_ line with type 1
    // turns the signal into a single-precision float.
    const std::string text = "BO_ 259 Floats: 8 X\n"
                             " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                             "SIG_VALTYPE_ 259 Ratio : 1;\n";
    ASSERT_TRUE(importDbcText(text));
    const uint32_t ratio = parseChannelRef("Ratio");

    EXPECT_NE(readingOf(ratio, {1500}).value, std::nullopt);
    // INT32_MIN is the one sample here that means "no value". Its neighbour, -2147483647, is
    // checked next because it must still count as an ordinary, if extreme, value.
    EXPECT_EQ(readingOf(ratio, {INT32_MIN}).value, std::nullopt);
    EXPECT_NE(readingOf(ratio, {-2'147'483'647}).value, std::nullopt);
}

// Lays out a cell for each pair of size and caption without drawing it, then checks the boxes:
// value and unit inside the cell, caption lines a pixel clear of its edge, and the value above the
// caption.
TEST_F(TuneDisplay, EveryCaptionStandsWholeInItsCellBelowTheValue)
{
    const eChannelDef& channel = theLogMap->getChannelDef(channelNamed("engine/rpm"));
    const int iconRoom = 18;
    // The bitmap is never drawn on. It only gives the DC something to measure text with, so one
    // pixel is enough.
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    // A cell of the display at its first size, the same at a scale of 2, and one too low for a caption of two lines.
    for (const wxSize size : {wxSize{150, 89}, wxSize{110, 38}, wxSize{60, 22}})
    {
        for (const char* label :
             {"Throttle position 1 sensor", "Rail 1 Injector pulse width", "Highest exhaust temperature", "RPM"})
        {
            const wxRect cell{{0, 0}, size};
            const eTuneDisplayReading reading{.channel = &channel, .value = "2.02", .label = label};
            const eCellLayout layout = layOutCell(dc, cell, reading, computeCellFontSizes(dc, size), iconRoom);
            const wxRect inside = wxRect{cell}.Deflate(1);
            SCOPED_TRACE(wxString::Format("%s in %dx%d", label, size.x, size.y).utf8_string());
            EXPECT_TRUE(cell.Contains(layout.value.box));
            EXPECT_TRUE(cell.Contains(layout.unit.box));
            EXPECT_TRUE(inside.Contains(layout.firstLine.box));
            EXPECT_TRUE(layout.secondLine.text.empty() || inside.Contains(layout.secondLine.box));
            // GetBottom() is the last row inside the box, so the value may share one row with the
            // caption but reach no further.
            EXPECT_LE(layout.value.box.GetBottom(), layout.firstLine.box.GetTop());
            // The caption has to leave the icon's width free on its left, within the cell.
            EXPECT_GE(layout.firstLine.box.x - iconRoom, 0);

            // With an empty second line the joined text ends in a space, which Trim() removes
            // before the comparison.
            const wxString shown = (layout.firstLine.text + " " + layout.secondLine.text).Trim();
            // Only the 22 pixel high cell may cut a caption, and even there "RPM" is short enough
            // to stay whole. A cut caption must be a true beginning of the label followed by an
            // ellipsis.
            if (size.y > 30 || std::string_view{label} == "RPM")
                EXPECT_EQ(shown, label);
            else
                EXPECT_TRUE(shown.EndsWith(L"\u2026") && wxString{label}.StartsWith(shown.Left(shown.length() - 1)));
        }
    }
}

// As narrow as the display lets a cell be beside other panes, a caption takes two lines rather than being cut.
TEST_F(TuneDisplay, ACellAtItsLeastWidthShowsItsCaptionWhole)
{
    const eChannelDef& channel = theLogMap->getChannelDef(channelNamed("engine/rpm"));
    const int iconRoom = 18;
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    // The callback handed to leastCellWidth measures with the font selected in this DC, so the
    // least width is reckoned at the smallest legible size.
    dc.SetFont(tuneDisplayFont(smallestLegibleFontSize, false));
    for (const char* label : {"Manifold pressure", "Volumetric efficiency", "Throttle position 1 sensor",
                              "Highest exhaust gas temperature", "RPM"})
    {
        const eTuneDisplayReading reading{.channel = &channel, .value = "174.3", .label = label};
        const int least = leastCellWidth(reading, [&](const wxString& text) { return dc.GetTextExtent(text).x; });
        SCOPED_TRACE(wxString::Format("%s in %d", label, least).utf8_string());
        // The least width depends on the texts alone, so it has to be enough for a low cell as
        // well as for a high one.
        for (const int height : {50, 90})
        {
            const wxRect cell{0, 0, least, height};
            const eCellLayout layout =
                layOutCell(dc, cell, reading, computeCellFontSizes(dc, cell.GetSize()), iconRoom);
            EXPECT_EQ((layout.firstLine.text + " " + layout.secondLine.text).Trim(), label);
            EXPECT_TRUE(wxRect{cell}.Deflate(1).Contains(layout.firstLine.box));
            EXPECT_TRUE(cell.Contains(layout.value.box));
        }
    }
}

// Compares the width the pane reports with one worked out from all its cells, after each change of
// a single cell. A width kept from an earlier state would show up as a difference.
TEST_F(TuneDisplay, APanesLeastWidthFollowsItsCaptions)
{
    auto& pane = openPane<eTuneDisplayPanel>(paneType::tuneDisplayPanel);
    waitUntilPainted(&pane);
    const wxFont font = tuneDisplayFont(smallestLegibleFontSize, false);
    // The cell that needs most room decides for all columns: if the widest needs 120 pixels and
    // there are 3 columns, the pane needs 360.
    const auto measuredAfresh = [&] {
        int widest = 0;
        for (int row = 0; row < grid().rows(); ++row)
            for (int column = 0; column < grid().columns(); ++column)
                widest = std::max(widest, leastCellWidth(grid().find({row, column})->read(), [&](const wxString& text) {
                                      int width = 0;
                                      // The font is passed explicitly, because the window's own
                                      // font would give other widths.
                                      pane.GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
                                      return width;
                                  }));
        return widest * grid().columns();
    };
    eTuneDisplayCell& cell = *grid().find({0, 0});
    const auto firstChannel = cell.selection.id();
    const int first = pane.leastReadableWidth();
    EXPECT_EQ(first, measuredAfresh());
    // Every caption in turn, and then the first one again.
    std::set<int> widths;
    for (size_t id = 0; id < theLogMap->channels.size(); ++id)
    {
        cell.selection.setChannel(static_cast<uint32_t>(id));
        const int least = pane.leastReadableWidth();
        ASSERT_EQ(least, measuredAfresh()) << cell.read().label;
        widths.insert(least);
    }
    // Guards the loop above: had all captions been equally wide, a width that never changed would
    // have passed it.
    EXPECT_GT(widths.size(), 5) << "the captions differ in width";
    cell.selection.setChannel(firstChannel);
    // Going back to the first channel must bring back the first width, so the result may depend
    // only on what the cells show now, not on the widest caption seen so far.
    EXPECT_EQ(pane.leastReadableWidth(), first);
}

// Undoing the addition takes the channel away while the cell still refers to it. The cell then has
// no channel but goes on showing the name, and finds the channel again by that name once redo
// restores it.
TEST_F(TuneDisplay, ACellKeepsItsChannelByName)
{
    ASSERT_TRUE(addNumber("n_boost"));
    eTuneDisplayCell& cell = *grid().find({0, 0});
    cell.selection.setChannel(channelNamed("n_boost"));
    theUndoHistory->undo();
    EXPECT_EQ(cell.read().channel, nullptr);
    EXPECT_EQ(cell.read().label, "n_boost");
    theUndoHistory->redo();
    EXPECT_EQ(cell.selection.id(), channelNamed("n_boost"));
}

TEST_F(TuneDisplay, MarkersStandAtTheirValuesWithinTheScale)
{
    // Appends the sample, paints, and scans one row of pixels from the left for the marker's
    // colour. The result is the marker's left edge, or -1 if no marker was drawn.
    const auto markerX = [&](int32_t lambda) {
        appendLogSamples(channelNamed("sensors/lambda1"), eLogFrequency::hz25, {lambda});
        const wxImage image = paint();
        for (int x = 0; x < displaySize.x; ++x)
        {
            if (colourAt(image, x, 45) == wxColour{249, 210, 11})
                return x;
        }
        return -1;
    };
    // The bar is 288 pixels long, from 141.
    EXPECT_NEAR(markerX(1000), 283, 1);
    // The bar's middle is 141 + 144 = 285, and the marker for 1000 begins about two pixels before
    // it. A value below the scale is held at the left end, 141 - 2 = 139, and one above it at the
    // right end. Zero gives no marker at all.
    EXPECT_NEAR(markerX(300), 139, 1);
    EXPECT_NEAR(markerX(2000), 426, 1);
    EXPECT_EQ(markerX(0), -1);
}

// The scale shows its outline whole, corners and all, as the screen shows it: black all round each bar.
TEST_F(TuneDisplay, EachColourScaleIsOutlinedAllRound)
{
    for (const wxSize size : {wxSize{450, 91}, wxSize{1001, 160}})
    {
        SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).utf8_string());
        wxBitmap bitmap{size};
        {
            wxMemoryDC dc{bitmap};
            // Starting from white means that a pixel the drawing leaves out cannot pass for black.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            drawLambdaBars(dc, wxRect{size}, {{0, "0.000", std::nullopt}, {0, "0.000", std::nullopt}});
        }
        const wxImage image = bitmap.ConvertToImage();
        // The first bar lies in the upper half; the outline is the only black there.
        wxRect box;
        // Grows a box around every black pixel found, which gives the outline's outer edges
        // without knowing where the layout puts the bar.
        for (int y = 0; y < size.y / 2; ++y)
        {
            for (int x = 0; x < size.x; ++x)
            {
                if (colourAt(image, x, y) == *wxBLACK)
                    box = box.IsEmpty() ? wxRect{x, y, 1, 1} : box.Union(wxRect{x, y, 1, 1});
            }
        }
        // A box this wide shows that the scale's outline was found, not just a few stray pixels
        // whose edges would prove nothing.
        ASSERT_GT(box.width, size.x / 2);
        // Walks the top and bottom edges and then the left and right ones. Corners are counted
        // twice, which does no harm as the count has to be zero.
        int notBlack = 0;
        for (int x = box.x; x <= box.GetRight(); ++x)
            notBlack += (colourAt(image, x, box.y) != *wxBLACK) + (colourAt(image, x, box.GetBottom()) != *wxBLACK);
        for (int y = box.y; y <= box.GetBottom(); ++y)
            notBlack += (colourAt(image, box.x, y) != *wxBLACK) + (colourAt(image, box.GetRight(), y) != *wxBLACK);
        EXPECT_EQ(notBlack, 0);
    }
}

// However narrow the pane, the labels, values and scale numbers of the bars stand apart, and the scale keeps its ends
// and its middle.
TEST_F(TuneDisplay, TheBarsTextsNeverTouch)
{
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    // Relies on the order of the texts: two for each bar come first and the scale's numbers
    // follow. With 2 bars the numbers therefore begin at index 4.
    const auto check = [&](const wxRect& area, size_t count) {
        const std::vector<eLambdaBarText> texts =
            layOutLambdaBarTexts(dc, area, std::vector<eLambdaBar>(count, {0.969, "0.969", 100}));
        std::vector<wxString> numbers;
        for (size_t first = 0; first < texts.size(); ++first)
        {
            const wxRect& box = texts[first].box;
            EXPECT_TRUE(box.x >= area.x && box.GetRight() <= area.GetRight()) << texts[first].text;
            for (size_t second = first + 1; second < texts.size(); ++second)
            {
                // Growing one box by a pixel also catches boxes that lie edge to edge, so at least
                // one free pixel must remain between two texts. Each pair is tested once.
                EXPECT_FALSE(wxRect{box}.Inflate(1).Intersects(texts[second].box))
                    << texts[first].text << " touches " << texts[second].text;
            }
            if (first >= 2 * count)
                numbers.push_back(texts[first].text);
        }
        // Ends this check early if it fails, before the first, middle and last numbers are looked
        // up.
        ASSERT_GE(numbers.size(), 3);
        EXPECT_EQ(numbers.front(), "0.60");
        EXPECT_EQ(numbers[numbers.size() / 2], "1.00");
        EXPECT_EQ(numbers.back(), "1.40");
        // From a width of 600 all nine numbers must be there. A narrower area may drop some, as
        // long as both ends and the middle stay.
        EXPECT_TRUE(area.width < 600 || numbers.size() == 9) << numbers.size() << " numbers";
    };
    for (const int height : {50, 90, 160})
    {
        for (const size_t count : {2, 3})
        {
            // Steps of 4 pixels give 261 widths for each height and count of bars, close enough
            // together to catch a narrow range of widths in which two texts meet.
            for (int width = 160; width <= 1200; width += 4)
            {
                SCOPED_TRACE(
                    wxString::Format("%d bars in %dx%d", static_cast<int>(count), width, height).utf8_string());
                check({0, 24, width, height}, count);
            }
        }
    }
}

// Paints once per sample and records whether a pixel in the background of the rpm cell is red.
TEST_F(TuneDisplay, AnAlarmBlinksFromItsFirstPaint)
{
    eChannelDef& rpm = theLogMap->getChannelDef(channelNamed("engine/rpm"));
    rpm.alarmEnabled = true;
    rpm.alarmValue = 7000;
    std::string frames;
    for (const int32_t value : {7000, 7000, 7001, 7001, 7001, 7001, 7001, 6000})
    {
        appendLogSamples(rpm.channelId, eLogFrequency::hz25, {value});
        frames += colourAt(paint(), 5, 170) == *wxRED ? '#' : '.';
    }
    // 7000 only equals the limit and raises no alarm. From the first 7001 the cell is red for two
    // paints, plain for two, then red again. The next paint would be red too if the alarm went on,
    // so the last dot shows that 6000 ends it at once.
    EXPECT_EQ(frames, "..##..#.");
}

// The display is repainted at its rate where a value changed, only as far as the value and its unit reach, and
// nowhere while none does.
TEST_F(TuneDisplay, APaneRepaintsTheCellsWhoseValuesChangedAndNothingElse)
{
    auto& pane = openPane<eTuneDisplayPanel>(paneType::tuneDisplayPanel);
    waitUntilPainted(&pane);
    // Lets repaints still due from opening the pane happen now, so that they are not counted
    // below.
    waitForTicks();
    const eTuneDisplayView& view = pane.view();
    // The test takes the first cell of the picture and value band 0 for the rpm cell, so it stops
    // here if the grid begins with another channel.
    ASSERT_EQ(grid().find({0, 0})->selection.id(), channelNamed("engine/rpm"));
    const wxRect rpmCell = view.picture().cells.front().area;
    // Copies the cell from the screen itself, three bytes per pixel, so it shows what a partial
    // repaint really left there.
    const auto rpmPixels = [&] {
        const wxImage image = screenPicture({pane.ClientToScreen(rpmCell.GetPosition()), rpmCell.GetSize()});
        return std::string(reinterpret_cast<const char*>(image.GetData()), 3 * rpmCell.width * rpmCell.height);
    };

    const unsigned paints = view.paintCount();
    waitForTicks(9);
    EXPECT_EQ(view.paintCount(), paints) << "nothing on it changed";

    // The values differ in what has to be redrawn: 6512 changes only the last two digits of 6500,
    // and 900 is shorter, so the old digits around it must be wiped out.
    for (const int32_t rpm : {6500, 6512, 900})
    {
        SCOPED_TRACE(rpm);
        const std::string before = rpmPixels();
        const unsigned paintsBefore = view.paintCount();
        appendLogSamples(channelNamed("engine/rpm"), eLogFrequency::hz25, {rpm});
        ASSERT_TRUE(processEventsUntil([&] { return view.paintCount() > paintsBefore; }));
        // Handles what is still queued, so that the box read next belongs to the last paint and
        // not to the first of several.
        processEvents();
        // The value and its unit, above the caption.
        const wxRect band = view.valueBand(0);
        EXPECT_EQ(view.lastPaintedBox(), band);
        EXPECT_TRUE(rpmCell.Contains(band));
        EXPECT_LT(band.height, rpmCell.height * 2 / 3);
        const std::string partly = rpmPixels();
        EXPECT_NE(partly, before) << "the new value is not on the screen";

        const unsigned paintsOfValue = view.paintCount();
        // Forces the whole pane to be painted and compares the cell with its state after the
        // partial repaint. Equal pixels mean that the band was large enough and left nothing of
        // the old value behind.
        pane.Refresh();
        ASSERT_TRUE(processEventsUntil([&] { return view.paintCount() > paintsOfValue; }));
        processEvents();
        EXPECT_EQ(view.lastPaintedBox(), wxRect{pane.GetClientSize()});
        EXPECT_TRUE(rpmPixels() == partly) << "the cell painted whole shows what its value's band did";
    }
    // A new lambda repaints its value, marker and band, not the labels or the scale's numbers.
    const unsigned paintsBefore = view.paintCount();
    appendLogSamples(channelNamed("sensors/lambda1"), eLogFrequency::hz25, {950});
    ASSERT_TRUE(processEventsUntil([&] { return view.paintCount() > paintsBefore; }));
    processEvents();
    const wxRect bars = view.picture().barArea;
    EXPECT_TRUE(bars.Contains(view.lastPaintedBox()));
    // The labels lie in the left sixth of the bars and the scale's numbers in the lowest third, so
    // the painted box must stay out of both.
    EXPECT_GT(view.lastPaintedBox().x, bars.width / 6);
    EXPECT_LT(view.lastPaintedBox().GetBottom(), bars.y + bars.height * 2 / 3);

    const unsigned settled = view.paintCount();
    waitForTicks(9);
    EXPECT_EQ(view.paintCount(), settled);
}

// Before the window comes up, the display is drawn once where nobody sees it, into the kind of picture that a window
// on the screen paints into; what it shows, and what it knows it shows, stay as they were.
TEST_F(TuneDisplay, DrawingAheadChangesNothingOnTheScreen)
{
    auto& pane = openPane<eTuneDisplayPanel>(paneType::tuneDisplayPanel);
    waitUntilPainted(&pane);
    waitForTicks();
    const eTuneDisplayView& view = pane.view();
    // Takes the whole client area from the screen, so a change anywhere in the pane is noticed.
    const auto panePixels = [&] {
        const wxImage image = screenPicture({pane.ClientToScreen({0, 0}), pane.GetClientSize()});
        return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    };
    const std::string before = panePixels();
    const unsigned paints = view.paintCount();
    const wxRect rpmBand = view.valueBand(0);

    const eHiddenDrawing drawing{pane, pane.GetClientSize()};
    ASSERT_TRUE(drawing.dc());
    // Makes sure the hidden drawing uses the same kind of target as a visible window, as drawing
    // ahead would otherwise prepare something else.
    EXPECT_TRUE(drawsOnDisplayServer(*drawing.dc()));
    drawAhead(pane, pane, {&pane});
    // Gives a repaint that drawing ahead might have set off the time to happen before the count is
    // compared.
    waitForTicks(3);
    processEvents();

    EXPECT_EQ(view.paintCount(), paints);
    EXPECT_EQ(view.valueBand(0), rpmBand);
    EXPECT_TRUE(panePixels() == before) << "the screen changed";
}

TEST_F(TuneDisplay, AnyStoredGridIsBounded)
{
    // Each case holds the stored rows and columns and the grid expected from them. If either is
    // zero, negative or not a number, the whole grid is empty. Sizes that are too large are cut to
    // 32 each, since the product of two such numbers would overflow an int.
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"5", "6", 5, 6},  {"1", "1", 1, 1}, {"3", "0", 0, 0},
        {"-1", "3", 0, 0}, {"x", "3", 0, 0}, {"2000000000", "2000000000", 32, 32},
    };
    for (const auto& [rows, columns, expectedRows, expectedColumns] : cases)
    {
        // The three tiles are a known channel, an unknown one and one without a channel. Their
        // number seldom matches the grid: 5 by 6 has 30 cells and 1 by 1 has fewer than there are
        // tiles.
        load(wxString::Format(R"(<tuneDisplay><dimensions rows="%s" cols="%s"/>
                 <tiles><singleTile channel="engine/rpm"/><singleTile channel="gone"/><singleTile/></tiles></tuneDisplay>)",
                              rows, columns)
                 .utf8_string());
        EXPECT_EQ(std::pair(grid().rows(), grid().columns()), std::pair(expectedRows, expectedColumns));
        // At 3 by 3 pixels a grid of 32 columns has more cells than pixels. Painting must still
        // work, and the last pixel must belong to an existing cell exactly when the grid has any.
        for (const wxSize size : {wxSize{3, 3}, wxSize{453, 403}})
        {
            paint(size);
            const auto corner = theTuneDisplay->hitTest(size, {size.x - 1, size.y - 1});
            EXPECT_EQ(corner && grid().find(*corner), !grid().empty());
        }
    }

    // With posX at the largest int, adding any width to it would overflow. The frame must still
    // come up where it overlaps the main frame.
    load(R"(<tuneDisplay><floatingFrame posX="2147483647" posY="-9000" width="-5" height="99999"/></tuneDisplay>)");
    processEvents();
    EXPECT_TRUE(theMainFrame->GetRect().Intersects(theTuneDisplay->floatingFrame()->placement()));
}

TEST_F(TuneDisplay, TheMenuEditsTheGridDownToNothingAndBack)
{
    eContainerPane* pane = &openPane(paneType::tuneDisplayPanel);
    const wxPoint bottomLeft{20, pane->GetClientSize().y - 20};
    // This choice changes the channel of the cell under the pointer. The choices in the loop take
    // the last entry of the same submenu instead, and three of them leave the grid empty.
    chooseFromMenu(pane, {20, pane->GetClientSize().y / 2}, {"End", "Right", "End", "Up", "Return"});
    EXPECT_EQ(grid().find({0, 0})->selection.storedName(), "engine/volumetricEff");
    for (int column = 0; column < 3; ++column)
        chooseFromMenu(pane, bottomLeft, {"End", "Right", "End", "Return"});
    EXPECT_TRUE(grid().empty());

    // An empty grid has no cell to click, yet its menu still offers a way back: the last item
    // creates a grid of one cell.
    chooseFromMenu(pane, bottomLeft, {"End", "Return"});
    EXPECT_EQ(std::pair(grid().rows(), grid().columns()), std::pair(1, 1));
    // One choice makes cell {1, 1} exist in a grid that was 1 by 1, so it adds both a row and a
    // column.
    chooseFromMenu(pane, bottomLeft, {"End", "Right", "Return"});
    EXPECT_EQ(grid().find({1, 1})->selection.id(), channelNamed("ignition/angle"));

    chooseFromMenu(pane, bottomLeft, {"Home", "Return"});
    // The first item of the menu opens the floating frame from the pane, and here the same item in
    // the frame's own menu closes it.
    chooseFromMenu(floatingCanvas(), {50, 50}, {"Home", "Return"});
    EXPECT_EQ(theTuneDisplay->floatingFrame(), nullptr);
    waitForTicks(); // The menus have not swallowed the main frame's refresh.
}

TEST_F(TuneDisplay, TheFloatingFrameAndItsChangesSurviveARestart)
{
    pressKey("F7");
    wxWindow* canvas = floatingCanvas();
    // The first function opens the dialog with a double click, and the second runs while it is
    // open. It selects the old text first, so that typing replaces it.
    withModalDialog(
        [&] {
            clickAt(canvas, {400, 160}, 1, 2);
        },
        [](wxDialog&) {
            pressKey("ctrl+a");
            typeText("batteryVoltage");
            pressKey("Return");
        });
    chooseFromMenu(canvas, {50, 200}, {"End", "Right", "Down", "Return"});
    // This click lands on the bars and not on a cell, so the menu's last item is another one; it
    // switches twoLambdaChannels on, as checked at the end.
    chooseFromMenu(canvas, {50, 50}, {"End", "Return"});

    const wxPoint before = theTuneDisplay->floatingFrame()->placement().GetPosition();
    dragMouse(canvas, {100, 100}, theMainFrame.get(), {150, 150});
    const wxRect place = theTuneDisplay->floatingFrame()->placement();
    // The frame must really have moved, or the comparison after the restart could pass with a
    // default placement.
    EXPECT_NE(place.GetPosition(), before);

    // The restart replaces the application's windows, so canvas must not be used after it. grid()
    // is looked up anew through theTuneDisplay each time.
    restartApplication();
    ASSERT_NE(theTuneDisplay->floatingFrame(), nullptr);
    // The placement is read only once the frame is on the screen.
    floatingCanvas();
    EXPECT_EQ(theTuneDisplay->floatingFrame()->placement(), place);
    EXPECT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().find({0, 2})->selection.id(), channelNamed("ecu/batteryVoltage"));
    EXPECT_TRUE(theTuneDisplay->twoLambdaChannels);
}

TEST_F(TuneDisplay, TheFloatingFrameClosesOnTheKeyThatOpensIt)
{
    theKeyBindings->binding(theKeyBindings->find(eTuneDisplayCore::keyId)).assign({'T', true, false, true});
    pressKey("ctrl+shift+t");
    floatingCanvas();
    pressKey("F7");
    EXPECT_NE(theTuneDisplay->floatingFrame(), nullptr) << "F7 is no longer its key";
    // floatingCanvas() has activated the floating frame, so the key reaches it and not the main
    // frame, and has to work there as well.
    pressKey("ctrl+shift+t");
    EXPECT_EQ(theTuneDisplay->floatingFrame(), nullptr);
}

// Closes the frame in three ways, by its key, by the window's own Close() and by the start of a
// firmware upgrade, and checks the placement after the last reopening. Losing it on any of the
// three would show there.
TEST_F(TuneDisplay, TheFloatingFrameComesBackWhereItWasHoweverItWasClosed)
{
    pressKey("F7");
    floatingCanvas();
    const wxRect place{60, 70, 500, 300};
    theTuneDisplay->floatingFrame()->SetSize(place);
    processEvents();

    pressKey("F7");
    EXPECT_EQ(theTuneDisplay->floatingFrame(), nullptr);
    // The window that had the focus is gone, so the main frame is activated to receive the next
    // key.
    showAndActivate(theMainFrame.get());
    pressKey("F7");
    floatingCanvas();
    theTuneDisplay->floatingFrame()->Close();
    // No events are processed after Close(), so the display must let go of the frame at once and
    // not when the window is finally destroyed.
    EXPECT_EQ(theTuneDisplay->floatingFrame(), nullptr);

    theTuneDisplay->toggleFloatingFrame();
    floatingCanvas();
    theCommManager->firmwareUpgradeStarting.emit();
    EXPECT_EQ(theTuneDisplay->floatingFrame(), nullptr);
    // The frame returns by itself when the upgrade ends, without being toggled.
    theCommManager->firmwareUpgradeEnded.emit();
    floatingCanvas();
    EXPECT_EQ(theTuneDisplay->floatingFrame()->placement(), place);
    // Only one frame may be left after three closings, so the closed ones were destroyed and not
    // merely hidden.
    EXPECT_EQ(findWindows<eTuneDisplayFrame>(theMainFrame.get()).size(), 1);
}

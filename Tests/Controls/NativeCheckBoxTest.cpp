// The check boxes that a list draws from pictures look on screen as the toolkit's renderer draws them, in each state.
#include "Platform/NativeCheckBox.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

namespace
{
using NativeCheckBox = eWindowTest;

// One look of the box, described twice: by state and current for the picture, and by flags for the
// renderer. Both must mean the same, or the comparison fails.
struct eVariant
{
    eNativeCheck state;
    bool current;
    int rendererFlags;
};

// The order counts: the last checks of the test take 0, 1 and 2 as unchecked, checked and
// undetermined.
constexpr eVariant variants[] = {
    {eNativeCheck::unchecked, false, 0},
    {eNativeCheck::checked, false, wxCONTROL_CHECKED},
    {eNativeCheck::undetermined, false, wxCONTROL_UNDETERMINED},
    {eNativeCheck::unchecked, true, wxCONTROL_CURRENT},
    {eNativeCheck::checked, true, wxCONTROL_CHECKED | wxCONTROL_CURRENT},
    {eNativeCheck::undetermined, true, wxCONTROL_UNDETERMINED | wxCONTROL_CURRENT},
};
constexpr int gap = 30;

// The largest difference of a colour channel between the pictures, 255 when their sizes differ.
int largestDifference(const wxImage& a, const wxImage& b)
{
    // 255 is the most that a channel can differ, so it fails every limit; returning here also
    // keeps the loop from reading past the smaller picture.
    if (a.GetSize() != b.GetSize())
        return 255;
    int largest = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        largest = std::max(largest, std::abs(int{a.GetData()[i]} - int{b.GetData()[i]}));
    return largest;
}
}

TEST_F(NativeCheckBox, EachStateLooksAsTheRendererDrawsIt)
{
    wxFrame frame{nullptr, wxID_ANY, "Check boxes"};
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(&frame);
    const wxSize row{gap * static_cast<int>(std::size(variants)), size.y + 10};
    // Indexed by a bool: false is the renderer's window, true the one with pictures.
    std::array<wxWindow*, 2> windows{};
    std::array<int, 2> paints{};
    for (const bool pictures : {false, true})
    {
        wxWindow* window = windows[pictures] = new wxWindow{&frame, wxID_ANY, {10, pictures ? 60 : 10}, row};
        window->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The window and the flag are captured by value, since the paint comes after the loop's
        // variables are gone.
        window->Bind(wxEVT_PAINT, [&, window, pictures](wxPaintEvent&) {
            wxPaintDC dc{window};
            dc.SetBackground(wxBrush{wxColour{40, 90, 160}});
            dc.Clear();
            for (size_t v = 0; v < std::size(variants); ++v)
            {
                // The boxes start 30 pixels apart, variant 2 at x = 65. The screen pictures below
                // are cut out by the same sum, so change both together.
                const wxPoint at{5 + gap * static_cast<int>(v), 5};
                if (pictures)
                    dc.DrawBitmap(
                        nativeCheckBoxPicture(size, dc.GetContentScaleFactor(), variants[v].state, variants[v].current),
                        at, true);
                else
                    wxRendererNative::Get().DrawCheckBox(window, dc, {at, size}, variants[v].rendererFlags);
            }
            ++paints[pictures];
        });
    }
    frame.SetClientSize(row.x + 20, 2 * row.y + 60);
    showAndActivate(&frame);
    ASSERT_TRUE(processEventsUntil([&] { return paints[0] > 0 && paints[1] > 0; }));
    // The condition is never true, so this handles events for the whole time, letting late paints
    // finish before the screen is read.
    processEventsUntil([] { return false; }, 0.2);

    const auto picture = [&](bool pictures, size_t v) {
        const wxWindow* window = windows[pictures];
        return screenPicture({window->ClientToScreen(wxPoint{5 + gap * static_cast<int>(v), 5}), size});
    };
    for (size_t v = 0; v < std::size(variants); ++v)
        // Blending a picture rounds its edges' colours by a few steps.
        EXPECT_LE(largestDifference(picture(true, v), picture(false, v)), 8) << "variant " << v;
    // Two equally blank windows would pass the loop above; these two checks show that the states
    // really differ.
    EXPECT_GT(largestDifference(picture(true, 0), picture(true, 1)), 8) << "A tick shows.";
    EXPECT_GT(largestDifference(picture(true, 1), picture(true, 2)), 8) << "Undetermined is not ticked.";
}

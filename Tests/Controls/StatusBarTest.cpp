#include "UI/wx/StatusBar.h"
#include "Support/Windows/WindowTest.h"

#include <wx/sizer.h>

namespace
{
// Every shown field is wide enough for its text, in the font that the bar draws with.
testing::AssertionResult showsEveryTextWhole(const eStatusBar& bar, int fields)
{
    for (int index = 0; index < fields; ++index)
    {
        const eStatusBarField& field = bar.field(index);
        const wxString text = field.prefix + field.text;
        if (field.visible && bar.fieldRect(index).width < bar.GetTextExtent(text).x)
            return testing::AssertionFailure() << '"' << text << "\" is cut";
    }
    return testing::AssertionSuccess();
}
} // namespace

// The fields are filled while the window is built, before the bar has its width: the font fits the width it gets,
// and fits again when a text grows.
TEST(StatusBar, TheFontFitsTheWidthThatTheBarIsGivenAndEachTextThatGrows)
{
    startToolkit();
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Status", wxDefaultPosition, {420, 120}};
    auto* bar = new eStatusBar{frame};
    const wxFont designed = bar->GetFont();
    for (const char* text : {"CONNECTED", "FW: 90.3", "Device name: Car"})
        bar->addField({.prefix = "", .text = text});
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->AddStretchSpacer();
    sizer->Add(bar, wxSizerFlags().Expand());
    frame->SetSizer(sizer);
    showAndActivate(frame);
    processEvents();
    EXPECT_EQ(bar->GetFont(), designed);
    EXPECT_TRUE(showsEveryTextWhole(*bar, 3));

    bar->setFieldText(2, "Device name: Halvorn test bench number two");
    processEvents();
    EXPECT_LT(bar->GetFont().GetFractionalPointSize(), designed.GetFractionalPointSize());
    EXPECT_TRUE(showsEveryTextWhole(*bar, 3));
    frame->Destroy();
}

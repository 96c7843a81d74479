#include "SmallDevice/Windows/TDPreviewDialog.h"
#include "SmallDevice/Windows/ChangelogView.h"

#include "Support/Windows/WindowTest.h"

#include <wx/button.h>

using testing::HasSubstr;

namespace
{
using ChangelogPreview = eWindowTest;

TEST_F(ChangelogPreview, ShowsEveryVersionOfTheFile)
{
    const wxString path =
        writeFile("PendixChangelog.td", "## 1.10 2024-02-03\nSteadier idle.\n## 1.11-beta 2024-03-04\nTrying.\n"
                                        "## 1.12-experimental 2024-04-01\nBold.\n");
    withModalDialog([&] { previewChangelogFile(path); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Preview: " + path);
                        auto* view = findWindows<eTSChangelogView>(&dialog).at(0);
                        const std::string text = view->ToText().utf8_string();
                        EXPECT_THAT(text, HasSubstr("Steadier idle."));
                        EXPECT_THAT(text, HasSubstr("Trying."));
                        EXPECT_THAT(text, HasSubstr("Bold."));
                        EXPECT_GT(view->GetSize().y, dialog.GetClientSize().y / 2) << "the view takes the height";
                        click(dialog.FindWindow(wxID_OK));
                    });
}

TEST_F(ChangelogPreview, AFileThatCannotBeReadOpensAnEmptyView)
{
    const wxString path = tempPath("missing/GoneChangelog.TD");
    withModalDialog([&] { previewChangelogFile(path); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Preview: " + path);
                        EXPECT_EQ(findWindows<eTSChangelogView>(&dialog).at(0)->ToText(), "");
                        EXPECT_TRUE(dialog.FindWindow(wxID_CANCEL));
                    });
    EXPECT_TRUE(prompter.messages.empty());
}
} // namespace

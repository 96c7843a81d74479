/*
 * Drives the change-log preview and the program's start, and reads the outcome from three places:
 * the open dialog's controls, the messages that the prompter gathered, and the exit code. A test
 * that expects a dialog gives withModalDialog two functions, one that opens it and one that
 * inspects it and clicks OK. The test that expects refusals puts a counting hook in front of the
 * dialogs instead. The start is called with two lambdas in place of the window and the preview, so
 * what would have opened is only counted or noted.
 */
#include "SmallDevice/Windows/TDPreviewDialog.h"
#include "SmallDevice/Windows/ChangelogView.h"

#include "Application/SmallDeviceStart.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/modalhook.h>

using testing::ElementsAre;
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

// Counts the dialogs that would open, and shows none of them.
class eDialogCounter : public wxModalDialogHook
{
public:
    eDialogCounter() { Register(); }
    ~eDialogCounter() override { Unregister(); }
    int count = 0;

protected:
    // An answer other than wxID_NONE makes ShowModal return it at once, so a preview that opened
    // by mistake would be counted and would not block the test.
    int Enter(wxDialog*) override { return ++count, wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

TEST_F(ChangelogPreview, APathThatHoldsNoChangeLogIsRefusedWithTheReasonAndNoEmptyPreview)
{
    namespace fs = std::filesystem;
    const wxString folder = tempPath("notes.td"), zeros = tempPath("zeros.td"), dangling = tempPath("dangling.td"),
                   fifo = tempPath("fifo.td"), huge = tempPath("huge.td");
    createFolders(folder);
    fs::create_symlink("/dev/zero", zeros.utf8_string());
    fs::create_symlink(tempPath("gone").utf8_string(), dangling.utf8_string());
    // Opening a FIFO for reading waits until a writer comes, and /dev/zero has no end, so these
    // two cases come back only if the file's type is looked at before its content is read.
    ASSERT_EQ(mkfifo(fifo.utf8_str(), 0600), 0);
    std::ofstream{huge.utf8_string()};
    // 3 << 30 is 3,221,225,472 bytes, or 3072 MB of 2^20 bytes, as the message prints it. The
    // suffix is needed because the number does not fit a 32-bit int.
    fs::resize_file(huge.utf8_string(), 3ull << 30); // Sparse: it takes no room on the disk.
    const std::pair<wxString, std::string> cases[] = {
        {tempPath("missing/GoneChangelog.TD"), "File not found!"},
        {dangling, "File not found!"},
        {folder, "Opened path is a folder, not a file!"},
        {zeros, "Opened path is not a regular file and cannot be loaded!"},
        {fifo, "Opened path is not a regular file and cannot be loaded!"},
        {huge, "Opened file is too large to be loaded (3072.0 MB): no file of this kind reaches 1 MB!"},
    };
    for (const auto& [path, message] : cases)
    {
        SCOPED_TRACE(path.utf8_string());
        const eDialogCounter dialogs;
        EXPECT_FALSE(previewChangelogFile(path));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(message));
        EXPECT_EQ(dialogs.count, 0);
    }
}

TEST_F(ChangelogPreview, AChangeLogMarkedAsUtf8ThatIsNotIsReadAsLatin1)
{
    // E9 opens a three-byte sequence in UTF-8, which a space cannot continue, and FF occurs in no
    // UTF-8 text. In Latin-1 each byte is the code point of the same number, hence U+00E9 and
    // U+00FF.
    const wxString path = writeFile("Odd.td", "\xEF\xBB\xBF## 1.0 2024-01-01\nCaf\xE9 \xFF ok\n");
    withModalDialog([&] { EXPECT_TRUE(previewChangelogFile(path)); },
                    [&](wxDialog& dialog) {
                        EXPECT_THAT(findWindows<eTSChangelogView>(&dialog).at(0)->ToText(),
                                    HasSubstr(L"Caf\u00E9 \u00FF ok"));
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_TRUE(prompter.messages.empty());
}

// The mode holds the adapter of the link while its window runs.
using SmallDeviceStart = eWindowed<eLinkTest>;

TEST_F(SmallDeviceStart, AChangeLogNamedInNoUtf8IsReportedAndNeitherItNorTheWindowOpens)
{
    // As a killed save leaves it: a save would take it.
    createFolders(userPath("Pendix"));
    std::ofstream{userPath("Pendix/.saving-4242-0").utf8_string()} << "half a project";
    int windows = 0;
    std::vector<wxString> previewed;
    const auto runWindow = [&](eTarselSession&) { return ++windows, 0; };
    // Notes each path, and answers false for gone.td alone, as a preview that was refused does.
    const auto preview = [&](const wxString& path) { return previewed.push_back(path), path != "gone.td"; };

    EXPECT_EQ(startSmallDeviceMode({"-dev"}, {L"Caf\uFFFD.td", L"other\uFFFD.bin"}, runWindow, preview), 1);
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("The file 'Caf\xEF\xBF\xBD.td' cannot be opened, because its name is not valid UTF-8. "
                            "Rename it, and open it again."));
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(previewed.empty());
    EXPECT_FALSE(wxFileExists(userPath("Pendix/.saving-4242-0"))) << "what a killed save left";

    // The others named are still shown; one that could not be is an exit code too.
    EXPECT_EQ(startSmallDeviceMode({"a.td"}, {L"Caf\uFFFD.TD"}, runWindow, preview), 1);
    EXPECT_EQ(startSmallDeviceMode({"a.td", "gone.td"}, {}, runWindow, preview), 1);
    EXPECT_EQ(startSmallDeviceMode({"a.td"}, {L"other\uFFFD.bin"}, runWindow, preview), 0);
    // The first call gave nothing, the second a.td, the third a.td and gone.td, the fourth a.td.
    // The one message left is the second call's, whose .TD in capitals counts as a change log too;
    // the .bin names cause none.
    EXPECT_THAT(previewed, ElementsAre("a.td", "a.td", "gone.td", "a.td"));
    EXPECT_EQ(prompter.takeMessages().size(), 1u);
    EXPECT_EQ(startSmallDeviceMode({}, {L"other\uFFFD.bin"}, runWindow, preview), 0);
    EXPECT_EQ(windows, 1);
}
} // namespace

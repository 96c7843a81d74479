/*
 * Opens the program's prompts for real and checks what they show and what each call returns. A
 * prompt blocks its caller in a modal loop, so its answer has to be arranged first: by a callback
 * that inspects the dialog and presses a key, by a hook that is asked before a dialog opens, or by
 * a child process that types from outside. These helpers and the test share local variables by
 * reference, and most results are compared after the call has returned. The last test leaves
 * dialogs aside and counts the visible pixels of the icons.
 */
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/ScopeExit.h"
#include "Support/ChildProcess.h"
#include "Support/Windows/WindowTest.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/MessageBox.h"
#include "UI/wx/SplashScreen.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace
{
class Prompts : public eWindowTest
{
protected:
    eWindowPrompter dialogs;
};

// Answers the desktop's own dialogs, which cannot be reached as windows.
class eNativeDialogUser : public wxModalDialogHook
{
public:
    // The hook works from here until the base class unregisters it on destruction, so an object of
    // this type must live across the call that opens the dialog. The answer is moved in before
    // Register makes it reachable.
    explicit eNativeDialogUser(std::function<int(wxDialog&)> answer) : m_answer(std::move(answer)) { Register(); }

private:
    // wxID_NONE lets the dialog open as usual; any other value becomes the result of ShowModal,
    // and the dialog is never shown.
    int Enter(wxDialog* dialog) override { return m_answer(*dialog); }
    void Exit(wxDialog*) override {}

    std::function<int(wxDialog&)> m_answer;
};
}

TEST_F(Prompts, AMessageShowsTheIconOfItsKindAndEscapeAnswersCancelOrNo)
{
    struct eCase
    {
        eMessage message;
        const char* icon;
        std::vector<wxString> buttons; // In their order on the screen.
        // What showMessage returns after Escape: a flag such as wxCANCEL, not an identifier such
        // as wxID_CANCEL.
        int escape;
        int enter;
    };
    // Escape takes Cancel where there is one, else No, else OK. Return takes the default button,
    // which wxNO_DEFAULT moves from Yes to No. Without an icon flag the kind follows from the
    // buttons: "Save?" with Yes and No is a question, "Done." with OK and Cancel is information.
    const eCase cases[] = {
        {{"Lost.", wxOK | wxICON_ERROR}, "Error", {"OK"}, wxOK, wxOK},
        {{"Sure?", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING}, "Warning", {"No", "Yes"}, wxNO, wxNO},
        {{"Save?", wxYES_NO | wxCANCEL, {}, {"Save", "Discard"}},
         "Question",
         {"Discard", "Cancel", "Save"},
         wxCANCEL,
         wxYES},
        {{"Done.", wxOK | wxCANCEL}, "Information", {"Cancel", "OK"}, wxCANCEL, wxOK},
        // Beside Cancel, No is a button of its own too.
        {{"Exit?", wxYES_NO | wxCANCEL | wxNO_DEFAULT, {}, {"Exit", "Keep and exit"}},
         "Question",
         {"Keep and exit", "Cancel", "Exit"},
         wxCANCEL,
         wxNO},
    };
    for (const eCase& each : cases)
    {
        // A key closes the box, so each case is opened once for each key.
        for (const char* key : {"Escape", "Return"})
        {
            // Zero is none of the button flags, so an answer that was never assigned fails the
            // comparison below.
            int answer = 0;
            withModalDialog([&] { answer = dialogs.showMessage(each.message); },
                            [&](wxDialog& dialog) {
                                const std::vector<wxStaticBitmap*> icons = findWindows<wxStaticBitmap>(&dialog);
                                // Leaves the callback before icons[0] would be read from an empty
                                // vector.
                                ASSERT_EQ(icons.size(), 1u) << each.message.text;
                                EXPECT_EQ(icons[0]->GetName(), each.icon);
                                EXPECT_TRUE(icons[0]->GetBitmap().IsOk());
                                const wxRect text = findWindows<wxStaticText>(&dialog).at(0)->GetRect();
                                EXPECT_GE(icons[0]->GetPosition().x, 10);
                                // GetRight is the last column inside the icon: one at x 10 that is
                                // 48 wide ends at 57, and the text may start at 67.
                                EXPECT_GE(text.x, icons[0]->GetRect().GetRight() + 10);
                                EXPECT_GE(text.y, 10);

                                std::vector<wxButton*> buttons = findWindows<wxButton>(&dialog);
                                // Sorted by position, so that the labels compare with the order on
                                // the screen and not with the order in which findWindows meets the
                                // buttons.
                                std::ranges::sort(buttons, {}, [](wxButton* b) { return b->GetPosition().x; });
                                std::vector<wxString> labels;
                                for (const wxButton* button : buttons)
                                {
                                    labels.push_back(button->GetLabelText());
                                    // A button wider than its best size has been stretched by the
                                    // layout.
                                    EXPECT_LE(button->GetSize().x, button->GetBestSize().x) << labels.back();
                                    EXPECT_LE(button->GetRect().GetRight(), dialog.GetClientSize().x - 10);
                                }
                                EXPECT_EQ(labels, each.buttons);
                                pressKey(key);
                            });
            // The key is a plain character pointer; without the std::string the comparison would
            // be one of addresses, not of letters.
            EXPECT_EQ(answer, std::string{key} == "Escape" ? each.escape : each.enter)
                << each.message.text << " " << key;
        }
    }
}

TEST_F(Prompts, AShortMessageIsAsWideAsItsCaption)
{
    withModalDialog(
        [&] {
            // The text is much shorter than the caption, so a box sized by its text alone would
            // fail the width check.
            dialogs.showMessage({"Tarsel 2.0", wxOK, "About Halvorn VELLIX Client"});
        },
        [&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "About Halvorn VELLIX Client");
            // The font is handed over because GetTextExtent would otherwise measure in the
            // dialog's own, which is narrower than its bold.
            const wxFont bold = dialog.GetFont().Bold();
            int caption = 0;
            dialog.GetTextExtent(dialog.GetTitle(), &caption, nullptr, nullptr, nullptr, &bold);
            // Beside the caption, the window manager puts the window's icon and three buttons.
            EXPECT_GE(dialog.GetClientSize().x, caption + 100);
            pressKey("Return");
        });
}

// A list of left-out signals, say, that is taller than the screen: its box stays on the screen with its button, and
// the text scrolls, to its last line.
TEST_F(Prompts, AMessageTallerThanTheScreenScrollsWithItsButtonsInView)
{
    wxString text;
    for (int line = 1; line <= 150; ++line)
        text += wxString::Format("Signal 'Wide%da' of message 'Msg%d' was left out.\n", line, line);
    text += "... and 45 more.";
    withModalDialog(
        [&] {
            dialogs.showMessage({text, wxOK | wxICON_WARNING});
        },
        [&](wxDialog& dialog) {
            const wxSize client = dialog.GetClientSize();
            EXPECT_LE(client.y, getClientAreaLimit().y);
            const wxRect button = findWindows<wxButton>(&dialog).at(0)->GetRect();
            EXPECT_LE(button.GetBottom(), client.y) << "the OK button is in view";

            const wxStaticText* label = findWindows<wxStaticText>(&dialog).at(0);
            // The label holds the whole text: what does not fit is scrolled out of view, not left
            // out.
            EXPECT_EQ(label->GetLabelText(), text);
            // Null where the label lies in something other than a scrolled window, which the next
            // check reports.
            const auto* scroller = dynamic_cast<const wxScrolledWindow*>(label->GetParent());
            ASSERT_TRUE(scroller) << "the text is cut at the bottom of the box instead";
            // The scroller's own rectangle is relative to its parent; going through the screen
            // gives the dialog's coordinates whatever lies between them.
            EXPECT_LE(dialog.ScreenToClient(scroller->GetScreenRect().GetBottomRight()).y, client.y);
            // The virtual height must cover the label, or its end could not be scrolled to. The
            // visible height must be less, or this text would not test scrolling at all.
            EXPECT_GE(scroller->GetVirtualSize().y, label->GetSize().y) << "the last line can be reached";
            EXPECT_LT(scroller->GetClientSize().y, label->GetSize().y);
            pressKey("Return");
        });
}

TEST_F(Prompts, AMessageOverTheSplashScreenOutlivesIt)
{
    // The weak reference becomes null when the window is deleted, which is what the wait below
    // looks for.
    wxWeakRef<wxWindow> splash = new TextSplashScreen{0};
    int answer = 0;
    withModalDialog([&] { answer = dialogs.showMessage({"The settings could not be read."}); },
                    [&](wxDialog& dialog) {
                        // A child window is destroyed together with its parent, so the box must
                        // not belong to the splash screen.
                        EXPECT_EQ(dialog.GetParent(), nullptr);
                        // Destroy on a top-level window only schedules the deletion; events have
                        // to run before it happens.
                        splash->Destroy();
                        processEventsUntil([&] { return !splash; });
                        pressKey("Return");
                    });
    EXPECT_EQ(answer, wxOK);
}

TEST_F(Prompts, AChoiceStartsOnAnEnabledOptionAndHoldsTheLinkOff)
{
    int depth = 0;
    // Each opening adds one and each closing takes one away: 1 while the dialog is open and 0
    // afterwards means that the two signals came in a pair.
    const eSubscription subscription = dialogs.prompting.subscribe([&](bool open) { depth += open ? 1 : -1; });
    std::optional<int> choice;
    withModalDialog(
        [&] {
            // The first option is disabled, so Return without any selection must give index 1,
            // "Defaults". An empty choice would not equal 1 either.
            choice = dialogs.choose({"Damaged.", {{"Last good", false}, {"Defaults"}}});
        },
        [&](wxDialog&) {
            EXPECT_EQ(depth, 1);
            pressKey("Return");
        });
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(depth, 0);
}

TEST_F(Prompts, ATextOfTooManyBytesIsOfferedAgainForMending)
{
    std::vector<wxString> seen;
    const eNativeDialogUser user{[&](wxDialog& dialog) {
        // The entry comes first with "°°°", six bytes in UTF-8 where four are allowed, and is
        // accepted unchanged as nothing has been seen yet. That brings the message box, whose text
        // is kept. The entry then comes again, is cut to two characters, or four bytes, and
        // passes.
        if (const auto* box = dynamic_cast<eMessageBox*>(&dialog))
            seen.push_back(box->text());
        else if (auto* entry = dynamic_cast<wxTextEntryDialog*>(&dialog); !seen.empty())
            entry->SetValue(entry->GetValue().Left(2));
        return wxID_OK;
    }};
    EXPECT_EQ(dialogs.askText({.value = L"°°°", .maxBytes = 4, .tooLongMessage = "Too long."}), wxString{L"°°"});
    EXPECT_THAT(seen, testing::ElementsAre("Too long."));
}

TEST_F(Prompts, AnAddedExtensionNeverOverwritesUnasked)
{
    const wxString existing = writeFile("engine.v2.vellix", "the old tune");
    // The chooser completes a typed name to the longest name its folder shares with it once the folder has loaded;
    // a second project keeps that completion from reaching the existing name itself.
    writeFile("engine.v2b.vellix", "another tune");
    std::vector<std::string> questions;
    // The chooser itself opens, to be worked by the child process; the question about overwriting
    // is answered with Yes without being shown.
    const eNativeDialogUser user{[&](wxDialog& dialog) {
        const auto* box = dynamic_cast<eMessageBox*>(&dialog);
        if (box)
            questions.push_back(box->text().utf8_string());
        return box ? wxID_YES : wxID_NONE;
    }};
    // Started before the call that blocks. It waits for the chooser's window, activates it and
    // presses Return up to 100 times, 300 ms apart, so a press that comes before the chooser is
    // ready is not the last.
    const eChildProcess hand{{"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Save$", "windowactivate",
                              "--sync", "key", "--window", "0", "--repeat", "100", "--repeat-delay", "300", "Return"}};
    // The ".v2" must not pass for the extension: "engine.v2" becomes "engine.v2.vellix", which is
    // the existing file.
    EXPECT_EQ(dialogs.askFileToSave({"Save", "Projects|*.vellix", home.path(), "engine.v2"}), existing);
    EXPECT_THAT(questions, testing::ElementsAre(testing::HasSubstr("already exists")));
}

// The chooser proposes "run.vellixlog" with its stem selected: typing the whole name over it gives the name typed, not
// "run.vellixlog.vellixlog", and an existing file of that name is asked about.
TEST_F(Prompts, AWholeNameTypedOverTheProposedStemGetsItsExtensionOnce)
{
    // The round without the file has to come first, as the second one writes it and nothing here
    // removes it.
    for (const bool exists : {false, true})
    {
        const wxString typed = joinPath(home.path(), "run.vellixlog");
        if (exists)
            writeFile("run.vellixlog", "the old log");
        std::vector<std::string> questions;
        const eNativeDialogUser user{[&](wxDialog& dialog) {
            const auto* box = dynamic_cast<eMessageBox*>(&dialog);
            if (box)
                questions.push_back(box->text().utf8_string());
            return box ? wxID_YES : wxID_NONE;
        }};
        // The pause after activation gives the chooser time to settle before the name is typed in
        // place of the selection.
        const eChildProcess hand{{"sh", "-c",
                                  "xdotool search --sync --onlyvisible --name '^Save log$' windowactivate --sync; "
                                  "sleep 1; xdotool type --delay 20 run.vellixlog; sleep 0.5; xdotool key Return"}};
        // Typing over the selected "log" leaves "run.vellixlog.vellixlog" in the field, and the
        // result must carry the extension once.
        EXPECT_EQ(dialogs.askFileToSave({"Save log", "Logs|*.vellixlog", home.path(), "log.vellixlog"}), typed)
            << exists;
        EXPECT_EQ(questions.size(), exists ? 1U : 0U) << exists;
    }
}

// The chooser opens at the size it last had, on this screen or a larger one, or at one made for its font: on a scaled
// or smaller screen it still lies within the work area, with its buttons on the screen. The window manager here shrinks
// a dialog to fit, and others do not: the dialog asks for no more itself.
TEST_F(Prompts, AFileChooserLiesWithinTheWorkArea)
{
    const std::unique_ptr<GSettings, void (*)(gpointer)> chooser{g_settings_new("org.gtk.Settings.FileChooser"),
                                                                 g_object_unref};
    // Runs however the test ends, and before the settings object is released, since locals are
    // destroyed in reverse order.
    const eScopeExit forget{[&] { g_settings_reset(chooser.get(), "window-size"); }};
    struct eCase
    {
        wxSize workArea;
        wxSize lastSize; // -1: none kept.
    };
    const eCase cases[] = {{{960, 540}, {-1, -1}}, {{960, 540}, {1800, 1000}}, {{1366, 768}, {1800, 1000}}};
    for (const eCase& each : cases)
    {
        const eSmallerWorkArea screen{each.workArea.x, each.workArea.y};
        for (const bool save : {false, true})
        {
            // Set anew for each dialog, so that a size kept by the one before does not carry over.
            g_settings_set(chooser.get(), "window-size", "(ii)", each.lastSize.x, each.lastSize.y);
            const std::string where =
                wxString::Format("%s in %dx%d, kept %dx%d", save ? "Save" : "Open", each.workArea.x, each.workArea.y,
                                 each.lastSize.x, each.lastSize.y)
                    .utf8_string();
            // Measured once the window manager has framed the dialog and the chooser has taken its size.
            wxRect frame;
            wxSize largest;
            wxWeakRef<wxDialog> open;
            wxTimer measure;
            // The frame counts as settled when two readings in a row agree. It starts empty, so
            // the first reading never ends the wait: readings A, B, B close the dialog on the
            // third.
            measure.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                auto* window = open ? GTK_WIDGET(open->GetHandle()) : nullptr;
                // Until the widget is mapped there may be no window to measure; the next tick
                // tries again.
                if (!window || !gtk_widget_get_mapped(window))
                    return;
                const Window id = GDK_WINDOW_XID(gtk_widget_get_window(window));
                const wxRect now = windowFrame(id);
                if (!now.IsEmpty() && now == frame)
                {
                    // Read before EndModal, while the window still exists.
                    largest = windowMaximumSize(id);
                    open->EndModal(wxID_CANCEL);
                }
                frame = now;
            });
            // The timer is started just before the dialog opens and fires within its modal loop,
            // which blocks the test meanwhile.
            const eNativeDialogUser user{[&](wxDialog& dialog) {
                open = &dialog;
                measure.Start(200);
                return wxID_NONE;
            }};
            const eFileRequest request{"Choose", "Projects|*.vellix", home.path(), "engine"};
            save ? dialogs.askFileToSave(request) : dialogs.askFileToOpen(request);
            measure.Stop();

            const wxRect area = screenWorkArea();
            EXPECT_TRUE(area.Contains(frame))
                << where << ": the frame is " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
            // The product is zero as soon as one of the two directions has no limit.
            EXPECT_GT(largest.x * largest.y, 0) << where << ": the dialog may grow to any size";
            EXPECT_LE(largest.x, area.width) << where;
            EXPECT_LE(largest.y, area.height) << where;
        }
    }
}

using Icons = eWindowTest;

TEST_F(Icons, EveryOneDrawsSomething)
{
    wxArrayString files;
    ASSERT_GT(wxDir::GetAllFiles(resourcePath("Icons"), &files), 0u);
    // A name without a picture has to draw something too.
    files.Add("aNameThatIsNoIcon");
    for (const wxString& file : files)
    {
        // GetName drops the folder and the extension, which leaves the name that the library is
        // asked for.
        const wxImage image = theIconLibrary->getBitmap(wxFileName{file}.GetName()).ConvertToImage();
        ASSERT_TRUE(image.IsOk() && image.HasAlpha()) << file;
        const std::span alpha{image.GetAlpha(), static_cast<size_t>(image.GetWidth() * image.GetHeight())};
        // At least nine pixels must be clearly opaque; faint ones, with an alpha of 100 or less
        // out of 255, do not count.
        EXPECT_GT(std::ranges::count_if(alpha, [](uint8_t value) { return value > 100; }), 8) << file;
    }
}

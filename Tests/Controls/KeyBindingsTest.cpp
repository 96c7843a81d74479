#include "Support/Windows/WindowTest.h"
#include "UI/Dialogs/KeysWizardDialog.h"
#include "UI/Dialogs/OptionsDialog.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Panes/Commands.h"
#include "UI/Tables/TableGridCtrl.h"

using testing::ElementsAre;
using testing::HasSubstr;

// The wizard lists what the command table offers: here every key action, by its context.
class Shortcuts : public eWindowTest
{
protected:
    Shortcuts()
    {
        const std::tuple<const char*, const char*, eShortcut> menuKeys[] = {
            {"eKEY_GLOBAL_SAVE_PROJECT", "File->Save project", {.key = 'S', .ctrl = true}},
            {"eKEY_GLOBAL_SET_DEVICE_1", "Devices->Set device #1", {.key = '1', .ctrl = true, .shift = true}},
            {"eKEY_GLOBAL_PREVIOUS_WINDOW", "Windows->Previous window", {.key = WXK_TAB, .shift = true}},
            {"eKEY_GLOBAL_ABOUT", "Help->About", {}},
            {"eKEY_GLOBAL_DESKTOP_5", "Desktops->Select desktop 5", {.key = '5', .ctrl = true}},
        };
        for (const auto& [keyId, name, key] : menuKeys)
            theCommands->add({.label = name, .keyId = keyId, .defaultKey = key, .title = name});
        eTableGridCtrl::addKeyRows(*theCommands);
        eGraphLogWindow::addKeyRows(*theCommands);
    }

    static eKey keyAction(const char* keyId) { return theKeyBindings->find(keyId); }

    eSingleOwner<eCommandTable> commands{theCommands};
};

TEST_F(Shortcuts, RealKeysFindTheirActions)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Keys");
    auto* window = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    int action = eKeyBindings::noAction;
    window->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) { action = theKeyBindings->findAction(event, false); });
    showAndActivate(frame);
    focusWindow(window);

    const std::pair<const char*, int> cases[] = {{"ctrl+s", keyAction("eKEY_GLOBAL_SAVE_PROJECT")},
                                                 {"shift+equal", keyAction("eKEY_TABLE_INCREASE_VALUE_COARSE")},
                                                 {"shift+minus", keyAction("eKEY_TABLE_DECREASE_VALUE_COARSE")},
                                                 {"ctrl+shift+1", keyAction("eKEY_GLOBAL_SET_DEVICE_1")},
                                                 {"alt+grave", keyAction("eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_OFF")},
                                                 {"shift+Tab", keyAction("eKEY_GLOBAL_PREVIOUS_WINDOW")},
                                                 {"q", eKeyBindings::noAction}};
    for (const auto& [keys, expected] : cases)
    {
        pressKey(keys);
        EXPECT_EQ(action, expected) << keys;
    }

    // Keys outside Latin-1 arrive with the code 0, which also stands for "no shortcut".
    EXPECT_EQ(theKeyBindings->findAction(wxKeyEvent{wxEVT_KEY_DOWN}, false), eKeyBindings::noAction);
}

TEST_F(Shortcuts, TheWizardRefusesAsksAndAssigns)
{
    eKeysWizardDialog wizard(nullptr);
    wizard.assignShortcut(keyAction("eKEY_GLOBAL_ABOUT"), {'A'});
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {'5'});
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {.key = '5', .ctrl = true});
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(HasSubstr("one-key shortcuts"), HasSubstr("reserved"),
                            "Ctrl+5 is already assigned to Desktops->Select desktop 5. \nDo you want to take over?"));
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_GLOBAL_ABOUT")), "");
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_TABLE_COPY")), "Ctrl+C");

    prompter.answers = {wxYES};
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {.key = '5', .ctrl = true});
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_TABLE_COPY")), "Ctrl+5");
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_GLOBAL_DESKTOP_5")), "");
}

TEST_F(Shortcuts, ATypedShortcutHoldsOnOkAndAfterARestartButNotOnCancel)
{
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        withModalDialog([] { eKeysWizardDialog{nullptr}.ShowModal(); },
                        [button](wxDialog& wizard) {
                            // The third row, by name: File->Save project.
                            for (const char* keys : {"Down", "Down", "Return", "ctrl+shift+F6"})
                                pressKey(keys);
                            click(wizard.FindWindow(button));
                        });
        theKeyBindings->storeInSettings();
        eKeyBindings restarted = *theKeyBindings;
        restarted.loadDefaults();
        restarted.loadFromSettings();
        EXPECT_EQ(restarted.shortcutText(keyAction("eKEY_GLOBAL_SAVE_PROJECT")),
                  button == wxID_OK ? "Ctrl+Shift+F6" : "Ctrl+S");
    }
}

using Options = eWindowTest;

TEST_F(Options, ChangeOnOkOnly)
{
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        withModalDialog([] { showOptionsDialog(nullptr); },
                        [button](wxDialog& dialog) {
                            click(findWindows<wxCheckBox>(&dialog).front());
                            findWindows<wxChoice>(&dialog).back()->SetSelection(2);
                            click(dialog.FindWindow(button));
                        });
        EXPECT_EQ(theSettings->getSettingValue(eSetting::skipProjectSaveDialog), button == wxID_OK);
        EXPECT_EQ(theSettings->getSettingValue(eSetting::gaugesStyle), button == wxID_OK ? 3 : 1);
    }
}

TEST_F(Options, TheLiveLogMemoryIsChosenWithItsLength)
{
    EXPECT_EQ(liveLogMemoryCap(theSettings->getSettingValue(eSetting::liveLogMemory)), size_t{512} << 20);
    withModalDialog([] { showOptionsDialog(nullptr); },
                    [](wxDialog& dialog) {
                        const auto labels = findWindows<wxStaticText>(&dialog);
                        const auto label = std::ranges::find(labels, "&Live log: the last 5 hours, in at most",
                                                             &wxStaticText::GetLabel);
                        ASSERT_NE(label, labels.end());
                        auto* choice = dynamic_cast<wxChoice*>((*label)->GetContainingSizer()->GetItem(1)->GetWindow());
                        ASSERT_TRUE(choice);
                        EXPECT_EQ(choice->GetStringSelection(), "512 MB");
                        EXPECT_EQ(choice->GetCount(), 5u);
                        choice->SetStringSelection("256 MB");
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_EQ(liveLogMemoryCap(theSettings->getSettingValue(eSetting::liveLogMemory)), size_t{256} << 20);
}

// The longest label, of the live log, is wider than its share of the line: it still ends clear of its list, and the
// lists stand in one column.
TEST_F(Options, EachLabelEndsClearOfItsList)
{
    withModalDialog([] { showOptionsDialog(nullptr); },
                    [](wxDialog& dialog) {
                        std::set<int> columns;
                        for (const wxChoice* choice : findWindows<wxChoice>(&dialog))
                        {
                            wxSizer* line = choice->GetContainingSizer();
                            const wxWindow* label = line->GetItem(size_t{0})->GetWindow();
                            ASSERT_TRUE(label);
                            EXPECT_GE(choice->GetPosition().x - label->GetRect().GetRight(), 6) << label->GetLabel();
                            EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
                            columns.insert(choice->GetPosition().x);
                        }
                        EXPECT_EQ(columns.size(), 1u);
                    });
}

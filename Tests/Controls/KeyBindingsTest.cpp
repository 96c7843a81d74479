/*
 * Tests the program's key bindings with real key presses, through the wizard, and directly on a
 * table of key actions; the last tests cover the options dialog. The Shortcuts fixture first fills
 * the shared command table, then the tests look up actions by their id in theKeyBindings. The
 * KeyActions tests open no window and build tables of their own, so the numbers they bring stay
 * apart from the shared ones. Tests with a modal dialog work its controls while it is open and
 * check the settings after it has closed.
 */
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
        // Two of these matter to the wizard's test: About has no default key, so its text starts
        // empty, and desktop 5 holds Ctrl+5, which another action then asks for.
        const std::tuple<eKey, const char*, const char*, eShortcut> menuKeys[] = {
            {eKey{73}, "eKEY_GLOBAL_SAVE_PROJECT", "File->Save project", {.key = 'S', .ctrl = true}},
            {eKey{87}, "eKEY_GLOBAL_SET_DEVICE_1", "Devices->Set device #1", {.key = '1', .ctrl = true, .shift = true}},
            {eKey{134}, "eKEY_GLOBAL_PREVIOUS_WINDOW", "Windows->Previous window", {.key = WXK_TAB, .shift = true}},
            {eKey{82}, "eKEY_GLOBAL_ABOUT", "Help->About", {}},
            {eKey{116}, "eKEY_GLOBAL_DESKTOP_5", "Desktops->Select desktop 5", {.key = '5', .ctrl = true}},
        };
        for (const auto& [action, keyId, name, key] : menuKeys)
            theCommands->add({.label = name, .action = action, .keyId = keyId, .defaultKey = key, .title = name});
        // The grid and the graph bring their own rows, from which the tests below take the
        // eKEY_TABLE and eKEY_GRAPH_LOG actions.
        eTableGridCtrl::addKeyRows(*theCommands);
        eGraphLogWindow::addKeyRows(*theCommands);
    }

    // An id that no row brought gives eKEY_NONE, so a misspelt id here shows as a failed
    // comparison.
    static eKey keyAction(const char* keyId) { return theKeyBindings->find(keyId); }

    // As a member it is set up before the constructor's body runs, which already uses theCommands
    // to add the rows.
    eSingleOwner<eCommandTable> commands{theCommands};
};

TEST_F(Shortcuts, RealKeysFindTheirActions)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Keys");
    // Without wxWANTS_CHARS the toolkit may keep Tab for moving the focus, and the shift+Tab case
    // would not reach the handler.
    auto* window = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    int action = eKeyBindings::noAction;
    window->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) { action = theKeyBindings->findAction(event, false); });
    showAndActivate(frame);
    focusWindow(window);

    // Neighbouring cases expect different actions, because the last result stays in the variable:
    // a key press that never arrived would leave the previous case's action and fail. For the same
    // reason "q", which has no binding, comes after a key that has one.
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
    // The dialog is never shown: its assignments are called directly, and what it would ask or
    // tell the user is collected by the prompter.
    eKeysWizardDialog wizard(nullptr);
    wizard.assignShortcut(keyAction("eKEY_GLOBAL_ABOUT"), {'A'});
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {'5'});
    // No answer has been prepared for this question, and without a yes the shortcut stays where it
    // is.
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {.key = '5', .ctrl = true});
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(HasSubstr("one-key shortcuts"), HasSubstr("reserved"),
                            "Ctrl+5 is already assigned to Desktops->Select desktop 5. \nDo you want to take over?"));
    // After the three attempts both actions keep what they had: nothing for About and the default
    // Ctrl+C for the table's copy.
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_GLOBAL_ABOUT")), "");
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_TABLE_COPY")), "Ctrl+C");

    // The same assignment, now answered with yes, moves the shortcut: the former owner is left
    // with none, so Ctrl+5 never belongs to both.
    prompter.answers = {wxYES};
    wizard.assignShortcut(keyAction("eKEY_TABLE_COPY"), {.key = '5', .ctrl = true});
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_TABLE_COPY")), "Ctrl+5");
    EXPECT_EQ(theKeyBindings->shortcutText(keyAction("eKEY_GLOBAL_DESKTOP_5")), "");
}

TEST_F(Shortcuts, ATypedShortcutHoldsOnOkAndAfterARestartButNotOnCancel)
{
    // Cancel comes first, while the defaults still hold; after OK the new shortcut would be in the
    // bindings and in the settings.
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        withModalDialog([] { eKeysWizardDialog{nullptr}.ShowModal(); },
                        [button](wxDialog& wizard) {
                            // The first row, by number: File->Save project.
                            for (const char* keys : {"Return", "ctrl+shift+F6"})
                                pressKey(keys);
                            click(wizard.FindWindow(button));
                        });
        // Stored after Cancel too: had the dialog changed the live bindings in spite of it, the
        // change would reach the settings and show below.
        theKeyBindings->storeInSettings();
        // The copy brings the known actions along, but also their present keys. Loading the
        // defaults first removes those, so a changed shortcut can only come from the settings, as
        // after a restart.
        eKeyBindings restarted = *theKeyBindings;
        restarted.loadDefaults();
        restarted.loadFromSettings();
        EXPECT_EQ(restarted.shortcutText(keyAction("eKEY_GLOBAL_SAVE_PROJECT")),
                  button == wxID_OK ? "Ctrl+Shift+F6" : "Ctrl+S");
    }
}

// The table of key actions, without a window.
class KeyActions : public eTest
{
protected:
    // What the rows of the program could give.
    static eKey bring(eKeyBindings& bindings, int number, const char* id, eKeyContext context)
    {
        // The id serves as the name too, and all actions get the same default key, since these
        // tests are about numbers and ids.
        return bindings.addAction(eKey{number}, id, context, id, {'Q', true});
    }
};

TEST_F(KeyActions, HaveTheNumbersOfTheirRowsWhateverOrderTheyAreBroughtIn)
{
    eKeyBindings bindings;
    EXPECT_EQ(bring(bindings, 134, "eKEY_GLOBAL_PREVIOUS_WINDOW", eKeyContext::global), 134);
    EXPECT_EQ(bring(bindings, 145, "eKEY_SCOPE_SET_AT_END", eKeyContext::scope), 145);
    EXPECT_EQ(bring(bindings, 0, "eKEY_TABLE_INCREASE_VALUE", eKeyContext::table), 0);
    EXPECT_EQ(bring(bindings, 71, "eKEY_GRAPH_LOG_AXIS_PROPERTIES", eKeyContext::graphLog), 71);
    // A second row that brings one again.
    EXPECT_EQ(bring(bindings, 0, "eKEY_TABLE_INCREASE_VALUE", eKeyContext::table), 0);

    // Listed by ascending number, though brought as 134, 145, 0, 71; the action brought twice is
    // listed once.
    EXPECT_THAT(bindings.actions(), ElementsAre(0, 71, 134, 145));
    EXPECT_EQ(bindings.find("eKEY_GRAPH_LOG_AXIS_PROPERTIES"), 71);
    EXPECT_EQ(bindings.actionName(eKey{134}), "eKEY_GLOBAL_PREVIOUS_WINDOW");
    EXPECT_EQ(bindings.binding(eKey{145}).action, 145);
    // A number that no row brought is no action, as is the one past them all.
    for (const int none : {1, 72, int{eKEY_NONE}})
    {
        EXPECT_FALSE(bindings.isAction(none)) << none;
        EXPECT_EQ(bindings.actionName(eKey{none}), "") << none;
        EXPECT_EQ(bindings.shortcutText(eKey{none}), "") << none;
    }
    // Asking for the binding of a number in a gap is allowed: the answer is an entry whose action
    // is eKEY_NONE.
    EXPECT_EQ(bindings.binding(eKey{1}).action, eKEY_NONE);
}

// Each is a fault of the program's rows, which its tests hear of; the action brought before keeps its number and id.
TEST_F(KeyActions, ARowThatNumbersItsActionWronglyBringsNone)
{
    // Static because the assert handler is a plain function pointer, so its lambda can't capture a
    // local. It is set to 0 separately, as a static keeps its count when the test is repeated in
    // one process.
    static int faults = 0;
    faults = 0;
    const wxAssertHandler_t heard =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++faults; });
    eKeyBindings bindings;
    bring(bindings, 73, "eKEY_GLOBAL_SAVE_PROJECT", eKeyContext::global);
    // Each context has its own range of numbers: 28 is past the table's, and 27 is not one of the
    // log graph's. The later rows clash with action 73, brought just before, or lack an id.
    const std::tuple<int, const char*, eKeyContext> wrong[] = {
        {28, "eKEY_TABLE_INCREASE_VALUE", eKeyContext::table}, // Past the table's rows.
        {27, "eKEY_GRAPH_LOG_TOGGLE_LOG", eKeyContext::graphLog},
        {-1, "eKEY_GLOBAL_OPEN_PROJECT", eKeyContext::global},
        {eKEY_NONE, "eKEY_SCOPE_GET_DATA", eKeyContext::scope},
        {73, "eKEY_GLOBAL_OPEN_PROJECT", eKeyContext::global}, // Another action's number,
        {72, "eKEY_GLOBAL_SAVE_PROJECT", eKeyContext::global}, // and another number of an action.
        {72, "", eKeyContext::global},
    };
    for (const auto& [number, id, context] : wrong)
        EXPECT_EQ(bring(bindings, number, id, context), eKEY_NONE) << number << " " << id;
    // Put back before the checks, so that later asserts go to the usual handler again.
    wxSetAssertHandler(heard);

    // One assert for each wrong row, seven in all: a row refused silently or reported twice would
    // change the sum.
    EXPECT_EQ(faults, static_cast<int>(std::size(wrong)));
    EXPECT_THAT(bindings.actions(), ElementsAre(73));
    EXPECT_EQ(bindings.find("eKEY_GLOBAL_SAVE_PROJECT"), 73);
    EXPECT_EQ(bindings.find("eKEY_GLOBAL_OPEN_PROJECT"), eKEY_NONE);
}

using Options = eWindowTest;

TEST_F(Options, ChangeOnOkOnly)
{
    // Cancel must come first: the values that OK stores would still be there in the next round,
    // where the defaults are expected.
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        withModalDialog([] { showOptionsDialog(nullptr); },
                        [button](wxDialog& dialog) {
                            // The controls are found by their order in the dialog: the first check
                            // box belongs to skipProjectSaveDialog and the last list to
                            // gaugesStyle. Moving them there means changing this test.
                            click(findWindows<wxCheckBox>(&dialog).front());
                            findWindows<wxChoice>(&dialog).back()->SetSelection(2);
                            click(dialog.FindWindow(button));
                        });
        EXPECT_EQ(theSettings->getSettingValue(eSetting::skipProjectSaveDialog), button == wxID_OK);
        // The stored style counts from 1 and the list from 0, so the selected index 2 is stored as
        // 3. After Cancel the default 1 remains.
        EXPECT_EQ(theSettings->getSettingValue(eSetting::gaugesStyle), button == wxID_OK ? 3 : 1);
    }
}

TEST_F(Options, TheLiveLogMemoryIsChosenWithItsLength)
{
    // The setting stands for a choice, which liveLogMemoryCap turns into bytes: 512 << 20 is
    // 536870912.
    EXPECT_EQ(liveLogMemoryCap(theSettings->getSettingValue(eSetting::liveLogMemory)), size_t{512} << 20);
    withModalDialog([] { showOptionsDialog(nullptr); },
                    [](wxDialog& dialog) {
                        const auto labels = findWindows<wxStaticText>(&dialog);
                        // GetLabel keeps the "&" that marks the access key, so the text searched
                        // for must have it too.
                        const auto label = std::ranges::find(labels, "&Live log: the last 5 hours, in at most",
                                                             &wxStaticText::GetLabel);
                        ASSERT_NE(label, labels.end());
                        // The label is item 0 of its line's sizer and the list is item 1.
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
                            // A plain 0 would be ambiguous here, as GetItem also takes a pointer
                            // to a window or to a sizer.
                            const wxWindow* label = line->GetItem(size_t{0})->GetWindow();
                            ASSERT_TRUE(label);
                            // GetRight is the label's last pixel, not the one after it: with a
                            // label ending at 199 and a list starting at 205 the difference is 6,
                            // which leaves five pixels free.
                            EXPECT_GE(choice->GetPosition().x - label->GetRect().GetRight(), 6) << label->GetLabel();
                            // A label squeezed below its best size would also end clear of the
                            // list, but with its text cut off.
                            EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
                            columns.insert(choice->GetPosition().x);
                        }
                        // Equal positions fall together in the set, so one entry means one column;
                        // a dialog without any list would give 0 and fail too.
                        EXPECT_EQ(columns.size(), 1u);
                    });
}

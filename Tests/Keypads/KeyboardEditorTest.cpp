/*
 * Runs the keypad editor, its button dialog and the image chooser against the model's memory
 * image, with real clicks and keys. A test creates a keyboard element, opens the editor modally,
 * works in it through a callback and then reads the raw fields to see what was kept. The dialogs
 * nest: the editor's callback opens a button dialog, whose callback can open the chooser. Button
 * records change in the image while the dialogs are still open, so Cancel has to put the earlier
 * bytes back. Questions to the user go to the prompter, whose answers are set before the step that
 * asks. The fixture registers the editor and loads the palettes before a dialog opens, and
 * releases the palettes after the last window.
 */
#include "Common/Text.h"
#include "KeypadDescription.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/KeyboardAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ModelTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Keypads/KeyImageDialog.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/Keypads/KeyboardButtonDialog.h"
#include "UI/Keypads/KeyboardDialog.h"
#include "UI/wx/ScrolledBody.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
// Raw values of the keyboardSize field. Types 9 and 6 have the same twelve keys but offer 8 and 4
// colour values; 234 and 142 take their images from other sets or have other identifiers, so the
// tests pick the type by the rule they check.
constexpr uint8_t sixKeysSevenColours = 9;
constexpr uint8_t sixKeysFourColours = 6;
constexpr uint8_t grayhill3x4 = 234;
constexpr uint8_t raceGrade4x2 = 142;

// Selects the entry as a user's pick in the list would, with the event that it sends.
void choose(wxChoice* choice, const wxString& entry)
{
    // An entry that is not in the list ends the helper here; SetSelection with wxNOT_FOUND would
    // clear the choice instead.
    ASSERT_NE(choice->FindString(entry), wxNOT_FOUND) << entry;
    choice->SetSelection(choice->FindString(entry));
    // SetSelection sends no event of its own. Without this one the dialog would show the new entry
    // but not act on it.
    wxCommandEvent event{wxEVT_CHOICE, choice->GetId()};
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->ProcessWindowEvent(event);
}

// A row edited as by the user: the value runs through the grid's checks and its change event.
void edit(eCanbusKeyboardButtonDialog& dialog, const eMapItem* field, const wxVariant& value)
{
    wxPGProperty* row = dialog.findRow(*field);
    // A field that has no row ends the helper here, before a null property gets to the grid.
    ASSERT_TRUE(row) << field->id;
    dialog.grid()->ChangePropertyValue(row, value);
}

void clickItem(wxListCtrl* list, long item)
{
    wxRect rect;
    // The rectangle of the icon, so that the click lands on the image and not on its label. An
    // item number that the list does not have fails here.
    ASSERT_TRUE(list->GetItemRect(item, rect, wxLIST_RECT_ICON));
    clickAt(list, rect.GetPosition() + rect.GetSize() / 2);
}

long selectedItem(const wxListCtrl* list)
{
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}
} // namespace

class KeyboardEditor : public eWindowed<eModelTest>
{
protected:
    KeyboardEditor()
    {
        theProductFlags->keyboardElements = true;
        loadKeypadDescription(*this);
        // This is how the adapter's onEdit, called by editKeyboardAt, gets to the dialog.
        theAdapterRegistry->registerEditor("eCanbusKeyboard", editKeyboard);
        loadKeyboardPalettes();
        // The unit's image of a keypad product starts with every button at its defaults.
        for (int button = 0; button < keyboards().buttonVariableCount(); ++button)
            keyboards().buttonVariable(0, button)->resetToDefault();
    }

    ~KeyboardEditor() override
    {
        destroyAllWindows();
        releaseKeyboardPalettes();
    }

    static eCanbusKeyboardAdapter& keyboards()
    {
        // The cast is not checked at run time, so the adapter registered for the keyboard kind
        // must be of this class.
        return static_cast<eCanbusKeyboardAdapter&>(theAdapterRegistry->kind(elementKind::keyboard));
    }
    static const eCanbusKeyboardAdapter::eButtonFields& buttonFields() { return keyboards().buttonFields(); }
    static const eCanbusKeyboardAdapter::eKeyboardFields& keyboardFields() { return keyboards().keyboardFields(); }

    // Creates the element, then writes its type, bus and identifier straight into the image. The
    // bus counts from 0: the default of 1 is CAN2, and 0 is CAN1. The answer is the element's
    // index, 0 for the first, which tests that read button (0, 0) rely on.
    static int addKeyboard(const wxString& name, uint8_t type, uint8_t bus = 1)
    {
        // createNamed needs a builder to write to; what it collects is dropped, since only the
        // memory image matters here.
        ePacketBuilder builder;
        const int index = keyboards().createNamed(name, 0, builder);
        setField(index, keyboardFields().keyboardSize, type);
        setField(index, keyboardFields().canifChannel, bus);
        setField(index, keyboardFields().canbusID, 0x195);
        return index;
    }

    static void setField(int keyboard, const eMapItem* field, int32_t raw)
    {
        // Writes past the dialogs and their checks, so a test can set up any state, including one
        // that the editor would question.
        field->setRawValue(getValuePointer(keyboards().elementAddress(keyboard)), raw);
    }
    static int32_t field(int keyboard, const eMapItem* field)
    {
        return field->getRawValueAt(keyboards().elementAddress(keyboard));
    }

    // Points into the image itself and is no copy: a write through it changes the record that the
    // editor works on.
    static uint8_t* buttonRecord(int keyboard, int button)
    {
        return getValuePointer(keyboards().buttonVariable(keyboard, button)->offset);
    }
    static int32_t buttonValue(int keyboard, int button, const eMapItem* field)
    {
        return field->getRawValue(buttonRecord(keyboard, button));
    }
    // Fills an existing record in place. Image 16 is the default code of the maker's palette, and
    // key 16 of page 0 on a palette with pages; a test of the pages passes a code such as 3052.
    static void setButton(int keyboard, int button, const wxString& name, uint8_t type, uint16_t image = 16)
    {
        buttonFields().name->setStringValue(buttonRecord(keyboard, button), name);
        buttonFields().buttonType->setRawValue(buttonRecord(keyboard, button), type);
        buttonFields().image->setRawValue(buttonRecord(keyboard, button), image);
    }

    // Every button record of the description.
    static std::vector<uint8_t> allButtonBytes()
    {
        // Covers the records of keyboards 0 and 1, because an open editor can change those of the
        // second too, as the Cancel test shows with button (1, 0). It relies on the records lying
        // in one run in this order. The offset of the last is only its start, so its size is
        // added.
        const eMapVariable* first = keyboards().buttonVariable(0, 0);
        const eMapVariable* last = keyboards().buttonVariable(1, eCanbusKeyboardAdapter::buttonsPerKeyboard - 1);
        const uint8_t* begin = getValuePointer(first->offset);
        const uint8_t* end = getValuePointer(last->offset) + last->getStorageSize();
        return {begin, end};
    }

    // Opens the keyboard through its kind's edit, as the project tree does, and answers whether it was accepted.
    static bool editKeyboardAt(int index, const std::function<void(eCanbusKeyboardDialog&)>& use)
    {
        bool accepted = false;
        // onEdit returns only when the editor has closed, so `accepted` is set after `use` has
        // done its work. The cast to a reference throws if another dialog has come up.
        withModalDialog([&] { accepted = keyboards().onEdit(index); },
                        [&](wxDialog& dialog) { use(dynamic_cast<eCanbusKeyboardDialog&>(dialog)); });
        return accepted;
    }

    // Clicks a key of the editor and works in the button dialog that it opens.
    static void editKey(eCanbusKeyboardDialog& editor, int key,
                        const std::function<void(eCanbusKeyboardButtonDialog&)>& use)
    {
        // The button dialog runs its own modal loop inside that of the editor. When this returns
        // it has closed, and the caller can look at the editor's labels again.
        withModalDialog([&] { click(editor.keyButton(key)); },
                        [&](wxDialog& dialog) { use(dynamic_cast<eCanbusKeyboardButtonDialog&>(dialog)); });
    }
};

TEST_F(KeyboardEditor, AnEmptyKeyOfAMakerKeypadBecomesANamedLatchingSwitch)
{
    const int keyboard = addKeyboard("kb_front", sixKeysSevenColours);
    const bool accepted = editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_EQ(editor.nameText()->GetValue(), "kb_front");
        // Twelve keys, numbered from 0. The cells from 12 on exist all the same and are only
        // hidden, which is why keyButton(12) can be asked.
        EXPECT_THAT(editor.shownKeys(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
        EXPECT_FALSE(editor.keyButton(12)->IsShown());
        EXPECT_FALSE(editor.indicatorLabel(0)->IsShown());
        EXPECT_TRUE(editor.orderButtonsButton()->IsEnabled());
        EXPECT_FALSE(editor.moreSettingsButton()->IsEnabled()) << "It has no action.";
        EXPECT_EQ(editor.typeLabel(0)->GetLabel(), "");

        editKey(editor, 0, [&](eCanbusKeyboardButtonDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Edit Keyboard Button");
            // The editor cannot be accepted while one of its keys is being edited.
            EXPECT_FALSE(editor.okButton()->IsEnabled());
            // Opening an empty key writes a name and type 1 into its record at once, before any
            // OK, so a Cancel has to take them out again.
            EXPECT_EQ(buttonFields().name->getStringValue(buttonRecord(0, 0)), "k_button1");
            EXPECT_EQ(buttonValue(0, 0, buttonFields().buttonType), 1);
            edit(dialog, buttonFields().firstState, 1L);
            edit(dialog, buttonFields().lastState, 3L);
            edit(dialog, buttonFields().defaultState, 2L);
            edit(dialog, buttonFields().color[1], 1L);
            edit(dialog, buttonFields().color[2], 3L);
            // The colour rows stand for states 1 to 3; the fourth state does not exist.
            EXPECT_EQ(dialog.findRow(*buttonFields().color[0])->GetLabel(), "s1.color");
            EXPECT_TRUE(dialog.findRow(*buttonFields().color[2])->IsVisible());
            EXPECT_FALSE(dialog.findRow(*buttonFields().color[3])->IsVisible());
            EXPECT_EQ(dialog.findRow(*buttonFields().color[0])->GetChoices().GetCount(), 8u);
            click(dialog.FindWindow(wxID_OK));
        });
        EXPECT_TRUE(editor.okButton()->IsEnabled());
        EXPECT_EQ(editor.nameLabel(0)->GetLabel(), "k_button1");
        EXPECT_EQ(editor.typeLabel(0)->GetLabel(), "latching sw");
        // First and last state, then the default after the slash. The colours of states 1 to 3 are
        // 0 (left as it was), 1 and 3, spelled N, G and R.
        EXPECT_EQ(editor.stateLabel(0)->GetLabel(), "1..3/2, color: NGR");

        // The next empty key gets the next name.
        editKey(editor, 6, [&](eCanbusKeyboardButtonDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
        EXPECT_EQ(editor.nameLabel(6)->GetLabel(), "k_button2");
        click(editor.okButton());
    });
    EXPECT_TRUE(accepted);
    // Read after the editor has closed, so this is what its OK left in the image.
    EXPECT_EQ(buttonValue(0, 0, buttonFields().lastState), 3);
    EXPECT_EQ(keyboards().buttonName(0, 6), "k_button2");
}

TEST_F(KeyboardEditor, CancelPutsBackEveryButtonRecordAndTheKeyboard)
{
    const int keyboard = addKeyboard("kb_grey", grayhill3x4);
    setButton(keyboard, 0, "k_horn", 2);
    // Taken before the editor opens, since opening it may already change records.
    const std::vector<uint8_t> before = allButtonBytes();
    const int32_t canId = field(keyboard, keyboardFields().canbusID);

    const bool accepted = editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_EQ(editor.shownKeys().size(), 12u);
        // The keys beyond this keypad's 12 are blank.
        EXPECT_EQ(buttonValue(1, 0, buttonFields().image), 52);
        editKey(editor, 0, [&](eCanbusKeyboardButtonDialog& dialog) {
            // The button dialog accepts this change, so it is in the record when the editor is
            // cancelled. The outer Cancel must undo accepted changes too.
            edit(dialog, buttonFields().buttonType, 5L);
            click(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(editor.typeLabel(0)->GetLabel(), "indicator");
        // A cancelled button dialog takes back the name and type it gave an empty key.
        editKey(editor, 1, [&](eCanbusKeyboardButtonDialog& dialog) { click(dialog.FindWindow(wxID_CANCEL)); });
        EXPECT_EQ(editor.nameLabel(1)->GetLabel(), "");
        EXPECT_EQ(keyboards().buttonName(0, 1), "");
        editor.nodeIdSpin()->SetValue(0x22);
        click(editor.cancelButton());
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(allButtonBytes(), before);
    EXPECT_EQ(field(keyboard, keyboardFields().canbusID), canId);
}

TEST_F(KeyboardEditor, OkStoresWhatTheControlsShowAndTheIdentifierFollowsTheNodeId)
{
    const int keyboard = addKeyboard("kb_1", raceGrade4x2, 0);
    setField(keyboard, keyboardFields().canbusID, 0x526);
    const bool accepted = editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_EQ(editor.nodeIdSpin()->GetValue(), 12);
        EXPECT_EQ(editor.canIdText()->GetLabel(), "0x526");
        EXPECT_FALSE(editor.speedInfoButton()->IsShown()); // MoTeC/RaceGrade on CAN1 at 1 Mbps.
        focusWindow(editor.nodeIdSpin());
        pressKey("ctrl+a");
        // The field reads hexadecimal: f is node 15, three above 12. Each node is 0x10 apart, so
        // the identifier becomes 0x526 + 3 * 0x10 = 0x556.
        typeText("f");
        pressKey("Tab");
        EXPECT_EQ(editor.canIdText()->GetLabel(), "0x556");
        focusWindow(editor.nameText());
        pressKey("ctrl+a");
        typeText("kb_dash");
        // SetValue on a spin control sends no event, so the 50 gets to the field only if OK reads
        // the control itself.
        editor.exportFrequencySpin()->SetValue(50);
        click(editor.okButton());
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(keyboards().name(keyboard), "kb_dash");
    EXPECT_EQ(field(keyboard, keyboardFields().canbusID), 0x556);
    EXPECT_EQ(field(keyboard, keyboardFields().keyboardSize), raceGrade4x2);
    EXPECT_EQ(field(keyboard, keyboardFields().exportFrequency), 50);
}

TEST_F(KeyboardEditor, AFourColourKeypadOnCan1IsQuestionedAtOk)
{
    const int keyboard = addKeyboard("kb_1", sixKeysFourColours, 0);
    // Used in order: wxCANCEL is "Edit", which goes back to the editor, and wxOK is "Continue
    // anyway", which accepts it.
    prompter.answers = {wxCANCEL, wxOK};
    const bool accepted = editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_TRUE(editor.speedInfoButton()->IsShown());
        // Ctrl+Enter is OK, with its checks.
        focusWindow(editor.keyButton(0));
        pressKey("ctrl+Return");
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, "Incompatible CANbus speed.\n\nHalvorn (3 colors) keyboard does NOT support "
                                          "CANbus speed 1 Mbps,\nbut CAN1 uses 1 Mbps.");
        EXPECT_THAT(prompter.boxes[0].labels, ElementsAre("Continue anyway", "Edit"));
        EXPECT_TRUE(editor.IsModal()); // "Edit" keeps it open.
        // The focus is on the bus, the setting that the message is about.
        EXPECT_EQ(wxWindow::FindFocus(), editor.busChoice());
        click(editor.okButton());
    });
    EXPECT_TRUE(accepted);
    // Going back to edit does not switch the question off: the second OK asks again.
    EXPECT_EQ(prompter.boxes.size(), 2u);

    // On CAN2 at 500 kbps the keypad is where it belongs.
    setField(keyboard, keyboardFields().canifChannel, 1);
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_FALSE(editor.speedInfoButton()->IsShown());
        click(editor.cancelButton());
    });
}

TEST_F(KeyboardEditor, TheCanxFileHoldsAFourBitChannelABottonAsShownAndImportsBackToTheSameLayout)
{
    const int keyboard = addKeyboard("kb_1", sixKeysSevenColours);
    setButton(keyboard, 0, "k_light", 1);
    buttonFields().lastState->setRawValue(buttonRecord(keyboard, 0), 3);
    setButton(keyboard, 1, "k_fan", 2);
    setButton(keyboard, 7, "k_pump", 1);
    const wxString path = tempPath("kb.canx");
    // Answers the file prompt with this path; the request is recorded with the name that was
    // proposed.
    prompter.files = {path};
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        // The identifier and the bus are changed in the controls alone, and the editor is
        // cancelled after the export. Finding both in the file shows that it is written from the
        // controls and not from the stored element.
        editor.exportIdSpin()->SetValue(0x321);
        choose(editor.exportBusChoice(), "CAN2");
        click(editor.saveCanxButton());
        click(editor.cancelButton());
    });
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    EXPECT_EQ(prompter.fileRequests[0].name, "kb_1");

    const eCanxFile read = readCanxFile(path);
    EXPECT_TRUE(read.failures.empty());
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].canId, 0x321u);
    ASSERT_EQ(read.messages[0].frames.size(), 1u);
    const auto& channels = read.messages[0].frames[0].channels;
    ASSERT_EQ(channels.size(), 3u);
    const auto layout = [](const eCanxReadChannel& c) {
        // A missing bit count becomes -1, which matches no expected layout, so it cannot pass for
        // 4.
        return std::tuple{c.id, c.byteOffset, c.bitPosition, c.bitCount.value_or(-1)};
    };
    // Two keys share a byte, the even one in the upper half. Key 0 is at byte 0, bit 4, and key 1
    // at byte 0, bit 0; key 7 comes to byte 7 / 2 = 3 and, being odd, bit 0. The nine keys left
    // empty give no channel.
    EXPECT_EQ(layout(channels[0]), std::tuple(wxString{"k_light"}, 0, 4, 4));
    EXPECT_EQ(layout(channels[1]), std::tuple(wxString{"k_fan"}, 0, 0, 4));
    EXPECT_EQ(layout(channels[2]), std::tuple(wxString{"k_pump"}, 3, 0, 4));
    EXPECT_THAT(readFile(path), HasSubstr("canbusIF=\"2\""));
}

TEST_F(KeyboardEditor, TheImageChooserOpensOnThePageOfTheKeyAndTheChosenPageIsKept)
{
    const int keyboard = addKeyboard("kb_1", grayhill3x4);
    setButton(keyboard, 0, "k_start", 1, 3052);
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        EXPECT_TRUE(editor.indicatorLabel(0)->IsShown());
        editKey(editor, 0, [&](eCanbusKeyboardButtonDialog& dialog) {
            const wxString before = dialog.previewLabel()->GetLabel();
            withModalDialog([&] { click(dialog.previewButton()); },
                            [&](wxDialog& shown) {
                                auto& chooser = dynamic_cast<eCanbusKeyboardButtonImageDialog&>(shown);
                                EXPECT_EQ(chooser.page(), 3);
                                EXPECT_EQ(chooser.imageList()->GetItemData(selectedItem(chooser.imageList())), 52u);
                                clickItem(chooser.pageList(), 5);
                                click(chooser.FindWindow(wxID_OK));
                            });
            // The chooser's OK writes the record while the button dialog is still open. Only the
            // page changes, from 3 to 5; key 52 is kept.
            EXPECT_EQ(buttonValue(0, 0, buttonFields().image), 5052);
            EXPECT_EQ(dialog.previewLabel()->GetLabel(), before); // The same key on another page.
            click(dialog.FindWindow(wxID_OK));
        });
        click(editor.okButton());
    });
    EXPECT_EQ(buttonValue(0, 0, buttonFields().image), 5052);
}

TEST_F(KeyboardEditor, TheOneKeyboardRuleComesBeforeTheColourPrompt)
{
    const int first = addKeyboard("kb_1", sixKeysSevenColours);
    // The second keyboard is what makes the first choice below break the rule of one keyboard.
    addKeyboard("kb_2", sixKeysSevenColours);
    setButton(first, 0, "k_blue", 1);
    // The four-colour type has the values 0 to 3, so 4 has to be replaced when the keyboard
    // changes to it.
    buttonFields().color[0]->setRawValue(buttonRecord(first, 0), 4);
    editKeyboardAt(first, [&](eCanbusKeyboardDialog& editor) {
        choose(editor.sizeChoice(), "Grayhill 3x4");
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith("When using 'Life Racing'")));
        // A refused type is put back in the list. The single message also shows that the question
        // about colours was not reached.
        EXPECT_EQ(editor.sizeChoice()->GetStringSelection(), "6x2 Halvorn (7 colors)");
        EXPECT_EQ(buttonValue(0, 0, buttonFields().color[0]), 4);

        // Declining the loss of colours drops the change of type as a whole: neither the type nor
        // the record may differ afterwards.
        prompter.answers = {wxCANCEL};
        choose(editor.sizeChoice(), "6x2 Halvorn (3 colors)");
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Unsupported colors will be changed to red color."));
        EXPECT_EQ(editor.keyboardType(), sixKeysSevenColours);
        EXPECT_EQ(buttonValue(0, 0, buttonFields().color[0]), 4);

        prompter.answers = {wxOK};
        choose(editor.sizeChoice(), "6x2 Halvorn (3 colors)");
        EXPECT_EQ(editor.keyboardType(), sixKeysFourColours);
        // Colour 4 has become 3, the red that the message announces.
        EXPECT_EQ(buttonValue(0, 0, buttonFields().color[0]), 3);
        click(editor.cancelButton());
    });
    // The replaced colour was accepted only within the editor, so cancelling that brings the 4
    // back.
    EXPECT_EQ(buttonValue(0, 0, buttonFields().color[0]), 4);
}

TEST_F(KeyboardEditor, TheButtonDialogFollowsTheButtonType)
{
    const int keyboard = addKeyboard("kb_1", sixKeysFourColours);
    setButton(keyboard, 0, "kb_1", 1);
    const eMapVariable* variable = keyboards().buttonVariable(keyboard, 0);
    // Built directly, without the editor around it. The rows can be edited and examined before the
    // dialog is shown, which happens only for the last check.
    eCanbusKeyboardButtonDialog dialog{nullptr,
                                       keyboards(),
                                       *keyboards().buttonStruct(),
                                       keyboard,
                                       0,
                                       variable->offset,
                                       "Edit Keyboard Button",
                                       theKeyboardPaletteBM(),
                                       sixKeysFourColours};
    const auto row = [&](const eMapItem* field) { return dialog.findRow(*field); };
    const eCanbusKeyboardAdapter::eButtonFields& f = buttonFields();
    EXPECT_EQ(row(f.color[0])->GetChoices().GetCount(), 4u);
    EXPECT_EQ(row(f.buttonType)->GetChoices().GetCount(), 6u);

    // Set to 3 first, so that the change of type has something to correct: type 2 has just the
    // states 0 and 1, and the dialog writes that range into the record and locks its rows.
    edit(dialog, f.lastState, 3L);
    edit(dialog, f.buttonType, 2L);
    EXPECT_EQ(buttonValue(0, 0, f.firstState), 0);
    EXPECT_EQ(buttonValue(0, 0, f.lastState), 1);
    EXPECT_TRUE(row(f.firstState)->HasFlag(wxPG_PROP_READONLY));
    // Two states need two colour rows, numbers 0 and 1; the third is hidden.
    EXPECT_TRUE(row(f.color[1])->IsVisible());
    EXPECT_FALSE(row(f.color[2])->IsVisible());
    EXPECT_FALSE(row(f.setChannel[0])->IsVisible());

    edit(dialog, f.buttonType, 5L);
    EXPECT_FALSE(row(f.defaultState)->IsVisible());
    EXPECT_TRUE(row(f.setValueOperation)->IsVisible());
    EXPECT_TRUE(row(f.setValueChannel[0])->IsVisible());
    EXPECT_FALSE(row(f.setValueChannel[1])->IsVisible());
    // The operation decides how many channels are needed: the starting value shows only the first
    // row, while 1 shows the fourth as well.
    edit(dialog, f.setValueOperation, 1L);
    EXPECT_TRUE(row(f.setValueChannel[3])->IsVisible());

    // The name is that of the keyboard: Ctrl+Enter on the image runs the check that OK runs, and the dialog stays.
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog&) {
                        focusWindow(dialog.previewButton());
                        pressKey("ctrl+Return");
                        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("already used")));
                        EXPECT_TRUE(dialog.IsModal());
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
}

TEST_F(KeyboardEditor, AWiderKeypadKeepsTheEditorOnTheScreen)
{
    const int keyboard = addKeyboard("kb_1", raceGrade4x2);
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        // At the left edge there is no room to spare: an editor that grew to the left would get a
        // negative x, which the check below would catch.
        editor.Move(0, editor.GetPosition().y);
        // The condition is never true, so this simply handles events for 0.3 seconds, giving the
        // window system time to carry out the move before the width is read.
        processEventsUntil([] { return false; }, 0.3);
        const int width = editor.GetSize().x;
        choose(editor.sizeChoice(), "6x2 Halvorn (7 colors)");
        processEventsUntil([] { return false; }, 0.3);
        EXPECT_GT(editor.GetSize().x, width);
        EXPECT_GE(editor.GetScreenRect().x, 0);
        EXPECT_EQ(editor.shownKeys().size(), 12u);
        click(editor.cancelButton());
    });
}

TEST_F(KeyboardEditor, TheUnitGetsTheButtonRecordsThatOkKeeps)
{
    const int keyboard = addKeyboard("kb_1", sixKeysSevenColours, 1);
    // Made after the keyboard, so that the packets it holds come from the editor.
    const eRecordingLink link;
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        editKey(editor, 3, [&](eCanbusKeyboardButtonDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
        click(editor.okButton());
    });
    ePacketBuilder expected;
    // Built after the edit, from the record as OK left it, so the comparison needs no bytes
    // written out here.
    prepareVariable(expected, *keyboards().buttonVariable(keyboard, 3));
    // With the keyboard element, in the same undo step.
    ASSERT_FALSE(link.packets.empty());
    // The record may be one part of a larger packet, so its bytes are searched for within each. A
    // search without a match gives an empty range, and so would an empty expectation, which
    // therefore cannot pass.
    EXPECT_TRUE(std::ranges::any_of(
        link.packets, [&](const eBytes& packet) { return !std::ranges::search(packet, expected.items()).empty(); }));
    // The number in the name counts the names given and not the keys: key 3, the first to be
    // named, gets 1.
    EXPECT_EQ(keyboards().buttonName(keyboard, 3), "k_button1");
}

TEST_F(KeyboardEditor, TheKeysScrollPastTheHiddenCellsWithoutToolkitComplaints)
{
    const int keyboard = addKeyboard("kb_1", grayhill3x4);
    editKeyboardAt(keyboard, [&](eCanbusKeyboardDialog& editor) {
        // As on a low screen, where the twelve keys shown scroll; keys 12 to 19 are hidden.
        // The content, not the virtual size, is made taller: the scroll bar that then shows takes room, and the area
        // lays itself out again.
        const wxSize area = editor.keyArea()->GetClientSize();
        // The -1 leaves the width free; twice the visible height makes sure that there is
        // something to scroll.
        editor.keyArea()->content()->SetMinSize({-1, area.y * 2});
        editor.keyArea()->FitInside();
        processEvents();
        const int before = editor.keyButton(3)->GetScreenPosition().y;
        for (int step = 1; step <= 5; ++step)
        {
            // Scroll takes an absolute position in scroll units, so the steps go to 3, 6 and on to
            // 15. Handling the events after each lets the area lay out and draw every position,
            // not just the last.
            editor.keyArea()->Scroll(0, step * 3);
            processEvents();
        }
        // Scrolling down moves the keys up on the screen, so y gets smaller. The cells that were
        // hidden must not come back through it.
        EXPECT_LT(editor.keyButton(3)->GetScreenPosition().y, before);
        EXPECT_FALSE(editor.keyButton(12)->IsShown());
        click(editor.cancelButton());
    });
}

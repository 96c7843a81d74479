/*
 * Checks that one undo and one redo carry a keypad edit back and forth, in the client's memory and
 * in the connected device alike. The fixture connects the client to the simulator; the test then
 * works through the real dialogs, making a keyboard and changing its name and two of its keys. Raw
 * copies of the button records, taken before and after the edit, are what undo and redo are
 * measured against.
 */
#include "KeypadDescription.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/KeyboardAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/Keypads/KeyboardButtonDialog.h"
#include "UI/Keypads/KeyboardDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/propgrid/propgrid.h>

namespace
{
eCanbusKeyboardAdapter& keyboards()
{
    return static_cast<eCanbusKeyboardAdapter&>(theAdapterRegistry->kind(elementKind::keyboard));
}

// Every button record of the description, as the client holds them.
std::vector<uint8_t> allButtonBytes()
{
    // Spans from the first button of keyboard 0 to the end of the last button of keyboard 1, so a
    // stray write to the other keyboard's records shows too. The result is a copy, which later
    // edits leave alone.
    const eMapVariable* first = keyboards().buttonVariable(0, 0);
    const eMapVariable* last = keyboards().buttonVariable(1, eCanbusKeyboardAdapter::buttonsPerKeyboard - 1);
    const uint8_t* begin = getValuePointer(first->offset);
    const uint8_t* end = getValuePointer(last->offset) + last->getStorageSize();
    return {begin, end};
}

// Runs the kind's edit as the project tree does, and works in the editor that it opens.
bool runEditor(const std::function<bool()>& open, const std::function<void(eCanbusKeyboardDialog&)>& use)
{
    bool accepted = false;
    withModalDialog([&] { accepted = open(); },
                    [&](wxDialog& dialog) { use(dynamic_cast<eCanbusKeyboardDialog&>(dialog)); });
    return accepted;
}

void editKey(eCanbusKeyboardDialog& editor, int key, const std::function<void(eCanbusKeyboardButtonDialog&)>& use)
{
    withModalDialog([&] { click(editor.keyButton(key)); },
                    [&](wxDialog& dialog) { use(dynamic_cast<eCanbusKeyboardButtonDialog&>(dialog)); });
}

// A missing row ends only this helper, not the test that called it.
void setRow(eCanbusKeyboardButtonDialog& dialog, const eMapItem* field, const wxVariant& value)
{
    wxPGProperty* row = dialog.findRow(*field);
    ASSERT_TRUE(row) << field->id;
    // Unlike SetPropertyValue, this validates the value and sends the change event, as an entry by
    // the user does.
    dialog.grid()->ChangePropertyValue(row, value);
}
} // namespace

// The unit on the bus, and a keyboard made in the editor.
class KeyboardUndo : public eWindowed<eLinkTest>
{
protected:
    KeyboardUndo()
    {
        theProductFlags->keyboardElements = true;
        loadKeypadDescription(*this);
        theAdapterRegistry->registerEditor("eCanbusKeyboard", editKeyboard);
        loadKeyboardPalettes();
        plugIn();
        if (!connectClient())
            throw std::runtime_error("The client did not connect to the simulator.");
    }

    ~KeyboardUndo() override
    {
        // Windows go before the palettes, so no open dialog outlives them.
        destroyAllWindows();
        releaseKeyboardPalettes();
    }
};

TEST_F(KeyboardUndo, UndoAndRedoBringTheButtonRecordsBackWithTheKeyboardInTheUnitToo)
{
    // The new keypad's bus is slower than it wants: "Continue anyway".
    prompter.answers.push_back(wxOK);
    ASSERT_TRUE(runEditor([] { return keyboards().onNew(0) >= 0; },
                          [](eCanbusKeyboardDialog& editor) { click(editor.okButton()); }));
    const std::vector<uint8_t> before = allButtonBytes();
    const wxString nameBefore = keyboards().name(0);
    ASSERT_TRUE(deviceHoldsImage());

    const auto& fields = keyboards().buttonFields();
    ASSERT_TRUE(runEditor([] { return keyboards().onEdit(0); },
                          [&](eCanbusKeyboardDialog& editor) {
                              editor.nameText()->SetValue("kb_dash");
                              editKey(editor, 0, [&](eCanbusKeyboardButtonDialog& dialog) {
                                  // The L suffix is needed: wxVariant takes long, bool and double,
                                  // and a plain int would be ambiguous.
                                  setRow(dialog, fields.lastState, 3L);
                                  setRow(dialog, fields.color[1], 3L);
                                  click(dialog.FindWindow(wxID_OK));
                              });
                              // Key 7 is accepted unchanged and still gets a name. Names count up
                              // in the order of editing, so key 0 becomes k_button1 and key 7
                              // k_button2.
                              editKey(editor, 7,
                                      [&](eCanbusKeyboardButtonDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
                              prompter.answers.push_back(wxOK);
                              click(editor.okButton());
                          }));
    const std::vector<uint8_t> after = allButtonBytes();
    // Were both copies equal, the byte checks below would pass even if undo and redo did nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(keyboards().buttonName(0, 0), "k_button1");
    EXPECT_EQ(keyboards().buttonName(0, 7), "k_button2");
    EXPECT_TRUE(deviceHoldsImage());

    // A single step has to take back the new name and both keys; the keyboard itself stays.
    theUndoHistory->undo();
    EXPECT_EQ(allButtonBytes(), before);
    EXPECT_EQ(keyboards().name(0), nameBefore);
    EXPECT_TRUE(deviceHoldsImage());

    theUndoHistory->redo();
    EXPECT_EQ(allButtonBytes(), after);
    EXPECT_EQ(keyboards().name(0), "kb_dash");
    EXPECT_TRUE(deviceHoldsImage());
}

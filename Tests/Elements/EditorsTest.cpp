/*
 * Drives the element editors through real modal dialogs with keys, clicks and typed text, then
 * checks what reached the model, the memory image, the undo history and the prompter. Most tests
 * open an editor through the program adapter inside withModalDialog, whose second function acts as
 * the user while the dialog is up. Operations have a dialog nested in the editor's, so those calls
 * nest too, and the inner dialog must be accepted before the editor is. The enumeration dialog is
 * built directly instead, because its test also reads the dialog's own results.
 */
#include "DialogUser.h"
#include "Model/Channels/LogMap.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "UI/Elements/ElementEditors.h"
#include "UI/Elements/EnumerationDialog.h"
#include "UI/Elements/OperationsEditorDialog.h"

#include <wx/listctrl.h>
#include <wx/textctrl.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using eUse = std::function<void(wxDialog&)>;

class Editors : public eWindowed<eModelTest>
{
protected:
    // Ties the type names to their dialogs. The adapter's onNew, onEdit and onDuplicate depend on
    // this to have an editor to open.
    Editors()
    {
        theAdapterRegistry->registerEditor("eNumber", showElementDialog<eNumberEditorDialog>);
        theAdapterRegistry->registerEditor("eLogical", showElementDialog<eFunctionEditorDialog>);
    }

    // Presses a key in the editor's list, fills in the operation's dialog and accepts it.
    static void inOperation(wxDialog& editor, const std::string& key, const eUse& use)
    {
        // The key must go to the list, as it is the list that turns it into adding or editing an
        // operation.
        focusWindow(findWindows<wxListCtrl>(&editor).at(0));
        withModalDialog([&] { pressKey(key); },
                        [&](wxDialog& dialog) {
                            // Runs before OK is clicked. A function that clicks OK itself
                            // therefore has to leave the dialog open, as after a refused value.
                            use(dialog);
                            clickOk(dialog);
                        });
    }

    void editBlock(int index, const eUse& use)
    {
        withModalDialog([&] { program.onEdit(index); }, use);
    }

    // Initialised after the base class is constructed and before the constructor's body, so the
    // registry must already exist by then.
    eProgramAdapter& program = theAdapterRegistry->program();
};
}

TEST_F(Editors, ALogicalFunctionComparesInTheUnitOfItsChannel)
{
    withModalDialog([&] { program.onNew(blockType::logical); },
                    [&](wxDialog& editor) {
                        EXPECT_EQ(editor.GetTitle(), "New Logical Function");
                        inOperation(editor, "Insert", [](wxDialog& dialog) {
                            // No row for the constant is here yet; it is available once "Equal"
                            // has been chosen, so the operation has to be chosen before
                            // "Constant:" is filled in.
                            EXPECT_THAT(shownLabels(dialog),
                                        ElementsAre("Operation:", "Channel:", "True delay [s]:", "False delay [s]:"));
                            choose(dialog, "Operation:", "Equal");
                            fillIn(dialog, "Channel:", "ecu/batteryVoltage");
                            fillIn(dialog, "Constant:", "12.5");
                        });
                        // Accepts the editor from the keyboard, after the operation's dialog has
                        // closed.
                        pressKey("ctrl+Return");
                    });
    // The typed 12.5 comes back with the channel's own decimals and unit, as 12.50V.
    EXPECT_THAT(projectTreeText(), ElementsAre("f_logical1: ecu/batteryVoltage == 12.50V"));
    EXPECT_EQ(theUndoHistory->stepName(0), "New Logical Function");
}

TEST_F(Editors, ANumberIsAChannelWithTheChosenFormat)
{
    // x and y take the indices 0 and 1, which makes the new number index 2 in the checks below.
    addLogical("x");
    addLogical("y");
    withModalDialog([&] { program.onNew(blockType::number); },
                    [&](wxDialog& editor) {
                        inOperation(editor, "Return", [](wxDialog& dialog) { fillIn(dialog, "Result:", "x"); });
                        inOperation(editor, "Return", [](wxDialog& dialog) {
                            choose(dialog, "Operation:", "Divide");
                            fillIn(dialog, "Value:", "y");
                        });
                        fillIn(editor, "Decimal places:", "2");
                        clickOk(editor);
                    });
    EXPECT_EQ(program.describeFormula(2), "(x) / (y)");
    EXPECT_EQ(program.describeDetails(2), "s16");
    const uint32_t channel = parseChannelRef("n_number1");
    // Two decimal places make one raw step worth 0.01, so raw -150 reads as -1.5.
    EXPECT_NEAR(theLogMap->getChannelDef(channel).rawToValue(-150), -1.5, 1e-6);

    std::vector<eLabelledValue> offered;
    theLogMap->listChannelChoices(offered);
    // The number must be offered as a channel exactly once, neither missing nor listed twice.
    EXPECT_EQ(std::ranges::count(offered, channel, &eLabelledValue::value), 1);
}

TEST_F(Editors, ARefusedNameKeepsTheEditorOpenAndCancelChangesNothing)
{
    addNumber("first", {makeOperation(numberOpcode::integerConstant)});
    addNumber("second");
    const auto before = theMemoryMap->workingImage.bytes;
    withModalDialog([&] { program.onDuplicate(0); },
                    [&](wxDialog& editor) {
                        auto* name = findWindows<wxTextCtrl>(&editor).at(0);
                        EXPECT_EQ(name->GetValue(), "first2");
                        // Fifteen times é and an x are 16 characters but 31 bytes in UTF-8, enough
                        // to be refused as too long. The other two names belong to existing
                        // numbers. Each OK must leave the editor open, or the next round would
                        // have no field to fill.
                        for (const wxString& text : {wxString(L'é', 15) + "x", wxString{"first"}, wxString{"second"}})
                        {
                            name->SetValue(text);
                            clickOk(editor);
                        }
                        // Deletes an operation in the editor's own list only. The dialog is not
                        // accepted after this, so the image must keep its bytes.
                        click(buttonOf(editor, "Delete"));
                        EXPECT_TRUE(editor.IsModal());
                    });
    EXPECT_THAT(prompter.messages,
                ElementsAre(HasSubstr("Channel name too long."), HasSubstr("already used by Number #1"),
                            HasSubstr("already used by Number #2")));
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
    // Only the two addNumber calls have left steps.
    EXPECT_EQ(theUndoHistory->count(), 2);
}

TEST_F(Editors, OkAloneLeavesAConstantWithMoreDigitsThanItsRowShows)
{
    // The raw constant 1234 is shown as 1.23. Reading that text back would lose the last digit.
    addLogical("f", {makeOperation(logicalOpcode::less, "sensors/lambda1", {}, 1234)});
    const auto before = theMemoryMap->workingImage.bytes;
    editBlock(0, [&](wxDialog& editor) {
        // Entering the field and leaving it again without typing must not count as an edit of the
        // constant.
        inOperation(editor, "Return", [](wxDialog& dialog) { focusWindow(controlAfter(dialog, "Constant:")); });
        clickOk(editor);
    });
    // One step comes from addLogical and one from accepting the editor, although the bytes stay
    // the same.
    EXPECT_EQ(theUndoHistory->count(), 2);
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
}

TEST_F(Editors, AnOperationShowsTheRowsOfItsKindAndQuestionsOddValues)
{
    addLogical("f", {makeOperation(logicalOpcode::isTrue, "engine/rpm")});
    editBlock(0, [&](wxDialog& editor) {
        inOperation(editor, "Return", [&](wxDialog& dialog) {
            choose(dialog, "Operation:", "Pulse");
            EXPECT_THAT(shownLabels(dialog),
                        ElementsAre("Operation:", "Edge:", "Channel:", "Count:", "Time on [s]:", "Retrigger:"));
            // A count above one needs a pause between the pulses, so the row for the time off
            // appears while the dialog is open.
            fillIn(dialog, "Count:", "2");
            EXPECT_THAT(shownLabels(dialog), testing::Contains("Time off [s]:"));

            choose(dialog, "Operation:", "Set-Reset Latch");
            fillIn(dialog, "Reset channel:", "engine/rpm");
            // Answers are used in order. Cancel rejects the latch with equal channels and keeps
            // the dialog open; OK lets the hysteresis pass when inOperation accepts the dialog.
            prompter.answers = {wxCANCEL, wxOK};
            clickOk(dialog);

            choose(dialog, "Operation:", "Hysteresis");
            fillIn(dialog, "Lower value:", "900");
        });
        clickOk(editor);
    });
    EXPECT_THAT(prompter.messages,
                ElementsAre("Both channels are the same.", "'Upper value' must be greater or equal to 'Lower value'."));
    // The questioned values are stored as entered, with the lower value 900 above the upper value
    // 100.
    EXPECT_EQ(program.describeFormula(0), "hysteresis/above(engine/rpm,900,100)");
}

TEST_F(Editors, AnEnumerationKeepsItsItemsInOrderAndTheirValuesDistinct)
{
    // With 2 as its last argument the dialog refuses the three items made below, and accepts once
    // two are deleted and items() counts 2.
    eEnumerationDialog editor{nullptr, "Enumeration", theAdapterRegistry->kind(elementKind::enumeration), -1, 2};
    wxListCtrl* list = findWindows<wxListCtrl>(&editor).at(0);
    const auto rows = [&] {
        std::vector<wxString> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, 1) + " " + list->GetItemText(row, 2) + " " +
                            list->GetItemText(row, 3));
        return texts;
    };
    const auto press = [&](const wxString& button, const eUse& use) {
        withModalDialog([&] { click(buttonOf(editor, button)); },
                        [&](wxDialog& dialog) {
                            use(dialog);
                            clickOk(dialog);
                        });
    };

    withModalDialog([&] { editor.ShowModal(); },
                    [&](wxDialog&) {
                        // Typed without choosing a field first, so the name must have the focus
                        // when the dialog opens.
                        typeText("gear");
                        for (const char* text : {"Off", "Low", "High"})
                            press("Add", [&](wxDialog&) { typeText(text); });
                        // Edits High, the item added last. The value 1 already belongs to Low, so
                        // the first OK is refused and the dialog stays; -4 is then accepted by the
                        // OK in press.
                        press("Edit", [](wxDialog& dialog) {
                            fillIn(dialog, "Value:", "1");
                            clickOk(dialog);
                            fillIn(dialog, "Value:", "-4");
                        });
                        // The rows are sorted by value, so High moves from last to first with -4.
                        // The default row stays at the end.
                        EXPECT_THAT(rows(),
                                    ElementsAre("-4 FFFFFF High", "0 FFFFFF Off", "1 FFFFFF Low", "default FFFFFF ?"));

                        clickOk(editor);
                        click(buttonOf(editor, "Delete"));
                        click(buttonOf(editor, "Delete"));
                        clickOk(editor);
                    });
    EXPECT_THAT(prompter.messages, ElementsAre("Value '1' already used.", "Too many enumerations items in project."));
    EXPECT_EQ(editor.GetReturnCode(), wxID_OK);
    EXPECT_EQ(editor.name(), "gear");
    EXPECT_EQ(editor.items().count(), 2);
}

TEST_F(Editors, OnAScaledScreenEveryButtonOfTheListEditorsIsWhole)
{
    // Holds the smaller work area until the test ends, so both editors are laid out within it.
    const eSmallerWorkArea scaledScreen{960, 540};
    for (const uint8_t type : {blockType::number, blockType::logical})
    {
        withModalDialog([&] { program.onNew(type); },
                        [&](wxDialog& editor) {
                            EXPECT_TRUE(holdsItsControlsWhole(&editor, editor.GetTitle().utf8_str()));
                            EXPECT_TRUE(isWholeInView(editor.FindWindow(wxID_OK), "OK"));
                            // Leaves without creating the element, so the next type starts from
                            // the same project.
                            editor.EndModal(wxID_CANCEL);
                        });
    }
}

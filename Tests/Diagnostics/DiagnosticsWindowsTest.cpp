/*
 * Tests three diagnostic windows against the simulated unit: the output tester, the lists of
 * assigned inputs and outputs, and the OBD2 error list. TestOutputs and Obd2ErrorList work with a
 * connected unit, while Diagnostics has a link without one. The tests act on a window as a user
 * would, let frames arrive or finish the pending exchanges, and then compare what the window shows
 * with what the unit holds. Messages to the user are collected by the prompter, which also hands
 * out the answers queued for its questions.
 */
#include "Core/BackgroundExchanges.h"
#include "Elements/DialogUser.h"
#include "Model/Description/ProjectStructure.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Simulator/UnitOutputTest.h"
#include "Support/ConnectedTest.h"
#include "Support/LinkCuts.h"
#include "Support/Windows/ScrollBars.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Sensors/AssignmentsDialog.h"
#include "UI/Sensors/Obd2ErrorList.h"
#include "UI/Sensors/OutputTesterDialog.h"

#include <thread>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Writes the raw value straight into the memory of the setting and then reports the change, which
// a raw write does not do by itself. The path must name an existing setting; one of another kind
// ends in std::bad_cast.
void set(const wxString& path, int32_t raw)
{
    auto& setting = dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path, true));
    setting.item->setRawValue(getValuePointer(setting.base), raw);
    setting.onValueChanged();
}

bool isShown(wxWindow& dialog, const wxString& label)
{
    // The whole label has to match, so "Input" is not found where only "Input A" is shown.
    return std::ranges::count(shownLabels(dialog), label) > 0;
}

// Goes through a click, as SetValue() would send no event and the dialog would not learn of the
// change. A click toggles the box, so it is made only where the state differs.
void check(wxWindow& dialog, const wxString& label, bool on)
{
    auto& box = dynamic_cast<wxCheckBox&>(*controlAfter(dialog, label));
    if (box.GetValue() != on)
        click(&box);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(box.GetValue(), on);
}

class TestOutputs : public eWindowed<eConnectedTest>
{
protected:
    // Holds the manager for the length of a test, since the tests reach an open tester through the
    // manager's refresh tick.
    eSingleOwner<eChildrenManager> childrenManager{theChildrenManager};

    // A progress equal to eProgress{} means that the unit runs no test.
    eUnitOutputTest::eProgress unitProgress() { return device()->feature<eUnitOutputTest>().progress(); }

    // Runs the command, and `use` on its dialog.
    void withTester(const std::function<void(eTestOutputsDialog&)>& use)
    {
        // runOutputTester() blocks in its modal loop, so `use` is run on the dialog from within
        // that loop.
        withModalDialog([] { runOutputTester(nullptr); },
                        [&](wxDialog& dialog) { use(dynamic_cast<eTestOutputsDialog&>(dialog)); });
    }
};

// The link, and no unit on it.
using Diagnostics = eWindowed<eLinkTest>;
} // namespace

TEST_F(TestOutputs, aWholeBridgeWithInputAAloneIsDrivenInModeFourteen)
{
    withTester([&](eTestOutputsDialog& dialog) {
        choose(dialog, "Category:", "H-bridge outputs");
        choose(dialog, "Output:", "H-bridge 3");
        EXPECT_FALSE(isShown(dialog, "Input"));
        // Both boxes are set, so the test does not depend on how the dialog fills them in.
        check(dialog, "Input A", true);
        check(dialog, "Input B", false);
        click(buttonOf(dialog, "Test"));
        // The progress comes from the unit, so frames have to arrive before the dialog can show
        // it.
        receiveFrames(2);
        EXPECT_TRUE(dialog.progressText().IsShown());
        EXPECT_EQ(dialog.progressText().GetLabel(), "Test in progress");
        click(buttonOf(dialog, "Close"));
    });
    EXPECT_EQ(unitProgress(), eUnitOutputTest::eProgress{}) << "Close stops the test";
    // Closing has to end the stream of progress as well as the test itself.
    EXPECT_FALSE(device()->feature<eUnitOutputTest>().isStreaming());
}

TEST_F(TestOutputs, aPulseTestShowsItsProgressAndAChangedOutputStopsIt)
{
    withTester([&](eTestOutputsDialog& dialog) {
        choose(dialog, "Category:", "Ignition outputs");
        choose(dialog, "Output:", "Ignition 1");
        EXPECT_TRUE(isShown(dialog, "Pulses count:"));
        EXPECT_FALSE(isShown(dialog, "Delay after sequence:"));
        click(buttonOf(dialog, "Test"));
        receiveFrames(1);
        EXPECT_EQ(dialog.progressText().GetLabel(), "Test in progress: Pulse: 1/20");
        EXPECT_EQ(device()->feature<eUnitOutputTest>().drivenOutput()->first, 1);

        // Choosing another output is enough to stop the test; no button is pressed.
        choose(dialog, "Output:", "Ignition 2");
        EXPECT_FALSE(dialog.progressText().IsShown());
        EXPECT_EQ(unitProgress()[3], 0) << "stopped";
        // Progress that was sent before the stop may still arrive, and it must not bring the line
        // back.
        receiveFrames(2);
        EXPECT_FALSE(dialog.progressText().IsShown()) << "the blobs just after a stop are ignored";
    });
}

TEST_F(TestOutputs, theProgressOfAGroupTestFitsAboveTheButtons)
{
    withTester([&](eTestOutputsDialog& dialog) {
        // Taken before anything is chosen, to be compared with the size while the longest progress
        // line is shown.
        const wxSize opened = dialog.GetSize();
        choose(dialog, "Category:", "Injector outputs");
        choose(dialog, "Output:", "Assigned rail 2 injectors");
        EXPECT_TRUE(isShown(dialog, "Sequences count:"));
        EXPECT_TRUE(isShown(dialog, "Delay after sequence:"));
        click(buttonOf(dialog, "Test"));
        receiveFrames(1);
        EXPECT_EQ(dialog.progressText().GetLabel(), "Test in progress: Sequence: 1/20, index: 1/4");
        // The lower edge of the text may not pass the upper edge of the button, so the two cannot
        // overlap.
        EXPECT_LE(dialog.progressText().GetRect().GetBottom(), buttonOf(dialog, "Close")->GetRect().GetTop());
        EXPECT_LE(dialog.progressText().GetRect().GetRight(), dialog.GetClientSize().x);
        EXPECT_EQ(dialog.GetSize(), opened) << "it was opened with room for it";
    });
}

TEST_F(TestOutputs, aBridgeWhoseHalfIsInUseCannotBeStarted)
{
    set("outputs/tacho/output", 43);
    // The setting is changed before the dialog opens, so the choices already carry the "(N/A)"
    // mark.
    withTester([&](eTestOutputsDialog& dialog) {
        choose(dialog, "Category:", "H-bridge outputs");
        choose(dialog, "Output:", "H-bridge 1 (N/A)");
        EXPECT_FALSE(buttonOf(dialog, "Test")->IsEnabled());
        EXPECT_TRUE(dialog.noteText().IsShown());
        EXPECT_THAT(dialog.noteText().GetLabel().utf8_string(), HasSubstr("'H-bridge 1' is used in separate outputs"));
        EXPECT_FALSE(isShown(dialog, "Input A"));
        EXPECT_FALSE(isShown(dialog, "Active state:"));
        // GTK would wrap a note that has too little room, and cut its last lines.
        const wxSize whole = dialog.noteText().GetTextExtent("\tTesting of the full h-bridge is not allowed.");
        EXPECT_GE(dialog.noteText().GetSize().x, whole.x);
        // The note needs a height of at least four lines of text.
        EXPECT_GE(dialog.noteText().GetSize().y, 4 * whole.y);
        EXPECT_LE(dialog.noteText().GetRect().GetRight(), dialog.GetClientSize().x);

        // The full bridge is barred, but this half can still be tested, and choosing it takes the
        // note away again.
        choose(dialog, "Output:", "H-bridge 1A");
        EXPECT_TRUE(buttonOf(dialog, "Test")->IsEnabled());
        EXPECT_FALSE(dialog.noteText().IsShown());
    });
}

TEST_F(TestOutputs, closesWhenTheConnectionIsLost)
{
    withTester([&](eTestOutputsDialog& dialog) {
        // A tick with the connection in place must leave the dialog open; this shows that the
        // later tick closes it because of the loss.
        theChildrenManager->onRefreshTick();
        EXPECT_TRUE(dialog.IsModal());
        // This changes only the state of the connection. The dialog notices it at the next tick.
        theCommManager->setConnected(false);
        theChildrenManager->onRefreshTick();
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Lost connection with the device. Outpt Tester will be closed."));
}

TEST_F(TestOutputs, aTestThatTheLinkLeftRunningIsStoppedWhenTheUnitIsBack)
{
    // Goes through each way in which the link can be cut, with the same test left running on the
    // unit.
    for (const eLinkCut& link : linkCuts)
    {
        SCOPED_TRACE(link.name);
        withTester([&](eTestOutputsDialog& dialog) {
            choose(dialog, "Category:", "H-bridge outputs");
            choose(dialog, "Output:", "H-bridge 3");
            check(dialog, "Input A", true);
            click(buttonOf(dialog, "Test"));
            receiveFrames(2);
            ASSERT_EQ(dialog.progressText().GetLabel(), "Test in progress");
            link.cut(*simulator);
            // The loss is not known at the moment of the cut; it shows only after some ticks.
            ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
            theChildrenManager->onRefreshTick();
            EXPECT_FALSE(dialog.IsModal());
        });
        // Other messages may come along with a cut link, so it is enough that this one is among
        // them.
        EXPECT_THAT(prompter.takeMessages(),
                    testing::Contains("Lost connection with the device. Outpt Tester will be closed."));
        EXPECT_TRUE(device()->feature<eUnitOutputTest>().drivenOutput()) << "the stop could not reach the unit";

        link.mend(*simulator);
        // Connecting again is all that the test does here. The stop that was still owed goes out
        // with it, after which the unit drives nothing, streams nothing and no release is owed.
        ASSERT_TRUE(connectClient());
        EXPECT_EQ(device()->feature<eUnitOutputTest>().drivenOutput(), std::nullopt) << "the screen shows no test";
        EXPECT_FALSE(device()->feature<eUnitOutputTest>().isStreaming());
        EXPECT_FALSE(theCommManager->commands().owesReleases());
        // Empties the prompter, so that the next way of cutting the link starts without old
        // messages.
        prompter.takeMessages();
    }
}

TEST_F(Diagnostics, theOutputTesterNeedsAUnit)
{
    // No dialog opens without a unit, so the call returns by itself and needs no
    // withModalDialog().
    runOutputTester(nullptr);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected"));
}

TEST_F(Diagnostics, theInputListShowsTerminalConflictsInRedAndUnusedInputs)
{
    set("switches/brakeActive/source", 1);
    set("switches/brakeActive/input", 9);
    set("sensors/clt/input", 29);
    // The dialog is never shown: its constructor fills the list, so the settings have to be in
    // place before it.
    eAssignedInputsDialog dialog{nullptr};
    wxListCtrl& list = dialog.list();
    // FindItem() gives -1 for a text that is not there; the check then names the input that was
    // looked for.
    const auto rowOf = [&](const wxString& input) {
        const long row = list.FindItem(-1, input);
        EXPECT_NE(row, -1) << input;
        return row;
    };
    const long digital9 = rowOf("Digital 9");
    EXPECT_EQ(list.GetItemText(digital9, 2), "Conflict, because 'Analog 19' uses the same terminal on a connector");
    EXPECT_EQ(list.GetItemBackgroundColour(digital9), wxColour(255, 80, 80));
    EXPECT_EQ(list.GetItemTextColour(digital9), *wxBLACK) << "dark text on the pale colours in either theme";
    EXPECT_EQ(list.GetItemText(rowOf("Digital 1"), 1), "-");
    EXPECT_EQ(list.GetItemText(rowOf("Digital 1"), 2), "Unassigned");
    EXPECT_GE(list.GetColumnWidth(0), list.GetTextExtent("Precision analog 1").x) << "no name is cut";
}

TEST_F(Diagnostics, theOutputListNamesEachOutput)
{
    eAssignedOutputsDialog dialog{nullptr};
    EXPECT_EQ(dialog.GetTitle(), "Outputs assignment");
    EXPECT_EQ(dialog.list().GetItemText(0, 0), "Ignition 1");
}

namespace
{
class Obd2ErrorList : public eWindowed<eConnectedTest>
{
protected:
    // The pane is a child of the frame, so destroying the frame destroys both.
    Obd2ErrorList() : frame{new wxFrame{nullptr, wxID_ANY, "OBD2"}}, pane{new eOBD2ErrorListWindow{frame}} {}

    // As the desktop manager calls a shown pane.
    void refreshTimes(int count)
    {
        // Each call counts as one refresh, and the fifth one starts a read.
        for (int tick = 0; tick < count; ++tick)
            pane->refreshLiveValues();
    }

    wxString cell(long row, int column) const { return pane->list().GetItemText(row, column); }
    // "Clear data", and Yes to its question.
    void clearConfirmed()
    {
        prompter.answers.push_back(wxYES);
        pane->onClear();
    }
    // As the unit records a coolant sensor fault.
    void recordFault()
    {
        const uint8_t record[] = {60, 128, 101, 130, 65, 3, 1, 0};
        // The record goes into the first slot behind the fuel trims, so it shows in row 0 of the
        // list.
        std::ranges::copy(record,
                          device()->feature<eDiagnosticsMemory>().bytes.begin() + eDiagnosticsMemory::fuelTrimSize);
    }
    // Copies only the error records out of the memory, without the fuel trims before them. A
    // result equal to eObd2Area{} means that the unit holds no records.
    eObd2Area unitRecords()
    {
        eObd2Area records{};
        std::ranges::copy_n(device()->feature<eDiagnosticsMemory>().bytes.begin() + eDiagnosticsMemory::fuelTrimSize,
                            obd2::areaSize, records.begin());
        return records;
    }

    // Must stay declared before `pane`: members are initialised in this order, and the pane needs
    // its parent.
    wxFrame* frame;
    eOBD2ErrorListWindow* pane;
};
} // namespace

TEST_F(Obd2ErrorList, readsTheErrorMemoryEveryFifthRefreshAndClearsIt)
{
    // The list has all its rows from the start, before anything was read.
    EXPECT_EQ(pane->list().GetItemCount(), 64);
    EXPECT_EQ(cell(0, 1), "CLT_LOW");
    EXPECT_EQ(cell(32, 1), "-");
    EXPECT_EQ(cell(0, 2), "-");
    // The test writes no record itself; the fault that appears below is one of the simulated
    // unit's own.
    receiveFrames(80);
    refreshTimes(4);
    EXPECT_FALSE(pane->isReading()) << "not yet";
    refreshTimes(1);
    EXPECT_EQ(cell(0, 2), "-") << "the rows change once the read has ended";
    // The read runs in the background, so its result is in the rows only after this call.
    pane->finishExchanges();
    EXPECT_EQ(cell(0, 2), "P0117");
    EXPECT_EQ(cell(0, 3), "1");
    EXPECT_NE(cell(0, 6), "-");

    clearConfirmed();
    pane->finishExchanges();
    EXPECT_EQ(unitRecords(), eObd2Area{});
    EXPECT_EQ(cell(0, 2), "P0117") << "until the next read";
    refreshTimes(5);
    pane->finishExchanges();
    EXPECT_EQ(cell(0, 2), "-");
    // After a read the count of an empty record is "0", while the code goes back to "-".
    EXPECT_EQ(cell(0, 3), "0");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(testing::StartsWith("Clear the unit's OBD2 error memory?")));
}

TEST_F(Obd2ErrorList, clearDataAsksFirstAndNamesHowManyErrorsAreLost)
{
    const std::string question = "Clear the unit's OBD2 error memory?\n\n";
    recordFault();
    // No answer is queued, which the prompter takes as a No.
    pane->onClear();
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(question + "It has not been read yet: every error that it holds will be lost. "
                                       "This cannot be undone."));
    EXPECT_NE(unitRecords(), eObd2Area{}) << "No keeps the records";

    const struct
    {
        int errors;
        // One and three errors cover both the singular and the plural of the sentence.
        const char* lost;
    } cases[] = {{1, "1 error will be lost."}, {3, "3 errors will be lost."}};
    for (const auto& [errors, lost] : cases)
    {
        // Marks the first records, one for each error wanted. The second pass writes the first
        // record again and adds two more.
        for (int index = 0; index < errors; ++index)
            device()
                ->feature<eDiagnosticsMemory>()
                .bytes[eDiagnosticsMemory::fuelTrimSize + index * obd2::recordSize + obd2::sinceErrorByte] = 2;
        // The question counts what the pane has read, so a read has to be finished before it is
        // asked.
        pane->onDownload();
        pane->finishExchanges();
        const eObd2Area held = unitRecords();
        pane->onClear();
        pane->finishExchanges();
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(question + lost + " This cannot be undone."));
        // The mask picks two flags out of the style, and both must be set: the box offers Yes and
        // No, and No is the default, so that a quick Enter deletes nothing.
        EXPECT_EQ(prompter.boxes.back().style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
        EXPECT_EQ(unitRecords(), held);
        EXPECT_EQ(cell(0, 2), "P0117");
    }
    clearConfirmed();
    pane->finishExchanges();
    EXPECT_EQ(unitRecords(), eObd2Area{});
    // The pane knows after its own clear that nothing is left. It says "0 errors" and not that the
    // memory has not been read yet, although no new read took place.
    pane->onClear();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(testing::StartsWith("Clear the unit's"),
                                                     question + "0 errors will be lost. This cannot be undone."));
}

TEST_F(Obd2ErrorList, aClearThatWorksEmptiesTheListEvenWithAReadUnderWayAndOneThatFailsSaysSo)
{
    // A read that has ended, or is under way, when the clear is asked for does not bring the records back.
    for (const bool ended : {true, false})
    {
        recordFault();
        refreshTimes(5);
        pane->finishExchanges();
        ASSERT_EQ(cell(0, 2), "P0117") << ended;
        pane->onDownload();
        // Waits for the end of the read without processing events or finishing exchanges, so that
        // what it brought is still to be dealt with when the clear is asked for. In the second
        // pass the read may still be running.
        while (ended && pane->isReading())
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        clearConfirmed();
        pane->finishExchanges();
        // The pane's own copy is compared here, as the rows follow only with the next read.
        EXPECT_EQ(pane->memory().area(), eObd2Area{}) << ended;
        EXPECT_EQ(unitRecords(), eObd2Area{}) << ended;
        refreshTimes(5);
        pane->finishExchanges();
        EXPECT_EQ(cell(0, 2), "-") << ended;
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(testing::StartsWith("Clear the unit's"))) << ended;
    }

    // Unplugged, the read waits for the transport to give up; the clear does not wait for the read.
    recordFault();
    pane->onDownload();
    pane->finishExchanges();
    ASSERT_EQ(cell(0, 2), "P0117");
    const eObd2Area held = unitRecords();
    device()->setPluggedIn(false);
    pane->onDownload();
    clearConfirmed();
    // The clear was accepted while the read was still waiting, and neither has ended yet.
    EXPECT_TRUE(pane->isReading());
    EXPECT_TRUE(pane->isBusy());
    pane->finishExchanges();
    // The order matters: the question is asked at once, and the two failures follow in the order
    // in which the read and the clear were started.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(testing::StartsWith("Clear the unit's"),
                                                     "The OBD2 errors could not be read from the device.",
                                                     "The OBD2 errors could not be cleared on the device."));
    EXPECT_EQ(unitRecords(), held);
    EXPECT_EQ(cell(0, 2), "P0117") << "what was read stays, as it does in the unit";
}

TEST_F(Obd2ErrorList, closingThePaneDuringAReadDoesNotWaitForTheUnit)
{
    device()->setPluggedIn(false);
    pane->onDownload();
    clearConfirmed();
    ASSERT_TRUE(pane->isReading());
    // Neither `frame` nor `pane` may be used after this.
    frame->Destroy(); // The pane with it.
    // wxWidgets deletes a destroyed frame only when it is idle, so without this step the pane
    // would still exist.
    wxTheApp->ProcessIdle();
    // One exchange is left, although a clear was asked for after the read.
    EXPECT_EQ(theBackgroundExchanges->count(), 1u) << "its read goes on without it";
}

TEST_F(Obd2ErrorList, aFailedManualReadSaysSoAndTheAutomaticReadStaysSilent)
{
    receiveFrames(80);
    pane->onDownload();
    pane->finishExchanges();
    ASSERT_EQ(cell(0, 2), "P0117");
    device()->setPluggedIn(false);
    // The fifth refresh starts the automatic read, which is bound to fail with the unit unplugged.
    refreshTimes(5);
    EXPECT_TRUE(pane->isReading()) << "the GUI thread does not wait while the transport tries again";
    pane->finishExchanges();
    EXPECT_THAT(prompter.takeMessages(), testing::IsEmpty());
    pane->onDownload();
    pane->finishExchanges();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("The OBD2 errors could not be read from the device."));
    EXPECT_EQ(cell(0, 2), "P0117") << "what was read stays";

    // Without a connection both commands give up at once. The clear does not even ask its
    // question, so two equal messages are all that is left.
    theCommManager->setConnected(false);
    pane->onDownload();
    pane->onClear();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected to device.", "Not connected to device."));
}

TEST_F(Obd2ErrorList, itsHelpToolOpensTheManualOnItsPage)
{
    wxCommandEvent help{wxEVT_TOOL, eOBD2ErrorListWindow::helpTool};
    // Sends the tool's command straight to the pane, without a click in a toolbar.
    pane->ProcessWindowEvent(help);
    EXPECT_THAT(prompter.takeMessages(), testing::IsEmpty()) << "no message box stands in for the page";
    EXPECT_EQ(theHelpManual().getTopic(), normaliseHelpTopic("OBD2 Error List"));
    ASSERT_NE(theHelpManual().frame(), nullptr);
    EXPECT_TRUE(theHelpManual().frame()->IsShown());
    // The manual is shared by the whole program, so it is hidden again rather than left open for
    // later tests.
    theHelpManual().frame()->Hide();
}

// As at 1366 x 768: every column holds its title and its widest text, the empty one gives up its room, and a scroll bar
// shows the columns beyond the pane.
TEST_F(Obd2ErrorList, inANarrowerPaneEveryColumnHoldsItsTextsAndTheRestScrolls)
{
    showAndActivate(frame);
    frame->SetClientSize(760, 300);
    pane->SetSize(frame->GetClientSize());
    pane->Show(); // As the desktop shows it.
    wxListCtrl& list = pane->list();
    // The widths and the scroll bar are looked at only after the list was really drawn.
    waitUntilPainted(&list);
    for (int column = 0; column < list.GetColumnCount(); ++column)
    {
        wxListItem header;
        // GetColumn() fills in only what the mask asks for; without it the title would be missing.
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, header);
        int widest = list.GetTextExtent(header.GetText()).x;
        for (long row = 0; row < list.GetItemCount(); ++row)
            widest = std::max(widest, list.GetTextExtent(list.GetItemText(row, column)).x);
        // The column has to be wider than its widest text, not just as wide, as a cell needs some
        // margin. Only a column with neither title nor text comes to 0, and that one must have no
        // width at all.
        if (widest > 0)
            EXPECT_GT(list.GetColumnWidth(column), widest) << "\"" << header.GetText() << "\"";
        else
            EXPECT_EQ(list.GetColumnWidth(column), 0) << "the empty column";
    }
    // The result is not used: if the wait runs out, the check after it fails and names the list.
    processEventsUntil([&] { return showsScrollBar(&list, wxHORIZONTAL, ""); }, 5);
    EXPECT_TRUE(showsScrollBar(&list, wxHORIZONTAL, "the list"));
}

// The lists have the keyboard when they open, with or without a row chosen; Enter closes either as OK does.
TEST_F(Diagnostics, enterPressesOkInBothAssignmentLists)
{
    const auto closesWithEnter = [](const std::function<int()>& show, bool rowChosen) {
        // Starts with a value that is not wxID_OK, so a dialog that gave no result cannot pass.
        int result = wxID_NONE;
        withModalDialog([&] { result = show(); },
                        [&](wxDialog& shown) {
                            auto* list = findWindows<wxListCtrl>(&shown).at(0);
                            // Nothing was clicked before this, so the dialog itself must have
                            // given the list the keyboard.
                            EXPECT_EQ(wxWindow::FindFocus(), list);
                            // On a chosen row the list takes Enter as its own activation of the
                            // row, while without one there is nothing to activate. Both ways have
                            // to end in OK.
                            if (rowChosen)
                                list->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                            pressKey("Return");
                            // Waits until the dialog has left its modal state, because the key
                            // press is handled only when events are processed.
                            processEventsUntil([&] { return !shown.IsModal(); });
                        });
        return result;
    };
    for (const bool rowChosen : {false, true})
    {
        EXPECT_EQ(closesWithEnter([] { return eAssignedInputsDialog{nullptr}.ShowModal(); }, rowChosen), wxID_OK)
            << rowChosen;
        EXPECT_EQ(closesWithEnter([] { return eAssignedOutputsDialog{nullptr}.ShowModal(); }, rowChosen), wxID_OK)
            << rowChosen;
    }
}

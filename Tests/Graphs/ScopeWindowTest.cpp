/*
 * Drives the scope pane as a user would, by keys, mouse, toolbar and command line, and checks what
 * the pane shows and what the shared capture holds. With a simulated unit, captures are downloaded
 * into the communication manager's scope data, which the pane displays; without one, a file
 * supplies the capture. Answers to file dialogs are queued in the prompter before the key that
 * needs them is pressed.
 */
#include "UI/Graphs/Scope/ScopeWindow.h"
#include "Application/CommandLine.h"
#include "Application/Features.h"
#include "Model/Description/StructDef.h"
#include "ScopeCapture.h"
#include "Simulator/TriggerScope.h"
#include "Support/Windows/ApplicationTest.h"
#include "Support/Windows/ScrollBars.h"
#include "UI/Graphs/Scope/ScopeGraph.h"
#include "UI/Panes/ChildrenManager.h"

#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

using testing::ElementsAre;
using testing::IsEmpty;

using ScopePane = eApplicationTest;
using OfflineScopePane = eOfflineApplicationTest;

TEST_F(ScopePane, ACaptureIsDownloadedSavedAndOpenedAgain)
{
    auto& pane = openPane<eScopeWindow>(paneType::scope);
    const eScopeData& scope = theCommManager->scopeData();
    // The panes must not refresh while the download reports progress, as the capture is then
    // incomplete; afterwards refreshing has to be on again.
    prompter.onProgress = [](int, int) {
        EXPECT_FALSE(theChildrenManager->isRefreshEnabled());
        return true;
    };
    pressKey("space");
    EXPECT_TRUE(theChildrenManager->isRefreshEnabled());
    ASSERT_EQ(scope.samples().size(), 512u);
    EXPECT_LE(pane.view().pixelAt(pane.trace().length()), pane.graph().GetClientSize().x);
    // A copy, since the reference above follows the next download, which replaces these samples.
    const eScopeData saved = scope;

    const wxString caption = L"Scope  —  run1.vellixscp: FW:90.3, CL:90.3, S/N:2026-0001, Rev.B1";
    // One answer is for saving, the other for opening. The download in between takes the file's
    // name out of the caption, as the capture is no longer the one in the file.
    prompter.files = {tempPath("run1.vellixscp"), tempPath("run1.vellixscp")};
    pressKey("s");
    EXPECT_EQ(pane.caption(), caption);
    pressKey("space");
    EXPECT_EQ(pane.caption(), "Scope");
    pressKey("o");
    EXPECT_EQ(pane.caption(), caption);
    EXPECT_EQ(scope.header(), saved.header());
    EXPECT_TRUE(std::ranges::equal(scope.samples(), saved.samples()));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(ScopePane, TheCamshaftsProblemsAreShownALineEach)
{
    auto& pane = openPane<eScopeWindow>(paneType::scope);
    device()->feature<eTriggerScope>().camTeeth = {{{}, {}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}}};
    for (const char* camshaft : {"intakeCam0", "intakeCam1"})
    {
        const auto position = eScopeAnalysis::findCamshaftPosition(camshaft).value();
        position.structure->findField("sensorInput")->setRawValue(getValuePointer(position.location), 36);
    }
    pressKey("space");

    wxToolBar& bar = *findWindows<wxToolBar>(&pane).front();
    // The tool is found by its place in the bar; the label check below stops the test if another
    // has moved there.
    const int moreCommands = bar.GetToolByPos(2)->GetId();
    ASSERT_EQ(bar.GetToolByPos(2)->GetLabel(), "More commands...");
    wxString shown;
    withModalDialog(
        [&] {
            // The click is deferred to the event loop, so that the menu opens once the helper is
            // ready to send it keys. Home and Return then choose its first command.
            withPopupMenu([&] { bar.CallAfter([&] { bar.OnLeftClick(moreCommands, false); }); }, {"Home", "Return"});
        },
        [&](wxDialog& window) {
            EXPECT_EQ(window.GetTitle(), "Configure VVT angles");
            // Taken while the dialog is open, because its controls do not outlive it.
            shown = findWindows<wxTextCtrl>(&window).front()->GetValue();
        });
    EXPECT_EQ(shown,
              "Intake Camshaft 1: no signals collected.\n"
              "Intake Camshaft 2: WARNING: Too many signals collected (11), but only 10 available in firmware.\n");
}

TEST_F(OfflineScopePane, AFileOnTheCommandLineIsShownAndCanBeStudied)
{
    eScopeCapture capture;
    // The builder leaves these bytes zero, and a file without signature and format could not be
    // opened again.
    storeU32(capture.header.data(), scopeHeader::magic);
    capture.header[scopeHeader::formatVersion] = scopeHeader::currentFormat;
    const wxString path = tempPath("bench.vellixscp");
    ASSERT_TRUE(capture.teeth(1, 71).teeth(0, 71).data().writeFile(path));

    runCommandLine({.files = {path}});
    ASSERT_NE(theChildrenManager->findPaneByType(paneType::scope), nullptr);
    auto& pane = openPane<eScopeWindow>(paneType::scope);
    eScopeView& view = pane.view();
    eScopeGraph& graph = pane.graph();
    const wxScrollBar& bar = *findWindows<wxScrollBar>(&pane).front();
    EXPECT_FALSE(bar.IsShown());

    pressKey("space");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected to device."));
    // The refused download leaves the capture: 71 + 72 = 143 teeth, a millisecond apart.
    EXPECT_EQ(pane.trace().length(), 143);
    // Wherever the focus is, the key that gets data is the one that the user has bound.
    eKeyBinding& getData = theKeyBindings->binding(theKeyBindings->find(eScopeGraph::getDataKeyId));
    getData.assign({'G'});
    pressKey("space");
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    pressKey("g");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected to device."));
    // The bindings are global, so the default is put back for whatever runs next.
    getData.assign(getData.defaultKey);

    // Dragging leftwards leaves cursor1 above cursor2, so zooming to the range has to cope with
    // either order.
    dragMouse(&graph, {view.pixelAt(70), 100}, &graph, {view.pixelAt(50), 100});
    EXPECT_EQ(graph.marks.cursor1, 70);
    EXPECT_EQ(graph.marks.cursor2, 50);
    pressKey("z");
    EXPECT_NEAR(view.timeAt(graph.GetClientSize().x / 2), 60, 0.6);
    const int centred = view.position();
    pressKey("ctrl+Right");
    pressKey("Left");
    // Ctrl+Right moves by 10 and Left back by 1, which makes 9. The scroll bar appears because the
    // zoomed view no longer holds the whole capture.
    EXPECT_EQ(view.position(), centred + 9);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_EQ(bar.GetThumbPosition(), view.position());

    const double zoom = view.zoom();
    clickAt(&graph, {50, 50}, 4);
    EXPECT_GT(view.zoom(), zoom);
    pressKey("x");
    EXPECT_EQ(view.lastPosition(), 0);
}

TEST_F(ScopePane, ALowPaneShowsAScrollBarForTheLanesBelow)
{
    auto& pane = openPane<eScopeWindow>(paneType::scope);
    // Equal limits fix the height at 150, whatever room the pane has.
    pane.graph().SetMinSize({-1, 150});
    pane.graph().SetMaxSize({-1, 150});
    pane.Layout();
    // The scroll bar is looked for after a paint, when the lanes have been laid out for the new
    // height.
    waitUntilPainted(&pane.graph());
    EXPECT_TRUE(showsScrollBar(&pane.graph(), wxVERTICAL, "the scope"));
}

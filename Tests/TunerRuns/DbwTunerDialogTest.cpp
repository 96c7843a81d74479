/*
 * Drives the real tuner dialog against the simulated unit and checks what a user would see, first
 * through a whole successful run and then on two small screens. Clicks go to the dialog's own
 * START button, while the inherited run() feeds log frames and ticks the controller that the
 * dialog owns. The layout test applies one set of visibility checks both before and during a run,
 * because the window's content changes when a run starts.
 */
#include "UI/Tuners/DbwTunerDialog.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/ScrollBars.h"
#include "TunerRuns/DbwRun.h"
#include "UI/Tuners/TpsChart.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>

namespace
{
// Finds rows by their visible text, so rewording a label in the dialog makes the lookup return
// null.
class DbwTunerDialog : public eDbwRunTest
{
protected:
    static wxStaticText* label(wxWindow* within, const wxString& text)
    {
        for (wxStaticText* control : findWindows<wxStaticText>(within))
        {
            if (control->GetLabel() == text)
                return control;
        }
        return nullptr;
    }
};
} // namespace

TEST_F(DbwTunerDialog, ShowsARunFromStartToSuccess)
{
    // Created on the heap without a parent, as wxWidgets expects of a top-level window; Destroy()
    // at the end gives it back, never delete.
    auto* dialog = new eDBWTunerDialog{nullptr};
    showAndActivate(dialog);
    EXPECT_LE(dialog->GetSize().y, getWorkAreaLimit().y) << "it fits the screen";
    EXPECT_EQ(dialog->startButton().GetLabel(), "&START");
    EXPECT_EQ(dialog->infoText(), "Press the START button to begin the calibration process...");
    // The chart is already filled before START, from the configuration in the working image.
    EXPECT_EQ(dialog->tpsChart().mainCurve().size(), 2u) << "the present calibration";

    click(&dialog->startButton());
    EXPECT_EQ(dialog->startButton().GetLabel(), "&ABORT");
    eDbwTunerController& tuner = dialog->controller();
    // Not calibrating is not enough to stop: the wait also goes on while the state is 10, so that
    // the checks below see the run's final state.
    run(tuner, [&] { return !tuner.isCalibrating() && tuner.state() != 10; });
    ASSERT_EQ(tuner.state(), 1) << dialog->log().GetValue();

    EXPECT_EQ(dialog->infoText(), "Calibration SUCCESSFUL");
    EXPECT_THAT(dialog->log().GetValue().utf8_string(), testing::HasSubstr("Calibration SUCCESSFUL"));
    EXPECT_EQ(dialog->startButton().GetLabel(), "&START AGAIN");
    EXPECT_TRUE(dialog->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Apply");
    EXPECT_EQ(dialog->tpsChart().checkCurve().size(), 2u);
    // The check signal's curve has two points here, and its lines are shown along with it.
    EXPECT_TRUE(dialog->tpsChart().checkLinesShown());
    dialog->Destroy();
}

// 1366 x 768, and 1920 x 1080 at twice the scale: the throttle choice, START, the log and the buttons stay in view,
// before and during a run, and the sensor's rows, the chart and the drive scroll between them, under a scroll bar that
// shows.
TEST_F(DbwTunerDialog, OnALowScreenWhatTheUserWorksWithStaysInView)
{
    for (const wxSize screen : {wxSize{1366, 768}, wxSize{960, 540}})
    {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        // Set up before the dialog is built, so that the dialog takes its size from the small work
        // area, and kept until this pass of the loop ends.
        const eSmallerWorkArea smallerScreen{screen.x, screen.y};
        auto* dialog = new eDBWTunerDialog{nullptr};
        showAndActivate(dialog);
        EXPECT_TRUE(wxDisplay{dialog}.GetClientArea().Contains(dialog->GetScreenRect()))
            << dialog->GetScreenRect().GetHeight() << " px high";
        ASSERT_EQ(findWindows<wxScrolledWindow>(dialog).size(), 1u);
        wxScrolledWindow* body = findWindows<wxScrolledWindow>(dialog).at(0);
        // Shared by both phases; `when` tells them apart in a failure. The checks are EXPECT, not
        // ASSERT, so one cut control does not hide the others.
        const auto expectInView = [&](const char* when) {
            EXPECT_TRUE(isWholeInView(findWindows<wxChoice>(dialog).at(0), "the throttle choice")) << when;
            EXPECT_TRUE(isWholeInView(&dialog->startButton(), "START")) << when;
            EXPECT_TRUE(isWholeInView(dialog->FindWindow(wxID_OK), "Apply")) << when;
            EXPECT_TRUE(isWholeInView(dialog->FindWindow(wxID_CANCEL), "Cancel")) << when;
            EXPECT_TRUE(isWholeInView(&dialog->log(), "the log")) << when;
            // Nothing else outside the scrolled part is cut or covered either: the progress rows, the box around them.
            for (wxControl* control : findWindows<wxControl>(dialog))
            {
                // IsDescendant() is also true for the body itself. Controls in the scrolled part
                // are skipped because they may rightly be scrolled out of view; they are checked
                // by scrolling further down.
                if (!control->IsShownOnScreen() || body->IsDescendant(control))
                    continue;
                const wxString name =
                    control->GetClassInfo()->GetClassName() + wxString(" \"") + control->GetLabel() + "\"";
                EXPECT_TRUE(isWholeInView(control, name.utf8_str())) << when;
            }
            // Direct children only, since a nested control lies within its parent's rectangle by
            // design. Hidden ones are left out because they take no room on the screen.
            std::vector<wxWindow*> parts;
            for (wxWindow* child : dialog->GetChildren())
            {
                if (child->IsShown())
                    parts.push_back(child);
            }
            // Compares each pair once: with three parts that is 0-1, 0-2 and 1-2.
            for (size_t first = 0; first < parts.size(); ++first)
            {
                for (size_t second = first + 1; second < parts.size(); ++second)
                    EXPECT_FALSE(parts[first]->GetRect().Intersects(parts[second]->GetRect()))
                        << when << ": " << parts[first]->GetClassInfo()->GetClassName() << " \""
                        << parts[first]->GetLabel() << "\" overlaps " << parts[second]->GetClassInfo()->GetClassName()
                        << " \"" << parts[second]->GetLabel() << "\"";
            }
            EXPECT_GE(dialog->log().GetClientSize().y, 50) << when;
            // If the sizer's minimum height were greater than the client height, it could not give
            // every row its minimum, even if no two rows overlapped.
            EXPECT_LE(dialog->GetSizer()->GetMinSize().y, dialog->GetClientSize().y) << when << ": nothing is squeezed";
            EXPECT_GE(body->GetClientSize().y, 100) << when << ": some of the sensor shows";
            EXPECT_TRUE(showsScrollBar(body, wxVERTICAL, "the sensor and the drive")) << when;
        };
        expectInView("before a run");

        // Every row of the scrolled part can be brought into view.
        EXPECT_GT(body->GetVirtualSize().y, body->GetClientSize().y) << "it scrolls on this screen";
        // The body starts from the top whatever was scrolled before; the events are processed so
        // that the positions read next are the new ones.
        body->Scroll(0, 0);
        processEvents();
        EXPECT_TRUE(isWholeInView(label(body, "Position sensor:"), "\"Position sensor:\""));
        EXPECT_TRUE(isWholeInView(label(body, "Main signal:"), "\"Main signal:\""));
        // Scroll() counts in scroll units while the virtual size is in pixels, so this asks for
        // more than the range and ends at the bottom.
        body->Scroll(0, body->GetVirtualSize().y);
        processEvents();
        EXPECT_TRUE(isWholeInView(label(body, "DBW Target:"), "\"DBW Target:\""));

        click(&dialog->startButton());
        EXPECT_EQ(dialog->startButton().GetLabel(), "&ABORT");
        processEvents();
        expectInView("during a run");
        // The button now reads ABORT, so this second click ends the run before the dialog goes
        // away.
        click(&dialog->startButton());
        dialog->Destroy();
        // Destroy() on a top-level window only queues the deletion. Processing events lets it
        // happen before the next screen size is set up.
        processEvents();
    }
}

/*
 * Works the pedal and camshaft tuner dialogs with clicks, keys and simulated frames, and checks
 * their state, messages, chart, size and log colours. A test sets fields in the image, creates a
 * dialog on the heap and puts the controller or calibration that drives it in an inner block.
 * receive() moves data from the unit through that logic to the window. Before the block ends the
 * dialog is told to forget its logic, and only then is it destroyed, so it never holds a pointer
 * to a dead object.
 */
#include "Model/Description/ProjectItem.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Simulator/UnitPedal.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tuners/ApsTunerDialog.h"
#include "UI/Tuners/TpsChart.h"
#include "UI/Tuners/TunerLog.h"
#include "UI/Tuners/VvtTunerDialog.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>

namespace
{
class TunerDialogs : public eWindowed<eConnectedTest>
{
protected:
    // Changes the image only. The unit learns of the value when the test calls sendAllDataToQARNO.
    static void setField(const char* path, const char* id, int32_t raw)
    {
        const eMapVariable& variable = theMemoryMap->findVarChecked(path);
        variable.getStruct()->findField(id)->setRawValue(getValuePointer(variable.offset), raw);
    }

    // Labels are compared without their mnemonic marks, so "&START" would match "START". The first
    // match wins, and null means that no button has that label now. Tests search again before each
    // click, because the labels change with the state of the run.
    static wxButton* buttonLabelled(wxWindow* dialog, const wxString& label)
    {
        for (wxButton* button : findWindows<wxButton>(dialog))
            if (wxStripMenuCodes(button->GetLabel()) == label)
                return button;
        return nullptr;
    }

    // The order matters: frames arrive first, drain() hands them to the logic, and wxYield lets
    // the window handle the events that this caused. Checking the dialog without the last two
    // steps could show the state from before the frames. It is a template because the two tuners'
    // logic classes need to share only session().
    template <class Logic>
    void receive(Logic& logic, int frames)
    {
        receiveFrames(frames);
        logic.session().drain();
        wxYield();
    }

    // A size equal to the limit still fits. Returning an AssertionResult puts both sizes into the
    // failure text, which a plain bool would not.
    static testing::AssertionResult fitsTheScreen(wxWindow& dialog)
    {
        const wxSize size = dialog.GetSize();
        const wxSize limit = getWorkAreaLimit();
        if (size.x <= limit.x && size.y <= limit.y)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << size.x << " x " << size.y << " is larger than " << limit.x << " x " << limit.y;
    }
};
} // namespace

TEST_F(TunerDialogs, TheApsTunerIsStartedAbortedAndAppliedWithItsButtons)
{
    setField("sensors/aps", "throttlesType", 1);
    setField("sensors/aps", "mainInput", 11);
    setField("sensors/aps", "checkInput", 12);
    ASSERT_TRUE(sendAllDataToQARNO());
    // The pedal must be at rest before START, as the run measures the released position first and
    // the pressed one after it.
    device()->feature<eUnitPedal>().release();

    auto* dialog = new eAPSTunerDialog{nullptr};
    {
        // The controller lives in its own block so that it is gone before the dialog is destroyed.
        // Its constructor takes the dialog, so the test calls setController only to detach it.
        eAPSTunerController controller{*dialog};
        showAndActivate(dialog);
        EXPECT_TRUE(fitsTheScreen(*dialog));
        EXPECT_LE(dialog->GetSize().GetHeight(), 768) << "It fits a 1366 x 768 screen.";
        receive(controller, 3);
        EXPECT_EQ(dialog->messageTitle(), "Leave the GAS PEDAL not pressed and click the START button.");

        click(buttonLabelled(dialog, "START"));
        receive(controller, 2);
        ASSERT_NE(buttonLabelled(dialog, "ABORT"), nullptr);
        EXPECT_FALSE(buttonLabelled(dialog, "Cancel")->IsEnabled()) << "Cancel waits while the pedal is measured.";
        // The same key that would close an idle dialog must only end the measurement here, which
        // leaves the state Failed and the window open for START AGAIN.
        pressKey("Escape");
        EXPECT_EQ(controller.state(), eAPSTunerState::Failed);
        EXPECT_TRUE(dialog->IsShown()) << "Escape during the measurement aborts and keeps the tuner open.";

        click(buttonLabelled(dialog, "START AGAIN"));
        // Two frames with the pedal released come before press(), so the second run sees the rest
        // position again. The 80 frames after it let the run finish.
        receive(controller, 2);
        device()->feature<eUnitPedal>().press();
        receive(controller, 80);
        EXPECT_EQ(dialog->messageTitle(), "Calibration SUCCESSFUL");
        // The chart shows the new calibration: the main signal from 0 to 100 %, the check signal's two points.
        ASSERT_EQ(dialog->chart().mainCurve().size(), 2u);
        // at() looks up the exact key 100.0, which is why the number of points is asserted first.
        EXPECT_NEAR(dialog->chart().mainCurve().at(100.0), 4.0, 0.002);
        ASSERT_EQ(dialog->chart().checkCurve().size(), 2u);
        EXPECT_NEAR(dialog->chart().checkCurve().at(0.0), 0.25, 0.002);
        wxButton* apply = buttonLabelled(dialog, "Apply");
        ASSERT_NE(apply, nullptr);
        EXPECT_TRUE(apply->IsEnabled());
        click(apply);
        EXPECT_FALSE(dialog->IsShown());
        // Apply has only hidden the dialog. The object still exists and must drop its pointer
        // before the controller's block ends.
        dialog->setController(nullptr);
    }
    dialog->Destroy();
}

// The pedal tuner names a missing input by the rows that the settings grid shows, so that a filter finds it.
TEST_F(TunerDialogs, TheApsTunerNamesAMissingInputAsTheSettingsGridDoes)
{
    // Follows a path such as "Check signal / Input" down the project tree, one name per level,
    // with the blanks around each slash stripped. It gives false at the first name that has no
    // matching child, so a path that is right only in its last part does not pass.
    const auto gridRowAt = [](const wxString& path) {
        const ePItem* item = &theProjectStructure->root;
        for (const wxString& name : wxSplit(path, '/'))
        {
            const auto& children = item->children;
            const auto found = std::ranges::find_if(
                children, [&](const auto& child) { return child->name == name.Strip(wxString::both); });
            if (found == children.end())
                return false;
            item = found->get();
        }
        return true;
    };
    setField("sensors/aps", "throttlesType", 1);
    // The order of the two fields counts. At first both inputs are missing and the main one is
    // reported; the end of that pass sets it to 11, so the second pass gets as far as the check
    // input.
    for (const char* field : {"mainInput", "checkInput"})
    {
        auto* dialog = new eAPSTunerDialog{nullptr};
        {
            eAPSTunerController controller{*dialog};
            // No frames are received here: the controller finds the missing input while it is
            // being constructed. That is why each pass needs a new dialog and controller.
            EXPECT_EQ(dialog->messageTitle(), "Missing configuration");
            const wxString log = findWindows<eTunerLog>(dialog).front()->GetValue();
            // Takes the text between the first two apostrophes of the log, which is the path
            // alone.
            const wxString path = log.AfterFirst('\'').BeforeFirst('\'');
            EXPECT_TRUE(log.StartsWith("Please setup: '")) << log;
            // The wxString makes this a comparison of text; two const char pointers would be
            // compared by address.
            EXPECT_TRUE(path.EndsWith(wxString(field) == "mainInput" ? "Main signal / Input" : "Check signal / Input"))
                << path;
            EXPECT_TRUE(gridRowAt(path)) << path;
            dialog->setController(nullptr);
        }
        dialog->Destroy();
        setField("sensors/aps", field, 11);
    }
}

TEST_F(TunerDialogs, TheVvtTunerFitsTheScreenAndEscapeAbortsARunBeforeItCloses)
{
    setField("vvt/timing", "intakeCamsCount", 1);
    const eMapVariable& timing = theMemoryMap->findVarChecked("vvt/timing");
    const eMapItem& camshaft = *timing.getStruct()->findField("intakeCam0");
    for (const auto& [part, id, raw] : {std::tuple{"position", "sensorInput", 36}, {"solenoid", "output", 20}})
    {
        const eMapItem& holder = *camshaft.getStruct()->findField(part);
        // The fields sit two structs deep, so the base is the sum of the offsets of the variable,
        // the camshaft and the part. The field's own place is not added, as setRawValue takes the
        // start of the struct that holds it.
        holder.getStruct()->findField(id)->setRawValue(getValuePointer(timing.offset + camshaft.offset + holder.offset),
                                                       raw);
    }
    ASSERT_TRUE(sendAllDataToQARNO());

    auto* dialog = new eVVTTunerDialog{nullptr};
    {
        eVVTTunerCalibration calibration{*dialog};
        // Unlike the pedal's controller, the calibration is handed to the dialog by a separate
        // call.
        dialog->setCalibration(&calibration);
        showAndActivate(dialog);
        EXPECT_TRUE(fitsTheScreen(*dialog));
        receive(calibration, 4);
        ASSERT_EQ(calibration.state(), eVvtState::Initial);

        click(buttonLabelled(dialog, "START"));
        EXPECT_TRUE(calibration.isRunning());
        ASSERT_NE(buttonLabelled(dialog, "ABORT"), nullptr);
        receive(calibration, 10);
        // The two Escapes test the two meanings of the key: the first falls in a run and aborts
        // it, the second finds no run and closes the dialog.
        pressKey("Escape");
        EXPECT_EQ(calibration.state(), eVvtState::Aborted);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_NE(buttonLabelled(dialog, "START AGAIN"), nullptr);
        pressKey("Escape");
        EXPECT_FALSE(dialog->IsShown()) << "Outside a run Escape closes the tuner.";
        dialog->setCalibration(nullptr);
    }
    dialog->Destroy();
}

// 1920 x 1080 at twice the scale: all that the pedal and camshaft tuners show is in view, no part of them scrolled
// away.
TEST_F(TunerDialogs, ThePedalAndCamshaftTunersShowAllOnALowScreen)
{
    // 1920 / 2 by 1080 / 2. It must exist before the dialogs are made and stay alive while they
    // are measured.
    const eSmallerWorkArea scaledScreen{960, 540};
    const auto expectAllInView = [](wxDialog* dialog) {
        showAndActivate(dialog);
        EXPECT_TRUE(fitsTheScreen(*dialog));
        // If the sizer needs more height than the client area has, controls are squeezed or cut
        // off even though the window itself fits the screen.
        EXPECT_LE(dialog->GetSizer()->GetMinSize().y, dialog->GetClientSize().y)
            << dialog->GetTitle() << ": nothing is squeezed";
        // Counted so that the loop cannot pass by finding nothing to check.
        int shown = 0;
        for (wxControl* control : findWindows<wxControl>(dialog))
        {
            if (!control->IsShownOnScreen())
                continue;
            ++shown;
            // Class name and label together, to tell in a failure which control was cut off.
            const wxString name =
                control->GetClassInfo()->GetClassName() + wxString(" \"") + control->GetLabel() + "\"";
            EXPECT_TRUE(isWholeInView(control, name.utf8_str())) << dialog->GetTitle();
        }
        EXPECT_GT(shown, 5) << dialog->GetTitle();
    };
    auto* pedal = new eAPSTunerDialog{nullptr};
    {
        eAPSTunerController controller{*pedal};
        expectAllInView(pedal);
        pedal->setController(nullptr);
    }
    pedal->Destroy();
    auto* camshaft = new eVVTTunerDialog{nullptr};
    {
        eVVTTunerCalibration calibration{*camshaft};
        camshaft->setCalibration(&calibration);
        expectAllInView(camshaft);
        camshaft->setCalibration(nullptr);
    }
    camshaft->Destroy();
}

// The log's page follows the theme, and on the dark one every colour of the tuners reads.
TEST_F(TunerDialogs, TheTunerLogFollowsTheThemeAndEachColourReadsOnIt)
{
    // The flag is shared with other tests, so its value is kept here and put back after the loop.
    const bool wasDark = isDarkTheme;
    for (const bool dark : {false, true})
    {
        // Set before the log is created, so each theme is tested on a new log.
        isDarkTheme = dark;
        auto* frame = new wxFrame{nullptr, wxID_ANY, "log"};
        auto* log = new eTunerLog{frame};
        const wxColour page = log->GetBackgroundColour();
        // Checks both directions: the light page is exactly white, and the dark one is not.
        EXPECT_EQ(page == *wxWHITE, !dark);
        const wxColour colours[] = {*wxBLACK, tunerColour::red, tunerColour::green, tunerColour::orange,
                                    tunerColour::blue};
        for (const wxColour& colour : colours)
        {
            log->clearLog();
            log->append("text", {colour, true});
            wxTextAttr shown;
            // The log was cleared first, so position 1 lies inside the word "text" and the style
            // read is that of the colour just appended.
            ASSERT_TRUE(log->GetStyle(1, shown));
            // On the white page they are the tuners' own colours; on the dark one they read as text must.
            if (dark)
                EXPECT_GE(contrastRatio(shown.GetTextColour(), page), 4.5) << colour.GetAsString(wxC2S_HTML_SYNTAX);
            else
                EXPECT_EQ(shown.GetTextColour(), colour);
        }
        frame->Destroy();
    }
    isDarkTheme = wasDark;
}

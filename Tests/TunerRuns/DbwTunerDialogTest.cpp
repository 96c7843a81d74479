#include "UI/Tuners/DbwTunerDialog.h"
#include "TunerRuns/DbwRun.h"
#include "UI/Tuners/TpsChart.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <gmock/gmock.h>

namespace
{
class DbwTunerDialog : public eDbwRunTest
{
};
} // namespace

TEST_F(DbwTunerDialog, ShowsARunFromStartToSuccess)
{
    auto* dialog = new eDBWTunerDialog{nullptr};
    showAndActivate(dialog);
    EXPECT_LE(dialog->GetSize().y, getWorkAreaLimit().y) << "it fits the screen";
    EXPECT_EQ(dialog->startButton().GetLabel(), "&START");
    EXPECT_EQ(dialog->infoText(), "Press the START button to begin the calibration process...");
    EXPECT_EQ(dialog->tpsChart().mainCurve().size(), 2u) << "the present calibration";

    click(&dialog->startButton());
    EXPECT_EQ(dialog->startButton().GetLabel(), "&ABORT");
    eDbwTunerController& tuner = dialog->controller();
    run(tuner, [&] { return !tuner.isCalibrating() && tuner.state() != 10; });
    ASSERT_EQ(tuner.state(), 1) << dialog->log().GetValue();

    EXPECT_EQ(dialog->infoText(), "Calibration SUCCESSFUL");
    EXPECT_THAT(dialog->log().GetValue().utf8_string(), testing::HasSubstr("Calibration SUCCESSFUL"));
    EXPECT_EQ(dialog->startButton().GetLabel(), "&START AGAIN");
    EXPECT_TRUE(dialog->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Apply");
    EXPECT_EQ(dialog->tpsChart().checkCurve().size(), 2u);
    EXPECT_TRUE(dialog->tpsChart().checkLinesShown());
    dialog->Destroy();
}

/*
 * Runs the application offline and with a simulated old device to check when firmware commands and
 * upgrades are offered, then tests the choice dialog on its own.
 */
#include "Common/SettingsStore.h"
#include "Platform/Folders.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogWithChoices.h"

#include <wx/menu.h>
#include <wx/radiobut.h>

namespace
{
class FirmwareMenu : public eOfflineApplicationTest
{
};

TEST_F(FirmwareMenu, OffersPackagesOnlyWithAKey)
{
    // Reads theMainFrame on each call, so the same lambda still serves after restartApplication().
    const auto offered = [](int id) { return theMainFrame->GetMenuBar()->FindItem(id) != nullptr; };
    EXPECT_TRUE(offered(command::upgradeFirmware));
    EXPECT_FALSE(offered(command::buildPackage));

    theSettingsStore->write("encriptionKey", wxString('a', 56));
    restartApplication();
    EXPECT_TRUE(offered(command::buildPackage));
}

class OldDevice : public eApplicationTest
{
    void SetUp() override
    {
        // The data folder, the device and the prompter's answer are all in place before
        // startApplication(), as the upgrade offer follows from the connect without further input.
        setenv("VELLIX_DATA", (getProgramFolder() + "/../share/simulated").utf8_str(), 1);
        plugIn({{.firmwareVersion = 902}});
        prompter.choices = {0};
        offline = false;
        startApplication();
    }
};

TEST_F(OldDevice, IsUpgradedFromTheOfferThatFollowsTheConnect)
{
    EXPECT_TRUE(processEventsUntil(
        [] { return theCommManager->isConnected() && theCommManager->firmwareVersion() == 903; }, 60));
    EXPECT_THAT(prompter.messages, testing::ElementsAre(testing::HasSubstr("upgrade is available")));
    EXPECT_TRUE(deviceHoldsImage());
}

using ChoiceDialog = eWindowTest;

TEST_F(ChoiceDialog, NamesItsButtonAfterTheChoice)
{
    auto* dialog = new eDialogWithChoices{
        nullptr, {.options = {{.label = "New"}, {.label = "Old", .okLabel = "Continue"}}, .okLabel = "Upgrade"}};
    showAndActivate(dialog);
    // Option 1 brings its own okLabel, while option 0 falls back to the dialog's. Clicking 1 first
    // shows that the label also changes back.
    for (const auto& [option, label] : {std::pair{1, "Continue"}, std::pair{0, "Upgrade"}})
    {
        click(findWindows<wxRadioButton>(dialog)[option]);
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), label);
    }
}
}

/*
 * Runs firmware upgrades from start to finish against a simulated device, including refused,
 * rejected and interrupted ones, and checks the questions asked when a project of some version is
 * opened. Most upgrade tests connect to a unit with older firmware that holds the value 1234,
 * upgrade it, and end in expectUpgraded(), which wants the new version and the old value. The user
 * is scripted through prompter.choices, answers, texts and files; a choice that is not scripted
 * counts as no decision.
 */
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildVersion.h"
#include "Core/Firmware/VersionPrompts.h"
#include "Core/Scope/ScopeData.h"
#include "FirmwareTest.h"
#include "Model/Image/Defaults.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Positions of the two options in the upgrade offer, used both to script a choice and to look up a
// label.
constexpr int upgrade = 0;
constexpr int stay = 1;

class Upgrade : public eFirmwareTest
{
protected:
    void connectToOldFirmware(eUnitSettings settings = {.firmwareVersion = 902})
    {
        plugIn({settings});
        // Set before connecting, so the client reads 1234 from the device along with the rest of
        // the configuration.
        setInDevice(1234);
        ASSERT_TRUE(connectClient());
    }

    void expectUpgraded()
    {
        EXPECT_TRUE(theCommManager->isConnected());
        EXPECT_EQ(theCommManager->getStatus(eStatusField::Firmware).text, "90.3");
        EXPECT_EQ(onScreen(), 1234);
        EXPECT_TRUE(deviceHoldsImage());
        // The restart reloads the unit's memory from flash, so the second comparison fails if the
        // configuration was sent but not saved.
        device()->boot();
        EXPECT_TRUE(deviceHoldsImage()) << "after a restart";
    }
};

TEST_F(Upgrade, IsOfferedUntilTheUserDecides)
{
    connectToOldFirmware();
    // No choice is scripted, which leaves the offer undecided and due again.
    theVersionPrompts->offerFirmwareUpgradeOnConnect();
    ASSERT_EQ(prompter.choiceRequests.size(), 1u);
    const eChoiceRequest offer = prompter.choiceRequests[0];
    EXPECT_EQ(offer.options[upgrade].label, "Upgrade to the latest official firmware 90.3");
    EXPECT_EQ(offer.options[stay].label, "Thanks, stay at the current firmware 90.2");
    EXPECT_EQ(offer.cancelLabel, "Later");
    EXPECT_EQ(offer.selected, stay);

    theBuildVersion->kind = eBuildVersion::eKind::Beta;
    prompter.choices = {stay};
    theVersionPrompts->offerFirmwareUpgradeOnConnect();
    // The call before has recorded the decision to stay, so this one must not ask: the count of
    // requests remains at two.
    theVersionPrompts->offerFirmwareUpgradeOnConnect();
    ASSERT_EQ(prompter.choiceRequests.size(), 2u);
    EXPECT_EQ(prompter.choiceRequests[1].options[upgrade].label, "Upgrade to the latest beta firmware 90.3");
    EXPECT_EQ(device()->flash.firmwareVersion, 902);
}

TEST_F(Upgrade, BringsTheNewFirmwareAndKeepsTheConfiguration)
{
    connectToOldFirmware();
    // Sample data that belongs to the old firmware and has to be gone after the upgrade.
    theCommManager->scopeData().assign({}, {{1, 2}});
    theMemoryMap->setProjectPath("engine.vellix");
    int lastStep = 0;
    // Records the step and returns whether it is still within the announced maximum.
    prompter.onProgress = [&](int step, int maximum) { return (lastStep = step) <= maximum; };
    prompter.choices = {upgrade};
    theVersionPrompts->offerFirmwareUpgradeOnConnect();

    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("upgrade is available")));
    EXPECT_GT(lastStep, 100);
    EXPECT_TRUE(theCommManager->scopeData().samples().empty());
    EXPECT_EQ(theMemoryMap->getProjectPath(), "engine.vellix");
    // The configuration was also saved to a file on the way.
    EXPECT_NE(theDeviceManager->findNewestQuickSave(), "");
    expectUpgraded();
}

TEST_F(Upgrade, ToAnotherDescriptionConvertsTheProjectAndKeepsThePassword)
{
    // The unit reports 892, which needs description 89, so that has to be installed before
    // connecting.
    installDescription(89);
    // One password is scripted for the first connection, so the reconnection after the upgrade has
    // to manage without asking.
    prompter.texts = {"secret"};
    connectToOldFirmware({.firmwareVersion = 892, .password = "secret"});
    ASSERT_EQ(theMemoryMap->configurationVersion, 89);

    prompter.choices = {upgrade};
    EXPECT_TRUE(theVersionPrompts->confirmProjectFirmwareOnOpen(90));
    EXPECT_EQ(prompter.choiceRequests.back().okLabel, "Upgrade and load");
    EXPECT_EQ(theMemoryMap->configurationVersion, 90);
    EXPECT_EQ(variableAt("ecu/passwordStr").getStringValueAt(), "secret");
    expectUpgraded();
}

TEST_F(Upgrade, RescuesADeviceOfAnotherLayout)
{
    plugIn({{.layoutError = 1}});
    ASSERT_TRUE(tickUntil([] { return theCommManager->deviceList().isCurrentDeviceIncompatible(); }));
    // Written to the client's image only. expectUpgraded() looks for this value, so the device
    // must receive its configuration from the client.
    setOnScreen(1234);
    // Without a scripted consent the upgrade is declined, and the unit must not have been sent
    // into its bootloader.
    EXPECT_FALSE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    EXPECT_FALSE(device()->isInBootloader());

    prompter.answers = {wxYES};
    prompter.files = {installedFirmware()};
    // An empty path makes the command ask for a file, which prompter.files supplies.
    EXPECT_TRUE(theCommManager->upgradeFirmwareFromFile({}));
    expectUpgraded();
}

TEST_F(Upgrade, ToAFirmwareThatTheDeviceRejectsCanBeRepeatedByAFreshClient)
{
    connectToOldFirmware();
    // The header is valid and passes the client's checks, so it is the device that turns the
    // payload down.
    const eBytes alien = eFirmwareHeader{.firmwareVersion = 903}.fileWith(eBytes(1000, 0x42));
    EXPECT_FALSE(theCommManager->upgradeFirmwareFromFile(writeFile("alien.bin", alien)));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("The device has rejected the upgrade.")));

    // Removes 1234 from the client's image, as in a client just started. The value can return only
    // through the saved configuration the message speaks of.
    loadDefaults();
    ASSERT_TRUE(connectClient());
    prompter.answers = {wxYES};
    EXPECT_TRUE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("its last saved configuration")));
    expectUpgraded();
}

// Describes where an upgrade is interrupted. The name becomes part of the test name, so it may
// hold only letters, digits and underscores; power selects between switching the unit off and
// unplugging the link.
struct eCut
{
    const char* name;
    eItem after; // The first item of this kind is the last that gets through...
    int skip;    // ...unless some are let pass.
    bool power;
};

class CutUpgrade : public Upgrade, public testing::WithParamInterface<eCut>
{
};

TEST_P(CutUpgrade, FailsInTheBootloaderAndSucceedsTheSecondTime)
{
    connectToOldFirmware();
    const eCut cut = GetParam();
    eSimulatedUnit& unit = *device();
    device()->onItem = [&unit, cut, seen = 0](eItem item, eByteSpan) mutable {
        // The counter moves only on matching items, so with skip 40 the cut comes at the 41st. It
        // equals skip once, so the cut is not repeated.
        if (item == cut.after && seen++ == cut.skip)
            cut.power ? unit.setPowered(false) : unit.setPluggedIn(false);
    };
    prompter.choices = {upgrade};
    theVersionPrompts->offerFirmwareUpgradeOnConnect();
    // Other messages may come with this one, depending on where the cut fell.
    EXPECT_THAT(prompter.takeMessages(), Contains("Firmware upgrade failed."));
    EXPECT_FALSE(theCommManager->isConnected());
    EXPECT_TRUE(theDeviceManager->isUpgradePromptDue());

    // Restores both power and link, whichever was cut, so the second attempt is the same for all
    // parameters.
    device()->onItem = nullptr;
    device()->setPowered(true);
    device()->setPluggedIn(true);
    ASSERT_TRUE(connectClient());
    EXPECT_TRUE(theCommManager->isInBootloader());
    EXPECT_EQ(theCommManager->getFirmwareVersionText(), "-");
    EXPECT_TRUE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    // The repeated upgrade needs no question and no warning, and still brings back the value set
    // before the first one.
    EXPECT_THAT(prompter.messages, IsEmpty());
    expectUpgraded();
}

// 4096 + 20480 bytes make 96 blocks of 256. Skipping 95 puts the cut at the last one, when the
// data is through but the upgrade is not finished.
constexpr int lastDataBlock = (4096 + 20480) / 256 - 1;
constexpr eCut cuts[] = {
    {"PowerOnEnteringTheBootloader", eItem::enterBootloader, 0, true},
    {"LinkOnEnteringTheBootloader", eItem::enterBootloader, 0, false},
    {"PowerInTheProgram", eItem::programFlashPage, 40, true},
    {"LinkInTheVariables", eItem::dataFlashBlock, 3, false},
    {"PowerBeforeTheEnd", eItem::dataFlashBlock, lastDataBlock, true},
};
INSTANTIATE_TEST_SUITE_P(At, CutUpgrade, testing::ValuesIn(cuts), [](const auto& info) { return info.param.name; });

using OpeningAProject = eFirmwareTest;

TEST_F(OpeningAProject, AsksBeforeItIsWrittenToADevice)
{
    // With no device connected there is nothing to overwrite, so no question appears.
    EXPECT_TRUE(theVersionPrompts->confirmProjectFirmwareOnOpen(90));
    EXPECT_THAT(prompter.messages, IsEmpty());

    plugIn();
    ASSERT_TRUE(connectClient());
    // The first two answers serve the versions 90 and 85. The third waits for the last call, where
    // the newer project is accepted first and then refused at the question about writing.
    prompter.answers = {wxNO, wxYES, wxNO};
    EXPECT_FALSE(theVersionPrompts->confirmProjectFirmwareOnOpen(90));
    EXPECT_TRUE(theVersionPrompts->confirmProjectFirmwareOnOpen(85));
    EXPECT_THAT(prompter.takeMessages(),
                testing::Each("The opened project will be written to connected VELLIX device! Proceed?"));

    // No choice is scripted yet, so this stops at the offer and never reaches the question about
    // writing.
    EXPECT_FALSE(theVersionPrompts->confirmProjectFirmwareOnOpen(91));
    prompter.choices = {1};
    EXPECT_FALSE(theVersionPrompts->confirmProjectFirmwareOnOpen(91));
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("is newer"), HasSubstr("is newer"), HasSubstr("Proceed?")));
}

TEST_F(OpeningAProject, OfflineOffersItsOwnDescriptionOnlyIfThatIsInstalled)
{
    installDescription(89);
    theCommManager->adapter().goOffline();
    EXPECT_FALSE(theVersionPrompts->confirmProjectFirmwareOnOpen(85));
    // Description 85 is not installed, so the option to switch to it is shown but cannot be
    // chosen.
    EXPECT_FALSE(prompter.choiceRequests.back().options[1].enabled);

    prompter.choices = {1};
    EXPECT_TRUE(theVersionPrompts->confirmProjectFirmwareOnOpen(89));
    EXPECT_EQ(theMemoryMap->configurationVersion, 89);
    // Version 89 is now the current one and is asked about again, this time with its own
    // description preselected. Leaving that undecided refuses the project.
    EXPECT_FALSE(theVersionPrompts->confirmProjectFirmwareOnOpen(89));
    EXPECT_EQ(prompter.choiceRequests.back().selected, 1);

    // Version 90 needs no choice and brings the newest description back.
    EXPECT_TRUE(theVersionPrompts->confirmProjectFirmwareOnOpen(90));
    EXPECT_EQ(theMemoryMap->configurationVersion, 90);
}
}

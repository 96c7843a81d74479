#include "Core/Firmware/FirmwareUpgrader.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"
#include "Core/ConnectSequence.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildPackageWorker.h"
#include "Core/Transport.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/Blowfish.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
constexpr const char* userFirmwareFolder = "FIRMWARE";
constexpr int firstMajorWithPackages = 53;

constexpr int selectTimeoutMs = 1000;
constexpr int bootloaderTries = 10;
constexpr int bootloaderPauseMs = 100;
constexpr int bootloaderTimeoutMs = 50;
constexpr int restartSteps = 20;
constexpr int restartStepMs = 50;

bool fail(const wxString& message)
{
    showErrorBox(message);
    return false;
}

// One storage code for each channel id, so that whoever unpacks a package can read the unit's log.
eBytes channelTable()
{
    eBytes table;
    for (const eChannelDef& channel : theLogMap->channels)
        table.push_back(static_cast<uint8_t>(channel.storage));
    eByteWriter{table}.padTo(flashLayout::dataBlockSize);
    return table;
}

bool variablesFitFlash()
{
    return theMemoryMap->variableQuota <= flashLayout::variablesSize ||
           fail(wxString::Format("The variables of this firmware take %i bytes, and the device has room for %i.",
                                 theMemoryMap->variableQuota, flashLayout::variablesSize));
}

// A unit that restarts on a command acknowledges no repeat of it, so only a refusal tells that it did not.
bool sendRestartCommand(eItem command)
{
    const eAdapterLock lock;
    return theTransport->sendCommandPacket(command) || !theTransport->wasRefused();
}

// Selects the unit after `pauseMs`, with both off the GUI thread.
bool selectAfter(eCommunication& comm, size_t device, int pauseMs, int timeoutMs)
{
    return comm.deviceList().selectDevice(device, timeoutMs, [pauseMs](const std::function<bool()>& select) {
        return awaitExchange([&] {
            wxMilliSleep(pauseMs);
            return select();
        });
    });
}

// The steps of a run on the exchange's thread, shown by the progress that the GUI thread holds.
class eReportedProgress : public eIProgress
{
public:
    explicit eReportedProgress(eExchangeProgress& progress) : m_progress{progress} {}
    bool update(int value, const wxString& message) override { return m_progress.report(value, message); }

private:
    eExchangeProgress& m_progress;
};
}

bool eFirmwareUpgrader::upgrade(wxString path)
{
    const eAutoConnectPause pause{m_comm.state()};
    if (!canUpgradeCurrentDevice())
        return false;
    if (path.empty())
        path = thePrompter
                   ->askFileToOpen({"Upgrade firmware", "Firmware files (*.bin)|*.bin", userPath(userFirmwareFolder)})
                   .value_or("");
    if (path.empty() || !loadFirmwareFile(path, {}) || !checkDescriptionInstalled() || !canUpgradeCurrentDevice())
        return false;
    if (m_comm.deviceList().isCurrentDeviceIncompatible() &&
        showMessageBox("This Client cannot read the device's configuration. The upgrade replaces it with the one that "
                       "is open here.\n\nProceed?",
                       wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) != wxYES)
        return false;

    m_comm.state().setUpgrading(true);
    const wxString deviceFolder = theDeviceManager->getCurrentDeviceDir();
    m_comm.host().saveDesktopsTo(deviceFolder);
    m_comm.firmwareUpgradeStarting.emit();
    const eScopeExit ended{[&] {
        m_comm.state().setUpgrading(false);
        m_comm.setConnected(m_comm.isConnected());
        m_comm.host().loadDesktopsFrom(deviceFolder);
        m_comm.firmwareUpgradeEnded.emit();
    }};

    const bool complete = prepareConfiguration() && gotoBootloader() && flash() && connectToNewFirmware();
    if (complete)
        m_comm.clearScope();
    debugTrace(complete ? "Firmware upgrade COMPLETE.\n" : "Firmware upgrade ABORTED.\n");
    return complete;
}

bool eFirmwareUpgrader::canUpgradeCurrentDevice() const
{
    return (m_comm.getCurrentDevice() && (m_comm.isConnected() || m_comm.deviceList().isCurrentDeviceIncompatible())) ||
           fail("Not connected to device.");
}

// Otherwise we could neither give the unit its configuration nor ever connect to it again.
bool eFirmwareUpgrader::checkDescriptionInstalled() const
{
    return isDescriptionInstalled(majorVersion()) ||
           fail(wxString::Format("This Client has no description of firmware %i.x.\nYou can download the latest "
                                 "software from %s",
                                 majorVersion(), getWebAddress()));
}

// Saves the user's project, and brings it into the new firmware's layout. Nothing is sent yet.
bool eFirmwareUpgrader::prepareConfiguration()
{
    wxString project;
    const wxString lastSaved = theDeviceManager->findNewestQuickSave();
    if (m_comm.isInBootloader() && theMemoryMap->isSameAsReference() && !lastSaved.empty() &&
        showMessageBox(wxString::Format("Do you want to give the device its last saved configuration (%s)?\n"
                                        "Otherwise it gets the defaults.",
                                        wxFileName{lastSaved}.GetName()),
                       wxYES_NO | wxICON_QUESTION) == wxYES)
        project = lastSaved;
    else
    {
        // Only what a unit was running counts as a good configuration of that unit.
        const wxString backup = deviceLink().isConnected()
                                    ? theDeviceManager->makeQuickSavePath()
                                    : theDeviceManager->getCurrentDeviceDir() + "beforeUpgrade.vellix";
        createFolders(theDeviceManager->getCurrentDeviceDir());
        if (!saveProject(backup, eSaveMode::copy))
            return false;
        if (majorVersion() != theMemoryMap->configurationVersion)
            project = backup;
    }
    refreshPasswordKey();
    return (project.empty() || loadKeepingPassword(project)) && variablesFitFlash();
}

// A project holds no password, and a description that is loaded starts without one.
bool eFirmwareUpgrader::loadKeepingPassword(const wxString& project)
{
    std::map<wxString, eBytes> password;
    uint8_t* const image = theMemoryMap->workingImage.data();
    for (const eMapVariable& variable : theMemoryMap->variables)
        if (isPasswordVariable(variable))
            password[variable.id].assign(image + variable.offset, image + variable.offset + variable.getStorageSize());
    const wxString projectPath = theMemoryMap->getProjectPath();

    m_comm.setConnected(false);
    m_comm.host().selectFirmwareVersion(majorVersion(), minorVersion());
    const bool loaded = loadProject(project);
    for (const eMapVariable& variable : theMemoryMap->variables)
        if (isPasswordVariable(variable) && std::ssize(password[variable.id]) == variable.getStorageSize())
            std::ranges::copy(password[variable.id], image + variable.offset);

    theMemoryMap->setProjectPath(projectPath);
    theUndoHistory->clear();
    m_comm.host().rebuildViews();
    return loaded;
}

bool eFirmwareUpgrader::unlock()
{
    const auto sendPassword = [this] {
        return m_comm.access().hasPasswordKey() && awaitBehindProgress(theAppTitle, "Unlocking the device...", [this] {
                   return m_comm.access().unlockDevice();
               });
    };
    if (!(m_comm.deviceFlags() & deviceFlag::passwordProtected) || sendPassword())
        return true;
    // A unit that was never connected has not been asked for its password yet.
    const auto password = askForDevicePassword();
    if (!password)
        return false;
    m_comm.access().setPasswordKey(true, toUtf8(*password));
    return sendPassword() || fail("Wrong password.");
}

bool eFirmwareUpgrader::gotoBootloader()
{
    const size_t device = m_comm.getCurrentDeviceIndex();
    m_comm.setConnected(false);
    if (!behindProgress(theAppTitle, "Selecting the device...",
                        [&] { return selectAfter(m_comm, device, 0, selectTimeoutMs); }))
        return fail("Device disconnected.");
    theTransport->setSessionOpen(true);
    if (m_comm.isInBootloader())
        return true;
    if (!unlock())
        return false;

    // The unit takes its time to restart into its bootloader, and is asked again until it answers from there.
    bool restarting = false;
    const bool inBootloader = behindProgress(theAppTitle, "Starting the bootloader of the device...", [&] {
        restarting = awaitExchange([] { return sendRestartCommand(eItem::enterBootloader); });
        for (int tries = 0; restarting && tries < bootloaderTries; ++tries)
            if (selectAfter(m_comm, device, tries == 0 ? 2 * bootloaderPauseMs : bootloaderPauseMs,
                            bootloaderTimeoutMs) &&
                m_comm.isInBootloader())
                return true;
        return false;
    });
    if (!restarting)
        return fail("The device has rejected the upgrade.");
    return inBootloader || fail("Not connected to the Bootloader.");
}

bool eFirmwareUpgrader::flash()
{
    // After a failure the end is not announced: the unit stays in its bootloader.
    const auto restart = [](eUpgradeRun& run) {
        run.ok = run.ok && sendRestartCommand(eItem::endUpgrade);
        for (int step = 0; run.ok && step < restartSteps; ++step)
        {
            wxMilliSleep(restartStepMs);
            run.advance();
        }
    };
    eFirmwareUpgraderWorker worker;
    if (runWithWorker(worker, "Firmware of your device is upgrading.\nDo not turn off your computer nor device!",
                      restartSteps, restart))
        return true;
    return fail(
        wxString::Format("Failed to upgrade the device.\n(%s)\n\nThe device stays in its bootloader, and can be "
                         "upgraded again.",
                         theTransport->wasRefused() ? "The device has rejected the upgrade." : "Connection lost"));
}

bool eFirmwareUpgrader::connectToNewFirmware()
{
    if (!behindProgress(theAppTitle, "Waiting for the device...",
                        [this] { return selectAfter(m_comm, m_comm.getCurrentDeviceIndex(), 0, selectTimeoutMs); }))
        return fail("Failed to upgrade the device.\n(The device did not answer after the upgrade.)");
    if (m_comm.isInBootloader())
        return fail("Failed to upgrade the device.\n(The new firmware did not start.)");
    return eConnectSequence{m_comm, eConnectSequence::eOnDifference::SendOurs}.run();
}

bool eFirmwareUpgrader::buildPackage(const wxString& outputPath)
{
    const int version = deviceLink().isConnected() ? m_comm.firmwareVersion() : clientVersion;
    if (version / 10 < firstMajorWithPackages)
    {
        showMessageBox("Building package requires firmware v53.0 or later.");
        return false;
    }
    if (!loadFirmwareFile(joinPath(userPath(userFirmwareFolder), firmwareFileName(version / 10, version % 10)), {}))
        return fail("Failed to open the input firmware file.");
    if (majorVersion() != theMemoryMap->configurationVersion)
        return fail(wxString::Format("The open configuration is one of firmware %i.x, and cannot be packaged with "
                                     "firmware %i.%i.",
                                     theMemoryMap->configurationVersion, majorVersion(), minorVersion()));

    const eAutoConnectPause pause{m_comm.state()};
    eBuildPackageWorker worker;
    return theBlowfishContext->blowfish_isEncrypted && variablesFitFlash() &&
           runWithWorker(worker, "Building package...") && worker.writePackageFile(outputPath, version);
}

bool eFirmwareUpgrader::runWithWorker(eIFirmwareUpgraderWorker& worker, const wxString& message, int finishSteps,
                                      const std::function<void(eUpgradeRun&)>& finish)
{
    using namespace flashLayout;
    const eBytes text = payloadInPages(textPageSize);
    const eBytes channels = channelTable();
    const eConfigImage& image = theMemoryMap->workingImage;
    const size_t variableQuota = roundUp(theMemoryMap->variableQuota, dataBlockSize);
    const size_t units = (variableQuota + channels.size() + image.uberBuffer().size()) / dataBlockSize;

    const int steps = worker.begin(text.size() / textPageSize, units) + finishSteps;
    const eBytes variables{image.bytes.begin(), image.bytes.begin() + theMemoryMap->variableEnd};
    const eBytes uberBuffer{image.uberBuffer().begin(), image.uberBuffer().end()};
    return awaitBehindProgress(theAppTitle, message, steps, false, [&](eExchangeProgress& progress) {
        eReportedProgress reported{progress};
        eUpgradeRun run{reported};
        worker.progremTextFlash(run, text);
        worker.programDataFlash(run, variablesOffset, variablesSize, variables, variableQuota);
        worker.programDataFlash(run, uberBufferOffset, uberBufferSize, uberBuffer, uberBuffer.size());
        worker.programDataFlash(run, 0, 0, channels, channels.size());
        if (finish)
            finish(run);
        return run.ok;
    });
}

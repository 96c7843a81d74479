// The communication object's life: building its parts, starting and stopping the link.
#include "Core/Communication.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Core/ClosingEdits.h"
#include "Core/CommThread.h"
#include "Core/CommTimer.h"
#include "Core/ConnectSequence.h"
#include "Core/Firmware/FirmwareUpgrader.h"
#include "Core/Scope/ScopeData.h"
#include "Core/Transport.h"
#include "Core/UsbNotifications.h"
#include "Model/ModelEvents.h"

// The timer gets `*this` while the object is still being built, which holds because its
// constructor keeps only the reference.
eCommunication::eCommunication() : m_scope{std::make_unique<eScopeData>()}, m_timer{std::make_unique<eCommTimer>(*this)}
{
    // Another description numbers the channels differently, and is not the connected unit's.
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] {
        // The link is dropped before the log is emptied, so that no log is emptied under a unit
        // that still counts as connected.
        if (isConnected())
            setConnected(false);
        m_liveLog.emptyLog();
    });
    // Runs with the slot's own host until the program sets one. A later `setup` replaces the
    // subscription made here.
    setup(m_host.get());
    updateConnectionField();
}

eCommunication::~eCommunication()
{
    // A program that has already called `shutdown` runs it a second time here, so each of its
    // steps must bear being repeated.
    shutdown();
}

void eCommunication::setup(eConnectionHost& host)
{
    m_host.set(host);
    // Auto-connect pauses while a prompt is open. Without a prompter at this moment nothing is
    // subscribed, and one that is created later is noticed only by another `setup`.
    if (thePrompter)
        m_prompting = thePrompter->prompting.subscribe(
            [this](bool begins) { begins ? m_state.pauseAutoConnect() : m_state.resumeAutoConnect(); });
}

void eCommunication::beginStartupSearch()
{
    if (!m_state.isOnline() || !m_state.isAutoConnectAllowed() || m_timer->isStartupSearchBegun())
        return;
    m_adapter.registerUsbDeviceNotification();
    // If the probe fails, no search counts as begun, and `establishConnection` takes the path that
    // polls at once.
    if (m_adapter.probeOnStartup())
        m_timer->startStartupSearch();
}

void eCommunication::establishConnection(std::function<void()> started)
{
    m_adapter.registerUsbDeviceNotification();
    // Both paths below end in these steps, so the receive thread and the timer start only after
    // the first attempt to connect is over.
    auto start = [this, started = std::move(started)] {
        updateConnectionField();
        theCommThread->start();
        m_timer->start();
        // In step with the timer, so that the two wake the program once.
        m_adapter.registerUsbDeviceNotification().restartPolling();
        if (started)
            started();
    };
    if (m_timer->isStartupSearchBegun())
        return m_timer->connectAfterStartupSearch(std::move(start));
    // The result is not needed: the link starts without a unit too, and the timer goes on looking
    // for one.
    pollConnectionNow();
    start();
}

// However the program closes: the edits still queued are sent first, and what did not reach the unit is kept and
// named. A close that the window lived through has done so already. Nothing else is said: the windows are on their way
// out.
void eCommunication::shutdown()
{
    // The timer stops first, so that no tick begins a search during the close. The queued edits go
    // out while the adapter, the receive thread and the session are still up, so they must stay
    // ahead of the steps below.
    m_timer->stop();
    sendQueuedEditsBeforeClosing(eClosingWait::blocking);
    m_adapter.stopUsbDeviceNotification();
    theCommThread->stop();
    theCommThread->setDeviceLogging(false);
    theTransport->setSessionOpen(false);
    m_liveLog.endSession();
    m_state.setConnectedFlag(false);
    // Last, because the steps above may still need the host. After this its owner may destroy it.
    m_host.reset();
}

void eCommunication::tick()
{
    m_timer->tick();
}

bool eCommunication::pollConnectionNow()
{
    if (!isConnected())
    {
        // A tick alone would leave the bus unsearched if the last search was recent. The public
        // `tick` also waits for its search, so `isConnected` below already shows the outcome.
        m_timer->searchAtNextTick();
        tick();
    }
    return isConnected();
}

bool eCommunication::connectDevice(bool newlyChosen)
{
    if (!eConnectSequence{*this}.run())
        return false;
    // A unit in its bootloader gets no offer here, even when it was newly chosen.
    if (newlyChosen && !m_devices.isInBootloader())
        host().postFirmwareUpgradeOffer();
    return true;
}

bool eCommunication::upgradeFirmwareFromFile(const wxString& path)
{
    // A call during a running upgrade returns false before a second upgrader is built.
    return !m_state.isUpgrading() && eFirmwareUpgrader{*this}.upgrade(path);
}

void eCommunication::buildPackageCommand()
{
    const wxString folder = userPath("PACKAGES");
    // The folder must exist before the dialog is to open in it. A cancelled dialog builds nothing.
    createFolders(folder);
    if (const auto path = thePrompter->askFileToSave({"Build package", "Package file (*.package)|*.package", folder}))
        eFirmwareUpgrader{*this}.buildPackage(*path);
}

void eCommunication::clearScope()
{
    m_scope->clear();
}

void eCommunication::markScopeDownloaded()
{
    m_scope->markDownloaded();
}

bool eCommunication::loadScope(const wxString& path)
{
    return m_scope->readFile(path);
}

bool eCommunication::saveScope(const wxString& path)
{
    return m_scope->writeFile(path);
}

bool eCommunication::eStateSources::isInBootloader() const
{
    return m_devices.isInBootloader();
}

eDeviceRefusal eCommunication::eStateSources::refusal() const
{
    return m_devices.refusal();
}

std::optional<wxString> eCommunication::eStateSources::firmwareVersionText() const
{
    if (!m_devices.getCurrentDevice())
        return std::nullopt;
    return m_devices.getFirmwareVersionText();
}

bool eCommunication::eStateSources::isLogFileLoaded() const
{
    return m_liveLog.isLogFileLoaded();
}

size_t eCommunication::eStateSources::damagedLogFrames() const
{
    return m_liveLog.getDamagedLogFrames();
}

std::optional<wxString> eCommunication::eStateSources::adapterStatusText()
{
    if (!m_adapter.isAdapterOpen())
        return std::nullopt;
    return m_adapter.getAdapterStatusText();
}

void eCommunication::eStateSources::connectionEnding()
{
    // Frames still in the queue belong to the session that is ending, so they are decoded before
    // it is closed.
    m_liveLog.drainLogQueue();
    m_liveLog.endSession();
}

bool eCommunication::eRestartSteps::unlockDevice()
{
    return m_link.m_access.unlockDevice();
}

bool eCommunication::eRestartSteps::connectAgain()
{
    return m_link.connectDevice(false);
}

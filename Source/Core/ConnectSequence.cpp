/*
 * Takes the selected unit from found to connected. `run` works on a copy of the current device: it
 * identifies the unit, makes its configuration and the open one agree, and only then announces the
 * connection. In between come the description, the layout signature, the password and the
 * configuration itself, in that order, and a step that returns false ends the attempt. Paths that
 * give up the open project go through `forgetProject`, whose flag makes `run` rebuild the views at
 * the end, even after a failure.
 */
#include "Core/ConnectSequence.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/DeviceManager.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PasswordHash.h"

namespace
{
// Compares the signature stored in the image with the project's, then validates the contents. If
// the signature differs, validation is skipped and the trace shows the text preset in `error`.
bool isDeviceImageSound()
{
    const eConfigImage& image = theMemoryMap->deviceImage;
    wxString error = "the header is not the firmware's";
    const bool sound = loadU16(image.data() + imageLayout::combinedCRC16) == theMemoryMap->getProjectXorLogCrc() &&
                       theUberBuffer->validateImage(image.uberBuffer(), &error);
    if (!sound)
        debugTrace("WARNING: the device's configuration is damaged: %s\n", error);
    return sound;
}

wxString deviceText()
{
    return "\"" + theDeviceManager->getCurrentDeviceName() + "\"";
}

// One exchange of the connect's, behind a progress: a unit that has stopped answering freezes no window while the
// transport asks it again.
bool awaitStep(const wxString& text, const std::function<bool()>& exchange)
{
    return awaitBehindProgress("Connecting...", text, [&] {
        const eAdapterLock lock;
        return exchange();
    });
}
}

// Returns nothing when the user cancels, which differs from an empty password. The limit counts
// bytes, so a password with characters outside ASCII may hold fewer characters than that.
std::optional<wxString> askForDevicePassword()
{
    return thePrompter->askText({.message = "Device " + deviceText() + " is protected by a password.\nPassword:",
                                 .maxBytes = std::tuple_size_v<ePassword>,
                                 .tooLongMessage = "Password too long.",
                                 .secret = true});
}

// The copy keeps the sequence on one unit even if the list changes under a dialog. The blank
// device only fills the member when none is selected, and `run` then returns at once.
eConnectSequence::eConnectSequence(eCommunication& comm, eOnDifference onDifference)
    : m_comm{comm}, m_host{comm.host()}, m_onDifference{onDifference}, m_device{comm.getCurrentDevice()
                                                                                    ? *comm.getCurrentDevice()
                                                                                    : eConnectedDevice{{}}}
{
}

bool eConnectSequence::run()
{
    if (!m_comm.getCurrentDevice())
        return false;
    // Held until `run` returns, so that no automatic connect starts while a dialog of this one is
    // open.
    const eAutoConnectPause pause{m_comm.state()};
    if (m_comm.isConnected())
        m_comm.setConnected(false);
    // A refusal that stands afterwards therefore comes from this attempt.
    m_comm.deviceList().setRefusal(eDeviceList::eRefusal::None);
    m_host.setRefreshEnabled(false);
    // Turns the refresh on again on each way out of the function.
    const eScopeExit refreshAgain{[this] { m_host.setRefreshEnabled(true); }};

    identify();
    // The adapter can go away under any of the dialogs.
    const bool ready = (m_device.isInBootloader() || prepareConfiguration()) && m_comm.getCurrentDevice();
    theTransport->takeRefusedPacket();
    if (ready)
    {
        m_comm.deviceList().setLastConnectedDevice(eDeviceManager::keyOf(m_device));
        m_comm.state().updateFirmwareFields();
    }
    // A unit in its bootloader counts as connected, but its configuration was neither read nor
    // compared, so none of this applies to it.
    if (ready && !m_device.isInBootloader())
    {
        // Both sides now hold the same configuration, so no earlier edit is left to send.
        theMemoryMap->clearDirtyFlags();
        refreshPasswordKey();
        m_comm.commands().sendOwedReleases();
        m_comm.liveLog().startRecording();
    }
    m_comm.setConnected(ready);
    // Also when the connect failed: a factory reset, for example, has replaced the open
    // configuration even if the upload after it did not work.
    if (m_imageReplaced)
        m_host.rebuildViews();
    return ready;
}

void eConnectSequence::identify()
{
    debugTrace("Connecting to S/N %s, firmware %s\n", m_device.getSerialNumberText(), m_comm.getFirmwareVersionText());
    if (theDeviceManager->identify(m_device) && createFolders(theDeviceManager->getCurrentDeviceDir()))
        m_host.saveDesktopsTo(theDeviceManager->getCurrentDeviceDir());
}

bool eConnectSequence::prepareConfiguration()
{
    // Neither the session nor any read or write of the configuration begins before the signatures
    // agree.
    if (!loadDescription() || !checkLayout())
        return false;
    theTransport->setSessionOpen(true);
    if (!unlock())
        return false;
    // After a factory reset the defaults are already loaded here, so there is nothing to read or
    // compare: they are written and made permanent.
    if (m_erased)
        return upload([this] { return m_comm.writeConfiguration() && m_comm.makeMapsPermanent(); });
    // The unit itself reports bad data, so the read is skipped and the repair starts directly.
    if (m_device.getVersion().dataState != eDataState::Good)
        return repairDamagedConfiguration();
    return m_comm.readConfiguration() && reconcile();
}

bool eConnectSequence::loadDescription()
{
    const uint16_t version = m_device.getVersion().firmwareVersion;
    // The last decimal digit is the minor version: 123 gives configuration 12 and minor 3. Only
    // another configuration number brings the offer to save, and it must come before the new
    // description is selected.
    if (version / 10 != theMemoryMap->configurationVersion)
        m_host.offerSaveAsOnFirmwareChange();
    if (m_host.selectFirmwareVersion(version / 10, version % 10))
        forgetProject();
    // The link may have gone offline during the dialogs above.
    return m_comm.state().isOnline();
}

bool eConnectSequence::checkLayout()
{
    const uint16_t theirs = m_device.getVersion().firmwareCrc;
    const uint16_t ours = theMemoryMap->getProjectXorLogCrc();
    if (theirs == ours)
        return true;
    showMessageBox(wxString::Format("The firmware of device %s does not match the description of firmware %i.x in this "
                                    "Client (signature 0x%04X, expected 0x%04X).\n\nNothing is read from the device or "
                                    "written to it. Upgrade its firmware, or use the Client that belongs to it.",
                                    deviceText(), theMemoryMap->configurationVersion, theirs, ours),
                   wxOK | wxICON_WARNING);
    return refuse(eDeviceList::eRefusal::Incompatible);
}

bool eConnectSequence::refuse(eDeviceList::eRefusal reason)
{
    // Returns false in every case, so that a step can note its reason and end the attempt in one
    // statement.
    m_comm.deviceList().setRefusal(reason);
    return false;
}

bool eConnectSequence::unlock()
{
    if (!(m_device.getVersion().flags & deviceFlag::passwordProtected))
    {
        // Otherwise a key left from another unit would stay in use with this one.
        m_comm.access().clearPasswordKey();
        return true;
    }

    // After a lost connection the working image still holds the password. A unit that did not answer it has not said
    // that the password is wrong, and is not asked for another.
    refreshPasswordKey();
    if (m_comm.access().hasPasswordKey())
    {
        if (awaitStep("Unlocking the device...", [this] { return m_comm.access().unlockDevice(); }))
            return true;
        if (!theTransport->wasRefused())
            return failUnanswered();
    }

    // Ends with a password that works, a cancel in either dialog, a unit that stops answering, or
    // a confirmed factory reset. "Try again" and a declined reset both lead back to the password.
    for (;;)
    {
        const auto password = askForDevicePassword();
        if (!password)
            return refuse(eDeviceList::eRefusal::Locked);
        if (tryPassword(*password))
            return true;
        // An empty password is never sent, so the transport can say nothing about it. It counts as
        // wrong, not as unanswered.
        if (!password->empty() && !theTransport->wasRefused())
            return failUnanswered();

        const int answer = thePrompter->showMessage({.text = "Wrong password.",
                                                     .style = wxYES_NO | wxCANCEL | wxICON_WARNING,
                                                     .labels = {"Try again", "Factory reset...", "Cancel"}});
        if (answer == wxCANCEL)
            return refuse(eDeviceList::eRefusal::Locked);
        if (answer == wxNO &&
            showMessageBox("A factory reset erases the configuration and the password of device " + deviceText() +
                               ", and restores the defaults here as well. It cannot be undone.\n\nReset the device?",
                           wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES)
            return resetToFactoryDefaults();
    }
}

// The status bar says only that no unit is connected: the user hears why.
bool eConnectSequence::failUnanswered()
{
    showErrorBox("Device " + deviceText() +
                 " stopped answering while it was being unlocked, and is not connected.\nThe connection is tried "
                 "again once it answers.");
    return false;
}

bool eConnectSequence::tryPassword(const wxString& password)
{
    // The key must be set first, because the unlock sends what is derived from it. After a failure
    // it is cleared, so that no wrong key stays behind.
    m_comm.access().setPasswordKey(true, toUtf8(password));
    if (!password.empty() && awaitStep("Checking the password...", [this] { return m_comm.access().unlockDevice(); }))
        return true;
    m_comm.access().clearPasswordKey();
    return false;
}

bool eConnectSequence::resetToFactoryDefaults()
{
    // The unit is erased first. If that fails, the configuration and project open here are left
    // untouched.
    if (!awaitStep("Resetting the device...", [this] { return m_comm.access().erasePassword(); }))
    {
        showErrorBox("Failed to reset the device.");
        return false;
    }
    forgetProject();
    loadDefaults(ePasswordReset::reset);
    // Tells `prepareConfiguration` to send the defaults instead of reading the unit.
    m_erased = true;
    return true;
}

bool eConnectSequence::reconcile()
{
    if (!isDeviceImageSound())
        return repairDamagedConfiguration();
    // The project path and the undo history stay, since nothing was replaced.
    if (!theMemoryMap->differsFromDevice())
        return true;
    if (m_onDifference == eOnDifference::SendOurs)
        return upload([this] { return m_comm.writeConfiguration(); });
    // The open configuration has no changes against its reference, so it can be replaced without
    // asking.
    if (theMemoryMap->isSameAsReference())
        return takeDeviceConfiguration();

    const auto choice = thePrompter->choose({
        .text = "The configuration in device " + deviceText() + " differs from the one that is open here.",
        .options = {{"Read the device's configuration (replaces the one that is open)"},
                    {"Send the open configuration to the device (replaces the device's)"}},
        .cancelLabel = "Work offline",
    });
    if (!choice)
    {
        // No refusal is noted for the unit: the whole link goes offline instead.
        m_comm.adapter().goOffline();
        return false;
    }
    return *choice == 0 ? takeDeviceConfiguration() : upload([this] { return m_comm.writeConfiguration(); });
}

bool eConnectSequence::takeDeviceConfiguration()
{
    // Kept aside because the next line overwrites the working image, and the unit's tables may
    // turn out not to unpack.
    const auto ours = std::make_unique<eConfigImage>(theMemoryMap->workingImage);
    theMemoryMap->copyDeviceImageToWorking();
    // Nothing may look at the tables before they are bound, and a dialog would let the panes paint.
    const wxString errors = unpackTables();
    if (errors.empty())
    {
        theUberBuffer->postOpenProject();
        forgetProject();
        return true;
    }

    // The open configuration may be the only good copy left.
    theMemoryMap->workingImage = *ours;
    // Binds the tables to the restored image before the message box lets the panes paint.
    unpackTables();
    showMessageBox("Found errors in unpackTables:\n" + errors, wxOK | wxICON_WARNING);
    return repairDamagedConfiguration();
}

bool eConnectSequence::repairDamagedConfiguration()
{
    const wxString problem = "The configuration in device " + deviceText() + " is damaged.\n";
    // With `SendOurs` the open configuration goes out without a question. Otherwise it is offered
    // only if it differs from the reference, and a "no" leads on to the choice below.
    if (m_onDifference == eOnDifference::SendOurs ||
        (!theMemoryMap->isSameAsReference() &&
         showMessageBox(problem + "Do you want to send it the configuration that is open here?",
                        wxYES_NO | wxICON_WARNING) == wxYES))
        return upload([this] { return m_comm.writeConfiguration(); });

    // Empty when there is no quick save, and the first option is then disabled.
    const wxString lastGood = theDeviceManager->findNewestQuickSave();
    const auto choice = thePrompter->choose({
        .text = problem + "What do you want to restore?",
        .options = {{"The last known good configuration", !lastGood.empty()}, {"The default configuration"}},
        .cancelLabel = "Quit",
    });
    // `quit` must not return, for the lines below read the choice.
    if (!choice)
        thePrompter->quit(EXIT_SUCCESS);
    if (*choice == 0 && !loadProject(lastGood))
        return false;
    // Also after loading the quick save, which a later Save must not overwrite.
    forgetProject();
    // The first choice writes the project just loaded. For the second, the host both restores the
    // defaults and sends them.
    return upload(
        [&] { return *choice == 0 ? m_comm.writeConfiguration() : m_host.restoreDefaultsAndSend(m_comm.commands()); });
}

bool eConnectSequence::upload(const std::function<bool()>& send)
{
    // Nothing is sent to a unit that is not connected, and it is not announced as connected before this has worked.
    eLinkState& state = m_comm.state();
    // The flag is up only while `send` runs and comes down whatever the result. `run` announces
    // the connection itself later.
    state.setConnectedFlag(m_comm.getCurrentDevice() != nullptr);
    const bool sent = state.isConnected() && send();
    state.setConnectedFlag(false);
    if (sent)
        return true;
    // Comes before the error box, since the working image may already have been replaced and a
    // dialog lets the panes paint.
    m_host.rebuildViews();
    showErrorBox("Failed to send the configuration to the device.");
    return false;
}

// The working image is about to have nothing to do with the open project and its history.
void eConnectSequence::forgetProject()
{
    // Read at the end of `run`.
    m_imageReplaced = true;
    // Undoing a step of the old project would apply it to an unrelated image, and a kept path
    // would let a Save overwrite the old project's file.
    theUndoHistory->clear();
    theMemoryMap->clearProjectPath();
}

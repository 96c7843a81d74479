/*
 * Keeps the table of units found on the bus and the index of the one the link works with, and
 * answers queries about that unit. A search and a selection are each split into a step that reads
 * or changes members, a static step that talks to the transport under the adapter lock, and a step
 * that takes the result back into members. A search ends in replaceDevices, which carries stored
 * projects over to units that return and picks the current index anew. Storing and restoring move
 * a project between the global memory map and a table entry.
 */
#include "Core/DeviceList.h"

#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/ConnectionHost.h"
#include "Core/DeviceManager.h"
#include "Core/LinkEvents.h"
#include "Core/LinkState.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Tables/TableBlocks.h"

const eConnectedDevice* eDeviceList::getCurrentDevice() const
{
    // The index may point past the end: it is 0 while the table is empty, and 0 < 0 fails, so
    // callers get null rather than a bad element.
    return m_currentDevice < m_devices.size() ? &m_devices[m_currentDevice] : nullptr;
}

eConnectedDevice* eDeviceList::getCurrentDevice()
{
    return m_currentDevice < m_devices.size() ? &m_devices[m_currentDevice] : nullptr;
}

wxString eDeviceList::getDeviceButtonLabel(size_t index) const
{
    // Slots count from 0 and labels from 1, so index 1 gives "#2". A unit without a name of its
    // own shows its serial number instead.
    const int number = static_cast<int>(index) + 1;
    if (index >= m_devices.size())
        return wxString::Format("#%i: -", number);
    const wxString name = m_devices[index].getDeviceName();
    return wxString::Format("#%i: %s", number, name.empty() ? m_devices[index].getSerialNumberText() : name);
}

void eDeviceList::updateDeviceButtons()
{
    m_events.devicesChanged.emit();
}

wxString eDeviceList::getDeviceName() const
{
    return getCurrentDevice() ? getCurrentDevice()->getDeviceName() : wxString{};
}

wxString eDeviceList::getSerialNumberText() const
{
    return getCurrentDevice() ? getCurrentDevice()->getSerialNumberText() : wxString{};
}

wxString eDeviceList::getFirmwareVersionText() const
{
    if (!getCurrentDevice() || isInBootloader())
        return "-";
    // The version is held in tenths: 123 gives 123 / 10 = 12 and 123 % 10 = 3, shown as "12.3". A
    // unit in its bootloader shows "-" like a missing one.
    return wxString::Format("%d.%d", firmwareVersion() / 10, firmwareVersion() % 10);
}

uint16_t eDeviceList::firmwareVersion() const
{
    return getCurrentDevice() ? getCurrentDevice()->getVersion().firmwareVersion : 0;
}

uint8_t eDeviceList::deviceFlags() const
{
    return getCurrentDevice() ? getCurrentDevice()->getVersion().flags : 0;
}

bool eDeviceList::isInBootloader() const
{
    return getCurrentDevice() && getCurrentDevice()->isInBootloader();
}

bool eDeviceList::enumerateDevices()
{
    return finishSearch(searchBus(beginSearch()));
}

eDeviceList::eSearch eDeviceList::beginSearch()
{
    // Reading the identities selects one unit after another.
    if (m_state.isConnected())
        m_state.setConnected(false);
    // Reading an identity selects the unit, which locks it again and cuts into another tool's session with it.
    eSearch search;
    // Copied by value, so that searchBus can run on another thread without reading the device
    // table.
    if (m_refusal != eRefusal::None && getCurrentDevice())
        search.givenUp = *getCurrentDevice();
    return search;
}

eDeviceList::eSearchResult eDeviceList::searchBus(const eSearch& search)
{
    eSearchResult result;
    // Held until the function returns, so the enumeration and the identity reads that follow it
    // form one exchange on the adapter.
    const eAdapterLock lock;
    const auto announcements = theTransport->enumerateDevices();
    result.adapterWorks = announcements.has_value();
    // A failed enumeration gives an empty optional, which is walked as an empty list: adapterWorks
    // is then false and nothing is found. A unit whose identity cannot be read is left out, while
    // the given-up one is recognised by comparing frames and goes in as the copy taken earlier,
    // without being asked.
    for (const eFrameBytes& announcement : announcements.value_or(std::vector<eFrameBytes>{}))
        if (search.givenUp && announcement == announcementFrame(search.givenUp->getIdentity()))
            result.found.push_back(*search.givenUp);
        else if (const auto identity = theTransport->readDeviceIdentity(announcement))
            result.found.emplace_back(*identity);
    return result;
}

bool eDeviceList::finishSearch(eSearchResult result)
{
    std::vector<eConnectedDevice>& found = result.found;
    std::erase_if(found, std::mem_fn(&eConnectedDevice::isAddressTailEmpty));
    // Sorting comes before the cut, so which units stay depends on their order and not on who
    // announced first. It also lets replaceDevices compare old and new tables position by
    // position. With three units found and maxDevices 2, the third in order is dropped.
    std::ranges::sort(found, eConnectedDevice::isOrderedBefore);
    if (found.size() > maxDevices)
        found.erase(found.begin() + maxDevices, found.end());
    replaceDevices(std::move(found));
    m_state.updateStatusAndAlarms();
    return result.adapterWorks;
}

void eDeviceList::replaceDevices(std::vector<eConnectedDevice> found)
{
    // The same units in the same order leave everything as it is: the versions already read, the
    // current index and the refusal. Keeping the refusal is what makes the next beginSearch spare
    // the refused unit again.
    if (std::ranges::equal(found, m_devices, {}, &eConnectedDevice::getIdentity, &eConnectedDevice::getIdentity))
        return;

    // Units with a stored project are parked first, even those still on the bus; the loop below
    // fetches these straight back. Units without one are dropped, and their new entries start
    // afresh.
    for (eConnectedDevice& device : m_devices)
        if (device.storedConfigurationVersion)
            m_absentDevices.push_back(std::move(device));
    for (eConnectedDevice& device : found)
    {
        const auto known = std::ranges::find_if(m_absentDevices, [&](auto& old) { return old.hasSameAddress(device); });
        if (known == m_absentDevices.end())
            continue;
        // The old entry holds the stored project and the new one the current identity, so the
        // identity is refreshed before the old entry replaces the new. The moved-from element is
        // then erased, so that a unit is not in both lists.
        known->refreshIdentity(device);
        device = std::move(*known);
        m_absentDevices.erase(known);
    }

    m_devices = std::move(found);
    // Needs the new table in place, since it searches m_devices. The field and the buttons are
    // updated last, when table, index and refusal agree.
    m_currentDevice = preferredDeviceIndex();
    m_refusal = eRefusal::None;
    m_state.updateConnectionField();
    updateDeviceButtons();
}

// The unit that the open configuration belongs to, else the one that the user last chose, else the first.
size_t eDeviceList::preferredDeviceIndex() const
{
    // The order of the keys is the order of preference: the second is looked up only when no unit
    // in the table has the first. Index 0 is also the answer for an empty table.
    for (const wxString& key : {m_lastConnectedDevice, theDeviceManager->getLastUsedDevice()})
        if (const auto found = std::ranges::find(m_devices, key, eDeviceManager::keyOf); found != m_devices.end())
            return found - m_devices.begin();
    return 0;
}

bool eDeviceList::selectDevice(size_t index, int timeoutMs, const eExchangeRunner& run)
{
    const std::optional<eFrameBytes> announcement = beginSelect(index);
    if (!announcement)
        return false;
    std::optional<eVersionFrame> version;
    // The lambda writes to a local by reference, so a runner must not return before the lambda has
    // ended, even if it runs it on another thread.
    const auto select = [&] {
        version = selectOnBus(*announcement, timeoutMs);
        return version.has_value();
    };
    return (run ? run(select) : select()) && finishSelect(index, version);
}

std::optional<eFrameBytes> eDeviceList::beginSelect(size_t index)
{
    if (index >= m_devices.size())
        return std::nullopt;
    // Choosing another unit drops the connection before the index moves, so the link does not
    // count as connected to a unit that was not selected yet. Choosing the current one again
    // leaves the connection alone here.
    if (index != m_currentDevice)
    {
        m_state.setConnected(false);
        m_currentDevice = index;
        updateDeviceButtons();
    }
    return announcementFrame(m_devices[index].getIdentity());
}

std::optional<eVersionFrame> eDeviceList::selectOnBus(const eFrameBytes& announcement, int timeoutMs)
{
    const eAdapterLock lock;
    return theTransport->selectDevice(announcement, timeoutMs);
}

// The list may have changed while the unit was asked: the answer counts for the unit that was asked only.
bool eDeviceList::finishSelect(size_t index, const std::optional<eVersionFrame>& version)
{
    if (!version || index >= m_devices.size() || index != m_currentDevice)
        return false;
    m_devices[index].setVersion(*version);
    theCommThread->clearReceiveError();
    return true;
}

bool eDeviceList::switchToDevice(size_t index, int timeoutMs, const eExchangeRunner& run)
{
    if (index >= m_devices.size())
        return false;
    m_refusal = eRefusal::None;
    // Both keys are set before the unit is asked, so it stays the preferred one in later searches
    // even when this selection fails.
    m_lastConnectedDevice = eDeviceManager::keyOf(m_devices[index]);
    m_state.setConnected(false);
    theDeviceManager->setLastUsedDevice(m_devices[index]);
    return selectDevice(index, timeoutMs, run);
}

void eDeviceList::storeDeviceState(size_t slot)
{
    if (slot >= m_devices.size())
        return;
    eConnectedDevice& device = m_devices[slot];
    // This version also marks the entry as holding a project: replaceDevices keeps a departing
    // unit only when it is set.
    device.storedConfigurationVersion = theMemoryMap->configurationVersion;
    device.storedProjectPath = theMemoryMap->getProjectPath();
    device.setStoredImage(theMemoryMap->workingImage.bytes);
}

void eDeviceList::restoreDeviceState(size_t slot)
{
    if (slot >= m_devices.size())
        return;
    // From here on the working image is not the connected unit's.
    m_state.setConnected(false);
    const eAutoConnectPause pause{m_state};
    // A copy, so the steps below do not depend on the table entry staying where it is while the
    // host works.
    const eConnectedDevice device = m_devices[slot];
    eConnectionHost& host = m_host.get();
    // The desktops are saved before the version changes, and the version is selected before the
    // image is loaded and unpacked. The views are rebuilt last, from the restored tables and path.
    if (device.storedConfigurationVersion)
    {
        host.saveCurrentDesktops();
        host.selectFirmwareVersion(*device.storedConfigurationVersion, eConnectionHost::anyMinorVersion);
    }
    device.getStoredImage(theMemoryMap->workingImage.bytes);
    unpackTables();
    theUberBuffer->postOpenProject();
    theMemoryMap->setProjectPath(device.storedProjectPath);
    host.rebuildViews();
}

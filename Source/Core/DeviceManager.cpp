/*
 * Remembers the units the user has connected, gives each a folder name, and builds the paths for
 * project copies inside the current unit's folder. The list is read from the XML file on
 * construction and written back whole whenever an entry or the last used unit changes. identify
 * sets the current entry, on which the folder, quick save and upgrade prompt methods work; before
 * it is called they fall back to the default folder, and no prompt is due.
 */
#include "Core/DeviceManager.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/UserXmlFile.h"
#include "Core/ConnectedDevice.h"

#include <wx/dir.h>
#include <wx/filename.h>

namespace
{
constexpr const char* listName = "devices.xml";
constexpr const char* defaultName = "Default";
constexpr const char* defaultFolder = "DEFAULT";
constexpr const char* quickSaveFolder = "QuickSave";
constexpr const char* unsentChangesFolder = "Unsent";

// What else lives in the user's folder.
constexpr const char* reservedNames[] = {defaultFolder, "FIRMWARE", "PACKAGES", "LogAutosave"};

wxString releaseText()
{
    return wxString::Format("%i.%i", clientVersionMajor, clientVersionMinor);
}
}

eDeviceManager::eDeviceManager()
{
    load();
}

void eDeviceManager::load()
{
    const auto document = loadUserXmlFile(userPath(listName), "device list");
    if (!document)
        return;
    m_lastUsedDevice = getXmlAttr(document->GetRoot(), "lastUsedDevice");
    // The initialisers follow the order of eEntry's fields: key, name, upgradePromptClient. The
    // name is made safe again on reading because it is joined into paths.
    for (const wxXmlNode* node : xmlChildren(document->GetRoot(), "device"))
        m_devices.push_back({getXmlAttr(node, "serial"), safePathComponent(getXmlAttr(node, "name")),
                             getXmlAttr(node, "upgradePromptClient")});
}

void eDeviceManager::save() const
{
    wxXmlDocument document;
    document.SetRoot(addXmlChild(nullptr, "devices", {{"version", "1"}, {"lastUsedDevice", m_lastUsedDevice}}));
    for (const eEntry& device : m_devices)
        addXmlChild(
            document.GetRoot(), "device",
            {{"serial", device.key}, {"name", device.name}, {"upgradePromptClient", device.upgradePromptClient}});
    // The folder is created first; if that fails, no write is tried and the same message appears.
    if (!createFolders(userPath()) || !saveXmlFile(document, userPath(listName)))
        showErrorBox(wxString::Format("The device list could not be saved to '%s'.", userPath(listName)));
}

wxString eDeviceManager::keyOf(const eConnectedDevice& device)
{
    const eSerialNumber serial = device.getSerialNumber();
    return serial.getValue() != 0 ? serial.getFormattedText() : device.getProcessorId();
}

// Two units never share a folder: the quick saves of one must not be offered for the other.
wxString eDeviceManager::folderNameFor(const eConnectedDevice& device) const
{
    const wxString key = keyOf(device);
    if (device.getDeviceName().empty())
        return key;

    const wxString name = safePathComponent(device.getDeviceName());
    // A name is taken when a plain file has it, when it is reserved in whatever case, or when an
    // entry with another key uses it. A second unit called "Car" with key K thus gets "Car (K)". A
    // folder that already exists does not count, as it may be this unit's own.
    const bool taken =
        wxFileExists(userPath(name)) ||
        std::ranges::any_of(reservedNames, [&](const char* reserved) { return name.IsSameAs(reserved, false); }) ||
        std::ranges::any_of(m_devices, [&](const eEntry& other) { return other.key != key && other.name == name; });
    return taken ? name + " (" + key + ")" : name;
}

bool eDeviceManager::identify(const eConnectedDevice& device)
{
    const wxString key = keyOf(device);
    const wxString name = folderNameFor(device);
    // For an unknown key the search ends at size(), which is the index that push_back fills next,
    // so m_current is valid either way. It is set even when the method returns early.
    m_current = std::ranges::find(m_devices, key, &eEntry::key) - m_devices.begin();
    const bool isNew = *m_current == m_devices.size();
    if (isNew)
        m_devices.push_back({key, name});
    else if (m_devices[*m_current].name == name)
        return false;

    // A renamed unit takes its files along.
    const wxString oldFolder = userPath(std::exchange(m_devices[*m_current].name, name));
    // For a new unit both paths are equal, so nothing is moved. For a renamed one, a target that
    // already exists is left untouched and the old folder stays where it is.
    if (wxDirExists(oldFolder) && !wxFileName::Exists(userPath(name)))
        wxRenameFile(oldFolder, userPath(name), false);
    save();
    return isNew;
}

const wxString& eDeviceManager::getCurrentDeviceName() const
{
    // Static because a reference is returned, which must outlive the call.
    static const wxString defaultDevice{defaultName};
    return m_current ? m_devices[*m_current].name : defaultDevice;
}

wxString eDeviceManager::getCurrentDeviceDir() const
{
    return userPath(m_current ? m_devices[*m_current].name : wxString{defaultFolder}) + wxFileName::GetPathSeparator();
}

namespace
{
wxString makeTimedPath(const wxString& folder)
{
    createFolders(folder);
    // Fixed-width fields from year down to second make the order of the names the order in time,
    // which findNewestQuickSave relies on. Two calls within one second give the same path.
    return joinPath(folder, wxDateTime::Now().Format("%Y%m%d_%H%M_%S.vellix"));
}
}

wxString eDeviceManager::makeQuickSavePath() const
{
    return makeTimedPath(getCurrentDeviceDir() + quickSaveFolder);
}

wxString eDeviceManager::makeUnsentChangesPath() const
{
    return makeTimedPath(getCurrentDeviceDir() + unsentChangesFolder);
}

wxString eDeviceManager::findNewestQuickSave() const
{
    const wxString folder = getCurrentDeviceDir() + quickSaveFolder;
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files, "????????_????_??.vellix", wxDIR_FILES);
    // The paths share one folder and wxDIR_FILES alone does not descend into subfolders, so the
    // greatest string is the newest save. The pattern keeps out files named in another way.
    return files.empty() ? wxString{} : *std::max_element(files.begin(), files.end());
}

void eDeviceManager::setLastUsedDevice(const eConnectedDevice& device)
{
    // std::exchange hands back the old key, so the file is written only when the unit differs from
    // the last one.
    if (std::exchange(m_lastUsedDevice, keyOf(device)) != keyOf(device))
        save();
}

bool eDeviceManager::isUpgradePromptDue() const
{
    // A new entry has an empty release text, so the prompt is due at first. Once "2.1" is stored
    // it stays quiet until the client's version text differs.
    return m_current && m_devices[*m_current].upgradePromptClient != releaseText();
}

void eDeviceManager::markUpgradePromptShown()
{
    if (!isUpgradePromptDue())
        return;
    m_devices[*m_current].upgradePromptClient = releaseText();
    save();
}

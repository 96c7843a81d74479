#include "SmallDevice/ProjectFiles.h"

#include "SmallDevice/BusTrace.h"
#include "SmallDevice/DeviceVariables.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/StreamExport.h"
#include "SmallDevice/StreamHtml.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Platform/Desktop.h"
#include "Platform/Folders.h"

using namespace SmallDevice;

namespace
{
// Where a device kind's project files are kept, made when missing.
wxString kindProjectFolder(const eTSDevice& device)
{
    const wxString folder = joinPath(smallDeviceProjectFolder(), device.kindFileName());
    createFolders(folder);
    return folder;
}

// Firmware versions are in tenths; a project of another major version may not fit the device.
bool acceptsProjectVersion(int fileVersion, int deviceVersion)
{
    const int file = fileVersion / 10, device = deviceVersion / 10;
    if (file == device)
        return true;
    const wxString versions = wxString::Format("%i.%i => %i.%i", file, fileVersion % 10, device, deviceVersion % 10);
    const wxString text =
        device < file ? wxString::Format("Loading project from NEWER major version of firmware (%s).", versions)
                      : wxString::Format("Loading project from OLDER major version of firmware (%s).", versions);
    return thePrompter->showMessage({text, wxOK | wxCANCEL | wxICON_INFORMATION, {}, {"Load anyway"}}) == wxOK;
}
} // namespace

wxString smallDeviceProjectFolder()
{
    return joinPath(getDocumentsFolder(), "VELLIX");
}

bool eTSProjectFiles::loadProject()
{
    eTSDevice* device = m_state.currentDevice();
    if (!device || !device->isReady())
        return false;
    const wxString folder = kindProjectFolder(*device);
    const wxString extension = packageExtension(*device);
    const std::optional<wxString> path = thePrompter->askFileToOpen(
        {"Load project file", wxString::Format("Project file (*.%s)|*.%s", extension, extension), folder});
    if (!path)
        return false;
    eTSDevice loaded;
    wxString error;
    if (!readPackage(loaded, *path, error))
    {
        showMessageBox(wxString::Format("Failed to load file %s.\n(%s)", *path, error), wxOK | wxICON_WARNING);
        return false;
    }
    if (!acceptsProjectVersion(loaded.firmwareVersion(), device->firmwareVersion()))
        return false;
    device->copyVariablesFrom(loaded);
    m_variables.buildVariableRows(*device);
    m_variables.sendVariables(*device);
    return true;
}

void eTSProjectFiles::saveProject()
{
    const eTSDevice* device = m_state.currentDevice();
    if (!device || !device->isReady())
        return;
    const wxString folder = kindProjectFolder(*device);
    const wxString extension = packageExtension(*device);
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {"Save project file", wxString::Format("Firmware file (*.%s)|*.%s", extension, extension), folder});
    if (!path)
        return;
    wxString error;
    if (!writePackage(*device, *path, error))
        showMessageBox(error, wxOK | wxICON_ERROR);
}

bool eTSProjectFiles::restoreDefaults()
{
    if (showMessageBox("You are about restoring all parameters to default values. Are you sure?",
                       wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION) != wxYES)
        return false;
    if (eTSDevice* device = m_state.currentDevice(); device && device->isReady())
    {
        device->resetToDefaults();
        m_variables.buildVariableRows(*device);
        m_variables.sendVariables(*device);
        return true;
    }
    if (eTSKeypad* keypad = m_state.currentKeypad())
    {
        constexpr int defaultNode = 21;
        keypad->setNodeNumber(m_state.port, defaultNode);
        m_state.variableRows.showKeypad(m_state.streamState, keypad->nodeNumber);
        keypad->spareText = keypadIdsText(keypad->nodeNumber);
        return true;
    }
    return false;
}

void eTSProjectFiles::exportStream(eTSStreamFormat format)
{
    const eTSDevice* device = m_state.currentDevice();
    if (!device || !device->isReady())
        return;
    if (format == eTSStreamFormat::html)
    {
        eTSStreamHtmlLayout layout;
        layout.ruleResults = m_state.streamState.ruleResults;
        layout.bank = m_state.streamState.activeBank;
        for (size_t slot = 0; slot < m_state.streamState.slots.size(); ++slot)
            layout.slots[slot] = {m_state.streamState.slots[slot].baseId, m_state.streamState.slots[slot].idOffset,
                                  m_state.streamState.slots[slot].name};
        exportStreamHtmlAs(*device, layout, smallDeviceProjectFolder());
        return;
    }
    const bool canx = format == eTSStreamFormat::canx;
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {canx ? "Save .CANX file" : "Save .DBC file", canx ? "CANX file (*.canx)|*.canx" : "DBC file (*.dbc)|*.dbc",
         smallDeviceProjectFolder(), device->kindFileName()});
    if (!path)
        return;
    if (canx)
        writeCanxFile(*device, m_state.streamState, *path);
    else
        writeDbcFile(*device, m_state.streamState, *path);
}

void eTSProjectFiles::openManual()
{
    if (!m_state.currentDevice())
        return;
    const wxString address = manualAddress();
    if (address.empty())
        showMessageBox("This device names no web address for its manual.", wxOK | wxICON_WARNING);
    else if (!openInBrowser(address))
        showMessageBox(wxString::Format("Could not open '%s' in a browser.", address), wxOK | wxICON_ERROR);
}

wxString eTSProjectFiles::manualAddress()
{
    const eTSDevice* device = m_state.currentDevice();
    if (!device)
        return {};
    const wxString address = device->webFolder() + device->kindName() + "Manual.pdf";
    const wxString lower = address.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://") ? address : wxString{};
}

void eTSProjectFiles::saveTrace()
{
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {"Save trace file", "Trace files (*.trace)|*.trace", smallDeviceProjectFolder(), defaultTraceFileName()});
    if (!path)
        return;
    wxString error;
    if (!m_trace.recorder.writeTraceFile(*path, wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S"), error))
        showMessageBox(error, wxOK | wxICON_ERROR);
}

#include "UI/Logs/Downloads/DownloadLogDialogSTRELL.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/InternalLogs/InternalLogDownload.h"
#include "Core/InternalLogs/ReceiveLogMode.h"
#include "Protocol/InternalLogLayout.h"
#include "UI/Logs/Downloads/LogDates.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/sizer.h>

namespace
{
void warn(const wxString& text)
{
    showMessageBox(text, wxOK | wxICON_EXCLAMATION);
}

std::vector<wxString> cellsOf(const eInternalLogEntry& log, int id)
{
    return {
        intToString(id),
        wxString::Format("#%i", log.index),
        formatInternalLogDate(log.startTime(), wxDateTime::Today()),
        wxString::Format("%u:%02u", log.lengthSeconds / 60, log.lengthSeconds % 60),
        wxString::Format("%i KB", log.sizeKb()),
        wxString::Format("%c%c", log.flagsAndYear & log.flagO ? 'O' : ' ', log.flagsAndYear & log.flagE ? 'E' : ' '),
        wxString::Format("%u..%u", log.startSector, log.endSector)};
}

wxString chooseInternalLog(wxWindow* parent)
{
    eReceiveLogMode device;
    eDownloadLogDialogSTRELL dialog{parent, device};
    return dialog.readDirectory() ? dialog.chooseLog() : wxString{};
}
}

eDownloadLogDialogSTRELL::eDownloadLogDialogSTRELL(wxWindow* parent, eReceiveLogMode& device)
    : eDownloadLogDialogBase{parent, "Logs in STRELL-L Memory"}, m_device{device}
{
    addButton(downloadId, "&Download", true)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { downloadSelected(false); });
    wxButton* downloadBin = addButton(downloadBinId, "Download &Bin");
    downloadBin->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { downloadSelected(true); });
    downloadBin->Hide(); // For firmware developers.
    addButton(wxID_CLEAR, "&Erase All", true)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onEraseAll(); });

    m_compressionCheck = new wxCheckBox{this, wxID_ANY, "Enable compression"};
    m_compressionCheck->SetValue(true);
    m_bottomRow->Prepend(m_compressionCheck, wxSizerFlags{}.CentreVertical().Border());

    addColumn("ID", 60);
    addColumn("File", 60);
    addColumn("Date", 100);
    addColumn("Length", 70);
    addColumn("Size", 70);
    addColumn("Flags", 60, wxLIST_FORMAT_LEFT);
    addColumn("Z", 60, wxLIST_FORMAT_LEFT);
}

bool eDownloadLogDialogSTRELL::readDirectory()
{
    const uint32_t status = m_device.readDirectory();
    std::vector<std::vector<wxString>> rows;
    for (int id = static_cast<int>(m_device.logs.size()); id > 0; --id)
        rows.push_back(cellsOf(m_device.logs[id - 1], id));
    setRows(rows);

    if (status != internalLog::statusReady)
        warn(eReceiveLogMode::describeStatus(status));
    return status == internalLog::statusReady;
}

wxString eDownloadLogDialogSTRELL::downloadLog(int row, bool rawBlocks)
{
    const eInternalLogEntry& log = m_device.logs.at(m_device.logs.size() - 1 - row);
    const wxString path =
        downloadInternalLog(log, {.compressed = m_compressionCheck->IsChecked(), .rawBlocks = rawBlocks});
    endIfDisconnected();
    return path;
}

void eDownloadLogDialogSTRELL::downloadSelected(bool rawBlocks)
{
    if (const int row = getSelectedListItem(m_list); row >= 0)
        downloadLog(row, rawBlocks);
}

void eDownloadLogDialogSTRELL::onEraseAll()
{
    const eMessage question{.text = "All logs stored in Internal Memory of your Device will be lost.",
                            .style = wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
                            .labels = {"Erase All", "Cancel"}};
    if (thePrompter->showMessage(question) != wxOK)
        return;
    if (!m_device.eraseAll())
        warn("The device did not finish erasing its logs.");
    readDirectory();
    endIfDisconnected();
}

void eDownloadLogDialogSTRELL::endIfDisconnected()
{
    if (IsModal() && (!theCommManager->isConnected() || theCommThread->hasReceiveError()))
        EndModal(wxID_ABORT);
}

void downloadInternalLogs(wxWindow* parent)
{
    if (!theCommManager->isConnected())
        return warn("STRELL not connected.");
    if (!(theCommManager->deviceFlags() & deviceFlag::internalLogMemory))
        return warn("Log To Internal Memory functionality requires STRELL-L hardware.");

    const eAutoConnectPause pause{theCommManager->state()};
    loadChosenLog(chooseInternalLog(parent));
}

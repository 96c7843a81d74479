/*
 * Walks the user from a server's folders to the files of one folder and on to a finished download.
 * The loading happens while a page is about to change, so a step that fails vetoes the change and
 * the user stays where they were. Each step feeds the next: the base address gives m_folders, the
 * selected row gives m_folderName and m_files, and the selected file gives m_path. The list rows
 * carry indexes into those vectors, so a list has to be refilled whenever its vector is.
 */
#include "SmallDevice/Windows/FileBrowserWizard.h"

#include "SmallDevice/Downloads.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

eTSFileBrowserWizard::eTSFileBrowserWizard(wxWindow* parent, const eTSFileServer& server, eTSServerDownloads& downloads)
    : eTSFileBrowserWizardBase(parent), m_baseAddress(server.baseAddress), m_downloads(downloads)
{
    setWindowIcon(this);
    bindDialogHelp(this, eHelpTopic::fileServer);
    const wxSize page = FromDIP(wxSize(pageWidth, pageHeight));
    SetPageSize(page);
    m_introText->SetLabel(
        wxControl::EscapeMnemonics(wxString::Format("Press Next to browse the ready-made project files on the %s.\n\n"
                                                    "This needs an Internet connection.",
                                                    server.label)));
    m_introText->Wrap(page.x - FromDIP(20));
    addListingColumns(*m_folderList, m_columns);
    addListingColumns(*m_fileList, m_columns);
    if (wxButton* next = wizardForwardButton(*this))
    {
        // Kept before the first page change, because OnPageChanged replaces the label on the last
        // page and needs this one when the user goes back.
        m_nextLabel = next->GetLabel();
        next->SetDefault();
    }

    Bind(wxEVT_WIZARD_PAGE_CHANGED, &eTSFileBrowserWizard::OnPageChanged, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &eTSFileBrowserWizard::OnPageChanging, this);
}

bool eTSFileBrowserWizard::loadDeviceFolders()
{
    m_folders.clear();
    const std::optional<std::vector<eTSLink>> links = readServerListing(m_downloads, m_baseAddress);
    if (links)
        m_folders = deviceFolderEntries(*links);
    fillListingControl(*m_folderList, m_columns, m_folders);
    return links.has_value();
}

bool eTSFileBrowserWizard::loadFolderFiles()
{
    m_files.clear();
    m_folderName.clear();
    const std::optional<size_t> folder = selectedListingEntry(*m_folderList);
    if (!folder || *folder >= m_folders.size())
        return false;
    m_folderName = m_folders[*folder].name;
    // No separator is added here or in downloadSelectedFile, so the base address and the folder's
    // name each have to end in "/" themselves.
    const std::optional<std::vector<eTSLink>> links = readServerListing(m_downloads, m_baseAddress + m_folderName);
    if (links)
        m_files = projectFileEntries(*links);
    fillListingControl(*m_fileList, m_columns, m_files);
    return links.has_value();
}

wxString eTSFileBrowserWizard::downloadSelectedFile()
{
    const std::optional<size_t> file = selectedListingEntry(*m_fileList);
    // The index can be stale: loadFolderFiles empties m_files before it can return early, while
    // the list keeps its rows.
    if (!file || *file >= m_files.size())
        return {};
    const wxString& name = m_files[*file].name;
    return m_downloads.downloadFile(projectCacheFolder() + name, m_baseAddress + m_folderName + name);
}

void eTSFileBrowserWizard::showDownloadResult()
{
    m_pathLabel->SetLabel(wxControl::EscapeMnemonics(documentsRelativePath(m_path)));
    m_resultLabel->SetLabel("The file has been downloaded to local computer and saved as:");
    m_resultPage->Layout();
}

void eTSFileBrowserWizard::OnPageChanged(wxWizardEvent& event)
{
    event.Skip();
    const wxWizardPage* page = event.GetPage();
    if (wxButton* next = wizardForwardButton(*this))
    {
        const wxString& label = page && page->GetNext() ? m_nextLabel : m_finishLabel;
        if (next->GetLabel() != label)
            next->SetLabel(label);
        // A folder that was read but holds no project files still opens the file page, since its
        // listing succeeded; Next is then disabled because there is nothing to download.
        next->Enable(page != m_filePage || m_fileList->GetItemCount() > 0);
    }
    if (page == m_resultPage)
        showDownloadResult();
}

void eTSFileBrowserWizard::OnPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return; // Going back is always allowed.
    const wxWizardPage* page = event.GetPage();
    if (page == m_introPage)
    {
        if (!loadDeviceFolders())
            event.Veto();
    }
    else if (page == m_folderPage)
    {
        if (!loadFolderFiles())
            event.Veto();
    }
    else if (page == m_filePage)
    {
        const wxString path = downloadSelectedFile();
        if (path.empty())
            event.Veto();
        else
        {
            // Set only after a success, so going back and failing a second download keeps the path
            // of the first.
            m_path = path;
            showDownloadResult();
        }
    }
}

void eTSFileBrowserWizard::OnListItemActivated(wxListEvent&)
{
    pressWizardForward(*this);
}

wxString runFileBrowserWizard(wxWindow* parent, const eTSFileServer& server)
{
    auto* wizard = new eTSFileBrowserWizard(parent, server, serverDownloads());
    const bool finished = wizard->run();
    // Copied before Destroy, as downloadedPath returns a reference to the wizard's own member. A
    // cancel on the last page gives an empty path even though a file was downloaded.
    const wxString path = finished ? wizard->downloadedPath() : wxString{};
    wizard->Destroy();
    return path;
}

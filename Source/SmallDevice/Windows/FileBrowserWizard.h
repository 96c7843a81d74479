// Lets the user pick one of the ready-made project files that the device file server keeps in a folder per device
// kind, and downloads it into the user's documents; the window then mounts it as a device.
#pragma once

#include "SmallDevice/Device.h"
#include "SmallDevice/ServerListing.h"
#include "SmallDevice/Windows/DownloadDialog.h"
#include "SmallDevice/Windows/FileBrowserWizardBase.h"
#include "SmallDevice/Windows/ListingPage.h"

class eTSServerDownloads;

class eTSFileBrowserWizard : public eTSFileBrowserWizardBase
{
public:
    static constexpr int pageWidth = 670;
    static constexpr int pageHeight = 390;

    // `server.baseAddress` ends in "/"; the label names the server on the first page.
    eTSFileBrowserWizard(wxWindow* parent, const eTSFileServer& server, eTSServerDownloads& downloads);

    // True when the user finished on the last page.
    bool run() { return RunWizard(m_introPage); }
    // Empty until a download succeeded.
    const wxString& downloadedPath() const { return m_path; }

    bool loadDeviceFolders();
    bool loadFolderFiles();
    // The local path, or empty when nothing was stored.
    wxString downloadSelectedFile();
    void showDownloadResult();

protected:
    void OnListItemActivated(wxListEvent& event) override;

private:
    void OnPageChanged(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);

    std::vector<eTSServerEntry> m_folders;
    std::vector<eTSServerEntry> m_files;
    wxString m_baseAddress;
    wxString m_folderName;
    wxString m_path;
    wxString m_nextLabel;
    wxString m_finishLabel = "Finish";
    eTSServerDownloads& m_downloads;
    // Downloads run on a thread of their own under a progress dialog of this wizard.
    eTSWindowDownloadRunner m_runner{this};
    eScopedDownloadRunner m_useRunner{m_downloads, m_runner};
    const eListingColumns m_columns{.numbered = true, .dateTitle = "Date", .dateRightAligned = true};
};

// Runs the browser on the program's server; the downloaded file's path, or an empty text when the user cancelled.
wxString runFileBrowserWizard(wxWindow* parent, const eTSFileServer& server);

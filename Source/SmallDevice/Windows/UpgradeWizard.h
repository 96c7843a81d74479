// The choice of a small device's new firmware: a file from the device's folder on the file server, chosen from its
// listing beside the change log and downloaded into the user's documents, or a file from the computer. The upgrade
// itself reads and checks the file afterwards.
#pragma once

#include "SmallDevice/ServerListing.h"
#include "SmallDevice/Windows/DownloadDialog.h"
#include "SmallDevice/Windows/ListingPage.h"
#include "SmallDevice/Windows/UpgradeWizardBase.h"

class eTSServerDownloads;

class eTSUpgradeWizard : public eTSUpgradeWizardBase
{
public:
    static constexpr int pageWidth = 670;
    static constexpr int pageHeight = 390;

    // `webFolder` empty: the device has no folder on a server.
    eTSUpgradeWizard(wxWindow* parent, const wxString& kindName, const wxString& webFolder, const wxString& serverLabel,
                     bool packageMode, eTSServerDownloads& downloads);

    bool run() { return RunWizard(m_locationPage); }
    const wxString& chosenPath() const { return m_chosenPath; }

    bool refreshServerList();
    void fillList();
    wxString downloadSelected();
    wxString chooseLocalFile();
    void updateSummary();
    void selectSource(bool server);

    // <documents>/VELLIX/<kind>/
    wxString localFolder() const;

protected:
    void OnServerRadio(wxCommandEvent& event) override;
    void OnLocalRadio(wxCommandEvent& event) override;
    void OnListItemActivated(wxListEvent& event) override;
    void OnPreReleaseToggled(wxCommandEvent& event) override;

private:
    void onPageChanged(wxWizardEvent& event);
    void onPageChanging(wxWizardEvent& event);
    void updateForwardButton();
    wxButton* forwardButton() const;

    bool m_packageMode;
    eTSFirmwareListing m_listing;
    wxString m_kindName;
    wxString m_chosenPath;
    wxString m_forwardLabel;
    wxString m_startLabel = "Start";
    wxString m_webFolder;
    wxString m_serverLabel;
    wxString m_changelogName;
    bool m_fromServer = false;
    eTSServerDownloads& m_downloads;
    // Downloads run on a thread of their own under a progress dialog of this wizard.
    eTSWindowDownloadRunner m_runner{this};
    eScopedDownloadRunner m_useRunner{m_downloads, m_runner};
    const eListingColumns m_columns{.dateTitle = "File date"};
};

// The chosen file's path, or an empty text when the user cancelled.
wxString runUpgradeWizard(wxWindow* parent, const wxString& kindName, const wxString& webFolder,
                          const wxString& serverLabel, bool packageMode);

#include "SmallDevice/Windows/UpgradeWizard.h"

#include "SmallDevice/Device.h"
#include "SmallDevice/Downloads.h"
#include "SmallDevice/Windows/ChangelogView.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace
{
// Where the previous wizard of this program run took its file from.
bool rememberedServer = true;
} // namespace

eTSUpgradeWizard::eTSUpgradeWizard(wxWindow* parent, const wxString& kindName, const wxString& webFolder,
                                   const wxString& serverLabel, bool packageMode, eTSServerDownloads& downloads)
    : eTSUpgradeWizardBase(parent, "Upgrade wizard"), m_packageMode(packageMode), m_kindName(kindName),
      m_webFolder(webFolder), m_serverLabel(serverLabel), m_changelogName(changelogFileName(kindName)),
      m_downloads(downloads)
{
    setWindowIcon(this);
    bindDialogHelp(this, eHelpTopic::smallDeviceUpgrade);
    SetPageSize(FromDIP(wxSize(pageWidth, pageHeight)));
    m_locationLabel->SetLabel(packageMode ? "Select package location:" : "Select firmware location:");
    m_preReleaseCheck->SetLabel(packageMode ? "Show &experimental/beta packages" : "Show &experimental/beta firmwares");
    if (!webFolder.empty())
        m_serverRadio->SetLabel(wxString::Format("Download from %s (requires Internet connection)",
                                                 wxControl::EscapeMnemonics(serverLabel)));
    else
    {
        m_serverRadio->SetLabel("(Download from Internet not available for this device)");
        m_serverRadio->Disable();
    }
    if (wxButton* forward = forwardButton())
        m_forwardLabel = forward->GetLabel();
    addListingColumns(*m_fileList, m_columns);
    selectSource(rememberedServer && !webFolder.empty());
    fillList();

    Bind(wxEVT_WIZARD_PAGE_CHANGED, &eTSUpgradeWizard::onPageChanged, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &eTSUpgradeWizard::onPageChanging, this);
}

wxButton* eTSUpgradeWizard::forwardButton() const
{
    return wizardForwardButton(*this);
}

wxString eTSUpgradeWizard::localFolder() const
{
    return userPath(safeKindName(m_kindName)) + "/";
}

void eTSUpgradeWizard::selectSource(bool server)
{
    m_fromServer = server;
    if (server)
    {
        wxWizardPageSimple::Chain(m_locationPage, m_filePage);
        wxWizardPageSimple::Chain(m_filePage, m_summaryPage);
    }
    else
        wxWizardPageSimple::Chain(m_locationPage, m_summaryPage);
    m_serverRadio->SetValue(server);
    m_localRadio->SetValue(!server);
}

bool eTSUpgradeWizard::refreshServerList()
{
    std::optional<eTSFirmwareListing> listing =
        readFirmwareListing(m_downloads, m_webFolder, m_kindName, m_packageMode);
    m_listing = listing ? std::move(*listing) : eTSFirmwareListing{};
    fillList();
    if (!listing)
        m_changelogView->showText("?");
    else if (m_listing.changelogPresent)
    {
        if (loadChangelogFromServer(m_changelogView->changelog(), m_downloads, m_webFolder + m_changelogName))
            m_changelogView->render(m_preReleaseCheck->GetValue());
        else
            m_changelogView->showText("Unable to download from server.");
    }
    else
        m_changelogView->showText("Not available.");
    m_preReleaseCheck->Enable(m_listing.anyPreRelease());
    return listing.has_value();
}

void eTSUpgradeWizard::fillList()
{
    fillListingControl(*m_fileList, m_columns, m_listing.entries, m_listing.shown(m_preReleaseCheck->GetValue()));
    updateForwardButton();
}

wxString eTSUpgradeWizard::downloadSelected()
{
    const std::optional<size_t> selected = selectedListingEntry(*m_fileList);
    if (!selected || *selected >= m_listing.entries.size())
        return {};
    const wxString folder = localFolder();
    createFolders(folder);
    const wxString& name = m_listing.entries[*selected].name;
    return m_downloads.downloadFile(folder + name, m_webFolder + name);
}

wxString eTSUpgradeWizard::chooseLocalFile()
{
    if (!thePrompter)
        return {};
    eFileRequest request;
    request.title = m_packageMode ? "Select package" : "Select firmware";
    request.wildcard = m_packageMode ? "Package file (*.package)|*.package" : "Firmware file (*.bin)|*.bin";
    request.folder = localFolder();
    return thePrompter->askFileToOpen(request).value_or(wxString{});
}

void eTSUpgradeWizard::updateSummary()
{
    m_pathLabel->SetLabel(wxControl::EscapeMnemonics(documentsRelativePath(m_chosenPath)));
    if (m_fromServer)
        m_summaryLabel->SetLabel(m_packageMode
                                     ? "The package file has been downloaded to local computer and saved as:"
                                     : "The firmware file has been downloaded to local computer and saved as:");
    else
        m_summaryLabel->SetLabel(m_packageMode ? "Package file:" : "Firmware file:");
    m_summaryPage->Layout();
}

void eTSUpgradeWizard::updateForwardButton()
{
    wxButton* forward = forwardButton();
    if (!forward)
        return;
    const wxWizardPage* page = GetCurrentPage();
    const wxString label = page && !page->GetNext() ? m_startLabel : m_forwardLabel;
    if (forward->GetLabel() != label)
        forward->SetLabel(label);
    forward->Enable(page != m_filePage || m_fileList->GetItemCount() > 0);
}

void eTSUpgradeWizard::onPageChanged(wxWizardEvent& event)
{
    event.Skip();
    updateForwardButton();
    if (event.GetPage() == m_summaryPage)
        updateSummary();
}

void eTSUpgradeWizard::onPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return; // Going back is always allowed.
    const wxWizardPage* page = event.GetPage();
    if (page == m_locationPage && m_fromServer)
    {
        if (!refreshServerList())
            event.Veto();
        return;
    }
    if (page != m_filePage && !(page == m_locationPage && !m_fromServer))
        return;
    const wxString path = page == m_filePage ? downloadSelected() : chooseLocalFile();
    if (path.empty())
    {
        event.Veto();
        return;
    }
    m_chosenPath = path;
    updateSummary();
}

void eTSUpgradeWizard::OnServerRadio(wxCommandEvent&)
{
    rememberedServer = true;
    selectSource(true);
}

void eTSUpgradeWizard::OnLocalRadio(wxCommandEvent&)
{
    rememberedServer = false;
    selectSource(false);
}

void eTSUpgradeWizard::OnListItemActivated(wxListEvent&)
{
    pressWizardForward(*this);
}

void eTSUpgradeWizard::OnPreReleaseToggled(wxCommandEvent&)
{
    fillList();
    m_changelogView->render(m_preReleaseCheck->GetValue());
}

wxString runUpgradeWizard(wxWindow* parent, const wxString& kindName, const wxString& webFolder,
                          const wxString& serverLabel, bool packageMode)
{
    auto* wizard = new eTSUpgradeWizard(parent, kindName, webFolder, serverLabel, packageMode, serverDownloads());
    const bool finished = wizard->run();
    const wxString path = finished ? wizard->chosenPath() : wxString{};
    wizard->Destroy();
    return path;
}

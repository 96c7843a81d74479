/*
 * Builds the three pages of a firmware wizard and routes the events of their controls to virtual
 * handlers. The constructor does nearly all the work: it fills each page with its sizer, chains
 * the pages in the order location, files, summary, adds them to the page area and binds the
 * handlers by control identifier. The handlers of this class only skip their event, so a derived
 * class gives the wizard its behaviour by overriding them.
 */
#include "SmallDevice/Windows/UpgradeWizardBase.h"

#include "SmallDevice/Windows/ChangelogView.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int gap = 5;

wxStaticText* addLabel(wxWindow* page, wxSizer* sizer, const wxString& text, int flags = 0)
{
    // The page is the parent and so owns the label; the returned pointer only serves to change the
    // text later.
    auto* label = new wxStaticText(page, wxID_ANY, text);
    sizer->Add(label, 0, wxEXPAND | wxALL | flags, gap);
    return label;
}
} // namespace

eTSUpgradeWizardBase::eTSUpgradeWizardBase(wxWindow* parent, const wxString& title)
    : wxWizard(parent, wxID_ANY, title, wxNullBitmap, wxDefaultPosition, wxDEFAULT_DIALOG_STYLE)
{
    m_locationPage = new wxWizardPageSimple(this);
    auto* location = new wxBoxSizer(wxVERTICAL);
    m_locationLabel = addLabel(m_locationPage, location, "Select firmware location:");
    // wxRB_GROUP starts a group, and the next radio button made without that style joins it. The
    // two exclude each other only while they are created in this order.
    m_serverRadio = new wxRadioButton(m_locationPage, idServerRadio, "Download from server", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    location->Add(m_serverRadio, 0, wxEXPAND | wxALL, gap);
    m_localRadio = new wxRadioButton(m_locationPage, idLocalRadio, "Select file from local computer");
    location->Add(m_localRadio, 0, wxEXPAND | wxALL, gap);
    m_locationPage->SetSizer(location);

    m_filePage = new wxWizardPageSimple(this);
    auto* files = new wxBoxSizer(wxVERTICAL);
    addLabel(m_filePage, files, "Select &file to download:");
    m_fileList = new wxListCtrl(m_filePage, idFileList, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    // FromDIP scales the height with the display, so 100 becomes 150 pixels at 150 %; -1 leaves
    // the width to the sizer.
    m_fileList->SetMinSize(m_fileList->FromDIP(wxSize(-1, 100)));
    // The list and the change log both have proportion 1 and share the spare height equally, while
    // the labels and the check box keep theirs.
    files->Add(m_fileList, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    m_preReleaseCheck = new wxCheckBox(m_filePage, idPreReleaseCheck, "Show &experimental/beta firmwares");
    files->Add(m_preReleaseCheck, 0, wxEXPAND | wxALL, gap);
    addLabel(m_filePage, files, "Changelog:");
    m_changelogView = new eTSChangelogView(m_filePage);
    m_changelogView->SetMinSize(m_changelogView->FromDIP(wxSize(-1, 120)));
    files->Add(m_changelogView, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    m_filePage->SetSizer(files);

    m_summaryPage = new wxWizardPageSimple(this);
    auto* summary = new wxBoxSizer(wxVERTICAL);
    m_summaryLabel = addLabel(m_summaryPage, summary, "File has been downloaded to:");
    m_pathLabel = addLabel(m_summaryPage, summary, "filePath");
    m_summaryPage->SetSizer(summary);

    // Chain sets the link in both directions, so Back works as well as Next.
    wxWizardPageSimple::Chain(m_locationPage, m_filePage);
    wxWizardPageSimple::Chain(m_filePage, m_summaryPage);
    // Every page is in the page area: with only the first, the area counts as hidden while another is shown.
    for (wxWizardPageSimple* page : {m_locationPage, m_filePage, m_summaryPage})
        GetPageAreaSizer()->Add(page);

    // List, radio and check box events travel up from the pages to the wizard, where the
    // identifier picks the handler. As the handlers are virtual, these bindings reach the
    // overrides of a derived class.
    Bind(wxEVT_RADIOBUTTON, &eTSUpgradeWizardBase::OnServerRadio, this, idServerRadio);
    Bind(wxEVT_RADIOBUTTON, &eTSUpgradeWizardBase::OnLocalRadio, this, idLocalRadio);
    Bind(wxEVT_LIST_ITEM_SELECTED, &eTSUpgradeWizardBase::OnListItemSelected, this, idFileList);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &eTSUpgradeWizardBase::OnListItemDeselected, this, idFileList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &eTSUpgradeWizardBase::OnListItemActivated, this, idFileList);
    Bind(wxEVT_LIST_KEY_DOWN, &eTSUpgradeWizardBase::OnListKeyDown, this, idFileList);
    Bind(wxEVT_CHECKBOX, &eTSUpgradeWizardBase::OnPreReleaseToggled, this, idPreReleaseCheck);
}

void eTSUpgradeWizardBase::OnListItemSelected(wxListEvent& event)
{
    event.Skip();
}

void eTSUpgradeWizardBase::OnListItemDeselected(wxListEvent& event)
{
    event.Skip();
}

void eTSUpgradeWizardBase::OnListItemActivated(wxListEvent& event)
{
    event.Skip();
}

void eTSUpgradeWizardBase::OnListKeyDown(wxListEvent& event)
{
    event.Skip();
}

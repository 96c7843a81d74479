/*
 * Builds four wizard pages from labels and single-selection lists, chains them in order and leaves
 * their content to the derived wizard. The two helpers create each control as a child of its page
 * and append it to that page's sizer, so the order of the calls is the order from top to bottom.
 * Activating a row of either list reaches one virtual handler.
 */
#include "SmallDevice/Windows/FileBrowserWizardBase.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int gap = 5;
constexpr int minimumListHeight = 100;

wxStaticText* addLabel(wxWindow* page, wxSizer* sizer, const wxString& text, bool bold)
{
    auto* label = new wxStaticText(page, wxID_ANY, text);
    if (bold)
        label->SetFont(label->GetFont().Bold());
    sizer->Add(label, 0, wxEXPAND | wxALL, gap);
    return label;
}

wxListCtrl* addList(wxWindow* page, wxSizer* sizer, wxWindowID id)
{
    auto* list =
        new wxListCtrl(page, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    list->SetMinSize(list->FromDIP(wxSize(-1, minimumListHeight)));
    // The proportion of 1 gives the list all the height that the label leaves. It has no top
    // border because the label above already ends in a gap of 5.
    sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return list;
}
} // namespace

eTSFileBrowserWizardBase::eTSFileBrowserWizardBase(wxWindow* parent)
    : wxWizard(parent, wxID_ANY, "Browse for file", wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_introPage = new wxWizardPageSimple(this);
    auto* intro = new wxBoxSizer(wxVERTICAL);
    m_introText = addLabel(m_introPage, intro, "Press Next to browse the project files on the web site.", false);
    m_introPage->SetSizer(intro);

    m_folderPage = new wxWizardPageSimple(this);
    auto* folders = new wxBoxSizer(wxVERTICAL);
    addLabel(m_folderPage, folders, "Select device:", true);
    m_folderList = addList(m_folderPage, folders, idFolderList);
    m_folderPage->SetSizer(folders);

    m_filePage = new wxWizardPageSimple(this);
    auto* files = new wxBoxSizer(wxVERTICAL);
    addLabel(m_filePage, files, "Select &file to download:", true);
    m_fileList = addList(m_filePage, files, idFileList);
    m_filePage->SetSizer(files);

    m_resultPage = new wxWizardPageSimple(this);
    auto* result = new wxBoxSizer(wxVERTICAL);
    m_resultLabel = addLabel(m_resultPage, result, "File has been downloaded to:", true);
    m_pathLabel = addLabel(m_resultPage, result, "filePath", false);
    m_resultPage->SetSizer(result);

    // Chain links both directions. The result page gets no successor, and that is what marks it as
    // the last one.
    wxWizardPageSimple::Chain(m_introPage, m_folderPage);
    wxWizardPageSimple::Chain(m_folderPage, m_filePage);
    wxWizardPageSimple::Chain(m_filePage, m_resultPage);
    // Every page is in the page area: with only the first, the area counts as hidden while another is shown.
    for (wxWizardPageSimple* page : {m_introPage, m_folderPage, m_filePage, m_resultPage})
        GetPageAreaSizer()->Add(page);

    // The binding goes through a virtual member, so an override in the derived wizard receives the
    // event without binding again.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &eTSFileBrowserWizardBase::OnListItemActivated, this, idFolderList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &eTSFileBrowserWizardBase::OnListItemActivated, this, idFileList);
}

void eTSFileBrowserWizardBase::OnListItemActivated(wxListEvent& event)
{
    // Lets other handlers see the event when no derived class overrides this.
    event.Skip();
}

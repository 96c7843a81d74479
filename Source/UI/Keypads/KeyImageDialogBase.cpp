/*
 * Creates the controls of the image chooser, arranges them in two rows and binds their events to
 * virtual handlers. A derived dialog changes what happens by overriding a handler and needs no
 * bindings of its own. The lists are left empty here for the derived class to fill.
 */
#include "UI/Keypads/KeyImageDialogBase.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
constexpr long dialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL;
// The size that the dialog is made at.
const wxSize designedSize{1000, 726};
constexpr int border = 5;
const wxSize pageListSize{350, 60};
// Single selection matters to the derived dialog, which takes the first selected item as the
// answer.
constexpr long listStyle = wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE;
} // namespace

eCanbusKeyboardButtonImageDialogBase::eCanbusKeyboardButtonImageDialogBase(wxWindow* parent, const wxString& title)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, designedSize, dialogStyle}
{
    auto* main = new wxBoxSizer{wxVERTICAL};
    auto* firstRow = new wxBoxSizer{wxHORIZONTAL};
    m_imageListCtrl = new wxListCtrl{this, imageListId, wxDefaultPosition, wxDefaultSize, listStyle};
    firstRow->Add(m_imageListCtrl, 3, wxEXPAND | wxALL, border);
    // This row takes all spare height when the dialog grows; the second is added with proportion 0
    // and keeps its own.
    main->Add(firstRow, 1, wxEXPAND | wxALL, border);

    auto* secondRow = new wxBoxSizer{wxHORIZONTAL};
    // The size is in device-independent pixels: where the toolkit scales by 200 percent, 350 x 60
    // becomes 700 x 120.
    m_pageListCtrl = new wxListCtrl{this, pageListId, wxDefaultPosition, FromDIP(pageListSize), listStyle};
    secondRow->Add(m_pageListCtrl, 0, wxALL, border);
    m_stdButtons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton{this, wxID_OK};
    m_stdButtons->AddButton(m_okButton);
    m_cancelButton = new wxButton{this, wxID_CANCEL};
    m_stdButtons->AddButton(m_cancelButton);
    // Puts the buttons in the platform's usual order, so it has to follow both AddButton calls.
    m_stdButtons->Realize();
    secondRow->Add(m_stdButtons, 1, wxEXPAND | wxALL, border);
    main->Add(secondRow, 0, wxEXPAND | wxTOP | wxBOTTOM, border);
    SetSizer(main);
    Layout();
    Centre(wxBOTH);

    using eBase = eCanbusKeyboardButtonImageDialogBase;
    // Pointers to virtual methods call the override of the object's current class, so a derived
    // handler runs although it is bound here.
    m_imageListCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, &eBase::OnImageActivated, this);
    m_pageListCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, &eBase::OnPageActivated, this);
    m_pageListCtrl->Bind(wxEVT_LIST_ITEM_SELECTED, &eBase::OnPageSelected, this);
    Bind(wxEVT_BUTTON, &eBase::OnOK, this, wxID_OK);
}

// The controls are destroyed here and not left to wxWindow's destructor, by which time the class
// that holds the bound handlers would be gone.
eCanbusKeyboardButtonImageDialogBase::~eCanbusKeyboardButtonImageDialogBase()
{
    // Events that the lists raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eCanbusKeyboardButtonImageDialogBase::OnImageActivated(wxListEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardButtonImageDialogBase::OnPageActivated(wxListEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardButtonImageDialogBase::OnPageSelected(wxListEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardButtonImageDialogBase::OnOK(wxCommandEvent& event)
{
    // Passing the event on lets wxDialog do its usual work for OK, which validates the dialog and
    // closes it.
    event.Skip();
}

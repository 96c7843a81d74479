#include "UI/Keypads/KeyImageDialog.h"

#include "Common/Prompter.h"
#include "Model/Keypads/KeyCodes.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
constexpr int imageListId = 1000;
constexpr int pageListId = 1001;
const wxSize designedSize{1000, 726};
const wxSize pageListSize{350, 60};

long selectedItem(const wxListCtrl* list)
{
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void selectAndShow(wxListCtrl* list, long item)
{
    list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(item);
}
} // namespace

eCanbusKeyboardButtonImageDialog::eCanbusKeyboardButtonImageDialog(wxWindow* parent, eCanbusKeyboardPalette& palette,
                                                                   uint16_t currentCode)
    : wxDialog(parent, wxID_ANY, "Choose Button Image", wxDefaultPosition, designedSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, "dialog"),
      m_palette{palette}
{
    SetIcon(theIconLibrary->getIcon("strell_keyboardButton"));
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    m_imageList = new wxListCtrl(this, imageListId, wxDefaultPosition, wxDefaultSize,
                                 wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE, wxDefaultValidator, "listCtrl");
    firstRow->Add(m_imageList, 3, wxEXPAND | wxALL, 5);
    main->Add(firstRow, 1, wxEXPAND | wxALL, 5);

    auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
    m_pageList = new wxListCtrl(this, pageListId, wxDefaultPosition, FromDIP(pageListSize),
                                wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE, wxDefaultValidator, "listCtrl");
    secondRow->Add(m_pageList, 0, wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    secondRow->Add(buttons, 1, wxEXPAND | wxALL, 5);
    main->Add(secondRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    SetSizer(main);
    ok->SetDefault();

    const uint8_t pages = m_palette.getPageCount();
    if (pages <= 1)
    {
        m_pageList->Hide();
        m_page = 0;
        fillImageList(currentCode);
    }
    else
    {
        const unsigned page = currentCode / keypad::codesPerPage;
        m_page = page < pages ? static_cast<uint8_t>(page) : 0;
        fillPageList();
        fillImageList(currentCode % keypad::codesPerPage);
    }
    Layout();
    Centre(wxBOTH);

    m_imageList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onOk(); });
    m_pageList->Bind(wxEVT_LIST_ITEM_SELECTED,
                     [this](wxListEvent& event) { showPage(static_cast<uint8_t>(event.GetIndex())); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
}

eCanbusKeyboardButtonImageDialog::~eCanbusKeyboardButtonImageDialog()
{
    // The image lists stay with the palette.
    m_imageList->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_imageList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    m_pageList->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_pageList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void eCanbusKeyboardButtonImageDialog::fillImageList(uint16_t wantedCode)
{
    m_imageList->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_NORMAL);
    m_imageList->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_SMALL);
    long wanted = -1;
    for (int i = 0; i < m_palette.getKeyCount(); ++i)
    {
        const long item = m_imageList->InsertItem(i, m_palette.getKeyName(i), i);
        m_imageList->SetItemData(item, m_palette.getKeyCode(i));
        if (m_palette.getKeyCode(i) == wantedCode)
            wanted = item;
    }
    if (wanted >= 0)
        selectAndShow(m_imageList, wanted);
}

void eCanbusKeyboardButtonImageDialog::fillPageList()
{
    m_pageList->SetImageList(m_palette.getPageImageList(), wxIMAGE_LIST_NORMAL);
    m_pageList->SetImageList(m_palette.getPageImageList(), wxIMAGE_LIST_SMALL);
    for (int page = 0; page < m_palette.getPageCount(); ++page)
    {
        const long item = m_pageList->InsertItem(page, wxString{}, page);
        m_pageList->SetItemData(item, page);
    }
    selectAndShow(m_pageList, m_page);
}

void eCanbusKeyboardButtonImageDialog::showPage(uint8_t page)
{
    if (page >= m_palette.getPageCount())
        return;
    m_page = page;
    // The same keys, now in the page's colours; the selection stays.
    m_imageList->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_NORMAL);
    m_imageList->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_SMALL);
    m_imageList->Refresh();
}

uint16_t eCanbusKeyboardButtonImageDialog::getSelectedCode() const
{
    const long item = selectedItem(m_imageList);
    if (item < 0)
        return m_palette.getDefaultCode();
    return static_cast<uint16_t>(m_page * keypad::codesPerPage + m_imageList->GetItemData(item));
}

void eCanbusKeyboardButtonImageDialog::onOk()
{
    if (selectedItem(m_imageList) >= 0)
        EndModal(wxID_OK);
    else
        showMessageBox("Please select image.", wxOK | wxCENTRE);
}

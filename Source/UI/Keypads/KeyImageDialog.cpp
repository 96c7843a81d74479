/*
 * Runs the image chooser on top of the base dialog's controls. The constructor fills the lists
 * from the palette and preselects the current code, split into page and key when the palette has
 * several pages. m_page follows the selected page, and getSelectedCode joins it with the key of
 * the selected image. OK and activating an image both go through confirm, which closes the dialog
 * only when an image is selected.
 */
#include "UI/Keypads/KeyImageDialog.h"

#include "Common/Prompter.h"
#include "Model/Keypads/KeyCodes.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/listctrl.h>

namespace
{
long selectedItem(const wxListCtrl* list)
{
    // The search starts before the first item and gives -1 when nothing is selected.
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
    : eCanbusKeyboardButtonImageDialogBase{parent, "Choose Button Image"}, m_palette{palette}
{
    SetIcon(theIconLibrary->getIcon("strell_keyboardButton"));
    m_okButton->SetDefault();

    const uint8_t pages = m_palette.getPageCount();
    if (pages <= 1)
    {
        m_pageListCtrl->Hide();
        // With page 0 getSelectedCode adds nothing to the key's code, so such a palette gets its
        // codes back unchanged.
        m_page = 0;
        fillImageList(currentCode);
    }
    else
    {
        // With 1000 codes a page, 2015 is key 15 of page 2. In a palette of six pages 7015 names
        // no page, so page 0 is shown, still with key 15 selected.
        const unsigned page = currentCode / keypad::codesPerPage;
        m_page = page < pages ? static_cast<uint8_t>(page) : 0;
        fillPageList();
        fillImageList(currentCode % keypad::codesPerPage);
    }
    Layout();
}

// Runs before the base destructor destroys the list controls, so they can still be told to let go
// of the image lists.
eCanbusKeyboardButtonImageDialog::~eCanbusKeyboardButtonImageDialog()
{
    // The image lists stay with the palette.
    m_imageListCtrl->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_imageListCtrl->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    m_pageListCtrl->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_pageListCtrl->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void eCanbusKeyboardButtonImageDialog::fillImageList(uint16_t wantedCode)
{
    // SetImageList, unlike AssignImageList, leaves the list with its owner.
    m_imageListCtrl->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_NORMAL);
    m_imageListCtrl->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_SMALL);
    long wanted = -1;
    for (int i = 0; i < m_palette.getKeyCount(); ++i)
    {
        // The index serves as both item and image number, so the palette's image list must hold
        // its keys in the same order as their names and codes.
        const long item = m_imageListCtrl->InsertItem(i, m_palette.getKeyName(i), i);
        m_imageListCtrl->SetItemData(item, m_palette.getKeyCode(i));
        if (m_palette.getKeyCode(i) == wantedCode)
            wanted = item;
    }
    // When no key has the wanted code, nothing is selected and confirm asks for a choice.
    if (wanted >= 0)
        selectAndShow(m_imageListCtrl, wanted);
}

void eCanbusKeyboardButtonImageDialog::fillPageList()
{
    m_pageListCtrl->SetImageList(m_palette.getPageImageList(), wxIMAGE_LIST_NORMAL);
    m_pageListCtrl->SetImageList(m_palette.getPageImageList(), wxIMAGE_LIST_SMALL);
    for (int page = 0; page < m_palette.getPageCount(); ++page)
    {
        const long item = m_pageListCtrl->InsertItem(page, wxString{}, page);
        m_pageListCtrl->SetItemData(item, page);
    }
    selectAndShow(m_pageListCtrl, m_page);
}

void eCanbusKeyboardButtonImageDialog::OnPageSelected(wxListEvent& event)
{
    // Checked before the cast below, which would turn an index of -1 into page 255.
    if (event.GetIndex() < 0 || event.GetIndex() >= m_palette.getPageCount())
        return;
    m_page = static_cast<uint8_t>(event.GetIndex());
    // The same keys, now in the page's colours; the selection stays.
    m_imageListCtrl->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_NORMAL);
    m_imageListCtrl->SetImageList(m_palette.getImageList(m_page), wxIMAGE_LIST_SMALL);
    m_imageListCtrl->Refresh();
}

void eCanbusKeyboardButtonImageDialog::OnImageActivated(wxListEvent&)
{
    confirm();
}

// The event is not skipped, so wxDialog's own handling of OK does not close the dialog when
// confirm finds nothing selected.
void eCanbusKeyboardButtonImageDialog::OnOK(wxCommandEvent&)
{
    confirm();
}

uint16_t eCanbusKeyboardButtonImageDialog::getSelectedCode() const
{
    const long item = selectedItem(m_imageListCtrl);
    if (item < 0)
        return m_palette.getDefaultCode();
    // The item data holds the key's code within the page: key 12 on page 3 gives 3 * 1000 + 12 =
    // 3012.
    return static_cast<uint16_t>(m_page * keypad::codesPerPage + m_imageListCtrl->GetItemData(item));
}

void eCanbusKeyboardButtonImageDialog::confirm()
{
    if (selectedItem(m_imageListCtrl) >= 0)
        EndModal(wxID_OK);
    else
        showMessageBox("Please select image.", wxOK | wxCENTRE);
}

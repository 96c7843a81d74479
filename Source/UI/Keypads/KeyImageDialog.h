// Lets the user pick the image of a keyboard button from a key palette: one large icon list of the keys of a page,
// and for a palette with colour pages a small list of the pages under it. It answers the chosen key code.
#pragma once

#include "UI/Keypads/KeyImageDialogBase.h"

class eCanbusKeyboardPalette;

class eCanbusKeyboardButtonImageDialog : public eCanbusKeyboardButtonImageDialogBase
{
public:
    eCanbusKeyboardButtonImageDialog(wxWindow* parent, eCanbusKeyboardPalette& palette, uint16_t currentCode);
    ~eCanbusKeyboardButtonImageDialog() override;

    // page x 1000 + the key for a palette with pages; the palette's default code when nothing is selected.
    uint16_t getSelectedCode() const;

    uint8_t page() const { return m_page; }
    wxListCtrl* imageList() const { return m_imageListCtrl; }
    wxListCtrl* pageList() const { return m_pageListCtrl; }

private:
    // Activating an image chooses it; activating a page only shows it, as selecting it does.
    void OnImageActivated(wxListEvent& event) override;
    void OnPageSelected(wxListEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

    void fillImageList(uint16_t wantedCode);
    void fillPageList();
    void confirm();

    eCanbusKeyboardPalette& m_palette;
    uint8_t m_page = 0;
};

// Lets the user pick the image of a keyboard button from a key palette: one large icon list of the keys of a page,
// and for a palette with colour pages a small list of the pages under it. It answers the chosen key code.
#pragma once

#include <wx/dialog.h>

class eCanbusKeyboardPalette;
class wxListCtrl;
class wxListEvent;

class eCanbusKeyboardButtonImageDialog : public wxDialog
{
public:
    eCanbusKeyboardButtonImageDialog(wxWindow* parent, eCanbusKeyboardPalette& palette, uint16_t currentCode);
    ~eCanbusKeyboardButtonImageDialog() override;

    // page x 1000 + the key for a palette with pages; the palette's default code when nothing is selected.
    uint16_t getSelectedCode() const;

    uint8_t page() const { return m_page; }
    wxListCtrl* imageList() const { return m_imageList; }
    wxListCtrl* pageList() const { return m_pageList; }

private:
    void fillImageList(uint16_t wantedCode);
    void fillPageList();
    void showPage(uint8_t page);
    void onOk();

    eCanbusKeyboardPalette& m_palette;
    uint8_t m_page = 0;
    wxListCtrl* m_imageList = nullptr;
    wxListCtrl* m_pageList = nullptr;
};

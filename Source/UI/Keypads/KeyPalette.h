// The key palettes: the bitmaps and names of the symbols printed on CAN keypad keys, by key code, and image lists for
// the list controls. The maker's keypads use one page of images as drawn; the other makers' keypads use six colour
// pages, each a tinted copy of one set of grey images.
#pragma once

#include "Common/Rgb.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include <array>
#include <memory>
#include <vector>

class wxBitmapButton;
class wxStaticText;

// Dark source pixels take `dark`, light ones `light`, greys fall between, by the red component. The result is
// opaque. An image larger than 64 x 64 is returned as it is.
wxImage tintImage(const wxImage& image, eRgb dark, eRgb light);

class eCanbusKeyboardPalette
{
public:
    static constexpr int keySize = 64;

    virtual ~eCanbusKeyboardPalette() = default;

    virtual uint8_t getPageCount() const = 0;
    virtual uint16_t getKeyCount() const = 0;
    virtual wxImageList* getImageList(uint8_t page) = 0;
    virtual wxImageList* getPageImageList() = 0;
    // An index outside the loaded keys names nothing.
    virtual wxString getKeyName(int index) const = 0;
    virtual uint16_t getKeyCode(int index) const = 0;
    // The default bitmap for a code that the palette does not hold.
    virtual const wxBitmap& getKeyBitmap(uint16_t code) const = 0;
    virtual wxString getCodeText(uint16_t code) const = 0;
    virtual uint16_t getDefaultCode() const = 0;
};

// The maker's keypads: "Bitmaps/Keys".
class eCanbusKeyboardPaletteBM : public eCanbusKeyboardPalette
{
public:
    eCanbusKeyboardPaletteBM();

    // Adds the images of the folder; one that does not decode is left out.
    void loadAll(const wxString& folder);

    uint8_t getPageCount() const override { return 1; }
    uint16_t getKeyCount() const override { return static_cast<uint16_t>(m_codes.size()); }
    wxImageList* getImageList(uint8_t) override { return &m_imageList; }
    wxImageList* getPageImageList() override { return nullptr; }
    wxString getKeyName(int index) const override;
    uint16_t getKeyCode(int index) const override;
    const wxBitmap& getKeyBitmap(uint16_t code) const override;
    wxString getCodeText(uint16_t code) const override;
    uint16_t getDefaultCode() const override;

private:
    std::vector<wxBitmap> m_bitmaps;
    std::vector<wxString> m_names;
    std::vector<uint16_t> m_codes;
    wxBitmap m_defaultBitmap;
    wxImageList m_imageList;
};

// The other makers' keypads: "Bitmaps/KeysLR", in six colour pages.
class eCanbusKeyboardPaletteLR : public eCanbusKeyboardPalette
{
public:
    static constexpr uint8_t pageCount = 6;
    static constexpr int dotSize = 32;

    struct ePageColours
    {
        eRgb dark;
        eRgb light;
    };
    static const std::array<ePageColours, pageCount> pageColours;

    // loadKeys, then loadPageIcons.
    void loadAll(const wxString& keyFolder, const wxString& dotPath);
    void loadKeys(const wxString& folder);
    void loadPageIcons(const wxString& dotPath);

    uint8_t getPageCount() const override { return pageCount; }
    uint16_t getKeyCount() const override { return static_cast<uint16_t>(m_codes.size()); }
    wxImageList* getImageList(uint8_t page) override;
    wxImageList* getPageImageList() override { return m_pageIcons.get(); }
    wxString getKeyName(int index) const override;
    uint16_t getKeyCode(int index) const override;
    const wxBitmap& getKeyBitmap(uint16_t code) const override;
    wxString getCodeText(uint16_t code) const override;
    uint16_t getDefaultCode() const override;

private:
    std::array<std::vector<wxBitmap>, pageCount> m_pageBitmaps;
    std::vector<wxString> m_labels;
    std::vector<uint16_t> m_codes;
    wxBitmap m_defaultBitmap;
    std::array<std::unique_ptr<wxImageList>, pageCount> m_pageImageLists;
    std::unique_ptr<wxImageList> m_pageIcons;
};

// The two palettes are made, empty, on first use, and released by releaseKeyboardPalettes before the toolkit ends.
eCanbusKeyboardPaletteBM& theKeyboardPaletteBM();
eCanbusKeyboardPaletteLR& theKeyboardPaletteLR();
// The palette of a keyboard type: the maker's below 10.
eCanbusKeyboardPalette& keyboardPaletteOf(uint8_t keyboardType);
// Fills both from the installed images, once.
void loadKeyboardPalettes();
void releaseKeyboardPalettes();

// Shows a key on a button, at its left, and the key's text in the label.
void setButtonPreview(const eCanbusKeyboardPalette& palette, wxBitmapButton* button, wxStaticText* label,
                      uint16_t code);

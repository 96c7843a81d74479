/*
 * Loads the key images of two keyboard palettes and hands them out as bitmaps, image lists, names
 * and codes. Each palette keeps parallel lists in which one index stands for the same key, so a
 * key is added to all of them or to none. The LR palette also tints every key in the colours of
 * each page, and its codes combine page and key. Both palettes live in one object that is made on
 * first use, filled by loadKeyboardPalettes and dropped by releaseKeyboardPalettes.
 */
#include "UI/Keypads/KeyPalette.h"

#include "Common/Paths.h"
#include "Common/Trace.h"
#include "Model/Keypads/KeyCodes.h"
#include "Model/Keypads/KeypadLayout.h"

#include <wx/bmpbuttn.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include <chrono>

namespace
{
// Stands in for a key that neither the palette nor its default image has.
wxBitmap makeBlankKey()
{
    wxImage image(eCanbusKeyboardPalette::keySize, eCanbusKeyboardPalette::keySize, true);
    // SetAlpha without an argument only allocates the alpha channel, so the fill below is what
    // makes the image fully transparent.
    image.SetAlpha();
    std::fill_n(image.GetAlpha(), image.GetWidth() * image.GetHeight(), 0);
    return wxBitmap(image);
}

// Keeps both palettes and the blank key together, so that a single reset frees all their bitmaps
// and image lists.
struct eKeyboardPalettes
{
    eCanbusKeyboardPaletteBM maker;
    eCanbusKeyboardPaletteLR others;
    wxBitmap blank = makeBlankKey();
    bool loaded = false;
};

// Returns the pointer itself, not the object, so that releaseKeyboardPalettes can reset it. The
// next call after that makes new, unfilled palettes.
std::unique_ptr<eKeyboardPalettes>& palettes()
{
    static std::unique_ptr<eKeyboardPalettes> instance;
    if (!instance)
        instance = std::make_unique<eKeyboardPalettes>();
    return instance;
}

// The program installs its image handlers at start; a palette may be filled before that.
void ensurePngHandler()
{
    // The check keeps a second PNG handler from being added; wxImage owns the one that is.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// A file that does not decode is left out; the toolkit's own complaint is not shown to the user.
std::optional<wxImage> loadImage(const wxString& path)
{
    ensurePngHandler();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
    {
        debugTrace("Key image '%s' could not be read\n", path);
        return std::nullopt;
    }
    return image;
}

} // namespace

// Recolours a grey image by taking each pixel's red value as its brightness: 0 becomes the dark
// colour, 255 the light one, and values between are mixed in proportion. The result is fully
// opaque, whatever alpha the source had.
wxImage tintImage(const wxImage& image, eRgb dark, eRgb light)
{
    constexpr int limit = eCanbusKeyboardPalette::keySize;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // An image larger than a key in either direction is copied without tinting.
    if (width > limit || height > limit)
        return image.Copy();
    // The pixels are not cleared, as the loop below writes each of them, and the alpha with them.
    wxImage tinted(width, height, false);
    tinted.SetAlpha();
    const unsigned char* source = image.GetData();
    unsigned char* target = tinted.GetData();
    const auto mix = [](uint8_t d, uint8_t l, int t) {
        // The weights add up to 255, so the result lies between d and l and fits a byte. For d =
        // 70, l = 250 and t = 128 it is (8890 + 32000) / 255, cut down to 160.
        return static_cast<unsigned char>((d * (255 - t) + l * t) / 255);
    };
    for (int pixel = 0; pixel < width * height; ++pixel)
    {
        const int t = source[3 * pixel];
        target[3 * pixel] = mix(dark.red, light.red, t);
        target[3 * pixel + 1] = mix(dark.green, light.green, t);
        target[3 * pixel + 2] = mix(dark.blue, light.blue, t);
        tinted.GetAlpha()[pixel] = 255;
    }
    return tinted;
}

// --- The maker's palette ---

eCanbusKeyboardPaletteBM::eCanbusKeyboardPaletteBM() : m_imageList(keySize, keySize, true, 1) {}

void eCanbusKeyboardPaletteBM::loadAll(const wxString& folder)
{
    const keypad::eKeyFolder files = keypad::listMakerKeys(folder);
    // Without a readable default image the default bitmap is not assigned; setButtonPreview shows
    // the blank key in place of an invalid bitmap.
    if (!files.defaultPath.empty())
        if (const auto image = loadImage(files.defaultPath))
            m_defaultBitmap = wxBitmap(*image);
    for (const keypad::eKeyFile& file : files.keys)
    {
        const auto image = loadImage(file.path);
        // Skipped before anything is appended, so that bitmaps, names, codes and the image list
        // stay in step.
        if (!image)
            continue;
        m_bitmaps.emplace_back(*image);
        m_names.push_back(file.name);
        m_codes.push_back(file.code);
        m_imageList.Add(m_bitmaps.back());
    }
}

wxString eCanbusKeyboardPaletteBM::getKeyName(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_names.size() ? m_names[index] : wxString{};
}

uint16_t eCanbusKeyboardPaletteBM::getKeyCode(int index) const
{
    // An index outside the list gives the default code, where getKeyName gives an empty name.
    return index >= 0 && static_cast<size_t>(index) < m_codes.size() ? m_codes[index] : getDefaultCode();
}

const wxBitmap& eCanbusKeyboardPaletteBM::getKeyBitmap(uint16_t code) const
{
    // If two keys share a code, the first one loaded wins. The returned reference points into the
    // palette and ends with it.
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
            return m_bitmaps[i];
    return m_defaultBitmap;
}

wxString eCanbusKeyboardPaletteBM::getCodeText(uint16_t code) const
{
    return keypad::makerCodeText(code);
}

uint16_t eCanbusKeyboardPaletteBM::getDefaultCode() const
{
    return keypad::makerDefaultKey;
}

// --- The other makers' palette ---

const std::array<eCanbusKeyboardPaletteLR::ePageColours, eCanbusKeyboardPaletteLR::pageCount>
    eCanbusKeyboardPaletteLR::pageColours = {{
        {{70, 70, 70}, {250, 243, 157}},
        {{128, 194, 105}, {70, 70, 70}},
        {{255, 241, 0}, {70, 70, 70}},
        {{236, 27, 36}, {250, 243, 157}},
        {{64, 199, 244}, {70, 70, 70}},
        {{252, 185, 77}, {70, 70, 70}},
    }};

void eCanbusKeyboardPaletteLR::loadAll(const wxString& keyFolder, const wxString& dotPath)
{
    const auto start = std::chrono::steady_clock::now();
    loadKeys(keyFolder);
    loadPageIcons(dotPath);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    debugTrace("eCanbusKeyboardPaletteLR.loadAll took %.2f ms\n", took.count());
}

void eCanbusKeyboardPaletteLR::loadKeys(const wxString& folder)
{
    // The lists are made before any key is read, so after loading a valid page has a list even
    // when the folder holds no keys.
    for (auto& list : m_pageImageLists)
        if (!list)
            list = std::make_unique<wxImageList>(keySize, keySize, true, 1);
    const keypad::eKeyFolder files = keypad::listOtherMakerKeys(folder);
    if (!files.defaultPath.empty())
        if (const auto image = loadImage(files.defaultPath))
            m_defaultBitmap = wxBitmap(*image);
    for (const keypad::eKeyFile& file : files.keys)
    {
        const auto image = loadImage(file.path);
        if (!image)
            continue;
        m_labels.push_back(file.name);
        m_codes.push_back(file.code);
        // Each key goes to all pages in the same pass, so an index means the same key on every
        // page. That is why labels and codes are stored just once, with codes that leave out the
        // page.
        for (uint8_t page = 0; page < pageCount; ++page)
        {
            m_pageBitmaps[page].emplace_back(tintImage(*image, pageColours[page].dark, pageColours[page].light));
            m_pageImageLists[page]->Add(m_pageBitmaps[page].back());
        }
    }
}

void eCanbusKeyboardPaletteLR::loadPageIcons(const wxString& dotPath)
{
    // Made before the dot is read, so the page list gets an empty image list and not null when the
    // dot is unreadable.
    m_pageIcons = std::make_unique<wxImageList>(dotSize, dotSize, false, pageCount);
    const auto dot = loadImage(dotPath);
    if (!dot)
        return;
    // Added in the order of the colours, so that icon number and page number agree.
    for (const ePageColours& colours : pageColours)
        m_pageIcons->Add(wxBitmap(tintImage(*dot, colours.dark, colours.light)));
}

wxImageList* eCanbusKeyboardPaletteLR::getImageList(uint8_t page)
{
    // Gives null for a page out of range, and for every page before the keys are loaded.
    return page < pageCount ? m_pageImageLists[page].get() : nullptr;
}

wxString eCanbusKeyboardPaletteLR::getKeyName(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_labels.size() ? m_labels[index] : wxString{};
}

uint16_t eCanbusKeyboardPaletteLR::getKeyCode(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_codes.size() ? m_codes[index] : getDefaultCode();
}

const wxBitmap& eCanbusKeyboardPaletteLR::getKeyBitmap(uint16_t code) const
{
    // With 1000 codes a page, 3012 is key 12 in the colours of page 3. A page that does not exist
    // gives the default bitmap even if the key itself is known.
    const unsigned page = code / keypad::codesPerPage;
    const unsigned key = code % keypad::codesPerPage;
    if (page >= pageCount)
        return m_defaultBitmap;
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == key)
            return m_pageBitmaps[page][i];
    return m_defaultBitmap;
}

wxString eCanbusKeyboardPaletteLR::getCodeText(uint16_t code) const
{
    return keypad::otherMakerCodeText(code);
}

uint16_t eCanbusKeyboardPaletteLR::getDefaultCode() const
{
    return keypad::blankKey;
}

// --- The two palettes ---

eCanbusKeyboardPaletteBM& theKeyboardPaletteBM()
{
    // The reference holds only until releaseKeyboardPalettes, so it must not be kept beyond that.
    return palettes()->maker;
}

eCanbusKeyboardPaletteLR& theKeyboardPaletteLR()
{
    return palettes()->others;
}

eCanbusKeyboardPalette& keyboardPaletteOf(uint8_t keyboardType)
{
    // Types 0 to 9 use the BM palette, 10 and above the LR one.
    if (keyboardType < 10)
        return theKeyboardPaletteBM();
    return theKeyboardPaletteLR();
}

void loadKeyboardPalettes()
{
    eKeyboardPalettes& both = *palettes();
    if (both.loaded)
        return;
    // A second load would append every key again. The flag belongs to the object, so loading works
    // anew after a release.
    both.loaded = true;
    both.maker.loadAll(resourcePath("Bitmaps/Keys"));
    both.others.loadAll(resourcePath("Bitmaps/KeysLR"), resourcePath("Bitmaps/icons/dot32.png"));
}

void releaseKeyboardPalettes()
{
    // Ends all references to the palettes, their bitmaps and their image lists, so controls must
    // have let go of the lists before.
    palettes().reset();
}

void setButtonPreview(const eCanbusKeyboardPalette& palette, wxBitmapButton* button, wxStaticText* label, uint16_t code)
{
    const wxBitmap& bitmap = palette.getKeyBitmap(code);
    // The palette answers an unknown code with its default bitmap, which is invalid if its file
    // could not be read; the blank key then keeps the button at its size.
    button->SetBitmap(bitmap.IsOk() ? bitmap : palettes()->blank, wxLEFT);
    label->SetLabel(palette.getCodeText(code));
}

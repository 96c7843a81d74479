/*
 * Checks how the two kinds of palette turn folders of PNG files into keys, codes, names and
 * bitmaps. The tests write images of one grey into a temporary folder, load a palette from it and
 * recognise each bitmap by its red value. One palette derives its codes from the file names; the
 * other takes numbered files, tints them in the colours of six pages and carries the page in the
 * thousands of the code. The installed images are checked through the global palettes, which the
 * fixture releases after each test.
 */
#include "UI/Keypads/KeyPalette.h"
#include "Model/Keypads/KeyCodes.h"
#include "Support/Windows/WindowTest.h"

#include <wx/filename.h>

namespace
{
// A key image of one grey level, so that each file can be told apart by its pixels.
void writeImage(const wxString& path, uint8_t grey, int width = 64, int height = 64)
{
    // The full flag also makes missing parents and accepts a folder that exists, so files can be
    // written in any order.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), grey, grey, grey);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

uint8_t redOf(const wxBitmap& bitmap)
{
    // One pixel stands for the whole of a plain image, which must be more than 10 pixels wide and
    // high.
    return bitmap.ConvertToImage().GetRed(10, 10);
}
} // namespace

class KeyPalettes : public eWindowTest
{
protected:
    KeyPalettes()
    {
        // Handlers are global to wxWidgets, so one is added only when none is there; writeImage
        // cannot save without it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    ~KeyPalettes() override { releaseKeyboardPalettes(); }

    wxString folder(const wxString& name) const { return tempPath(name); }
};

TEST_F(KeyPalettes, MakerKeysAreCodedByTheirFileNames)
{
    const wxString keys = folder("Keys");
    writeImage(keys + "/007.png", 7);
    writeImage(keys + "/b012.png", 12); // After "BUGS.png": the paths sort case-sensitively.
    writeImage(keys + "/0x10.png", 16);
    writeImage(keys + "/BUGS.png", 1);
    writeImage(keys + "/sub/016.png", 160); // Sorts after "0x10.png": the first of a code wins.
    writeImage(keys + "/Bug.png", 200);
    eSandbox::writeFile("Keys/broken.png", "not an image");

    eCanbusKeyboardPaletteBM palette;
    palette.loadAll(keys);
    // Seven files give five keys: Bug.png serves as the picture of unknown codes, and broken.png
    // cannot be read.
    ASSERT_EQ(palette.getKeyCount(), 5);
    std::vector<std::pair<wxString, uint16_t>> loaded;
    for (int i = 0; i < palette.getKeyCount(); ++i)
        loaded.emplace_back(palette.getKeyName(i), palette.getKeyCode(i));
    // Digits are the code itself, and "0x10" is read as hexadecimal, 16. A leading B adds 10000:
    // "b012" gives 10012, and "BUGS", with no number after the B, gives 10000. The names are in
    // upper case.
    EXPECT_THAT(loaded, testing::ElementsAre(std::pair{"007", 7}, std::pair{"0X10", 16}, std::pair{"BUGS", 10000},
                                             std::pair{"B012", 10012}, std::pair{"016", 16}));
    EXPECT_EQ(palette.getImageList(0)->GetImageCount(), 5);
    EXPECT_EQ(redOf(palette.getKeyBitmap(16)), 16);
    EXPECT_EQ(redOf(palette.getKeyBitmap(10012)), 12);
    // No key has the code 999, so Bug.png answers with its grey of 200.
    EXPECT_EQ(redOf(palette.getKeyBitmap(999)), 200);
    // One past the last index, 4: the name is empty.
    EXPECT_EQ(palette.getKeyName(5), "");
    EXPECT_EQ(palette.getCodeText(7), "007");
    EXPECT_EQ(palette.getCodeText(10007), "B007");
    EXPECT_EQ(palette.getCodeText(1234), "1234");
    EXPECT_EQ(palette.getDefaultCode(), 16);
}

TEST_F(KeyPalettes, OtherMakersKeysAreTintedOnSixPages)
{
    const wxString keys = folder("KeysLR");
    writeImage(keys + "/000.png", 0);
    writeImage(keys + "/005.png", 255);
    writeImage(keys + "/052.png", 128);
    writeImage(keys + "/053.png", 0);
    writeImage(keys + "/100.png", 0);
    writeImage(keys + "/bug.png", 99);
    writeImage(folder("dot32.png"), 0, 32, 32);

    eCanbusKeyboardPaletteLR palette;
    palette.loadAll(keys, folder("dot32.png"));
    // Of the five numbered files 053 and 100 give no key, as the last key is 52.
    ASSERT_EQ(palette.getKeyCount(), 3);
    EXPECT_EQ(palette.getKeyName(0), "???");
    EXPECT_EQ(palette.getKeyCode(1), 5);
    EXPECT_EQ(palette.getKeyName(2), "-");
    EXPECT_EQ(palette.getPageImageList()->GetImageCount(), 6);
    for (uint8_t page = 0; page < 6; ++page)
        EXPECT_EQ(palette.getImageList(page)->GetImageCount(), 3);

    // Key 5 is white: each page's light colour. Key 0 is black: the dark colour.
    EXPECT_EQ(redOf(palette.getKeyBitmap(3005)), 250);
    EXPECT_EQ(redOf(palette.getKeyBitmap(1005)), 70);
    EXPECT_EQ(redOf(palette.getKeyBitmap(3000)), 236);
    // There is no page 6, and key 7 has no file: both get bug.png, whose 99 stays untinted.
    EXPECT_EQ(redOf(palette.getKeyBitmap(6005)), 99);
    EXPECT_EQ(redOf(palette.getKeyBitmap(7)), 99);
    EXPECT_EQ(palette.getCodeText(3005), "left");
    // A key without a name shows its number within the page: 1099 - 1000 = 99, in three digits.
    EXPECT_EQ(palette.getCodeText(1099), "099");
    EXPECT_EQ(palette.getDefaultCode(), 52);
}

TEST_F(KeyPalettes, TintingMixesByTheRedComponentAndLeavesLargeImagesAlone)
{
    wxImage source(3, 1);
    // The green and blue of 50 must not count: red is 0, so the pixel becomes the pure dark
    // colour.
    source.SetRGB(0, 0, 0, 50, 50);
    source.SetRGB(1, 0, 255, 0, 0);
    source.SetRGB(2, 0, 128, 0, 0);
    const wxImage tinted = tintImage(source, {70, 70, 70}, {250, 243, 157});
    ASSERT_TRUE(tinted.HasAlpha());
    EXPECT_EQ(tinted.GetAlpha(2, 0), 255);
    EXPECT_EQ(tinted.GetRed(0, 0), 70);
    EXPECT_EQ(tinted.GetBlue(1, 0), 157);
    // Red 128 weighs the light colour, and 255 - 128 = 127 the dark one: 39994 / 255 gives 156 in
    // whole numbers.
    EXPECT_EQ(tinted.GetGreen(2, 0), (70 * 127 + 243 * 128) / 255);

    // One pixel wider than a key image of 64; the height of 40 would fit, so the width alone
    // prevents the tinting.
    wxImage large(65, 40);
    large.SetRGB(wxRect(0, 0, 65, 40), 10, 20, 30);
    const wxImage untouched = tintImage(large, {70, 70, 70}, {250, 243, 157});
    EXPECT_EQ(untouched.GetGreen(5, 5), 20);
}

TEST_F(KeyPalettes, TheInstalledImagesFillBothPalettes)
{
    loadKeyboardPalettes();
    // The argument is a keyboard type, which decides the palette that its keys use.
    eCanbusKeyboardPalette& maker = keyboardPaletteOf(9);
    eCanbusKeyboardPalette& others = keyboardPaletteOf(234);
    EXPECT_EQ(&maker, &theKeyboardPaletteBM());
    EXPECT_GE(maker.getKeyCount(), 24);
    EXPECT_TRUE(maker.getKeyBitmap(16).IsOk());
    EXPECT_EQ(others.getKeyCount(), 53);
    for (uint16_t code : {uint16_t{52}, uint16_t{3052}, uint16_t{5000}})
    {
        const wxBitmap& bitmap = others.getKeyBitmap(code);
        ASSERT_TRUE(bitmap.IsOk()) << code;
        EXPECT_EQ(bitmap.GetWidth(), 64);
    }
    EXPECT_EQ(others.getPageImageList()->GetImageCount(), 6);
}

TEST_F(KeyPalettes, NothingLoadedGivesNoKeysAndEmptyBitmaps)
{
    eCanbusKeyboardPaletteBM maker;
    eCanbusKeyboardPaletteLR others;
    maker.loadAll(folder("missing"));
    others.loadAll(folder("missing"), folder("missing/dot32.png"));
    EXPECT_EQ(maker.getKeyCount(), 0);
    EXPECT_EQ(others.getKeyCount(), 0);
    // With no image for unknown codes loaded either, the bitmap is invalid, and callers have to
    // check IsOk.
    EXPECT_FALSE(maker.getKeyBitmap(16).IsOk());
    EXPECT_FALSE(others.getKeyBitmap(3052).IsOk());
}

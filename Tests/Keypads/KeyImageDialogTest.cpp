/*
 * Opens the key image chooser modally, works in it with real clicks and checks the page, the
 * selected image and the code that it answers. On a palette with pages a code is the page times
 * 1000 plus the key, so 3052 is key 52 of page 3. The palettes are global: the fixture loads them
 * before a test and releases them once the windows are gone. Each test hands `choose` a callback
 * that ends the dialog, and then compares the result.
 */
#include "UI/Keypads/KeyImageDialog.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Keypads/KeyPalette.h"

#include <wx/listctrl.h>

namespace
{
long selectedItem(const wxListCtrl* list)
{
    // Starting from -1 searches from the first item; the answer is -1 when nothing is selected.
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void clickItem(wxListCtrl* list, long item)
{
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(item, rect, wxLIST_RECT_ICON));
    clickAt(list, rect.GetPosition() + rect.GetSize() / 2);
}
} // namespace

class KeyImageDialog : public eWindowTest
{
protected:
    KeyImageDialog() { loadKeyboardPalettes(); }
    ~KeyImageDialog() override
    {
        // The windows go first, because a dialog works on a palette that it was given by
        // reference.
        destroyAllWindows();
        releaseKeyboardPalettes();
    }

    // Opens the chooser modally on the code, lets `use` work in it, and answers its result and code.
    std::pair<int, uint16_t> choose(eCanbusKeyboardPalette& palette, uint16_t code,
                                    const std::function<void(eCanbusKeyboardButtonImageDialog&)>& use)
    {
        // Neither OK nor Cancel, so a dialog that never ran cannot pass for an answered one.
        int result = wxID_NONE;
        uint16_t chosen = 0;
        withModalDialog(
            [&] {
                eCanbusKeyboardButtonImageDialog dialog(nullptr, palette, code);
                result = dialog.ShowModal();
                chosen = dialog.getSelectedCode();
            },
            [&](wxDialog& dialog) { use(dynamic_cast<eCanbusKeyboardButtonImageDialog&>(dialog)); });
        return {result, chosen};
    }
};

TEST_F(KeyImageDialog, OpensOnThePageAndKeyOfTheCodeAndAnswersTheChosenPage)
{
    const auto [result, code] = choose(theKeyboardPaletteLR(), 3052, [](eCanbusKeyboardButtonImageDialog& dialog) {
        EXPECT_EQ(dialog.page(), 3);
        EXPECT_TRUE(dialog.pageList()->IsShown());
        EXPECT_EQ(selectedItem(dialog.pageList()), 3);
        EXPECT_EQ(dialog.imageList()->GetItemData(selectedItem(dialog.imageList())), 52u);
        EXPECT_EQ(dialog.getSelectedCode(), 3052);
        clickItem(dialog.pageList(), 5);
        EXPECT_EQ(dialog.page(), 5);
        // Key 52 stays selected through the change of page, so the answer becomes 5 * 1000 + 52 =
        // 5052.
        EXPECT_EQ(dialog.imageList()->GetItemData(selectedItem(dialog.imageList())), 52u);
        click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(code, 5052);
}

TEST_F(KeyImageDialog, APageBeyondThePalettesOpensPageNought)
{
    // The pages run from 0 to 5. Page 7 falls back to 0 while the key part, 52, is kept.
    const auto [result, code] = choose(theKeyboardPaletteLR(), 7052, [](eCanbusKeyboardButtonImageDialog& dialog) {
        EXPECT_EQ(dialog.page(), 0);
        click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(code, 52);
}

TEST_F(KeyImageDialog, ASinglePagePaletteHidesThePagesAndAnswersTheWholeCode)
{
    // With a single page the code is not split: 10001 is one key, not key 1 of page 10.
    const auto [result, code] = choose(theKeyboardPaletteBM(), 10001, [](eCanbusKeyboardButtonImageDialog& dialog) {
        EXPECT_FALSE(dialog.pageList()->IsShown());
        EXPECT_EQ(dialog.getSelectedCode(), 10001);
        // Double-clicking an image chooses it.
        wxRect rect;
        dialog.imageList()->GetItemRect(0, rect, wxLIST_RECT_ICON);
        clickAt(dialog.imageList(), rect.GetPosition() + rect.GetSize() / 2, 1, 2);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(code, theKeyboardPaletteBM().getKeyCode(0));
}

TEST_F(KeyImageDialog, OkWithoutAnImageAsksForOneAndCancelKeepsTheCode)
{
    const auto [result, code] = choose(theKeyboardPaletteLR(), 3099, [this](eCanbusKeyboardButtonImageDialog& dialog) {
        EXPECT_EQ(selectedItem(dialog.imageList()), -1);
        // The list has no key 99, so nothing is selected and the code falls back to 52, without
        // page 3.
        EXPECT_EQ(dialog.getSelectedCode(), 52);
        click(dialog.FindWindow(wxID_OK));
        EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre("Please select image."));
        EXPECT_TRUE(dialog.IsShown());
        click(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

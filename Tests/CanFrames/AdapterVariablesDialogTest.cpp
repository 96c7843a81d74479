/*
 * Runs the dialog on a working copy that loadItems takes from the transmit frames, and checks when
 * an edit reaches that copy. The name is checked and stored on OK, while a field's change goes
 * into the record's bytes at once. The record is passed by reference and must outlive the dialog,
 * so it is declared first.
 */
#include "UI/CanFrames/AdapterVariablesDialog.h"
#include "Elements/DialogUser.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

#include <wx/propgrid/propgrid.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using AdapterVariablesDialog = eWindowed<eModelTest>;
}

// No kind of this product opens it: it is run here on the working copy of a transmitted frame.
TEST_F(AdapterVariablesDialog, TheNameRowIsCheckedAndStoredOnOkAndTheFieldsAreWrittenAtOnce)
{
    ASSERT_TRUE(addTransmitFrame("tx_first", 0x100));
    ASSERT_TRUE(addTransmitFrame("tx_second", 0x101));
    eCanbusTransmitAdapter& frames = theAdapterRegistry->transmitFrames();
    eUberItems items = frames.loadItems(1, 1);
    const uint8_t kindBefore = items[0].names.at(0).kind;
    eAdapterVariablesDialog dialog{nullptr, frames, 1, items[0], "Edit", "tx_second"};
    auto* grid = findWindows<wxPropertyGrid>(&dialog).at(0);
    ASSERT_TRUE(dialog.nameRow());
    EXPECT_EQ(*grid->GetIterator(wxPG_ITERATE_VISIBLE), dialog.nameRow());
    EXPECT_EQ(dialog.nameRow()->GetValueAsString(), "tx_second");

    // The second function runs while ShowModal is active, so IsModal tells whether OK was
    // accepted. An empty name and the name of another frame keep the dialog open with one message
    // each; the accepted name closes it without a message.
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog&) {
                        for (const char* refused : {"", "tx_first"})
                        {
                            grid->ChangePropertyValue(dialog.nameRow(), wxString{refused});
                            clickOk(dialog);
                            EXPECT_TRUE(dialog.IsModal()) << refused;
                        }
                        grid->ChangePropertyValue(dialog.nameRow(), wxString{"tx_renamed"});
                        clickOk(dialog);
                        EXPECT_FALSE(dialog.IsModal());
                    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Please specify channel name.", HasSubstr("already used by")));
    ASSERT_EQ(items[0].names.size(), 1u);
    EXPECT_EQ(items[0].names[0].name, "tx_renamed");
    // A rename replaces the text of the existing name entry and must keep its kind.
    EXPECT_EQ(items[0].names[0].kind, kindBefore);
    // Only the working copy changed: the element kind applies it.
    EXPECT_EQ(frames.name(1), "tx_second");
}

TEST_F(AdapterVariablesDialog, AChangedFieldGoesIntoTheRecordAtOnce)
{
    ASSERT_TRUE(addTransmitFrame("tx_first", 0x100));
    eCanbusTransmitAdapter& frames = theAdapterRegistry->transmitFrames();
    eUberItems items = frames.loadItems(0, 1);
    eAdapterVariablesDialog dialog{nullptr, frames, 0, items[0], "Edit", "tx_first"};
    auto* grid = findWindows<wxPropertyGrid>(&dialog).at(0);
    int changed = 0;
    for (auto it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
    {
        wxPGProperty* row = *it;
        // Takes the first integer row that is neither the name nor a category heading. Switching
        // between 0 and 1 makes sure that the new value differs from the old one.
        if (row != dialog.nameRow() && !row->IsCategory() && row->GetValueType() == "long")
        {
            const eBytes before = items[0].data();
            grid->ChangePropertyValue(row, row->GetValue().GetLong() == 0 ? 1L : 0L);
            changed += items[0].data() != before;
            break;
        }
    }
    // OK is not pressed here, so the bytes changed through the edit alone. The count stays 0 when
    // no such row exists, which fails the test instead of passing it without an edit.
    EXPECT_EQ(changed, 1);
}

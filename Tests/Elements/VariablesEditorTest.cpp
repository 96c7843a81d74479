/*
 * Drives a property grid of structure variables by real key strokes and checks what gets stored
 * and shown. The fixture builds an outer structure with a nested one whose fields point at one
 * another for units, domain and decimals. Two tests edit it through a modal dialog that writes
 * into a byte buffer, the third through a pane that gets its values from overridden getters and
 * setters. In each, fillProperties() must run before rows are looked up or typed into.
 */
#include "DialogUser.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/ChannelRefText.h"
#include "Support/ModelTest.h"
#include "UI/Dialogs/VariablesDialog.h"
#include "UI/Elements/VariablesFrame.h"

#include <wx/frame.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Lays fields out without gaps: each starts where the type ended so far. The fixture keeps the
// returned references while it adds further fields, so growing the container must not move its
// elements.
eMapItem& addField(eStructDef& type, const wxString& id, const wxString& storage, int min = 0, int max = 255)
{
    eMapItem& field = type.fields.emplace_back();
    field.id = field.name = id;
    // The storage type must be parsed before getStorageSize() is asked, or the next field would
    // get a wrong offset.
    field.parseStorageType(storage);
    field.min = min;
    field.max = max;
    field.offset = type.size;
    type.size += field.getStorageSize();
    return field;
}

// A pane whose values live in a map.
class eMapPane : public eVariablesFrame
{
public:
    using eVariablesFrame::eVariablesFrame;

    std::map<wxString, int> numbers;
    wxString name;

private:
    std::optional<int> getInt(const eVariableBinding& binding) override
    {
        // Looks before it reads, because operator[] alone would insert a zero and turn a row
        // without a value into one that has it.
        return numbers.contains(binding.field->id) ? std::optional{numbers[binding.field->id]} : std::nullopt;
    }
    void setInt(const eVariableBinding& binding, int raw) override { numbers[binding.field->id] = raw; }
    std::optional<float> getFloat(const eVariableBinding&) override { return std::nullopt; }
    void setFloat(const eVariableBinding&, float) override {}
    // The binding is ignored, so text rows of this pane would share a single string.
    std::optional<wxString> getText(const eVariableBinding&) override { return name; }
    void setText(const eVariableBinding&, const wxString& text) override { name = text; }
};

class VariablesEditor : public eWindowed<eModelTest>
{
protected:
    VariablesEditor()
    {
        auto gauge = std::make_unique<eStructDef>();
        gauge->id = "eGauge";
        eMapItem& channel = addField(*gauge, "channel", "channel");
        eMapItem& unit = addField(*gauge, "unit", "u8");
        eMapItem& decimals = addField(*gauge, "decimals", "u8", 0, 6);
        // The chained assignment gives step and channel the same unit field.
        channel.unitOverrideField = addField(*gauge, "step", "u8").unitOverrideField = &unit;
        unit.unitOverrideUser = &channel;
        addField(*gauge, "limit", "s16").domainVariableField = &channel;
        addField(*gauge, "tick", "u8").decimalPlacesField = &decimals;
        // The link is set in both directions: decimals knows the channel that limits it, and the
        // channel knows which field to limit when it changes.
        decimals.maxdpChannelField = &channel;
        channel.maxdpUser = &decimals;
        // Moving the unique_ptr leaves the structure itself in place, so the pointers between its
        // fields stay valid. It is registered before the outer structure names eGauge as a storage
        // type.
        inner = &theMemoryMap->addStruct(std::move(gauge));

        // Gets no row but still takes two bytes, so gain starts at offset 2 and the nested gauge
        // at 18.
        addField(outer, "secret", "u16").hidden = true;
        addField(outer, "gain", "u16", 5, 100).divider = 10;
        addField(outer, "mask", "u16", 0, 0xFFF).radix = 16;
        addField(outer, "colour", "color4");
        addField(outer, "label", "string8");
        addField(outer, "gauge", "eGauge");
    }

    // Types into a row and leaves it.
    static void enter(wxPropertyGrid* grid, const wxString& rowName, const std::string& text)
    {
        // The editor control exists only for the selected row, so selection comes before focus.
        // Selecting the old text makes the typing replace it, and Return commits the value.
        grid->SelectProperty(grid->GetPropertyByName(rowName), true);
        focusWindow(grid->GetEditorControl());
        pressKey("ctrl+a");
        typeText(text);
        pressKey("Return");
    }

    eStructDef* inner = nullptr;
    eStructDef outer;
};
}

TEST_F(VariablesEditor, TheDialogStoresEachEditAtOnceWithinItsLimits)
{
    eBytes bytes(outer.size);
    // Edits addressed through scratchAddress land in this buffer. Buffer and scope are declared
    // before the dialog and therefore outlive it.
    const eScratchScope scratch{bytes.data()};
    eVariablesDialog dialog{nullptr, outer, scratchAddress, "Variables"};
    dialog.fillProperties();
    wxPropertyGrid* grid = findWindows<wxPropertyGrid>(&dialog).at(0);
    EXPECT_FALSE(dialog.findRow(outer.fields[0]));

    // The typing runs while ShowModal() is processing events; the buffer is checked after the
    // dialog has closed.
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog&) {
                        // With a divider of 10, 99 would be raw 990. It is cut to the maximum of
                        // 100, stored as 00 64 and shown as 10.
                        enter(grid, "gain", "99");
                        enter(grid, "mask", "1F");
                        enter(grid, "colour", "(1,2,3)");
                        // Ten characters go into a string8, so the first eight are stored and no
                        // terminator follows.
                        enter(grid, "label", "abcdefghij");
                        EXPECT_EQ(grid->GetPropertyValueAsDouble("gain"), 10);
                    });
    EXPECT_THAT(eByteSpan{bytes}.first(18),
                testing::ElementsAreArray(hexBytes("00 00 00 64 00 1F 01 02 03 FF 61 62 63 64 65 66 67 68")));
}

TEST_F(VariablesEditor, LinkedRowsOfANestedStructureFollowTheirOwnInstance)
{
    eBytes bytes(outer.size);
    const eScratchScope scratch{bytes.data()};
    eVariablesDialog dialog{nullptr, outer, scratchAddress, "Variables"};
    dialog.fillProperties();
    wxPropertyGrid* grid = findWindows<wxPropertyGrid>(&dialog).at(0);
    const auto row = [&](const wxString& id) { return dialog.findRow(*inner->findField(id)); };
    // Reads relative to the start of the gauge inside the outer buffer, since field offsets of the
    // inner structure count from its own beginning.
    const auto raw = [&](const wxString& id) {
        return inner->findField(id)->getRawValue(&bytes[outer.fields.back().offset]);
    };

    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog&) {
                        enter(grid, "gauge.channel", "sensors/map");
                        enter(grid, "gauge.limit", "101.3");
                        enter(grid, "gauge.decimals", "5");
                        enter(grid, "gauge.channel", "nothing");
                    });

    // The unknown channel gives one message and leaves the earlier reference stored.
    EXPECT_THAT(prompter.messages, ElementsAre("Channel 'nothing' not found."));
    EXPECT_EQ(raw("channel"), parseChannelRef("sensors/map"));
    // 101.3 becomes raw 1013, far above the default maximum of 255 from addField, so that maximum
    // does not bind a row that takes its domain from a channel.
    EXPECT_EQ(raw("limit"), 1013);
    EXPECT_EQ(row("unit")->GetValueAsString(), "kPa");
    EXPECT_EQ(row("step")->GetAttribute(wxPG_ATTR_UNITS).GetString(), "kPa");
    EXPECT_EQ(row("tick")->GetValueAsString(), "0.00000");
    // An edit that forgot the offset of the nested structure would show up in these first 18
    // bytes.
    EXPECT_THAT(eByteSpan{bytes}.first(outer.fields.back().offset), testing::Each(0));
}

TEST_F(VariablesEditor, ThePaneAsksItsProviderAndLetsTheChannelLimitTheDecimals)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, {}, wxDefaultPosition, {500, 500}};
    auto* pane = new eMapPane{frame, "Gauge"};
    pane->Show();
    // The one value the pane knows. The other numbers come back as nullopt, which leaves step
    // unspecified and, without a channel, unit disabled.
    pane->numbers["decimals"] = 6;
    pane->setStructure(inner);
    pane->fillProperties();
    showAndActivate(frame);
    wxPropertyGrid* grid = findWindows<wxPropertyGrid>(pane).at(0);
    EXPECT_TRUE(grid->IsPropertyValueUnspecified("step"));
    EXPECT_FALSE(grid->IsPropertyEnabled("unit"));

    enter(grid, "channel", "sensors/map");
    // Choosing the channel lowers the 6 that was already there to 3, through the link from channel
    // to decimals.
    EXPECT_EQ(pane->numbers["decimals"], 3);
    EXPECT_TRUE(grid->IsPropertyEnabled("unit"));

    pane->setRowsShown({"tick"}, false);
    EXPECT_FALSE(grid->IsPropertyShown("tick"));
}

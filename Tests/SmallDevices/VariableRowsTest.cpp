/*
 * Checks how the entries of a descriptor become rows to edit, and how an edited row gets back to
 * the device. Each test gives a descriptor to eActiveDevice, which holds the device, the shared
 * state, the rows and the stream channels built from it. A test changes a row in place and calls
 * applyEdit, which stores the value in the device and can also change the CAN identifier slots or
 * the channels. A call of update then brings the rows back in line with the device.
 */
#include "StreamFixture.h"

using namespace SmallDevice;

namespace
{
// The section is entry 0, so "Level" is entry 1, and the rows have the same numbers. Each offset
// leaves room for the type before it: "Big" takes bytes 4 to 7 and "Quarter" 8 and 9.
eSimDescriptorBuilder editable()
{
    eSimDescriptorBuilder b;
    b.section("Setup")
        .variable({.text = "Level\n%", .offset = 0, .type = u8Type, .detail = 1, .divider = 10})
        .variable({.text = "Mode", .offset = 1, .type = u8Type | enumeratedTypeBit, .detail = 1, .divider = 10})
        .variable({.text = "Enable", .offset = 2, .type = flagType, .divider = 10})
        .variable({.text = "Dead", .offset = 3, .type = u8Type, .multiplier = 0, .divider = 10, .defaultValue = 7})
        .variable(
            {.text = "Big", .offset = 4, .type = u32Type, .minimum = static_cast<int32_t>(0x80000000u), .maximum = -1})
        .variable({.text = "Quarter", .offset = 8, .type = s16Type, .divider = 4, .minimum = -100, .maximum = 100})
        .variable({.text = "Id",
                   .offset = 10,
                   .type = u16Type,
                   .semantic = outCanIdSemantic << 4,
                   .divider = 4,
                   .maximum = 0x7FF,
                   .defaultValue = 0x600})
        .variable({.text = "Shown if enabled", .offset = 12, .type = u8Type, .showRule = 0})
        .condition(notEqual | ruleConstantBit, 3, 0) // Entry 3 is "Enable".
        .endRule()
        .enumItem(0, "A")
        .enumItem(1, "B")
        .endEnum()
        .enumItem(2, "C")
        .enumItem(3, "D")
        .endEnum()
        .enumItem(4, "E");
    return b;
}
} // namespace

TEST(VariableRows, GivesEachEntryItsKindOfRow)
{
    eActiveDevice active{editable()};
    const auto& rows = active.rows.rows();
    // The section has a row of its own: one category and eight variables.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].kind, eTSRowKind::category);
    EXPECT_EQ(rows[1].kind, eTSRowKind::number);
    // The text of the entry is "Level\n%": what follows the line break is the unit.
    EXPECT_EQ(rows[1].units, "%");
    EXPECT_EQ(rows[2].kind, eTSRowKind::choice);
    ASSERT_EQ(rows[2].choices.size(), 2u); // Table 1 of [A, B | C, D | E].
    EXPECT_EQ(rows[2].choices[0].label, "C");
    EXPECT_EQ(rows[2].choices[1].value, 3);
    EXPECT_EQ(rows[3].kind, eTSRowKind::check);
    EXPECT_EQ(rows[5].kind, eTSRowKind::integer);
    EXPECT_EQ(rows[5].minimum, 0x80000000ll); // u32 limits stay unsigned.
    EXPECT_EQ(rows[5].maximum, 0xFFFFFFFFll);
    // With a divider of 4, neighbouring raw values are 0.25 apart, but such a step could not be
    // shown without decimals.
    EXPECT_EQ(rows[6].step, 1.0);               // 0 decimals: never a step below 1.
    EXPECT_EQ(rows[7].kind, eTSRowKind::canId); // Never scaled.
    EXPECT_EQ(rows[7].raw, 0x600);
    EXPECT_EQ(active.state.slots[0].baseId, 0x600);
    EXPECT_EQ(active.state.slots[0].name, "Id");
    EXPECT_EQ(rows[1].name, "p1");
    // "Enable" is still 0, so the rule hides the row. It stays in the list all the same, and the
    // row numbers do not move.
    EXPECT_FALSE(rows[8].shown);
}

TEST(VariableRows, AnEditIsWrittenAsTheDeviceHoldsIt)
{
    eActiveDevice active{editable()};
    auto& rows = active.rows.rows();
    // Does what an edit in the window comes down to: change the row, apply it, refresh the rows.
    // The reference to the rows is kept throughout, so the checks see the refreshed values.
    const auto edit = [&](size_t row, auto change) {
        change(rows[row]);
        active.rows.applyEdit(row, active.state, active.channels, *active.device);
        active.rows.update(active.state, active.channels, *active.device, false);
    };
    // 25.5 times the divider of 10 is 255, the largest value of a u8.
    edit(1, [](eTSVariableRow& r) { r.scaled = 25.5f; });
    EXPECT_EQ(active.device->getValue(active.entry("Level")), 255);
    // 0.04 comes to 0.4 in raw units, which is stored as 0.
    edit(1, [](eTSVariableRow& r) { r.scaled = 0.04f; });
    EXPECT_EQ(active.device->getValue(active.entry("Level")), 0);
    // 99 would be 990 in raw units, far above what a u8 holds.
    edit(1, [](eTSVariableRow& r) { r.scaled = 99.0f; });
    EXPECT_EQ(active.device->getValue(active.entry("Level")), 255); // Saturated, and shown so.
    EXPECT_FLOAT_EQ(rows[1].scaled, 25.5f);

    // A choice and a check box are not scaled, whatever their divider field holds.
    edit(2, [](eTSVariableRow& r) { r.raw = 3; });
    EXPECT_EQ(active.device->getValue(active.entry("Mode")), 3);
    edit(3, [](eTSVariableRow& r) { r.raw = 1; });
    EXPECT_EQ(active.device->getValue(active.entry("Enable")), 1);
    EXPECT_TRUE(rows[8].shown);
    edit(3, [](eTSVariableRow& r) { r.raw = 0; });
    EXPECT_FALSE(rows[8].shown);

    // Without a multiplier nothing can be worked back from the scaled value.
    edit(4, [](eTSVariableRow& r) { r.scaled = 3.0f; });
    EXPECT_EQ(active.device->getValue(active.entry("Dead")), 7);

    // As an int32_t this value is negative, but it lies within the unsigned limits 0x80000000 and
    // 0xFFFFFFFF and must come through unchanged.
    edit(5, [](eTSVariableRow& r) { r.raw = static_cast<int32_t>(0xF0000000u); });
    EXPECT_EQ(static_cast<uint32_t>(active.device->getValue(active.entry("Big"))), 0xF0000000u);

    edit(7, [](eTSVariableRow& r) { r.raw = 0x640; });
    EXPECT_EQ(active.device->getValue(active.entry("Id")), 0x640);
    // The slot in the shared state has to follow the edit, not only the device's variable.
    EXPECT_EQ(active.state.slots[0].baseId, 0x640);
}

TEST(VariableRows, TheBankSelectorChoosesTheChannels)
{
    // Two separators make three banks, and the selector's value is the number of the bank, counted
    // from 0.
    eSimDescriptorBuilder b;
    b.variable({.text = "Bank", .offset = 0, .type = u8Type, .semantic = bankSelectorSemantic << 4})
        .streamItem({.text = "zero", .type = u8Type})
        .bankSeparator()
        .streamItem({.text = "one", .type = u8Type})
        .bankSeparator()
        .streamItem({.text = "two a", .type = u8Type})
        .streamItem({.text = "two b", .type = u8Type});
    eActiveDevice active{b};
    ASSERT_EQ(active.channels.rows().size(), 1u);
    EXPECT_EQ(active.channels.rows()[0].name, "zero");
    active.rows.rows()[0].raw = 2;
    // There is no update here: applyEdit alone must put the channels of the new bank in place.
    active.rows.applyEdit(0, active.state, active.channels, *active.device);
    ASSERT_EQ(active.channels.rows().size(), 2u);
    EXPECT_EQ(active.channels.rows()[1].name, "two b");
}

TEST(VariableRows, AKeypadHasOneRowForItsNode)
{
    eActiveDevice active{editable()};
    // Node 0x15 replaces the nine rows of the device with a single one, and the state lets go of
    // the device.
    active.rows.showKeypad(active.state, 0x15);
    ASSERT_EQ(active.rows.rows().size(), 1u);
    EXPECT_EQ(active.rows.rows()[0].label, "CANopen node ID (hex)");
    EXPECT_EQ(active.rows.rows()[0].minimum, 0x10);
    EXPECT_EQ(active.rows.rows()[0].maximum, 0x1F);
    EXPECT_FALSE(active.state.bound());
}

TEST(VariableRows, EscapesAFixedFieldForTheTrace)
{
    // Zeros at the end are padding and are dropped, while one between characters is written as \0.
    // A backslash is doubled to keep it apart from such an escape, and bytes from n on are
    // ignored.
    const struct
    {
        std::vector<uint8_t> bytes;
        size_t n;
        const char* text;
    } cases[] = {
        {{'A', 'b', 0, 0}, 4, "Ab"},
        {{'A', 0, 'b', 0}, 4, "A\\0b"},
        {{'a', '\\', 'b'}, 3, "a\\\\b"},
        {{'x', 'y', 'z'}, 2, "xy"},
        {{0, 0}, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeBytes(c.bytes, c.n), c.text) << c.text;
}

/*
 * Runs simulated device descriptors through eTSDescriptor::check, which gives a verdict and a
 * message and, on acceptance, fills an optional with the decoded descriptor. The builders yield
 * valid bytes, so a test can change one thing and know what the verdict answers to. Accepted
 * descriptors are then asked for their entries, stream items, tools, rules and variable values.
 * The last large test mutates descriptors with a fixed random seed and also uses whatever was
 * accepted.
 */
#include "SmallDevice/Descriptor.h"

#include "Simulator/SmallDeviceDescriptors.h"

#include <gtest/gtest.h>
#include <random>

using namespace SmallDevice;

namespace
{
eTSDescriptor::eResult check(const std::vector<uint8_t>& bytes, std::optional<eTSDescriptor>& out)
{
    return eTSDescriptor::check(bytes, out);
}

// Drops the message and the decoded descriptor, for tests that only ask whether the bytes pass.
bool accepted(const std::vector<uint8_t>& bytes)
{
    std::optional<eTSDescriptor> out;
    return check(bytes, out).verdict == eTSDescriptor::eVerdict::accepted;
}

// Makes a descriptor whose size follows from three counts. Entry i sits at offset i, so the
// offsets differ as long as i fits 16 bits.
eSimDescriptorBuilder countsBuilder(int entries, int conditions, int streams)
{
    eSimDescriptorBuilder b;
    for (int i = 0; i < entries; ++i)
        b.variable({.text = "v" + std::to_string(i), .offset = static_cast<uint16_t>(i)});
    for (int i = 0; i < conditions; ++i)
        b.condition(equalTo | ruleConstantBit, 0, 1);
    for (int i = 0; i < streams; ++i)
        b.streamItem({.text = "s"});
    return b;
}
} // namespace

TEST(Descriptor, IsValidOnlyAtTheLengthItsCountsGive)
{
    std::vector<uint8_t> bytes = countsBuilder(2, 3, 4).build();
    // The size is a literal, so a layout change made alike in builder and checker still shows up
    // here.
    ASSERT_EQ(bytes.size(), 316u);
    EXPECT_TRUE(accepted(bytes));
    for (int change : {-1, +1})
    {
        std::vector<uint8_t> other = bytes;
        // Adding -1 to the unsigned size wraps round to 315, and +1 gives 317 by appending a zero
        // byte. Both must fail: the length has to match exactly, and a trailing byte is not
        // ignored.
        other.resize(bytes.size() + change);
        std::optional<eTSDescriptor> out;
        const auto result = check(other, out);
        EXPECT_EQ(result.verdict, eTSDescriptor::eVerdict::wrongDescriptor);
        EXPECT_EQ(result.message, "wrong descriptor");
        EXPECT_FALSE(out);
    }
}

TEST(Descriptor, ABootloaderDescriptorIsEightBytesWhateverItsCounts)
{
    std::vector<uint8_t> bytes = simBootloaderDescriptor(256);
    std::optional<eTSDescriptor> out;
    ASSERT_EQ(check(bytes, out).verdict, eTSDescriptor::eVerdict::accepted);
    EXPECT_TRUE(out->isBootloader());
    EXPECT_EQ(out->pageSize(), 256u);
    EXPECT_TRUE(accepted(simBootloaderDescriptor(512, 0x21, true)));
    // One byte more is refused, so the fixed length is exact here too.
    bytes.push_back(0);
    EXPECT_FALSE(accepted(bytes));
}

TEST(Descriptor, RefusesADescriptorNeedingANewerClient)
{
    // The major number decides before the minor one: 1.9 passes although its minor is above 0,
    // while 2.1 is refused although its major equals the accepted 2.0.
    const struct
    {
        uint8_t major, minor;
        bool accepted;
    } cases[] = {{2, 0, true}, {1, 9, true}, {2, 1, false}, {3, 0, false}};
    for (const auto& c : cases)
    {
        std::optional<eTSDescriptor> out;
        const auto result = check(simLittleEndianDevice().requiredVersion(c.major, c.minor).build(), out);
        // The casts make gtest print numbers, since a uint8_t would be streamed as a character.
        EXPECT_EQ(result.verdict == eTSDescriptor::eVerdict::accepted, c.accepted) << int(c.major) << int(c.minor);
        if (!c.accepted)
        {
            EXPECT_EQ(result.verdict, eTSDescriptor::eVerdict::needsNewerClient);
            EXPECT_EQ(result.message, wxString::Format("Tarsel v%i.%i+ required.", c.major, c.minor));
        }
    }
}

TEST(Descriptor, AWrongMagicIsNamedAsNumberAndCharacterWhateverItsByte)
{
    // The byte is shown as a Latin-1 character: 0xE9 is an e with an acute accent, written here as
    // its two UTF-8 bytes. 0x00 and 0x85 are control codes and come out as a question mark.
    const std::pair<uint8_t, const char*> cases[] = {
        {'X', "Wrong descriptor magic 0x58 ('X')"},
        {0xE9, "Wrong descriptor magic 0xE9 ('\xC3\xA9')"},
        {0x00, "Wrong descriptor magic 0x00 ('?')"},
        {0x85, "Wrong descriptor magic 0x85 ('?')"},
    };
    for (const auto& [magic, message] : cases)
    {
        std::vector<uint8_t> bytes = simBigEndianDevice().build();
        // The rest of the descriptor stays valid, so the refusal can only come from this byte.
        bytes[magicAt] = magic;
        std::optional<eTSDescriptor> out;
        const auto result = check(bytes, out);
        EXPECT_EQ(result.verdict, eTSDescriptor::eVerdict::wrongDescriptor);
        // Comparing UTF-8 bytes keeps the current locale out of it, which would otherwise decide
        // how the narrow literal is converted.
        EXPECT_EQ(result.message.utf8_string(), message);
        EXPECT_FALSE(out);
    }
}

TEST(Descriptor, AnEntryThatDoesNotFitTheVariablesBlockIsWrong)
{
    eSimDescriptorBuilder b;
    // Four bytes from offset 6 take up 6 to 9, so 10 is the smallest block that holds them and 9
    // cuts off the last byte.
    b.variable({.text = "Wide", .offset = 6, .type = u32Type}).variablesSize(10);
    EXPECT_TRUE(accepted(b.build()));
    b.variablesSize(9);
    EXPECT_FALSE(accepted(b.build()));
}

TEST(Descriptor, DecodesBothByteOrdersToTheSameRecords)
{
    std::optional<eTSDescriptor> big, little;
    ASSERT_EQ(check(simBigEndianDevice().build(), big).verdict, eTSDescriptor::eVerdict::accepted);
    ASSERT_EQ(check(simLittleEndianDevice().build(), little).verdict, eTSDescriptor::eVerdict::accepted);

    const auto& entries = big->entries();
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_TRUE(entries[0].isSection());
    EXPECT_EQ(entries[2].name, "Gain");
    EXPECT_EQ(entries[2].secondLine, "% of full scale");
    // A negative limit shows that the sign survives decoding. The maximum of 100000 below does not
    // fit 16 bits, so it covers the wide limits.
    EXPECT_EQ(entries[2].minimum(), -1000);
    EXPECT_EQ(entries[2].divider, 10);
    EXPECT_EQ(entries[10].maximum(), 100000);
    EXPECT_EQ(big->variablesSize(), 24u);
    ASSERT_EQ(big->enumTables().size(), 1u);
    EXPECT_EQ(big->enumTables()[0][2].text, "Boost");
    ASSERT_EQ(big->streamItems().size(), 5u);
    EXPECT_EQ(big->streamItems()[0].unit, "degC");
    EXPECT_EQ(big->streamItems()[0].offset, -40);
    EXPECT_FALSE(big->streamItems()[3].hasValue());
    EXPECT_EQ(big->streamItems()[4].bank, 1);
    EXPECT_EQ(big->streamItems()[4].frameNumber(), 1);
    EXPECT_DOUBLE_EQ(big->streamItems()[4].divider(), 2000);
    ASSERT_EQ(big->tools().size(), 2u);
    EXPECT_EQ(big->tools()[0].statusTexts, (std::vector<wxString>{"Calibrating", "Done"}));
    EXPECT_EQ(big->tools()[1].rule, 0);

    EXPECT_EQ(little->entries()[2].minimum(), -100000);
    EXPECT_EQ(little->entries()[1].defaultValue, -5);

    // Values are read in the device's order.
    const uint8_t variables[8] = {0x01, 0x02};
    EXPECT_EQ(little->readValue(little->entries()[0], variables), 0x0201);
    // A builder left at its defaults makes a big-endian device, so the same two bytes now read as
    // 0x0102 (258) instead of 0x0201 (513).
    eSimDescriptorBuilder b;
    b.variable({.text = "Word", .offset = 0, .type = u16Type});
    std::optional<eTSDescriptor> word;
    ASSERT_EQ(check(b.build(), word).verdict, eTSDescriptor::eVerdict::accepted);
    EXPECT_EQ(word->readValue(word->entries()[0], variables), 0x0102);
}

TEST(Descriptor, ScaledDividers)
{
    // Plain dividers up to 50000 come back unchanged, while 50023 is a code for 2000. The result
    // can be 0, as 50005 shows, so a caller that divides by it has to reckon with that.
    EXPECT_EQ(streamDivider(50023), 2000);
    EXPECT_EQ(streamDivider(50000), 50000);
    EXPECT_EQ(streamDivider(10), 10);
    EXPECT_EQ(streamDivider(50005), 0);
}

TEST(Descriptor, RulesHoldByTheirOrTermsWithSignedComparisons)
{
    // Rule 0: A == 3, OR B > 5.  Rule 1: A == 3 AND B > 5.  Rule 2: empty.  Rule 3: an empty first term.
    // Rule 4: A < B, both entries, signed.  Rule 5: a missing entry A is skipped, a missing B is 0.
    eSimDescriptorBuilder b;
    b.variable({.text = "A", .offset = 0, .type = s8Type}).variable({.text = "B", .offset = 1, .type = s8Type});
    // The OR bit belongs to the condition that opens a new term, not to the one before it. Without
    // the bit a condition is ANDed to the current term, as in the next rule.
    b.condition(equalTo | ruleConstantBit, 0, 3).condition(greaterThan | ruleConstantBit | ruleOrBit, 1, 5).endRule();
    b.condition(equalTo | ruleConstantBit, 0, 3).condition(greaterThan | ruleConstantBit, 1, 5).endRule();
    b.endRule();
    // The OR bit on the first condition leaves an empty term in front, and an empty term holds.
    // The rule is therefore true in each case below, although A is never 99.
    b.condition(equalTo | ruleConstantBit | ruleOrBit, 0, 99).endRule();
    // Without the constant bit the last argument is an entry index, so 1 means B here and not the
    // number 1.
    b.condition(lessThan, 0, 1).endRule();
    // With the first condition skipped and the missing entry 500 read as 0, what remains is A > 0.
    b.condition(equalTo | ruleConstantBit, 77, 1).condition(greaterThan, 0, 500).endRule();
    std::optional<eTSDescriptor> d;
    ASSERT_EQ(check(b.build(), d).verdict, eTSDescriptor::eVerdict::accepted);

    // The row with A = -1 guards the signed comparison: its byte is 0xFF, which read as 255 would
    // make A < B false and A > 0 true.
    const struct
    {
        int8_t a, b;
        bool rules[6];
    } cases[] = {
        {3, 0, {true, false, true, true, false, true}},   {0, 6, {true, false, true, true, true, false}},
        {3, 6, {true, true, true, true, true, true}},     {1, 1, {false, false, true, true, false, true}},
        {-1, 1, {false, false, true, true, true, false}},
    };
    for (const auto& c : cases)
    {
        const uint8_t variables[2] = {static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b)};
        for (size_t rule = 0; rule < 6; ++rule)
            EXPECT_EQ(d->ruleHolds(rule, variables), c.rules[rule])
                << "a=" << int(c.a) << " b=" << int(c.b) << " rule " << rule;
        EXPECT_TRUE(d->ruleHolds(alwaysRule, variables));
    }
}

TEST(Descriptor, MutatedDescriptorsAreCheckedWithoutReadingOutsideThemAndARefusalChangesNothing)
{
    const std::vector<std::vector<uint8_t>> seeds = {simBigEndianDevice().build(), simLittleEndianDevice().build(),
                                                     simBootloaderDescriptor(256)};
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(25);
    std::optional<eTSDescriptor> kept;
    ASSERT_EQ(check(seeds[0], kept).verdict, eTSDescriptor::eVerdict::accepted);
    // A separate copy of the bytes, so the comparison after a refusal does not rest on the object
    // being tested.
    const std::vector<uint8_t> keptRaw(kept->raw().begin(), kept->raw().end());

    for (int round = 0; round < 2000; ++round)
    {
        std::vector<uint8_t> bytes = seeds[round % seeds.size()];
        switch (random() % 4)
        {
        // The new length runs from 0 to 63 bytes above the old one. Growing appends zeros.
        case 0: bytes.resize(random() % (bytes.size() + 64)); break;
        case 1: // A count in the header.
            // The eight-byte bootloader seed is too short for these counts and skips this
            // mutation.
            if (bytes.size() > entryCountAt + 10)
                bytes[entryCountAt + random() % 10] = static_cast<uint8_t>(random());
            break;
        case 2: bytes[flagsAt] ^= static_cast<uint8_t>(1u << (random() % 5)); break;
        default: break;
        }
        // Up to seven more bytes are overwritten. An empty vector has to be left out, as the
        // modulo below would divide by zero. With no flips and the default case the seed stays
        // valid, so acceptance is exercised as well.
        for (int flips = random() % 8; flips > 0 && !bytes.empty(); --flips)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());

        const std::vector<uint8_t> before = bytes;
        // Starts from a filled optional, so a refusal that cleared or partly overwrote it would be
        // noticed.
        std::optional<eTSDescriptor> out = kept;
        const auto result = eTSDescriptor::check(bytes, out);
        EXPECT_EQ(bytes, before);
        if (result.verdict != eTSDescriptor::eVerdict::accepted)
        {
            ASSERT_TRUE(out);
            EXPECT_TRUE(std::equal(out->raw().begin(), out->raw().end(), keptRaw.begin(), keptRaw.end()));
            continue;
        }
        // What was accepted can be used by every consumer.
        const uint8_t variables[64] = {};
        // The results are dropped, as mutated rules have no known answer. The calls only have to
        // cope with whatever conditions were accepted.
        for (size_t rule = 0; rule < out->rules().size(); ++rule)
            out->ruleHolds(rule, variables);
        for (const eTSVariableEntry& entry : out->entries())
        {
            out->readValue(entry, variables);
            // Entries without a value, such as sections, take no room in the variables block and
            // need not fit it.
            if (entry.hasValue())
            {
                EXPECT_LE(entry.offset + valueWidth(entry.plainType()), out->variablesSize());
            }
        }
        out->featuresAboveDeclaredVersion();
    }
}

TEST(Descriptor, NamesFeaturesAboveTheDeclaredVersion)
{
    std::optional<eTSDescriptor> d;
    // Declares less than the device uses: its tools and 32-bit constants each give a line. The
    // added flag gives none at version 1.2.
    ASSERT_EQ(check(simBigEndianDevice().requiredVersion(1, 2).addFlags(fixedBitRateFlag).build(), d).verdict,
              eTSDescriptor::eVerdict::accepted);
    EXPECT_EQ(d->featuresAboveDeclaredVersion(),
              (std::vector<wxString>{"  - Tools requires Tarsel version 1.8 or later.",
                                     "  - u32/s32 32-bit constants requires Tarsel version 1.6 or later."}));
    // The version the builder declares by itself covers the device's features. The accepted result
    // replaces the one already in d.
    ASSERT_EQ(check(simBigEndianDevice().build(), d).verdict, eTSDescriptor::eVerdict::accepted);
    EXPECT_TRUE(d->featuresAboveDeclaredVersion().empty());
}

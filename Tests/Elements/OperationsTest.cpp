/*
 * Checks operations as the model keeps them, without any window: their bytes on the device, their
 * texts and formulas, the forms that load and store them, and the list that adds, moves and
 * deletes them. Tests of lists write operations in a short notation, where "p|qr" means p or (q
 * and r). conditions turns it into operations and letters turns a list back, so each case can be
 * read as text before and after. The tables of cases pair an input with its expected text or
 * selected row.
 */
#include "Model/Elements/FormulaText.h"
#include "Model/Elements/OperationForms.h"
#include "Model/Elements/OperationList.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
// Four logical functions give the letters p, q, r and s a meaning as channel names. An operation
// naming any of them needs these to exist first.
class Operations : public eModelTest
{
protected:
    Operations()
    {
        for (const char* name : {"p", "q", "r", "s"})
            addLogical(name);
    }

    // Each letter is "is true" of that channel, and a "|" starts a group.
    static eProgramOperations conditions(std::string_view text)
    {
        eProgramOperations operations;
        for (size_t index = 0; index < text.size(); ++index)
        {
            if (text[index] == '|')
                continue;
            operations.push_back(makeOperation(logicalOpcode::isTrue, wxString{text[index]}));
            // The mark comes from the character before the letter, so in "p|qr" only q starts a
            // group. A leading "|" marks the first operation too.
            operations.back().groupStart = index > 0 && text[index - 1] == '|';
        }
        return operations;
    }

    // Leaves out the mark of the first operation, so "|pq|r" comes back as "pq|r". It works for
    // plain "is true" operations, whose text is just the channel's name.
    static std::string letters(const eOperationList& list)
    {
        std::string text;
        for (const eProgramOperation& operation : list.operations())
            text += (operation.groupStart && !text.empty() ? "|" : "") + logicalOperationText(operation).utf8_string();
        return text;
    }
};

// Changes its own copy, so the operation passed in can be used again.
eProgramOperation withTimes(eProgramOperation operation, uint16_t time1, uint16_t time2)
{
    operation.time1 = time1;
    operation.time2 = time2;
    return operation;
}
}

TEST_F(Operations, RecordsHaveTheBytesThatTheDeviceReads)
{
    eProgramOperation operation = withTimes(makeOperation(logicalOpcode::toggle, "5", "-1", -2), 0x0102, 0x0304);
    operation.operandC = channelRef::makeConstant(0);
    // One byte longer than a record. The last AA must survive, which shows that 16 bytes are
    // written and no more.
    eBytes record(17, 0xAA);

    logicalToDevice(record, operation);
    // Numbers are stored with the high byte first. A constant operand has the top bit set and its
    // value in the other 15: 5 becomes 80 05, 0 becomes 80 00 and -1 becomes FF FF. The constant
    // -2 takes four bytes, FF FF FF FE.
    EXPECT_EQ(record, hexBytes("80 05 FF FF 80 00 FF FF FF FE 01 02 03 04 0D 02 AA"));
    // The lower value has no bytes of its own: it is the two times joined, 0x0102 as the high half
    // and 0x0304 as the low half.
    EXPECT_EQ(logicalFromDevice(record).lowerValue(), 0x01020304);

    operation.groupStart = true;
    operation.scaleB = 4;
    numberToDevice(record, operation);
    EXPECT_EQ(record, hexBytes("80 05 FF FF 80 00 FF FF FF FE 0D 01 01 04 01 02 AA"));
    // The sign has to survive the 15 bits of a constant operand.
    EXPECT_EQ(numberFromDevice(record).operandB, channelRef::makeConstant(-1));
}

TEST_F(Operations, EachLogicalOperationHasItsTextAndSurvivesItsDialog)
{
    using namespace logicalOpcode;
    eProgramOperation fallingToggle = makeOperation(toggle, "p", "q", 1);
    fallingToggle.polarity = false;
    // Times count hundredths of a second, so 150 is 1.5s. A pulse keeps its count in the
    // constant's low byte and adds 0x100 for retrigger: 0x103 is three pulses with retrigger. The
    // lower value of the hysteresis joins 0xFFFF and 0xFFFB to -5, which is -0.50 in this
    // channel's steps of 0.1.
    const std::pair<eProgramOperation, const char*> cases[] = {
        {withTimes(makeOperation(isTrue, "p"), 150, 125), "p, delay true for 1.5s, delay false for 1.25s"},
        {makeOperation(isFalse), "not ??"},
        {makeOperation(equal, "sensors/map", {}, 125), "sensors/map == 12.50kPa"},
        {makeOperation(less, "sensors/lambda1", {}, 1234), "sensors/lambda1 < 1.23"},
        {makeOperation(greaterOrEqual, "p", {}, -7), "p >= -7"},
        {makeOperation(logicalXor, "p", "q"), "p xor q"},
        {withTimes(makeOperation(flash, "p"), 200, 65535), "flash p:2s|655.35s"},
        {fallingToggle, "toggle p.falling; set if q; default: 1"},
        {makeOperation(pulse, "p", {}, 1), "p.rising"},
        {withTimes(makeOperation(pulse, "p", {}, 0x101), 50, 0), "pulse p.rising:0.5s (retrigger)"},
        {withTimes(makeOperation(pulse, "p", {}, 0x103), 50, 100), "pulse p.rising:0.5s|1s (3x, retrigger)"},
        {makeOperation(latch, "p", "q"), "set if q; reset if p; default: 0"},
        {withTimes(makeOperation(hysteresis, "sensors/map", {}, 10), 0xFFFF, 0xFFFB),
         "hysteresis/above(sensors/map,1.00,-0.50)"},
        {withTimes(makeOperation(changed, "p", {}, 1), 100, 0), "changed p:1s"},
        {makeOperation(changed, "sensors/map", {}, 1), "changed sensors/map(threshold=0.10):0s"},
        {makeOperation(99), "??? not-implemented ???"},
    };
    for (auto [operation, text] : cases)
    {
        // Only the beginning is compared, so a text may go on after the part listed.
        EXPECT_THAT(logicalOperationText(operation).utf8_string(), testing::StartsWith(text));
        eLogicalOperationForm form;
        form.loadOperation(operation);
        // Storing starts from a copy of the operation, so fields that the form leaves alone keep
        // their values.
        eProgramOperation stored = operation;
        form.storeOperation(stored);
        // Takes the scales out of the comparison; the round trip proves nothing about them.
        stored.scaleA = stored.scaleB = stored.scaleC = 1;
        EXPECT_EQ(stored, operation) << text;
    }

    // With this configuration version the texts leave out the delays and the retrigger. The cases
    // are picked by index, so the order of the table matters here.
    theMemoryMap->configurationVersion = 41;
    EXPECT_EQ(logicalOperationText(cases[0].first), "p");
    EXPECT_EQ(logicalOperationText(cases[10].first), "pulse p.rising:0.5s|1s (3x)");
}

TEST_F(Operations, FormulasAreSumsOfProducts)
{
    EXPECT_EQ(logicalFormula({}), "false");
    // A group mark on the first operation adds nothing to the formula.
    EXPECT_EQ(logicalFormula(conditions("|p")), "p");
    EXPECT_EQ(logicalFormula(conditions("pq")), "(p) and (q)");
    EXPECT_EQ(logicalFormula(conditions("p|qr")), "(p)  or  {(q) and (r)}");

    using namespace numberOpcode;
    // A scale of 1 leaves an operand plain, 0 takes its raw value and 3 multiplies it by 100. The
    // third operand is not set and shows as question marks.
    eProgramOperation scaled = makeOperation(clamp, "sensors/map", "p");
    scaled.scaleA = 0;
    scaled.scaleB = 3;
    const eProgramOperation p = makeOperation(channel, "p");
    // A group's first operation has nothing before it, so a division there becomes "1 / (q)". The
    // backslash between two question marks keeps them and the bracket from being read as a
    // trigraph.
    const std::pair<eProgramOperations, const char*> cases[] = {
        {{}, "0"},
        {{makeOperation(modulo, "p")}, "1 mod p"},
        {{p, makeOperation(divide, "q")}, "(p) / (q)"},
        {{p, startingGroup(p), makeOperation(divide, "q")}, "(p)  +  {(p) / (q)}"},
        {{p, startingGroup(makeOperation(divide, "q"))}, "(p)  +  1 / (q)"},
        {{makeOperation(floatConstant, {}, {}, 1500), makeOperation(integerConstant, {}, {}, -7)}, "(1.500) * (-7)"},
        {{makeOperation(subtraction, "p", "3")}, "(p - 3)"},
        {{makeOperation(choose, "p", "q")}, "choose(p,q,?\?)"},
        {{scaled}, "clamp(raw sensors/map, p_*100, ?\?)"},
        {{p, makeOperation('I')}, "(p) * (??? not-implemented ??\?)"},
    };
    for (const auto& [operations, text] : cases)
        EXPECT_EQ(numberFormula(operations), text);
}

TEST_F(Operations, AFormStoresOnlyWhatItsKindUses)
{
    eNumberOperationForm number;
    eProgramOperation operation = startingGroup(makeOperation(numberOpcode::clamp, "p", "q"));
    operation.operandC = parseChannelRef("r");
    number.loadOperation(operation);
    number.opcode = numberOpcode::addition;
    number.storeOperation(operation);
    // An addition has no third operand, so the r left from the clamp is cleared. The group mark is
    // no part of the form and stays.
    EXPECT_EQ(operation.operandC, channelRef::undefined);
    EXPECT_TRUE(operation.groupStart);

    number.opcode = numberOpcode::floatConstant;
    number.floatConstant = -0.001;
    number.storeOperation(operation);
    // Float constants are stored in thousandths, so -0.001 becomes -1.
    EXPECT_EQ(operation.constant, -1);

    // A channel whose multiplier is 0 has no raw value for anything.
    eUberItems items = theAdapterRegistry->program().loadItems(0, 1);
    markUberItemsLoaded(items);
    // Item 0 is p, the first function that the fixture adds. Clearing its channel data gives it
    // the multiplier 0.
    std::ranges::fill(items[0].regions[N_UnifiedChannels8Bit], 0);
    theUberBuffer->applyItemsAndSend(items);
    eLogicalOperationForm logical;
    logical.loadOperation(makeOperation(logicalOpcode::equal, "p"));
    logical.constant = 5;
    logical.storeOperation(operation);
    // Turning 5 into a raw value would divide by that multiplier, so 0 is stored instead.
    EXPECT_EQ(operation.constant, 0);
}

TEST_F(Operations, TheListShowsWhereAnOperationCanBeAdded)
{
    const auto texts = [](const eOperationList& list) {
        std::vector<wxString> rows;
        for (const eOperationList::eRow& row : list.rows())
            rows.push_back(row.text);
        return rows;
    };
    // Even an empty list has a row "..." where the first operation can go.
    EXPECT_THAT(texts({blockType::logical, {}}), ElementsAre("value =", "    ..."));
    EXPECT_THAT(
        texts({blockType::logical, conditions("|pq|r")}),
        ElementsAre("value =", "    p", "    and q", "    and ...", "or", "    r", "    and ...", "or", "    ..."));
    const eProgramOperation divide = makeOperation(numberOpcode::divide, "p");
    EXPECT_THAT(texts({blockType::number, {divide, divide, makeOperation(numberOpcode::channel, "q")}}),
                ElementsAre("value =", "    1 / p", "    / p", "    * q", "    * ...", "+", "    ..."));

    // By the selected row of "pq|r": the result, and the row selected afterwards.
    const std::pair<const char*, int> added[] = {{"spq|r", 1}, {"spq|r", 1}, {"psq|r", 2},  {"pqs|r", 3}, {"pq|sr", 5},
                                                 {"pq|sr", 5}, {"pq|rs", 6}, {"pq|r|s", 8}, {"pq|r|s", 9}};
    for (int row = 0; const auto& [result, selected] : added)
    {
        eOperationList list{blockType::logical, conditions("|pq|r")};
        EXPECT_EQ(list.add(row, conditions("s")[0]), selected) << row;
        EXPECT_EQ(letters(list), result) << row;
        ++row;
    }
}

TEST_F(Operations, MovingAndDeletingKeepTheGroups)
{
    const auto up = &eOperationList::moveUp;
    const auto down = &eOperationList::moveDown;
    const auto remove = &eOperationList::remove;
    // In "p|qr" the rows of q and r are 4 and 5. Moving q up joins it to p's group and leaves r to
    // start its own, giving "pq|r". Moving the last operation down opens a new group, unless it is
    // already alone in its group. Deleting q hands its group mark to r. Deleting the only
    // operation selects -1, and a "..." row cannot be deleted.
    const std::tuple<const char*, decltype(up), int, const char*, int> cases[] = {
        {"p|qr", up, 4, "pq|r", 2},    {"p|q", up, 4, "pq", 2},       {"p|qr", up, 5, "p|rq", 4},
        {"pq", up, 1, "pq", 1},        {"pq", down, 2, "p|q", 4},     {"p|q", down, 4, "p|q", 4},
        {"pq|r", down, 2, "p|qr", 4},  {"p|q|r", down, 4, "p|qr", 4}, {"p|qr", down, 4, "p|rq", 5},
        {"p|qr", remove, 4, "p|r", 1}, {"p", remove, 1, "", -1},      {"pq", remove, 3, "pq", 3},
    };
    for (const auto& [before, edit, row, after, selected] : cases)
    {
        eOperationList list{blockType::logical, conditions(before)};
        // The three edits share one signature, taking a row and returning the row to select, so
        // one table can hold them all.
        EXPECT_EQ((list.*edit)(row), selected) << before << " row " << row;
        EXPECT_EQ(letters(list), after) << before << " row " << row;
    }
}

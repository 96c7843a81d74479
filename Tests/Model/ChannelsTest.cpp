/*
 * Checks how channels described in XML get their ids, scales, ranges and units, and how the
 * resulting table is packed into the base buffer and read back. SmallLogMap feeds in a small
 * hand-written description, while the Channels tests work on the model behind eModelTest and
 * ChannelLimits loads an edited description. Results land in shared objects such as theLogMap,
 * theUnitRegistry and theMemoryMap, and warnings gather in prompter.messages until a test takes
 * them out. Order matters in the small fixture: units and param lists are read first, channels are
 * parsed against them, and layoutChannels then hands out the ids.
 */
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "EditedDescriptionTest.h"
#include "Model/Channels/BaseBuffer.h"
#include "Model/Image/UberBuffer.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Hands out a reference, not a copy, so a definition fetched once also shows what changes later;
// the n_boost test relies on this when it rewrites the element after the lookup.
const eChannelDef& definitionOf(const char* name)
{
    return theLogMap->getChannelDef(channelNamed(name));
}

// A log description alone, with the channels of one group "Engine" given as XML.
class SmallLogMap : public eTest
{
protected:
    // No project file is read in these tests, so the version has to be set by hand before the
    // first read. Members are constructed before this body runs, so modelObjects already exists
    // here.
    SmallLogMap() { theMemoryMap->configurationVersion = 90; }

    // Writes units plus body to log.xml and parses that file. Without a body the description
    // consists of the units alone, which is enough for the unit tests.
    bool read(const std::string& body = {})
    {
        // The order of this table is part of the tests, because unit ids count straight through
        // the quantities: none 0, s 1, ms 2, B 3, kB 4, °C 5. Inserting a unit shifts the ids
        // after it and breaks NumbersAndFindsUnits.
        const std::string units = "<units><quantity name='None'><unit name='none'/></quantity>"
                                  "<quantity name='Time'><unit name='s'/><unit name='ms' displayOnly='1'/></quantity>"
                                  "<quantity name='Data'><unit name='B'/><unit name='kB' default='1'/></quantity>"
                                  "<quantity name='Heat'><unit name='°C'/></quantity></units>";
        return theLogMap->preParseXMLFile(writeFile("log.xml", "<log>" + units + body + "</log>"));
    }

    // Rebuilds the log map from scratch, so a test can call it repeatedly and reuse the same
    // channel id. The result is that of layoutChannels; a fault met earlier shows up in the
    // prompter's messages. The param lists go in before the channels because a channel's type may
    // be the name of a list.
    bool layOut(const std::string& channels, const std::string& paramLists = {})
    {
        read("<frameData><paramlists>" + paramLists + "</paramlists></frameData>");
        eLogGroupDef group;
        // Name and prefix are set before channels are added, since addChannel passes group data on
        // to the channel, as the groupName check in ChannelMove shows.
        group.name = "Engine";
        group.prefix = "engine/";
        const auto document = parseXml(asBytes("<scope>" + channels + "</scope>"));
        for (const wxXmlNode* element : xmlChildren(document->GetRoot()))
        {
            eChannelDef channel;
            theLogMap->parseChannel(channel, *element);
            group.addChannel(std::move(channel));
        }
        theLogMap->addLogGroup(std::move(group));
        return theLogMap->layoutChannels();
    }

    // Dereferences the search result without a check, so ask for channels that were laid out.
    // Members of an array go by their expanded id, such as inj2 for the second one of inj$.
    static const eChannelDef& channel(const wxString& id) { return *theLogMap->findChannelByName("engine/" + id); }

    eModelObjects modelObjects;
};

using Channels = eModelTest;
using ChannelLimits = eEditedDescriptionTest;
}

TEST_F(SmallLogMap, NumbersChannelsClassByClass)
{
    // The channels are listed out of class order on purpose, so that ids in XML order would fail
    // the checks below.
    ASSERT_TRUE(
        layOut("<channel id='a' type='u16'/><channel id='wide' type='s32'/><channel id='flag' type='bool'/>"
               "<channel id='record' type='u8x16'/><channel id='inj$' name='Injector $' type='u16' count='2'/>"));
    EXPECT_THAT(prompter.messages, IsEmpty());
    // The bounds fit the ids checked below: flag has 4, just under 5; the record area starts at 8,
    // the 32-bit one at 16 and the 16-bit one at 18. Ids between the classes, such as 6 and 17,
    // are filled with placeholders.
    EXPECT_EQ(theLogMap->layout(), (eChannelLayout{5, 8, 16, 18, 28}));
    EXPECT_EQ(theLogMap->channels.size(), 1024u + 16);

    // In the 16-bit class a has 18, so inj1 has 19 and inj2 has 20, and the built-in channels
    // follow from 21. An id far beyond the table, 5000, still yields a definition, that of "one".
    const std::pair<int, const char*> expected[] = {
        {3, "deleted"},         {4, "engine/flag"}, {6, "placeholder#6"}, {8, "engine/record"}, {16, "engine/wide"},
        {17, "placeholder#17"}, {18, "engine/a"},   {20, "engine/inj2"},  {21, "cl.timeSlip"},  {5000, "one"}};
    for (const auto& [id, name] : expected)
        EXPECT_EQ(theLogMap->getChannelDef(id).fullId, name);
    // For the same array member name and displayName carry different numbers, so one cannot stand
    // in for the other.
    EXPECT_EQ(channel("inj2").name, "Injector 2");
    EXPECT_EQ(channel("inj2").displayName, "Injector 1");
    // The lookup compares with the prefix "engine/" as written; the group's name "Engine" does not
    // lead to the channel.
    EXPECT_EQ(theLogMap->findChannel("Engine/a"), noChannel);
    EXPECT_EQ(theLogMap->trackLapId, noChannel);
    EXPECT_EQ(theLogMap->getChannelDef(theLogMap->timeSlipId).formatRaw(250), "0.500");
}

TEST_F(SmallLogMap, ScalesAndFormatsValues)
{
    // Value = raw * multiplier / divider + offset, so 10 * 3 / 2 - 40 gives -25.0. Decimals follow
    // the divider (10 gives one, 100 two, 1001 four), and a requested precision of 7 yields six.
    // Hex width follows the storage: two digits for s8, four for u16. In the last case 2000000000
    // * 1000 exceeds 32 bits, so the product must not be formed in an int.
    const struct
    {
        const char* attributes;
        int raw;
        const char* text;
    } cases[] = {
        {"type='u16' divider='10'", 123, "12.3"},
        {"type='u16' divider='100'", 123, "1.23"},
        {"type='u16' divider='1001'", 1001, "1.0000"},
        {"type='u16' divider='100' precision='7'", 5, "0.050000"},
        {"type='u8' multiplier='3' divider='2' offset='-40'", 10, "-25.0"},
        {"type='s8' radix='16'", 10, "0x0A"},
        {"type='u16' radix='16'", 10, "0x000A"},
        {"type='s32' multiplier='1000' divider='1000'", 2000000000, "2000000000"},
    };
    for (const auto& [attributes, raw, text] : cases)
    {
        ASSERT_TRUE(layOut(std::string{"<channel id='c' "} + attributes + "/>"));
        EXPECT_EQ(channel("c").formatRaw(raw), text) << attributes;
        // The way back must hit the same raw number, which also catches a lost offset or a
        // rounding slip that the text would hide.
        EXPECT_EQ(channel("c").valueToRaw(channel("c").rawToValue(raw)), raw) << attributes;
    }
    // Still uses the channel of the last case, whose scale is 1000 / 1000 = 1. Halves are thus
    // rounded away from zero: -2.5 becomes -3, not -2.
    EXPECT_EQ(channel("c").valueToRaw(-2.5), -3);
}

TEST_F(SmallLogMap, TakesRangesAndUnitsFromTheTypeWhenNoneAreGiven)
{
    // The list eOther stands first so that mode has to find its list by name; taking the first
    // list would fail.
    ASSERT_TRUE(layOut("<channel id='plain' type='u8' multiplier='10' divider='4' unit='C' color='r' freq='20'/>"
                       "<channel id='big' type='u32' multiplier='100' hotspotMax='3' minFreq='10 Hz'/>"
                       "<channel id='mode' type='eMode'/>",
                       "<paramlist name='eOther'/><paramlist name='eMode' type='s16'>"
                       "<item name='Low' value='2'/><item name='High' value='9'/></paramlist>"));
    EXPECT_THAT(prompter.messages, IsEmpty());
    // The raw maximum of u8 goes through the scale: 255 * 10 / 4 = 637.5.
    EXPECT_EQ(channel("plain").gaugeMax, 637.5);
    EXPECT_EQ(channel("plain").getUnitName(), wxString{L"°C"});
    EXPECT_EQ(channel("plain").color, 6);
    // A frequency of 20 is given in the XML but ends as off without a warning, unlike the accepted
    // "10 Hz" of big.
    EXPECT_EQ(channel("plain").freq, eLogFrequency::off);
    // With no hotspot in the XML the range is left inverted, maximum below minimum, so that no
    // value can lie in it.
    EXPECT_LT(channel("plain").hotspotMax, channel("plain").hotspotMin);
    // The raw limit of u32 is the largest signed 32-bit number, not 4294967295: 2147483647 * 100 =
    // 214748364700.
    EXPECT_EQ(channel("big").gaugeMax, 214748364700.0);
    EXPECT_EQ(channel("big").hotspotMax, 3);
    EXPECT_EQ(channel("big").minFreq, eLogFrequency::hz10);
    EXPECT_EQ(channel("mode").storage, eStorageType::s16);
    // A channel typed by a param list has its gauge span the lowest to the highest item, here 2 to
    // 9, instead of the range of s16.
    EXPECT_EQ(std::pair(channel("mode").gaugeMin, channel("mode").gaugeMax), std::pair(2.0, 9.0));
    EXPECT_EQ(channel("mode").getLogParamList()->name, "eMode");
}

TEST_F(SmallLogMap, WarnsOfFaultyChannels)
{
    const struct
    {
        const char* attributes;
        const char* warning;
        // True where the fault costs a warning and the channel is still usable, false where the
        // layout fails as a whole. The unit ms belongs to the first kind: it exists in the table
        // but is marked displayOnly, so a channel cannot use it.
        bool loads;
    } cases[] = {
        {"id='c' type='u8' divider='2.5'", "The divider must be integer (id='c')", true},
        {"id='c' type='u8' divider='60000'", "less or equal 50000", true},
        {"id='c' type='u8' divider='0'", "greater than 0", true},
        {"id='c' type='u8' multiplier='0'", "must not be 0", true},
        {"id='c' type='u8' color='X'", "Unrecognized color 'X' on log channel 'c'.", true},
        {"id='c' type='u8' unit='ms'", "Unit 'ms' not found.", true},
        {"id='c' type='u8' link='nowhere'", "Link 'nowhere' not found.", true},
        {"id='c' type='string8'", "engine/c: Attribute 'type' is not a log type.", false},
        {"id='c' type='u8' count='2'", "engine/c: Attribute 'id' should contain '$' character.", false},
        {"id='c$' name='C' type='u8' count='2'", "Attribute 'name' should contain '$' character.", false},
        {"id='c$' type='u8' count='256'", "too many elements in c$", false},
        {"id='c$' type='u8x16' count='128'", "Too many log channels", false},
    };
    for (const auto& [attributes, warning, loads] : cases)
    {
        EXPECT_EQ(layOut(std::string{"<channel "} + attributes + "/>"), loads) << attributes;
        // Taking the messages empties the list, so ElementsAre also proves that a fault is
        // reported once and does not leak into the next case.
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr(warning)));
        if (loads)
        {
            // A refused divider or multiplier must leave a usable scale behind; a divider of 0
            // kept as it is would make this infinite.
            EXPECT_TRUE(std::isfinite(channel("c").rawToValue(1)) && channel("c").rawToValue(1) > 0) << attributes;
        }
    }
}

TEST_F(SmallLogMap, ReadsParamListsAndHeaderFieldsAndWarnsOfTheirFaults)
{
    ASSERT_TRUE(read(
        "<frameData><paramlists>"
        "<paramlist name='a' type='u16'><item name='x' value='15'/><item name='Other' value='default'/></paramlist>"
        "<paramlist name='b' base='a' type='s16' bitfield='1'><item name='x' value='1'/><item name='y' "
        "value='1'/></paramlist>"
        "<paramlist name='c' base='d' type='u32'/></paramlists></frameData>"
        "<header><counters><counter name='Faults'><item name='Map' value='0'/><item name='Tps' value='3'/>"
        "<item name='Far' value='16'/></counter></counters>"
        "<variables><variable name='Rpm' type='u16' divider='2'/></variables></header>"));
    // List b inherits x=15 from a, but as an s16 bitfield it takes values up to 14. Its own x then
    // repeats the inherited name, and its y repeats the value 1.
    EXPECT_THAT(prompter.messages,
                ElementsAre("Paramlist 'b' has value '15' (from base enum 'a') outside of range [0..14].",
                            "Paramlist 'b' has duplicated entry 'x'.", "Paramlist 'b' has duplicated value '1'.",
                            "Unsupported enum basetype 'u32'.", "Base paramlist 'd' for 'c' not found.",
                            "Counter 'Faults': bit index 16 is out of range."));
    // Faulty entries are kept: the inherited x, the second x and y make three. The item with value
    // 'default' is no entry; it supplies defaultName, which b inherits too.
    EXPECT_EQ(theLogMap->paramLists[1].entries.size(), 3u);
    EXPECT_EQ(theLogMap->paramLists[1].defaultName, "Other");
    // 0x9 sets bits 0 and 3, which are Map and Tps. Far, whose index 16 was reported, stays in the
    // counter and appears here as well.
    EXPECT_EQ(theLogMap->counters[0].bitsToText(0x9), "Map Tps Far");
    EXPECT_TRUE(theLogMap->headerVariables[0].isUnsigned);

    // After a failed read getChannelDef must still answer, with a definition whose channelId is
    // noChannel, so callers need no null check.
    EXPECT_FALSE(theLogMap->preParseXMLFile(tempPath("missing.xml")));
    EXPECT_THAT(theLogMap->logGroups, IsEmpty());
    EXPECT_EQ(theLogMap->getChannelDef(7).channelId, noChannel);
}

TEST_F(SmallLogMap, NumbersAndFindsUnits)
{
    ASSERT_TRUE(read());
    const eUnitRegistry& units = *theUnitRegistry;
    // Quantity 2 is Data, whose units start at id 3, so its second unit has id 3 + 1 = 4.
    EXPECT_EQ(units.getUnitId(2, 1), 4);
    EXPECT_EQ(units.getUnitPathText(4), "Data|kB");
    EXPECT_EQ(units.getUnitById(0).name, "");
    EXPECT_EQ(units.getUnitById(1024).name, "?");
    // Unit names are matched with their case unless the second argument is true.
    EXPECT_EQ(units.findUnitByXmlName("KB"), unitNotFound);
    EXPECT_EQ(units.findUnitByXmlName("KB", true), (eUnitRef{2, 1}));

    std::vector<eLabelledValue> choices;
    units.fillUnitChoice(choices, 1, false);
    // Time has two units, but ms is displayOnly and is offered just when the last argument asks
    // for it.
    EXPECT_EQ(choices.size(), 1u);
    units.fillUnitChoice(choices, 1, true);
    EXPECT_EQ(choices.back().label, "ms");

    wxString source;
    units.writeUnitTablesSource(source);
    EXPECT_THAT(source.utf8_string(), HasSubstr("\n\t// Data\n\t{     \"B\",   0,    1,  0 },\n"));
    // The closing rows give a quantity's first unit id and its number of units: Data starts at 3
    // with two, Heat at 5 with one.
    EXPECT_THAT(source.utf8_string(), testing::EndsWith("\t{  3, 2 },  // Data (2)\n\t{  5, 1 }   // Heat (3)\n};\n"));
}

TEST_F(SmallLogMap, WritesOnlyWhatDiffersFromTheDefaultsIntoTheBaseBuffer)
{
    ASSERT_TRUE(layOut("<channel id='v' type='u16' divider='10' gaugeMax='100'/>"));
    // The map keeps its buffer compressed, so it has to be unpacked before bytes can be compared.
    const eBytes buffer = decompressBaseBuffer(theLogMap->baseMap.buffer);
    EXPECT_EQ(eBytes(buffer.begin() + 6, buffer.begin() + 16), hexBytes("03 84 03 87  06 02 02 00  00 05"));

    const eBytes lastEntries = hexBytes("04 00 64 65 6C 65 74 65 64 00   02 0C 03 E8 00 0A 76 00");
    // Searched for rather than read at a fixed offset, since the entries before it come from
    // built-in channels and may vary in length.
    EXPECT_FALSE(std::ranges::search(buffer, lastEntries).empty());
}

TEST_F(SmallLogMap, TheNamesCrcFollowsTheLayoutAndNotTheScaling)
{
    // A failed layout yields 0, which then stands out as a different CRC in the comparisons for
    // equality.
    const auto crcOf = [&](const char* channel) { return layOut(channel) ? theLogMap->baseMap.namesCrc : 0; };
    const int crc = crcOf("<channel id='v' type='u16'/>");
    EXPECT_EQ(crcOf("<channel id='v' name='Volts' type='u16' divider='10'/>"), crc);
    EXPECT_NE(crcOf("<channel id='w' type='u16'/>"), crc);
    EXPECT_NE(crcOf("<channel id='v' type='s16'/>"), crc);
}

TEST_F(Channels, TheBaseBufferReadsBackWithTheIdsOfTheChannelTable)
{
    const eLogBaseMap& built = theLogMap->baseMap;
    eLogBaseMap read;
    wxString problem;
    ASSERT_TRUE(read.readBaseBuffer(built.buffer, problem));
    EXPECT_EQ(problem, "");
    // Writing both maps again compares whatever the format stores, without a field-by-field check
    // that would miss a new field.
    EXPECT_EQ(writeBaseBuffer(read), writeBaseBuffer(built));

    for (const eLogBaseGroup& group : read.groups)
    {
        for (const eLogBaseEntry& entry : read.entriesOf(group))
            EXPECT_EQ(theLogMap->getChannelDef(entry.firstChannel).channelName,
                      read.prefixes[group.prefixIndex] + entry.name);
    }
}

TEST_F(Channels, ReadsTheOldestBaseBufferFormat)
{
    // Latin-1 texts, a link with its low byte first, limits as values, and the 8-bit area fixed at 512 ids.
    const eBytes old = hexBytes("EB 03 00 24 00 00 00 00 00 00 01 01 01 00 00 01  B0 00  00  01 00 47 00 "
                                "02 4C 00 64 00 0A 34 12 00 76 00  00 00");
    eLogBaseMap map;
    wxString problem;
    ASSERT_TRUE(map.readBaseBuffer(old, problem)) << problem;
    EXPECT_THAT(map.units, ElementsAre(wxString{L"°"}));
    // This format holds the limit as a value, so reading scales it: 100 with a divider of 10
    // becomes raw 1000.
    EXPECT_EQ(map.entries[0].rawMax, 1000);
    EXPECT_EQ(map.entries[0].link, 0x1234);
    // The first id after the fixed 8-bit area; a start computed from the channels present would be
    // wrong for this format.
    EXPECT_EQ(map.entries[0].firstChannel, 512);
}

TEST_F(Channels, ADamagedBaseBufferIsReportedAndNeverReadOutOfBounds)
{
    eLogBaseMap map;
    wxString problem;
    eBytes compressed = theLogMap->baseMap.buffer;
    compressed[40] ^= 0xFF;
    EXPECT_FALSE(map.readBaseBuffer(compressed, problem));
    EXPECT_EQ(problem, "Log BaseBuffer could not be decompressed.");

    const eBytes whole = *writeBaseBuffer(theLogMap->baseMap);
    const eMutedTrace muted;
    // Flips one byte per round: each from 2 to 24, then in strides of 397 (421, 818 and so on) to
    // keep the test short.
    for (size_t at = 2; at < whole.size(); at += at < 24 ? 1 : 397)
    {
        eBytes damaged = whole;
        damaged[at] ^= 0xFF;
        // Cleared per round, or the text of an earlier failure would satisfy the check at the end.
        problem.clear();
        // Some damage still leaves a readable buffer. Then the ids must stay within maxChannels,
        // and a problem must be reported all the same.
        if (map.readBaseBuffer(damaged, problem))
        {
            EXPECT_LE(map.layout.endId, maxChannels);
        }
        EXPECT_NE(problem, "") << at;
    }
}

TEST_F(Channels, AUsersChannelTakesItsScaleAndSignFromItsElement)
{
    ASSERT_TRUE(addNumber("n_boost"));
    const eChannelDef& number = definitionOf("n_boost");
    const eChannelDef& freeSlot = theLogMap->getChannelDef(number.channelId + 1);
    EXPECT_TRUE(number.isAvailable());
    EXPECT_FALSE(freeSlot.isAvailable());
    EXPECT_TRUE(definitionOf("engine/rpm").isAvailable());

    // The record is written after number was fetched, so storage type and scale must be looked up
    // in the element at the time of use: -250 * 0.01 + 1 = -1.50.
    const auto record = eUnifiedChannel{.isSigned = true, .multiplier = 0.01f, .offset = 1}.encode();
    std::ranges::copy(record, theUberBuffer->regionBytes(N_UnifiedChannels16Bit).begin());
    EXPECT_EQ(number.getStorageType(), eStorageType::s16);
    EXPECT_EQ(number.formatRaw(-250), "-1.50");
    EXPECT_EQ(number.valueToRaw(-1.5), -250);
}

TEST_F(Channels, TheChooserListsChannelsAndTheirBitsButNoFreeSlots)
{
    std::vector<eLabelledValue> choices;
    theLogMap->listChannelChoices(choices);
    std::vector<uint32_t> references;
    for (const eLabelledValue& choice : choices)
        references.push_back(choice.value);

    EXPECT_THAT(references, Contains(channelNamed("engine/rpm")));
    // A choice can also refer to a single bit of a channel, encoded together with the channel's id
    // in one number.
    EXPECT_THAT(references, Contains(channelRef::makeBit(theLogMap->can2ErrorsId, 1)));
    for (const uint32_t absent :
         {channelRef::deleted, uint32_t{theUberBuffer->pool(nameKind::x8).firstId}, uint32_t{theLogMap->endId}})
        EXPECT_THAT(references, testing::Not(Contains(absent)));
}

TEST_F(ChannelLimits, ADescriptionWithTooManyChannelsFailsTheLoad)
{
    // 250 stays below the count of 256 that is refused for a single channel, so it is the total
    // that overflows. Where the small fixture gets false from layoutChannels, a full load ends in
    // eQuit.
    addScope("<channel id='many$' name='Many $' type='u32' count='250'/>");
    EXPECT_THROW(load(), eQuit);
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("Too many log channels"), HasSubstr("Corrupted firmware")));
}

TEST(ChannelMove, KeepsEveryFieldAndLeavesTheSourceWithoutTexts)
{
    eChannelDef channel;
    channel.id = "rpmNumberOne";
    channel.fullId = "engine/rpmNumberOne";
    channel.defaultText = "engine/rpmNumberOne";
    channel.domainVariableName = "limitsOfTheDomain";
    channel.overrides.push_back({.id = "overriddenField"});
    channel.offset = 42;
    channel.channelName = "engine/rpm$NumberOne";
    channel.linkText = "engineScope.variable";
    channel.gaugeMax = 8000;
    channel.channelId = 7;

    eLogGroupDef group;
    group.name = "Engine group";
    group.prefix = "engine/";
    group.addChannel(std::move(channel));
    std::vector<eLogGroupDef> groups;
    groups.push_back(std::move(group));
    // The growth moves the group, and with it the channel, a second time after addChannel.
    for (int more = 0; more < 20; ++more) // Enough for the vector to move its elements when it grows.
        groups.emplace_back();

    const eChannelDef& moved = groups.front().channels.at(0);
    EXPECT_EQ(moved.id, "rpmNumberOne");
    EXPECT_EQ(moved.fullId, "engine/rpmNumberOne");
    EXPECT_EQ(moved.defaultText, "engine/rpmNumberOne");
    EXPECT_EQ(moved.domainVariableName, "limitsOfTheDomain");
    ASSERT_EQ(moved.overrides.size(), 1U);
    EXPECT_EQ(moved.overrides[0].id, "overriddenField");
    EXPECT_EQ(moved.offset, 42);
    EXPECT_EQ(moved.channelName, "engine/rpm$NumberOne");
    EXPECT_EQ(moved.linkText, "engineScope.variable");
    EXPECT_EQ(moved.groupName, "Engine group");
    EXPECT_EQ(moved.gaugeMax, 8000);
    EXPECT_EQ(moved.channelId, 7);
    EXPECT_EQ(groups.front().name, "Engine group");
    EXPECT_EQ(groups.front().prefix, "engine/");
    // Reading the moved-from channel is intended: texts and lists must have been handed over,
    // while plain numbers such as offset are copied and stay.
    EXPECT_TRUE(channel.id.empty() && channel.channelName.empty() && channel.overrides.empty());
    EXPECT_EQ(channel.offset, 42);
}

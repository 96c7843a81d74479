/*
 * Feeds small struct and scope definitions to the loader and checks the memory layout, the
 * messages and the objects made for each instance. A struct definition is shared, so a field gives
 * only an offset, and an instance supplies the address at which values are read or written. Tables
 * and channels, in contrast, exist once per instance and are found by full id. Ids of tables and
 * channels count array elements from 1, whereas fields, variables and tree paths count from 0, so
 * test/bank1 means different banks in the two schemes.
 */
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Project/ProjectConversion.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Two banks of two cylinders. Each cylinder has a table over a channel of its own.
constexpr const char* engineStructs = R"(
    <struct id="eTestCylinder">
      <channel id="^" name="Load" type="u16"/>
      <channel id="egt$" name="Exhaust $" type="u8" count="2"/>
      <channel id="speed" name="Speed" type="u16" gaugeMax="100"/>
      <variable id="trim" name="Trim $" type="s8" count="4" default="1"/>
      <table id="map" name="Map" type="u8" width="2" xBins="speed" max="100"/>
    </struct>
    <struct id="eTestBank">
      <variable id="cyl" name="Cylinder $" type="eTestCylinder" count="2"/>
    </struct>)";
// Makes five cylinders: four in the banks and the spare one, whose overrides must not leak into
// the others.
constexpr const char* engineScope = R"(
    <scope id="test" name="Test">
      <group name="Banks">
        <variable id="bank" name="Bank $" type="eTestBank" count="2"/>
      </group>
      <group name="Unseen" ghost="1">
        <variable id="spare" name="Spare" type="eTestCylinder">
          <override-table id="map" max="250"/>
          <override-channel id="speed" gaugeMax="8000"/>
        </variable>
      </group>
    </scope>)";

class Structures : public eTest
{
protected:
    void load(std::string_view structs, std::string_view scopes = {})
    {
        loadExtendedDescription(*this, structs, scopes);
    }

    // An unknown name is recorded as a failure without ending the test, since the ASSERT macros
    // cannot be used in a function that returns a value.
    static const eChannelDef& channel(const wxString& name)
    {
        EXPECT_NE(theLogMap->findChannel(name), noChannel) << name;
        return theLogMap->getChannelDef(theLogMap->findChannel(name));
    }

    eModelObjects modelObjects;
};
}

TEST_F(Structures, FieldsArePlacedWidestFirst)
{
    // Words needs 4 + 2 + 1 = 7 bytes and is padded to 8. Nested puts the struct w before c
    // although c is declared first, then pads 10 bytes to 12. A stringv takes the last byte of the
    // padded struct, so s is at 3 in PaddedText and one byte before it stays unused.
    load(R"(
        <struct id="Words"><variable id="a" type="u8"/><variable id="b" type="u32"/><variable id="c" type="u16"/></struct>
        <struct id="Halves"><variable id="a" type="u8"/><variable id="c" type="u16"/></struct>
        <struct id="Text"><variable id="a" type="u8"/><variable id="s" type="stringv"/></struct>
        <struct id="PaddedText"><variable id="a" type="u8" count="2"/><variable id="s" type="stringv"/></struct>
        <struct id="Five"><variable id="a" type="u8" count="5"/></struct>
        <struct id="OnFive" base="Five"><variable id="b" type="u8"/></struct>
        <struct id="WordOnFive" base="Five"><variable id="b" type="u32"/></struct>
        <struct id="Nested"><variable id="c" type="u16"/><variable id="w" type="Words"/></struct>)");
    EXPECT_THAT(prompter.messages, IsEmpty());

    const struct
    {
        const char* id;
        std::map<std::string, int> offsets;
        int size;
    } cases[] = {
        {"Words", {{"b", 0}, {"c", 4}, {"a", 6}}, 8},
        {"Halves", {{"c", 0}, {"a", 2}}, 4},
        {"Text", {{"a", 0}, {"s", 1}}, 2},
        {"PaddedText", {{"a1", 1}, {"s", 3}}, 4},
        {"OnFive", {{"a4", 4}, {"b", 6}}, 8},
        {"WordOnFive", {{"b", 8}}, 12},
        {"Nested", {{"w", 0}, {"c", 8}}, 12},
    };
    for (const auto& [id, offsets, size] : cases)
    {
        const eStructDef& def = theMemoryMap->findStructChecked(id);
        EXPECT_EQ(def.size, size) << id;
        for (const auto& [field, offset] : offsets)
            EXPECT_EQ(def.findField(field)->offset, offset) << id << '.' << field;
    }
}

TEST_F(Structures, MistakesAreReportedAndLoadingGoesOn)
{
    load(R"(
        <struct name="In%jector" stateAlign="3" stateSize="6" base="Missing" wizard="pressure">
          <variable id="a" type="u8" min="lowest"/>
          <variable id="b" type="Nothing"/>
        </struct>)",
         R"(<scope id="test" name="Test"><category/><group name="G" resourceType="output"/></scope>)");

    // The order is that of loading: structs, then scopes, and last the named minimum, which is
    // looked up only after both. The group gives no resourceIndex, so it is reported as 0.
    EXPECT_THAT(prompter.messages,
                ElementsAre("'stateAlign'=3 of struct \"In%jector\" can only be 1, 2 or 4.",
                            "'stateSize'=6 must be multiple of 'stateAlign'=4 for struct 'In%jector' (got 6).",
                            "Base struct 'Missing' not found, while parsing struct 'Injector'.",
                            HasSubstr("Storage 'Nothing' not found."),
                            "Struct 'Injector': field 'sensorType' not found for pressure wizard'.",
                            "<category> not supported.", "'resourceIndex'=0 is out of range.",
                            "a: minVariableName=lowest not found"));
    // The invalid alignment of 3 is replaced by 4, which then rounds the state size of 6 up to 8.
    EXPECT_EQ(theMemoryMap->findStructChecked("In%jector").stateSize, 8);
    EXPECT_EQ(theMemoryMap->findStructChecked("In%jector").label, "In&jector");
}

TEST_F(Structures, EveryInstanceHasTablesAndChannelsOfItsOwn)
{
    load(engineStructs, engineScope);
    ASSERT_THAT(prompter.messages, IsEmpty());

    // The struct names its axis merely speed, yet each table must bind to the channel of its own
    // cylinder.
    for (const wxString instance : {"test/bank1/cyl1", "test/bank1/cyl2", "test/bank2/cyl2", "test/spare"})
        EXPECT_EQ(tableAt(instance + "/map").xAxis().channelId(), channel(instance + "/speed").channelId) << instance;

    EXPECT_EQ(channel("test/bank2/cyl1/speed").displayText, "Test Banks Bank 2 Cylinder 1 Speed");
    // The channel with the id ^ stands for the instance itself: it has the instance's path and
    // title, without Load. The ghost group adds no title either.
    EXPECT_EQ(channel("test/spare").displayText, "Test Spare");
    EXPECT_EQ(channel("test/bank2/cyl1/speed").color, 1);

    EXPECT_EQ(tableAt("test/spare/map").max, 250);
    EXPECT_EQ(channel("test/spare/speed").gaugeMax, 8000);
    EXPECT_EQ(tableAt("test/bank1/cyl1/map").max, 100);
    EXPECT_EQ(channel("test/bank1/cyl1/speed").gaugeMax, 100);
}

TEST_F(Structures, ATableIsFoundByThePathOfItsNodes)
{
    load(engineStructs, engineScope);

    const eConfigTablePath found = theConfigTree->findNodeByPath("test/bank1/cyl0/map");
    // Stops here on failure, because the table index below needs a table.
    ASSERT_TRUE(found.table);
    // Counted from 0 in the path and from 1 in the id, both mean the first cylinder of the second
    // bank.
    EXPECT_EQ(&theMemoryMap->tables[found.tableIndex()], &tableAt("test/bank2/cyl1/map"));
    EXPECT_EQ(found.text, "Test Banks Bank 2 Cylinder 1 Map");
    // A path must end exactly at a table: these stop short of one, skip the instance, run past the
    // table or differ in case.
    for (const char* path : {"", "test", "test/map", "test/spare", "test/spare/map/more", "Test/spare/map"})
        EXPECT_FALSE(theConfigTree->findNodeByPath(path).table) << path;
}

TEST_F(Structures, AnInstanceReadsBackWhatAnotherWrote)
{
    load(engineStructs, engineScope);
    const eStructDef& bank = theMemoryMap->findStructChecked("eTestBank");
    const eMapItem& secondTrim = *theMemoryMap->findStructChecked("eTestCylinder").findField("trim1");
    const eInstance first = variableAt("test/bank0").instanceIn();
    const eInstance second = variableAt("test/bank1").instanceIn();
    // The address comes from the second cylinder within the first bank, and the field adds its own
    // offset. The table cell set next belongs to the same cylinder, whose table id counts from 1.
    secondTrim.setRawValue(getValuePointer(bank.findField("cyl1")->instanceIn(first).address), -7);
    tableAt("test/bank1/cyl2/map").setRawCell(1, 0, 42);

    wxXmlNode node{wxXML_ELEMENT_NODE, "variable"};
    bank.writeValuesXml(node, first, 1);
    const wxXmlNode* cylinder = xmlChildren(findXmlChild(&node, "arrayVariable")).at(1);
    // The trims are 1, -7, 1, 1 with a default of 1, so writing stops after the -7. The leading
    // default is kept because it holds the position.
    EXPECT_EQ(countXmlChildren(findXmlChild(cylinder, "arrayVariable"), "item"), 2) << "trailing defaults are left out";
    // Tables and channels belong to the nodes of the cylinders, so the bank must not write them
    // again.
    EXPECT_EQ(countXmlChildren(&node, "table") + countXmlChildren(&node, "channel"), 0) << "written twice";

    // An unknown field is to be noted and skipped without disturbing the values around it.
    addXmlChild(&node, "variable", {{"id", "gone"}});
    eProjectConversion conversion{90, 90};
    bank.readValuesXml(node, second, conversion);
    EXPECT_EQ(conversion.report(), "Note: Field 'gone' not found. Skipped.\n");
    EXPECT_EQ(secondTrim.getRawValueAt(bank.findField("cyl1")->instanceIn(second).address), -7);
    EXPECT_EQ(tableAt("test/bank2/cyl2/map").getRawCell(1, 0), 42);
    // Two cylinders with four channels each: the instance channel, two egt and speed. They are
    // keyed by the channels of the bank that was read into, not of the one that wrote them.
    EXPECT_EQ(conversion.channelFrequencies().size(), 8u);
    EXPECT_TRUE(conversion.channelFrequencies().contains(channel("test/bank2/cyl2/egt2").channelId));
}

TEST_F(Structures, TheTablesOfABaseAreNotTakenForThoseOfOthers)
{
    // One operand has to be a std::string, as two character pointers cannot be added.
    load(engineStructs + std::string{R"(<struct id="eDerived" base="eTestBank"/>)"}, R"(
        <scope id="test" name="Test">
          <variable id="derived" name="Derived" type="eDerived"/>
          <table id="next" name="Next" type="u8" width="2" xBins="engine/rpm"/>
        </scope>)");
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("does not inherit the tables and channels")));
    // The table after the derived variable must still get its own axis, although the inherited
    // tables were left out.
    EXPECT_EQ(tableAt("test/next").xAxis().channelId(), channel("engine/rpm").channelId);

    wxXmlNode node{wxXML_ELEMENT_NODE, "variable"};
    theMemoryMap->findStructChecked("eDerived").writeValuesXml(node, variableAt("test/derived").instanceIn(), 1);
    // The inherited cylinders have no tables here, so writing one would take a table that belongs
    // to something else.
    for (const wxXmlNode* cylinder : xmlChildren(findXmlChild(&node, "arrayVariable")))
        EXPECT_EQ(countXmlChildren(cylinder, "table"), 0);
}

/*
 * Loads the shipped firmware description, or a copy edited by the test, and checks the image,
 * variables, tables and warnings that come out. The Loader tests queue edits with replace and
 * addScope, which take effect at the next load; LookUp and Defaults work on the model behind
 * eModelTest. Faults fall into two kinds: a bad value adds a message to prompter and loading goes
 * on, while a description that cannot be used adds a message and throws eQuit. The outcome is read
 * from shared objects, chiefly theMemoryMap, so an image needed after a further load has to be
 * copied first.
 */
#include "Model/Channels/LogMap.h"
#include "Model/EditedDescriptionTest.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

using Loader = eEditedDescriptionTest;

TEST_F(Loader, TheShippedDescriptionLoadsWithoutAWarningAndAgainToTheSameImage)
{
    loadShippedDescription();
    EXPECT_THAT(prompter.messages, IsEmpty());
    // A copy is needed because the second load below writes workingImage anew.
    const eConfigImage first = theMemoryMap->workingImage;
    EXPECT_EQ(eBytes(first.data(), first.data() + 2), hexBytes("00 5A"));
    // The image carries a checksum drawn from both the project and the log description, so a
    // change in either shows in it.
    EXPECT_EQ(loadU16(first.data() + 2), theMemoryMap->getProjectXorLogCrc());
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
    EXPECT_EQ(unpackTables(), "");
    EXPECT_EQ(getFreeTableSpace(), 5120);

    // Leaves an undo step and a changed table behind, so the second load has to clear the history
    // and restore the bytes instead of finding them right already.
    theUndoHistory->push("An edit of the old layout");
    clearTable(theMemoryMap->tables.front());
    loadShippedDescription();
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == first.bytes);
    EXPECT_FALSE(theUndoHistory->canUndo());
}

TEST_F(Loader, VariablesArePlacedWidestFirstAndEachLayoutHasItsOwnSignature)
{
    load();
    const uint16_t shippedSignature = theMemoryMap->layoutSignature;
    // The added scope goes behind the shipped variables, at the next multiple of 4 so that the u32
    // is aligned.
    const int start = static_cast<int>(roundUp(theMemoryMap->variableEnd, 4));

    addScope("<variable id='byte' type='u8'/><variable id='text' type='string8'/><variable id='mark' type='category'/>"
             "<variable id='half' type='s16'/><variable id='word' type='u32'/>");
    load();
    // From start: word takes 4 bytes, half 2 and text 8, which puts byte at 4 + 2 + 8 = 14. The
    // string counts as narrower than the s16 despite its 8 bytes, and the area ends on an even
    // offset.
    EXPECT_EQ(variableAt("test/word").offset, start);
    EXPECT_EQ(variableAt("test/half").offset, start + 4);
    EXPECT_EQ(variableAt("test/text").offset, start + 6);
    EXPECT_EQ(variableAt("test/byte").offset, start + 14);
    EXPECT_EQ(theMemoryMap->variableEnd, start + 16);
    EXPECT_NE(theMemoryMap->layoutSignature, shippedSignature);
}

TEST_F(Loader, ReadsWhatAnAttributeCanSay)
{
    // Covers a hexadecimal value, a short name and a base name with blanks around it, which must
    // still find eA.
    replace("</paramlists>", R"(
        <paramlist name="eA"><item name="One" value="1"/><item name="Two" short="2" value="0x02"/></paramlist>
        <paramlist name="eB" type="s16" base=" eA "><item name="Low" value="-300"/></paramlist></paramlists>)");
    addScope(R"(<variable id="choice" type="eB" default="-300"/>
        <variable id="heat" type="s8" unit="C" min="limit" max="maxdp  source" divider="10**places"/>
        <variable id="tint" type="color3" default="102030"/>
        <variable id="source" type="channel" default="engine/rpm"/>)");
    load();

    EXPECT_THAT(prompter.messages, IsEmpty());
    const eMapVariable& choice = variableAt("test/choice");
    EXPECT_EQ(choice.getStorageCode(), 0x85);
    EXPECT_EQ(choice.getParamList()->getValueName(choice.getRawValueAt()), "Low");
    // Inherited entries come before the list's own, so index 1 is Two from eA.
    EXPECT_EQ(choice.getParamList()->entries.at(1).shortName, "2");
    const eMapVariable& heat = variableAt("test/heat");
    // Limits and divider may name a variable or channel field instead of a number. The names are
    // joined so that one comparison covers the four texts.
    EXPECT_EQ(heat.unit + heat.minVariableName + heat.maxdpChannelFieldName + heat.decimalPlacesVariableName,
              L"°Climitsourceplaces");
    EXPECT_EQ(std::tuple(heat.min, heat.max, heat.divider), std::tuple(-128, 6, 1.0));
    // The six digits fill the upper three bytes, and the lowest is set to FF.
    EXPECT_EQ(variableAt("test/tint").getRawValueAt(), 0x102030FF);
    EXPECT_EQ(variableAt("test/source").getRawValueAt(), tableAt("engine/volumetricEff/base").xAxisRef.channelId);
}

TEST_F(Loader, ABadValueGivesAWarningAndTheLoadGoesOn)
{
    replace("</paramlists>", R"(<paramlist name="eBad" base="eLater" resourceType="Output">
        <item name="A" value="300"/><item name="A" value="1"/><item name="B" value="1"/></paramlist></paramlists>)");
    // The shipped number is not removed but ends up in an unused attribute "was", which keeps the
    // XML well formed whatever that number is. 8k100 reads as 8 * 1024 + 100 = 8292, and 32 * 256
    // = 8192 leaves a remainder of 100.
    replace("<variableQuota value=\"", "<variableQuota value='8k100' was=\"");
    addScope(R"(<variable id="v" type="U8" initMask="nothing"/><variable id="c" type="channel" default="nobody"/>
        <table id="t" name="T" type="u8" width="8" xBins="nowhere" default="9"><x data="1 2 x 4"/><v data="5"/></table>)");
    load();

    // The order is checked too. Channel names are resolved after the table data, so the warnings
    // for c and xBins come last although both stand earlier in the XML.
    EXPECT_THAT(prompter.messages,
                ElementsAre("Unrecognized value of 'resourceType' (\"Output\").",
                            "Base paramlist 'eLater' for 'eBad' not found.",
                            "Paramlist 'eBad' has value '300' outside of range [0..255].",
                            "Paramlist 'eBad' has duplicated entry 'A'.", "Paramlist 'eBad' has duplicated value '1'.",
                            "project: variableQuota=8292 must be multiple of 256",
                            StartsWith("Storage 'U8' not found."), "initMask 'nothing' not found for variable 'v'.",
                            "Default value of 'x' of table 'T' is incorrect.", "c: Channel not found 'nobody'.",
                            "Channel 'nowhere' not found."));
    const eMapTable& table = theMemoryMap->getTblChecked("test", "t");
    EXPECT_EQ(table.xAxis().channelId(), channelRef::deleted);
    // Four entries in the x data override width="8". The one given cell holds 5, and the table's
    // default 9 fills the rest of the row.
    EXPECT_EQ(std::tuple(table.width(), table.getRawCell(0, 0), table.getRawCell(3, 0)), std::tuple(4, 5, 9));
}

// Each warning is a box to close: a description with thousands of faults must not ask for thousands of clicks.
TEST_F(Loader, AThousandFaultsShowTwentyBoxesAndSayHowManyMoreThereWere)
{
    std::string items;
    for (int i = 0; i < 1000; ++i)
        items += "<item name='A' value='1'/>";
    replace("</paramlists>", "<paramlist name='eSame'>" + items + "</paramlist></paramlists>");
    load();

    // Of 1000 equal items 999 repeat the first. A repeat is reported for its name and not again
    // for its value, so 999 - 20 = 979 remain for the closing line.
    std::vector<std::string> expected(20, "Paramlist 'eSame' has duplicated entry 'A'.");
    expected.push_back("979 further warnings were not shown.");
    EXPECT_EQ(prompter.messages, expected);
    EXPECT_EQ(prompter.boxes.back().caption, "WARNING");
    // The limit concerns the boxes; the entries themselves are still loaded.
    EXPECT_EQ(theMemoryMap->findParamList("eSame")->entries.size(), 1000);
}

TEST_F(Loader, ADescriptionThatDoesNotFitEndsTheProgram)
{
    std::string largeTables;
    // One such table is within the size limits and takes 32 * 32 * 2 = 2048 bytes; it is ten of
    // them, 20480 bytes, that exceed the buffer.
    for (int i = 0; i < 10; ++i)
        largeTables += "<table id='t' name='T' type='u16' width='32' height='32' xBins='one' yBins='one'/>";
    const std::pair<std::string, std::string> cases[] = {
        {"<variable id='v' type='string32' count='790'/>", "Variable Buffer overflow"},
        {"<table id='t' name='T' type='u8' width='33' xBins='one'/>", "invalid size 33 x 0"},
        {"<table id='t' name='T' type='u32' xBins='one'/>", "cannot have cells of type 'u32'"},
        {largeTables, "do not fit the uberBuffer"},
    };
    for (const auto& [body, reason] : cases)
    {
        addScope(body);
        // The specific reason is reported first, then the general message, and taking both out
        // leaves the list empty for the next case.
        EXPECT_THROW(load(), eQuit);
        EXPECT_THAT(
            prompter.takeMessages(),
            ElementsAre(HasSubstr(reason), StartsWith("Corrupted firmware configuration file for version 90.x.")));
    }
}

TEST_F(Loader, TakesTheFirstFolderWithBothFilesOrSaysWhatIsMissing)
{
    // Gives the first folder a log file but no project file. The load must pass over it and use
    // the data folder; otherwise it would fail or pick up this empty log.
    writeFile("Xml/VELLIX/log/log0_090.xml", "<log/>");
    loadFirmwareConfiguration({home.path(), getDataFolder()}, 90);

    EXPECT_THROW(loadFirmwareConfiguration({getDataFolder()}, 91), eQuit);
    EXPECT_THROW(loadFirmwareConfiguration({home.path()}, 90), eQuit);
    // Done after the check of the home folder alone, because from here on a damaged project file
    // is in play.
    replace("</configuration>", "");
    EXPECT_THROW(load(), eQuit);
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("requires Client version 91.0 or later"),
                                               StartsWith("Missing firmware configuration file for version 90.x."),
                                               StartsWith("FATAL ERROR\nproject.xml corrupted")));
}

TEST_F(Loader, LogRatesThatDoNotFitPutTheClientOffline)
{
    // 40 channels of 2 bytes at 500 Hz ask for 40000 bytes per second. Unlike a layout that does
    // not fit, this is no reason to quit: the load completes with a message and the offline flag.
    addScope("<channel id='fast$' name='Fast $' type='u16' count='40' freq='500'/>");
    load();
    EXPECT_THAT(prompter.messages,
                ElementsAre(StartsWith("Log request creation failed. Going offline.\n\nToo much data")));
    EXPECT_TRUE(theProductFlags->offline);
}

TEST_F(Loader, TwoHundredByteChannelsAt100HzFitALogFrameAndThreeHundredDoNot)
{
    loadShippedDescription();
    // 8-bit channels have the lowest ids, so with at least 300 of them the first 300 frequency
    // slots all belong to byte channels.
    ASSERT_GE(theLogMap->eightBitCount, 300);
    eLogRequestBlock block = workingLogSettings();
    for (const int count : {200, 300})
    {
        block.channelFrequencies.fill(notLogged);
        std::fill_n(block.channelFrequencies.begin(), count,
                    eLogFrequencyPair{eLogFrequency::hz100, eLogFrequency::hz100});
        EXPECT_EQ(prepareLogRequestsToQARNO(block), count == 200);
    }
    // The single message stems from the 300 channels; the round with 200 must stay silent.
    EXPECT_THAT(prompter.messages, ElementsAre("Too much data per log frame (1213 bytes, max 1000 bytes)."));
}

using LookUp = eModelTest;

TEST_F(LookUp, IsExactAndACheckedMissIsFatal)
{
    // findVar reports a miss quietly with a null pointer, whereas the checked calls show a message
    // and throw, so their callers can use the result directly.
    EXPECT_NE(theMemoryMap->findVar("engine", "cylindersCount"), nullptr);
    EXPECT_EQ(theMemoryMap->findVar("Engine", "cylindersCount"), nullptr);
    EXPECT_EQ(theMemoryMap->findVar("fuel", "cylindersCount"), nullptr);
    EXPECT_THROW(theMemoryMap->findVarChecked("ecu"), eQuit);
    EXPECT_THROW(theMemoryMap->getTblChecked("engine", "base"), eQuit); // It belongs to a structure in that scope.
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("findVarChecked(): varible 'ecu' not found."),
                                               HasSubstr("table 'base' not found in scope 'engine'.")));
}

using Defaults = eModelTest;

TEST_F(Defaults, SpareThePasswordUnlessAsked)
{
    uint8_t* image = theMemoryMap->workingImage.data();
    // Changes a string, a number and a table shape, so that a reset which forgets one kind of data
    // is noticed.
    variableAt("ecu/passwordStr").setStringValue(image, "secret");
    variableAt("engine/cylindersCount").setRawValue(image, 6);
    setTableShape(theMemoryMap->tables.front(), 20, 20, "Mine");

    loadDefaults();
    EXPECT_EQ(variableAt("ecu/passwordStr").getStringValueAt(), "secret");
    loadDefaults(ePasswordReset::reset);
    // Equality with the reference can be asked for just here, since after the first call the kept
    // password still differs.
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == theMemoryMap->referenceImage.bytes);
}

TEST_F(Defaults, ImagesDifferByConfigurationAndNotByRunTimeState)
{
    // Puts 8 elements into the first run-time region, so that the offset right behind the static
    // part holds real state and not unused space.
    ASSERT_TRUE(theUberBuffer->uberInsert(theUberBuffer->firstRuntimeRegion(), 0, 8));
    const int state = imageLayout::uberBuffer + theMemoryMap->workingImage.getStaticUberSize();
    // The offsets sit on both sides of a border: the last variable byte counts and the one after
    // it does not, and the same holds at the end of the static part. Channel frequencies count as
    // configuration, group frequencies do not.
    const std::pair<int, bool> cases[] = {
        {theMemoryMap->variableEnd - 1, true}, {state - 1, true}, {imageLayout::channelFrequencies, true},
        {theMemoryMap->variableEnd, false},    {state, false},    {imageLayout::groupFrequencies, false}};
    for (const auto& [offset, differs] : cases)
    {
        // Copying anew undoes the flip of the previous round, so one byte differs at a time. XOR
        // with 1 changes the byte whatever it held.
        theMemoryMap->deviceImage = theMemoryMap->workingImage;
        theMemoryMap->deviceImage.bytes[offset] ^= 1;
        EXPECT_EQ(theMemoryMap->differsFromDevice(), differs) << offset;
    }
}

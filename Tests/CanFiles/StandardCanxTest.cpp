// The CANX files of the standard messages and of a single message object, read back as the import reads them.
#include "Model/CanFiles/StandardCanx.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Image/MemoryMap.h"
#include "Model/ModelObjects.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

#include <wx/filename.h>

using testing::HasSubstr;

namespace
{
class StandardCanx : public eTest
{
protected:
    // Declares just the six settings these tests need. The tests call it themselves instead of the
    // fixture's constructor doing so, because one of them has to run on a description where the
    // export cannot find what it needs.
    void loadGeneralSettings()
    {
        loadExtendedDescription(*this, "", R"(<scope id="general" name="General">
            <variable id="exportBaseID" type="u16"/><variable id="exportCANIF" type="u8"/>
            <variable id="exportStatus" type="u8"/><variable id="exportAnalogs" type="u8"/>
            <variable id="exportOutputCurrents" type="u8"/><variable id="exportOutputVoltages" type="u8"/>
            </scope>)");
    }

    // Writes the raw value straight into the settings. The name must be one that the loaded
    // description declares in "general", so a description has to be loaded first.
    static void set(const char* name, int value)
    {
        theMemoryMap->findVar("general", name)->setRawValue(getValuePointer(0), value);
    }

    eModelObjects modelObjects;
};
}

TEST_F(StandardCanx, TheEnabledFramesAreWrittenWithTheDevicesNames)
{
    loadGeneralSettings();
    set("exportBaseID", 0x678);
    set("exportCANIF", 1);
    set("exportStatus", 1);
    set("exportOutputCurrents", 1);
    EXPECT_EQ(standardMessagesDefaultName(), "STRELL3");

    const wxString path = tempPath("standard.canx");
    wxString failure;
    ASSERT_TRUE(saveStandardMessagesCanx(path, standardMessagesDefaultName(), failure)) << failure;
    const std::string text = readFile(path);
    // The identifier is written in hexadecimal without a prefix, and the interface counts from 1
    // in the file: the setting 1 becomes "2".
    EXPECT_THAT(text, HasSubstr(R"(<mob id="m_strell3" canbusID="678" canbusIF="2" width="8">)"));
    // Raw 147 gives 147 * 16000 / 147 = 16000, which is 16.000 V with three decimal places.
    EXPECT_THAT(text, HasSubstr(R"(<channel id="c_strell3_batteryVoltage" type="u8" byteOffset="2" unit="V" )"
                                R"(bitCount="8" bitPosition="0" min="0" max="255" multiplier="16000" divider="147" )"
                                R"(decimalPlaces="3"/>)"));

    const eCanxFile file = readCanxFile(path);
    ASSERT_TRUE(file.failures.empty());
    ASSERT_EQ(file.messages.size(), 1u);
    const eCanxReadMessage& mob = file.messages[0];
    EXPECT_EQ(mob.canId, 0x678u);
    ASSERT_EQ(mob.frames.size(), 4u) << "summary, statuses and the two current frames.";
    EXPECT_EQ(mob.frames[1].id, "statuses");
    // The index in the list is not the frame's offset: the fourth frame written sits at offset 5.
    EXPECT_EQ(mob.frames[3].offset, 5);
    EXPECT_EQ(mob.frames[3].channels[0].id, "c_strell3_o9.current");

    // Output 1 in the upper half of byte 0, output 16 in the lower half of byte 7.
    const auto& statuses = mob.frames[1].channels;
    // Sixteen outputs appear twice: entries 0 to 15 hold the statuses, and 16 to 31 a second value
    // one bit position lower. Two outputs share a byte, so output 16 is in byte 15 / 2 = 7. The
    // upper half uses positions 5 and 4, the lower half 1 and 0.
    ASSERT_EQ(statuses.size(), 32u);
    EXPECT_EQ(statuses[0].id, "c_strell3_o1.status");
    EXPECT_EQ(statuses[0].bitPosition, 5);
    EXPECT_EQ(statuses[16].bitPosition, 4);
    EXPECT_EQ(statuses[15].byteOffset, 7);
    EXPECT_EQ(statuses[15].bitPosition, 1);
    EXPECT_EQ(statuses[31].bitPosition, 0);
    EXPECT_EQ(mob.frames[0].channels[3].unit, wxString::FromUTF8("°C"));

    // With every frame off, the message object alone.
    set("exportStatus", 0);
    set("exportOutputCurrents", 0);
    // Saves over the earlier file. The summary frame is gone as well, so it is not written
    // unconditionally.
    ASSERT_TRUE(saveStandardMessagesCanx(path, "STRELL", failure));
    EXPECT_TRUE(readCanxFile(path).messages.at(0).frames.empty());
}

TEST_F(StandardCanx, AMissingSettingWritesNothing)
{
    // This description lacks something the export needs. The save must then fail with a reason and
    // before a file is created, and the default name is empty.
    loadShippedDescription();
    const wxString path = tempPath("none.canx");
    wxString failure;
    EXPECT_FALSE(saveStandardMessagesCanx(path, "STRELL", failure));
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(wxFileName::FileExists(path));
    EXPECT_EQ(standardMessagesDefaultName(), "");
}

TEST_F(StandardCanx, ASingleMessageObjectForAnIdentifier)
{
    const wxString path = tempPath("single.canx");
    wxString failure;
    // Bit 29 (0x20000000) marks an extended identifier and is removed from the written one, which
    // leaves 123 with ext="1". The number after the identifier becomes the shift when it is 3;
    // with 40 the file gets an empty type and no shift.
    ASSERT_TRUE(saveSingleMobCanx(path, "one", 0x20000123, 3, failure));
    EXPECT_THAT(readFile(path), HasSubstr(R"(<mob id="one" canbusID="123" ext="1" width="1" shift="3"/>)"));
    ASSERT_TRUE(saveSingleMobCanx(path, "wide", 0x7FF, 40, failure));
    EXPECT_THAT(readFile(path), HasSubstr(R"(<mob id="wide" canbusID="7FF" ext="0" width="1" type=""/>)"));
    EXPECT_FALSE(saveSingleMobCanx(tempPath("no/such/folder/x.canx"), "x", 1, 0, failure));
    EXPECT_THAT(failure.utf8_string(), HasSubstr("Unable to save CANX file"));
}

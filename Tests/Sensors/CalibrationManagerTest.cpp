/*
 * Checks how sensor definitions are read from XML into the calibration manager's lists. The
 * parsing tests wrap a fragment in a root element and pass it to parseRoot, while the file tests
 * write sensors.xml below a temporary folder and go through initialize. Warnings end up in the
 * prompter, and takeMessages empties it between steps so that a later check sees new ones alone.
 * Damaged, oversized and missing files must give one warning and leave the lists as they were.
 */
#include "Model/Sensors/CalibrationManager.h"
#include "Common/Files.h"
#include "Common/Xml.h"
#include "Support/Test.h"

#include <wx/sstream.h>
#include <wx/xml/xml.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class CalibrationFile : public eTest
{
protected:
    // Skips the file handling: the fragment becomes a document in memory and its root goes to the
    // manager. The assertion leaves just this helper, so after malformed text the calling test
    // carries on with empty lists.
    void parse(const wxString& body)
    {
        wxStringInputStream in{"<sensors>" + body + "</sensors>"};
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(in, "UTF-8"));
        manager.parseRoot(*document.GetRoot());
    }

    eCalibrationManager manager;
};

TEST(Sensors, hexadecimalDataTokens)
{
    struct eCase
    {
        const char* data;
        std::vector<int32_t> first;
    };
    // The expected values show the token rules. A leading space makes an empty first token that
    // reads as 0, but several spaces between tokens count as one separator. Reading stops at the
    // first character that is no hexadecimal digit, so 1G gives 1 and zz gives 0. Values beyond 32
    // signed bits stop at the nearest limit. The lowest one is written as -2147483647 - 1 because
    // 2147483648 does not fit an int.
    const std::vector<eCase> cases{
        {"1A 2B", {26, 43, 0}},
        {" 10 20", {0, 16, 32}},
        {"10   20", {16, 32, 0}},
        {"0x10 -A", {16, -10, 0}},
        {"FFFFFFFF 1G", {2147483647, 1, 0}},
        {"-FFFFFFFFFFFF 80000000", {-2147483647 - 1, 2147483647, 0}},
        {"1\t2 3", {1, 3, 0}}, // A tab stays inside its token, which reads as far as its digits go.
        {"zz 5", {0, 5, 0}},
    };
    for (const eCase& test : cases)
    {
        // The list has the requested length whatever the text holds; absent tokens leave zeroes.
        const std::vector<int32_t> values = parseHexValues(test.data, 12);
        ASSERT_EQ(values.size(), 12u);
        EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 3), test.first) << test.data;
    }
}

TEST_F(CalibrationFile, dataDefinitionsKeepTheirCountAndSkipThoseWithoutValues)
{
    // Two coils remain of the five v elements' owners and their neighbours: c1 and the nameless
    // one in the second coils section, which adds to the first. Data on the coil element itself
    // does not count, an empty data text drops the definition, and the element called other is
    // passed over.
    parse("<coils><coil name='c1'><v data='1A 2B'/></coil><coil name='skipped' data='1'/>"
          "<coil><v data=''/></coil><other><v data='1'/></other></coils>"
          "<injectors><injector name='i'><v data='1 2 3 4 5 6 7 8 9 A B C D'/></injector></injectors>"
          "<mafSensors><sensor name='m'><v data='1 2 3 4 5 6 7 8 9 A B C D E F 10 11 12 13'/></sensor></mafSensors>"
          "<coils><coil><v data='14'/></coil></coils>");
    ASSERT_EQ(manager.coils.size(), 2u);
    EXPECT_EQ(manager.coils[0].name(), "c1");
    EXPECT_EQ(manager.coils[0].values[0], 26);
    EXPECT_EQ(manager.coils[0].values[11], 0);
    // Coil values are divided by 20: 0x1A = 26, and 26 / 20 = 1.3.
    EXPECT_FLOAT_EQ(manager.coils[0].value(0), 1.3f);
    EXPECT_EQ(manager.coils[1].name(), "undefined coil");
    EXPECT_FLOAT_EQ(manager.coils[1].value(0), 1.0f);

    ASSERT_EQ(manager.injectors.size(), 1u);
    // Thirteen values were given and twelve fit, so the last one kept is C = 12, which is 0.012
    // after division by 1000.
    EXPECT_EQ(manager.injectors[0].values[11], 12);
    EXPECT_FLOAT_EQ(manager.injectors[0].value(11), 0.012f);
    ASSERT_EQ(manager.mafSensors.size(), 1u);
    // Nineteen values for twenty places: the last one read is 0x13, and the place after it is
    // filled with 0.
    EXPECT_EQ(manager.mafSensors[0].values[18], 0x13);
    EXPECT_EQ(manager.mafSensors[0].values[19], 0);
    EXPECT_EQ(manager.mafSensors[0].count(), 20);
}

TEST_F(CalibrationFile, temperatureSensorsTakeEachAttributesDefaultWhenItIsNoWholeNumber)
{
    // In the sensor named odd, a fraction, letters, trailing letters and a number too large for
    // the field each give way to that attribute's default. A leading space and a plus sign are
    // accepted. The sensor without a p child is dropped, so three remain.
    parse("<tempSensors><sensor name='plain'><p temp1='-30' temp2='20' temp3='150' value1='100000' value2='9000'"
          " value3='300'/></sensor><sensor><p/></sensor>"
          "<sensor name='odd'><p temp1='1.5' temp2='abc' temp3=' 7' value1='12x' value2='99999999999' value3='+8'/>"
          "</sensor><sensor name='no child'/></tempSensors>");
    ASSERT_EQ(manager.tempSensors.size(), 3u);
    const eTempSensorCal& plain = manager.tempSensors[0];
    EXPECT_THAT((std::vector{plain.temperature1, plain.temperature2, plain.temperature3, plain.value1, plain.value2,
                             plain.value3}),
                ElementsAre(-30, 20, 150, 100000, 9000, 300));
    const eTempSensorCal& empty = manager.tempSensors[1];
    EXPECT_EQ(empty.name, "undefined sensor");
    EXPECT_THAT((std::vector{empty.temperature1, empty.temperature2, empty.temperature3, empty.value1, empty.value2,
                             empty.value3}),
                ElementsAre(-40, 0, 120, 50000, 4000, 200));
    const eTempSensorCal& odd = manager.tempSensors[2];
    EXPECT_THAT((std::vector{odd.temperature1, odd.temperature2, odd.temperature3, odd.value1, odd.value2, odd.value3}),
                ElementsAre(-40, 0, 7, 50000, 4000, 8));
}

TEST_F(CalibrationFile, pressureSensorsReadEitherSeparatorAndWarnOfAnUnknownType)
{
    // Decimal point and decimal comma both work. Type names are case-sensitive: Gauge is unknown,
    // so it brings a warning and the type falls back to gauge, and the sensor is still kept.
    parse("<pressureSensors><sensor name='a'><p voltage1='2.5' voltage2='1,5' value1='100' value2='x'"
          " type='absolute'/></sensor><sensor name='s'><p type='gaugeSealed'/></sensor>"
          "<sensor name='G'><p type='Gauge'/></sensor></pressureSensors>");
    ASSERT_EQ(manager.pressureSensors.size(), 3u);
    const ePressureSensorCal& a = manager.pressureSensors[0];
    EXPECT_EQ(a.voltage1, 2.5);
    EXPECT_EQ(a.voltage2, 1.5);
    EXPECT_EQ(a.value1, 100);
    EXPECT_EQ(a.value2, 10);
    EXPECT_EQ(a.type, ePressureSensorType::absolute);
    EXPECT_EQ(manager.pressureSensors[1].type, ePressureSensorType::gaugeSealed);
    EXPECT_EQ(manager.pressureSensors[1].voltage1, 0.5);
    EXPECT_EQ(manager.pressureSensors[2].type, ePressureSensorType::gauge);
    EXPECT_THAT(prompter.messages, ElementsAre("Unknown 'sensorType'='Gauge' for pressure sensor 'G'."));
}

TEST_F(CalibrationFile, aMissingFileWarnsOnceWithItsPathAndAShippedLayoutLoads)
{
    const wxString folder = tempPath("data");
    manager.initialize(folder);
    const std::string warning = ("XML file '" + sensorsFilePath(folder) + "' not found!").utf8_string();
    // Taking the messages also clears them, which the later check for an empty list depends on.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(warning));
    EXPECT_TRUE(manager.tempSensors.empty());

    writeFile("data/Xml/VELLIX/sensors.xml", "<?xml version='1.0' encoding='UTF-8'?>\n<sensors>\n"
                                             "  <tempSensors><sensor name='t'><p temp1='-20'/></sensor></tempSensors>\n"
                                             "</sensors>\n");
    manager.initialize(folder);
    ASSERT_EQ(manager.tempSensors.size(), 1u);
    EXPECT_EQ(manager.tempSensors[0].temperature1, -20);
    EXPECT_TRUE(prompter.messages.empty());

    // Not well-formed: what was read stays.
    writeFile("data/Xml/VELLIX/sensors.xml", "<sensors><tempSensors>");
    manager.initialize(folder);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("is damaged")));
    // This sensor comes from the load before, as the damaged text contains none.
    EXPECT_EQ(manager.tempSensors.size(), 1u);
}

// Each warning is a box to close.
TEST_F(CalibrationFile, aFileWithAThousandUnknownTypesShowsTwentyWarningsAndHowManyMoreThereWere)
{
    std::string sensors;
    for (int i = 0; i < 1000; ++i)
        sensors += "<sensor name='G'><p type='Gauge'/></sensor>";
    writeFile("data/Xml/VELLIX/sensors.xml", "<sensors><pressureSensors>" + sensors + "</pressureSensors></sensors>");
    manager.initialize(tempPath("data"));

    // 1000 warnings less the 20 shown leave 980 for the closing line. The limit concerns messages
    // alone: the list still receives all 1000 sensors.
    std::vector<std::string> expected(20, "Unknown 'sensorType'='Gauge' for pressure sensor 'G'.");
    expected.push_back("980 further warnings were not shown.");
    EXPECT_EQ(prompter.messages, expected);
    EXPECT_EQ(manager.pressureSensors.size(), 1000u);
}

TEST_F(CalibrationFile, aFileNestedOrSwollenPastWhatAnyReaderTakesIsReportedAsDamaged)
{
    // Builds 300000 open elements with the given text after each. The comment and the CDATA
    // section contain a closing tag that is mere text, so a depth count that believed it would
    // stay level while the real nesting grows.
    const auto nested = [](const std::string& between) {
        std::string text = "<sensors>";
        for (int level = 0; level < 300000; ++level)
            text += "<a>" + between;
        return text;
    };
    std::string attributes = "<sensors><tempSensors><sensor name='t'><p";
    // The loop includes the limit itself, which makes one attribute too many. The long value below
    // is also one character over its limit.
    for (size_t n = 0; n <= xmlLimits.mostAttributes; ++n)
        attributes += " a" + std::to_string(n) + "='1'";
    const std::string longValue = "<sensors><coils><coil name='c'><v data='" +
                                  std::string(xmlLimits.longestAttributeValue + 1, '1') +
                                  "'/></coil></coils></sensors>";
    const wxString folder = tempPath("data");
    const std::string warning =
        ("XML file '" + sensorsFilePath(folder) + "' is damaged and cannot be read! No predefined sensors are offered.")
            .utf8_string();
    for (const std::string& text :
         {nested("<!--</a>-->"), nested("<![CDATA[</a>]]>"), nested(""),
          attributes + "/></sensor></tempSensors></sensors>", longValue, std::string{"<sensors><tempSensors>"}})
    {
        // The first 60 characters tell the cases apart; the whole texts would flood the output.
        SCOPED_TRACE(text.substr(0, 60));
        writeFile("data/Xml/VELLIX/sensors.xml", text);
        manager.initialize(folder);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(warning));
        EXPECT_TRUE(manager.tempSensors.empty());
        EXPECT_TRUE(manager.coils.empty());
    }

    // The suffix is needed because sensors.xml already exists as a file here. loadFile hands its
    // message back instead of showing it.
    createFolders(sensorsFilePath(folder) + ".d");
    EXPECT_EQ(manager.loadFile(sensorsFilePath(folder) + ".d"),
              "XML file '" + sensorsFilePath(folder) + ".d' cannot be read. Opened path is a folder, not a file!");
}
} // namespace

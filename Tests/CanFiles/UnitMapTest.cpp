/*
 * Checks how eUnitMap turns a unit's text into a registry unit with scale and offset, and how its
 * rules pass through a .unitmap file. convertUnit looks at the rules first and then at the
 * registry's own names; texts it cannot resolve are collected for a report until they are cleared.
 * Loading and saving also set the path and the modified flag and leave a message in failure, so
 * the tests check these together with the rules.
 */
#include "Model/CanFiles/UnitMap.h"
#include "Support/ModelTest.h"

namespace
{
class UnitMap : public eModelTest
{
protected:
    eUnitMap map;
};

TEST_F(UnitMap, MatchesRulesByCaseAndResolvesRegistryUnits)
{
    // A rule holds from, to, case sensitivity, scale and offset. An empty target is a valid
    // result: the unit counts as converted although it ends as noUnit, so RPM does not enter the
    // list of unconverted units.
    map.addRule({"RPM", "", false, 1, 0});
    map.addRule({"degC",
                 wxString::FromUTF8("\xC2\xB0"
                                    "C"),
                 true, 1, 0});
    map.addRule({"mV", "V", true, 0.001, 0});
    map.addRule({"furlong", "nonsense", true, 2, 3});
    eUnitMapResult result;
    for (const char* unit : {"RPM", "rpm", "Rpm"})
    {
        EXPECT_TRUE(map.convertUnit(unit, result)) << unit;
        EXPECT_EQ(result.unit, noUnit);
        EXPECT_EQ(result.unitText, "");
    }
    // A rule must match the whole text, so "rpms" does not fall under the RPM rule.
    EXPECT_FALSE(map.convertUnit("rpms", result));
    EXPECT_FALSE(map.convertUnit("DEGC", result)); // The rule counts case, and the registry has no such unit.
    ASSERT_TRUE(map.convertUnit("degC", result));
    EXPECT_EQ(result.unitText, wxString::FromUTF8("\xC2\xB0"
                                                  "C"));
    EXPECT_NE(result.unit, noUnit);
    ASSERT_TRUE(map.convertUnit("mV", result));
    EXPECT_EQ(result.unitText, "V");
    EXPECT_DOUBLE_EQ(result.scale, 0.001);
    ASSERT_TRUE(map.convertUnit("v", result)); // No rule: the registry's own name, in any case.
    EXPECT_EQ(result.unitText, "V");
    // The same result object was used for mV before, so the scale 1 shows that a call does not
    // keep the previous 0.001.
    EXPECT_EQ(result.scale, 1);
    EXPECT_TRUE(map.convertUnit("", result));

    // The rule matches, but its target is not a registry unit. The call reports failure and still
    // hands over the rule's scale and offset, so a caller can use them with a unit of its own. The
    // repeated call must not list furlong twice.
    EXPECT_FALSE(map.convertUnit("furlong", result));
    EXPECT_EQ(result.scale, 2);
    EXPECT_EQ(result.offset, 3);
    EXPECT_EQ(result.unit, noUnit);
    EXPECT_FALSE(map.convertUnit("furlong", result));
    EXPECT_THAT(map.unconvertedUnits(), testing::ElementsAre("rpms", "DEGC", "furlong"));
}

TEST_F(UnitMap, ReportsTenUnitsALine)
{
    EXPECT_EQ(map.unconvertedUnitsReport(), "OK");
    eUnitMapResult result;
    for (int i = 1; i <= 25; ++i)
        map.convertUnit(wxString::Format("u%d", i), result);
    const wxString report = map.unconvertedUnitsReport();
    EXPECT_TRUE(report.StartsWith("Following units were not converted (using 'user'):\nu1, u2, "));
    // The line break follows the separator of the tenth unit, so a full line ends in a comma and a
    // space. The last unit has neither.
    EXPECT_THAT(report.utf8_string(), testing::HasSubstr("u9, u10, \nu11, "));
    EXPECT_TRUE(report.EndsWith("u20, \nu21, u22, u23, u24, u25"));
    map.showUnconvertedUnits();
    EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre(report.utf8_string()));
    map.clearUnconvertedUnits();
    EXPECT_EQ(map.unconvertedUnitsReport(), "OK");
}

TEST_F(UnitMap, KeepsNineDecimalsThroughTheFile)
{
    // Added in the order unit10, unit2 and expected back with unit2 first: rules are in natural
    // order, where 2 comes before 10, while plain text order would put unit10 first.
    map.addRule({"unit10", "V", false, 0.001, -40});
    map.addRule({"unit2", "A", true, 0.000123456, 1.5});
    EXPECT_TRUE(map.isModified());
    const wxString path = tempPath("car.unitmap");
    ASSERT_TRUE(map.save(path));
    EXPECT_FALSE(map.isModified());
    const std::string text = readFile(path);
    EXPECT_THAT(text, testing::HasSubstr("<unit from=\"unit10\" to=\"V\" caseSensitive=\"0\" scale=\"0.001\" "
                                         "offset=\"-40\"/>"));
    EXPECT_THAT(text, testing::HasSubstr("scale=\"0.000123456\""));

    eUnitMap loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.rules(), map.rules());
    EXPECT_EQ(loaded.rules()[0].from, "unit2");
    EXPECT_EQ(loaded.path(), path);
    EXPECT_FALSE(loaded.isModified());
}

TEST_F(UnitMap, ReadsDefaultsForMissingOrOddAttributes)
{
    // An odd value falls back to a default instead of failing the load: scale "x" becomes 1, and
    // "false" or "yes" both leave the rule case sensitive, while "0" turns that off. A decimal
    // comma is accepted, so "1,5" is 1.5. Elements other than unit are skipped, which leaves three
    // rules.
    const wxString path = writeFile("odd.unitmap", "<UnitMap><unit from=\"a\" caseSensitive=\"false\" scale=\"x\"/>"
                                                   "<unit from=\"b\" caseSensitive=\"0\" scale=\"1,5\"/>"
                                                   "<other from=\"c\"/><unit from=\"c\" caseSensitive=\"yes\"/>"
                                                   "</UnitMap>");
    ASSERT_TRUE(map.load(path));
    ASSERT_EQ(map.rules().size(), 3u);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(map.rules()[0], (eUnitMapRule{"a", "", true, 1, 0}));
    EXPECT_EQ(map.rules()[1], (eUnitMapRule{"b", "", false, 1.5, 0}));
    EXPECT_TRUE(map.rules()[2].caseSensitive);
}

TEST_F(UnitMap, AFailedLoadLeavesAnEmptyUntitledList)
{
    const wxString good = writeFile("good.unitmap", "<UnitMap><unit from=\"a\"/></UnitMap>");
    const wxString wrongRoot = writeFile("wrong.unitmap", "<unitmap><unit from=\"a\"/></unitmap>");
    const wxString broken = writeFile("broken.unitmap", "<UnitMap><unit");
    const struct
    {
        wxString path, message;
    } cases[] = {
        {wrongRoot, "Expected 'UnitMap' as the root element in file '" + wrongRoot + "'."},
        {broken, "Could not load unit mapping file '" + broken + "'."},
        {tempPath("none.unitmap"), "Could not load unit mapping file '" + tempPath("none.unitmap") + "'."},
    };
    for (const auto& [path, message] : cases)
    {
        // Each case starts from a good load and one unconverted unit, so that there are rules, a
        // path and a list for the failed load to clear. The root element's name counts case, which
        // is why "unitmap" is refused.
        ASSERT_TRUE(map.load(good));
        eUnitMapResult result;
        map.convertUnit("nothing", result);
        EXPECT_FALSE(map.load(path));
        EXPECT_EQ(map.failure, message);
        EXPECT_TRUE(map.rules().empty());
        EXPECT_TRUE(map.unconvertedUnits().empty());
        EXPECT_EQ(map.path(), "");
        EXPECT_FALSE(map.isModified());
    }
}

TEST_F(UnitMap, ASaveThatFailsChangesNothing)
{
    map.addRule({"a", "V", true, 1, 0});
    const wxString path = tempPath("no/such/folder/x.unitmap");
    EXPECT_FALSE(map.save(path));
    EXPECT_EQ(map.failure, "Could not save unit mapping file '" + path + "'.");
    // The rules still count as unsaved and the path is not taken over, so a later save is still
    // known to be needed.
    EXPECT_TRUE(map.isModified());
    EXPECT_EQ(map.path(), "");
}
} // namespace

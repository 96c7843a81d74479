/*
 * Loads an XML description, changes raw values in memory and checks what theProjectStructure then
 * reports: which items the control rules show, how arrays and overrides expand, and which output
 * assignments collide. A test starts by loading either the shipped description or a small scope
 * with the id test, since every lookup goes through the loaded model. Complaints about the XML are
 * collected in prompter.messages and compared like any other result.
 */
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/ControlRules.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

namespace
{
class ProjectStructure : public eTest
{
protected:
    void loadScope(const std::string& body, std::string_view structs = {})
    {
        loadExtendedDescription(*this, structs, R"(<scope id="test" name="Test">)" + body + "</scope>");
    }

    // A wrong path ends in fatalError, so callers may use the reference without a null check.
    static ePItem& item(const wxString& path)
    {
        ePItem* found = theProjectStructure->findItemByPath(path, true);
        if (!found)
            fatalError("There is no item " + path);
        return *found;
    }

    // The reference cast throws std::bad_cast if the path leads to an item that is not a property.
    static ePProperty& setting(const wxString& path) { return dynamic_cast<ePProperty&>(item(path)); }

    static void set(const wxString& path, int32_t raw)
    {
        setting(path).item->setRawValue(getValuePointer(setting(path).base), raw);
        // Has to follow the write, because the rules are to be judged on the new value.
        setting(path).onValueChanged();
    }

    // Of the one-letter ids in the test scope, those that the rules show.
    static std::string shown(std::string ids)
    {
        // Erasing keeps the remaining ids in order, so an expected string must list them in the
        // order passed in.
        std::erase_if(ids, [](char id) { return !item(wxString{"test/"} + id).ruleState; });
        return ids;
    }

    eModelObjects modelObjects;
};

// The type is signed so that a test can store values such as -1.
std::string variables(std::string_view oneLetterIds)
{
    std::string xml;
    for (const char id : oneLetterIds)
        xml += std::string{"<variable type=\"s8\" id=\""} + id + "\"/>";
    return xml;
}
}

TEST_F(ProjectStructure, ASettingThatARuleReadsHidesAndShowsItsTargets)
{
    loadShippedDescription();
    // Relies on the shipped default of knock/enable letting the rule hold before anything is set.
    EXPECT_TRUE(item("knock/detection").ruleState);
    set("knock/enable", 0);
    EXPECT_FALSE(item("knock/detection").ruleState);
    set("knock/enable", 1);
    EXPECT_TRUE(item("knock/detection").ruleState);

    set("outputs/coolantFan1/mode", 2);
    EXPECT_TRUE(item("outputs/coolantFan1/outputSlow").ruleState);
    EXPECT_FALSE(item("outputs/coolantFan0/outputSlow").ruleState) << "each instance has rules of its own";
}

TEST_F(ProjectStructure, ATargetIsShownOnlyWhenEveryRuleSaysSo)
{
    // The ! negates only the target it precedes: with x set, b is hidden while a and c are
    // allowed. A nested rule also needs its outer rule to hold, so d is hidden whenever x is 0.
    // The group adds nothing to the path of c.
    loadScope(variables("xyabcde") + R"(
        <control>x: a ! b c<control>y ≺= -1: !d</control></control>
        <group name="G"><control>y ≻ x: c</control></group>
        <control>x || y: e</control>)");
    ASSERT_THAT(prompter.messages, IsEmpty());

    // For x=0, y=5 the rule y ≻ x holds, yet c stays hidden because the rule on x fails. For x=1,
    // y=-1 the nested rule hides d, and c fails since -1 is not above 1.
    const struct
    {
        int x, y;
        const char* expected;
    } cases[] = {{0, 0, "b"}, {0, 5, "be"}, {1, 0, "ade"}, {1, 2, "acde"}, {1, -1, "ae"}};
    for (const auto& [x, y, expected] : cases)
    {
        set("test/x", x);
        set("test/y", y);
        EXPECT_EQ(shown("abcde"), expected) << x << ' ' << y;
    }
}

TEST_F(ProjectStructure, RulesReadOtherSettingsByPath)
{
    // The path ../x climbs from inner to test, passing over the group, while engine/cylindersCount
    // is looked up from the top.
    loadScope(R"(
        <variable id="x" type="u8"/>
        <group name="G"><scope id="inner" name="Inner">)" +
              variables("abc") + R"(
          <control>../x: a</control>
          <control>engine/cylindersCount == 6: b</control>
          <control>missing: c gone</control>
        </scope></group>)");
    // Both faults of the one control are gathered into a single message.
    EXPECT_THAT(prompter.messages, ElementsAre("Linking <control> for struct 'inner':\n\n"
                                               " - input variable not found: missing\n"
                                               " - target property not found: gone\n"));
    EXPECT_FALSE(item("test/inner/a").ruleState || item("test/inner/b").ruleState);
    set("test/x", 1);
    set("engine/cylindersCount", 6);
    EXPECT_TRUE(item("test/inner/a").ruleState && item("test/inner/b").ruleState);
    // The missing input does not release c: a target that was found stays hidden because its rule
    // cannot hold.
    EXPECT_FALSE(item("test/inner/c").ruleState);
}

TEST_F(ProjectStructure, ABadExpressionIsReportedAndHasNoEffect)
{
    const std::pair<const char*, const char*> cases[] = {
        {"!en", "identifier expected at start of an expression."},
        {"mode = 2", "use '==' for equals operator."},
        {"mode < 2", "unrecognized condition."},
        {"mode == -", "identifier or integer constant expected at right side of an expression."},
        {"mode == 0x10", "junk at the end of an expression."},
        {"a && b && c", "junk at the end of an expression."},
    };
    for (const auto& [text, error] : cases)
    {
        EXPECT_FALSE(parseControlExpression(text).parsed);
        // Exactly one message is expected per case, so the messages of earlier cases must be gone
        // by then.
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(EndsWith(error))) << text;
    }

    loadScope(variables("xabc") + "<control>x = 1: a</control><control>x b</control><control>: c</control>");
    // Three controls give two messages: the one with nothing before its colon is accepted and
    // hides c, while a and b stay shown.
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(shown("abc"), "ab") << "an empty expression never holds";
}

TEST_F(ProjectStructure, ArraysAreExpandedAndFollowTheirCount)
{
    // The empty override-item takes the place of the first pin, so the limit of 7 reaches pin1
    // alone.
    loadScope(R"(
        <variable id="n" type="u8" default="2"/>
        <channel id="t$" name="Temperature $" type="u32" count="3" countLimitId="test/n"/>
        <variable id="pin" name="Pin $" type="eTestPin" count="2">
          <override-item/>
          <override-item><override-variable id="level" name="Own" unit="" max="7"/></override-item>
        </variable>)",
              R"(<struct id="eTestPin"><variable id="level" name="Level" type="u8" unit="V"/></struct>)");

    // Child 0 is n, so the three channels are children 1 to 3. With n at its default of 2, the
    // third lies beyond the count.
    const auto& second = dynamic_cast<ePChannel&>(*item("test").children.at(2));
    const auto& third = dynamic_cast<ePChannel&>(*item("test").children.at(3));
    EXPECT_EQ(third.name, "Temperature 3");
    // Neighbouring u32 elements are two channel numbers apart, so a channel number is no element
    // index.
    EXPECT_EQ(third.channel, second.channel + 2);
    EXPECT_TRUE(second.isWithinCount());
    EXPECT_FALSE(third.isWithinCount());

    EXPECT_FALSE(setting("test/pin0/level").maxOverride);
    EXPECT_EQ(setting("test/pin1/level").maxOverride, 7);
    EXPECT_EQ(setting("test/pin1/level").unitOverride, wxString{});

    std::vector<ePItem*> path;
    // The scope is matched regardless of case, and path receives the ancestors without the item
    // itself. With false as the last argument, the display name is searched, here the overriding
    // one.
    EXPECT_EQ(theProjectStructure->findItem("TEST", "pin1/level", path, true), &item("test/pin1/level"));
    EXPECT_THAT(path, ElementsAre(&item("test"), &item("test/pin1")));
    EXPECT_EQ(theProjectStructure->findItem("Test", "Own", path, false), &item("test/pin1/level"));
}

TEST_F(ProjectStructure, ThePasswordAndThePinsAreNoSettings)
{
    loadShippedDescription();
    EXPECT_FALSE(theProjectStructure->findItemByPath("ecu/passwordStr"));
    EXPECT_FALSE(theProjectStructure->findScope("Resources"));
    // The output list still reaches its property although the Resources scope cannot be found.
    EXPECT_EQ(theProjectStructure->outputs[28].property->name, "Auxiliary 2");
}

TEST_F(ProjectStructure, ABridgeConflictsWithItsHalves)
{
    loadShippedDescription();
    // These numbers must agree with the shipped description, where the bridge is the master of
    // both halves.
    constexpr int halfA = 44, halfB = 48, bridge = 52, shareable = 5;
    const ePProperty* tacho = &setting("outputs/tacho/output");
    ePProperty* speedometer = &setting("outputs/speedometer/output");
    EXPECT_THAT(theProjectStructure->outputsWithMaster(bridge), ElementsAre(halfA, halfB));

    const struct
    {
        int taken, wanted;
        bool conflict;
    } cases[] = {{halfA, halfA, true},  {halfA, halfB, false},         {halfA, bridge, true},
                 {bridge, halfB, true}, {shareable, shareable, false}, {0, 1000, false}};
    for (const auto& [taken, wanted, conflict] : cases)
    {
        set("outputs/tacho/output", taken);
        EXPECT_EQ(theProjectStructure->isOutputConflict(wanted, speedometer), conflict) << taken << ' ' << wanted;
        // A selector never conflicts with its own assignment, even when it asks for the bridge
        // while holding one half.
        EXPECT_FALSE(theProjectStructure->isOutputConflict(wanted, tacho));
    }

    set("outputs/speedometer/output", halfB | outputConflictMark);
    // The last case left tacho at 0, so halfB is free and the marked speedometer is listed for the
    // bridge. Once tacho takes halfB, neither selector is listed.
    EXPECT_THAT(theProjectStructure->selectorsForOutput(bridge), ElementsAre(speedometer));
    set("outputs/tacho/output", halfB);
    EXPECT_THAT(theProjectStructure->selectorsForOutput(bridge), IsEmpty());
    // The speedometer still holds halfB with the mark, but the entry names the tachometer.
    EXPECT_EQ(theProjectStructure->collectResourceUsers(eResourceType::output).find(halfB)->second,
              "Outputs Tachometer Output");
}

/*
 * Points the help database at the installed help and loads it before each test body. The tests
 * then look up items by path in the project structure and check their help text. One list of paths
 * comes from the default desktop layout, the other stands in its test. A path without an item ends
 * the test there, while a poor text lets the loop go on.
 */
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Help/HelpFixture.h"
#include "Model/Description/ProjectStructure.h"

#include <wx/xml/xml.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The help as it is installed, not a test's copy.
class ShippedHelp : public HelpContent
{
protected:
    ShippedHelp()
    {
        theHelpDatabase->setResourceFolders(resourcePath("Help"));
        load(false);
    }
};

// The tables that the desktops show before the user has changed them.
std::vector<wxString> tablesOfTheDefaultDesktops()
{
    std::vector<wxString> paths;
    wxXmlDocument layout;
    // A layout that does not load gives an empty list, which the caller's size check turns into a
    // failure. Without that check its loop would pass with nothing tested.
    if (!layout.Load(xmlDataPath("programDefault.vellixlayout")))
        return paths;
    // A std::function, since the lambda has to call itself by name.
    const std::function<void(const wxXmlNode*)> walk = [&](const wxXmlNode* node) {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            if (child->GetName() == "window" && child->GetAttribute("type") == "Table")
                paths.push_back(child->GetAttribute("path"));
            // Goes below each child, a table too, so tables nested at any depth are found, in the
            // order of the file.
            walk(child);
        }
    };
    walk(layout.GetRoot());
    return paths;
}

void expectWrittenHelp(const ePItem& item, const wxString& what)
{
    EXPECT_THAT(item.helpText().utf8_string(), HasSubstr("--")) << what;
    EXPECT_THAT(item.helpText().utf8_string(), Not(HasSubstr("This is a"))) << what;
    EXPECT_THAT(item.helpText().utf8_string(), Not(HasSubstr("{#"))) << what;
}
}

TEST_F(ShippedHelp, theTablesOfTheDefaultDesktopsSayWhatTheyDoHowToTuneThemAndWhatToBewareOf)
{
    const std::vector<wxString> tables = tablesOfTheDefaultDesktops();
    ASSERT_GE(tables.size(), 3u);
    for (const wxString& path : tables)
    {
        const ePItem* table = theProjectStructure->findItemByPath(path);
        ASSERT_TRUE(table) << path;
        expectWrittenHelp(*table, path);
        for (const char* part : {"X axis", "How to tune it", "Caution"})
            EXPECT_THAT(table->helpText().utf8_string(), HasSubstr(part)) << path;
    }
}

TEST_F(ShippedHelp, theSettingsATunerMeetsFirstHaveWrittenHelp)
{
    for (const char* path : {"engine/rpmLimiter/targetBase", "engine/rpm", "engine/efficiencyLoad", "fuel/lambdaTarget",
                             "fuel/rail1/injSetup/deadTime", "ignition/angle/lock", "trigger/firstTriggerAngle",
                             "trigger/primary/pattern", "trigger/secondary/pattern", "sensors/map/sensor/calibration",
                             "sensors/clt/calibration", "sensors/lambda0", "ignition/coils/controlMethod"})
    {
        const ePItem* item = theProjectStructure->findItemByPath(path);
        ASSERT_TRUE(item) << path;
        expectWrittenHelp(*item, path);
    }
}

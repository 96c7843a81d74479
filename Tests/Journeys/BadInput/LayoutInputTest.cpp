// Damaged layouts, loaded into the real main frame.
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Driver.h"
#include "Model/Project/ProjectXml.h"
#include "Samples.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/ChildrenManager.h"

namespace
{
// The layout once for each of its desktops, with that one alone, since only the panes that are shown read their
// settings.
std::vector<std::string> singleDesktopLayouts(const wxXmlDocument& layout)
{
    std::vector<std::string> layouts;
    const size_t count = xmlChildren(findXmlChild(layout.GetRoot(), "desktops")).size();
    for (size_t kept = 0; kept < count; ++kept)
    {
        const wxXmlDocument copy = layout;
        std::vector<wxXmlNode*> desktops = xmlChildren(findXmlChild(copy.GetRoot(), "desktops"));
        desktops.erase(desktops.begin() + kept);
        std::ranges::for_each(desktops, deleteXmlNode);
        layouts.push_back(xmlText(copy));
    }
    return layouts;
}

using BadLayoutInput = eOfflineApplicationTest;

TEST_F(BadLayoutInput, Layout)
{
    const auto save = [&] {
        EXPECT_TRUE(theChildrenManager->saveDesktops(tempPath("saved.vellixlayout")));
        return readFile(tempPath("saved.vellixlayout"));
    };

    // As the program saves them, with all the settings of their panes.
    std::vector<std::string> samples = singleDesktopLayouts(*loadXmlFile(xmlDataPath("programDefault.vellixlayout")));
    for (std::string& sample : samples)
    {
        ASSERT_TRUE(theChildrenManager->loadDesktops(writeInput(tempPath("in.vellixlayout"), asBytes(sample))));
        processEvents();
        sample = save();
    }

    const auto read = [&](eMutator& mutator) {
        return theChildrenManager->loadDesktops(
            writeInput(tempPath("in.vellixlayout"), mutator.mutateXml(mutator.pick(samples))));
    };
    const auto paint = [&](eMutator& mutator) {
        processEvents();
        if (mutator.oneIn(8))
            waitForTicks();
    };
    feedBadInput(prompter, {10, read, save, paint});
}
}

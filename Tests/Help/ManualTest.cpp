#include "Common/Files.h"
#include "Common/Text.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Help/HelpManual.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>

#include <set>

namespace
{
class Manual : public eOfflineApplicationTest
{
protected:
    void TearDown() override
    {
        releaseHelpManual();
        eOfflineApplicationTest::TearDown();
    }
};

// Every topic that F1 or a Help tool can ask for: those of the panes that the user can open, and those of the element
// dialogs.
std::set<wxString> topicsOfTheProgram()
{
    std::set<wxString> topics;
    const ePaneCatalogue catalogue;
    for (const eMainTreeNode& node : catalogue.nodes())
    {
        if (node.isFolder())
            continue;
        eContainerPane* pane = thePaneFactory->createPaneByType(theMainFrame.get(), node.pane);
        if (!pane)
            continue;
        if (const wxString topic = pane->helpTopic(); !topic.empty())
            topics.insert(normaliseHelpTopic(topic));
        pane->Destroy();
    }
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
    {
        if (theAdapterRegistry->kind(kind).isEnabled() && !theAdapterRegistry->kind(kind).plainLabel().empty())
            topics.insert(normaliseHelpTopic(theAdapterRegistry->kind(kind).plainLabel()));
    }
    // The program blocks' dialogs are named after the block: "New Number", "Edit Logical function".
    for (int type = 0; type < blockType::count; ++type)
    {
        if (const eBlockHandler* block = theAdapterRegistry->program().handler(type))
            topics.insert(normaliseHelpTopic("Edit " + block->label()));
    }
    return topics;
}
}

TEST(HelpManual, topicsAreNormalised)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Help", "Welcome"},
        {"Edit Help", "Welcome"},
        {"New Number", "Number"},
        {"Other - Logic", "Logic"},
        {"Emulator - Keypad", "Keypad"},
        {"Table Help Edit x", "Table Welcome x"},
        {"Project Tree", "Project Tree"},
    };
    for (const auto& [topic, normal] : cases)
        EXPECT_EQ(normaliseHelpTopic(topic), normal) << topic;
}

TEST_F(Manual, everyTopicThatTheProgramCanAskForIsAPageOfTheBook)
{
    const std::set<wxString> topics = topicsOfTheProgram();
    for (const char* expected : {"Welcome", "graphLog", "Project Tree", "All Settings", "Scope"})
        EXPECT_TRUE(topics.contains(expected)) << expected;

    if (const char* dump = std::getenv("VELLIX_DUMP_HELP_TOPICS"))
    {
        wxString all;
        for (const wxString& topic : topics)
            all += topic + "\n";
        ASSERT_TRUE(tryWriteFile(dump, toUtf8(all)));
    }
    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(helpBookPath()));
    for (const wxString& topic : topics)
        EXPECT_FALSE(book.FindPageByName(topic).empty()) << "The manual has no topic \"" << topic << "\"";
}

TEST_F(Manual, f1InAGraphLogOpensTheManualThereOnce)
{
    openPane(paneType::graphLog);
    pressKey("F1");
    EXPECT_EQ(theHelpManual().getTopic(), "graphLog");
    wxHtmlHelpWindow* window = theHelpManual().controller()->GetHelpWindow();
    ASSERT_TRUE(window);
    EXPECT_THAT(window->GetHtmlWindow()->GetOpenedPage().utf8_string(), testing::EndsWith("graph-log.htm"));
    // Shown as a page, not as its source.
    EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "graphLog");

    openPane(paneType::projectTree);
    pressKey("F1");
    EXPECT_EQ(theHelpManual().getTopic(), "Project Tree");
    EXPECT_EQ(theHelpManual().initialisations(), 1);
    EXPECT_THAT(window->GetHtmlWindow()->GetOpenedPage().utf8_string(), testing::EndsWith("project-tree.htm"));
}

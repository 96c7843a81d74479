#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Platform/IndependentWindow.h"
#include "Support/Windows/ApplicationTest.h"
#include "Support/Windows/Stacking.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Sensors/AssignmentsDialog.h"
#include "UI/wx/KeyBindings.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>

#include <map>
#include <regex>
#include <set>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>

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

// Every topic that F1 or a Help tool can ask for: those of every pane type, of the panes that the catalogue offers for
// the description, and of the element dialogs.
std::set<wxString> topicsOfTheProgram()
{
    std::set<wxString> topics;
    const auto addTopicOf = [&](const ePaneId& id) {
        eContainerPane* pane = thePaneFactory->createPaneByType(theMainFrame.get(), id);
        if (!pane)
            return;
        if (const wxString topic = pane->helpTopic(); !topic.empty())
            topics.insert(normaliseHelpTopic(topic));
        pane->Destroy();
    };
    for (const wxString& type : thePaneFactory->types())
        addTopicOf({type, {}});
    const ePaneCatalogue catalogue;
    for (const eMainTreeNode& node : catalogue.nodes())
    {
        if (!node.isFolder())
            addTopicOf(node.pane);
    }
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
    {
        if (theAdapterRegistry->kind(kind).isEnabled() && !theAdapterRegistry->kind(kind).plainLabel().empty())
            topics.insert(normaliseHelpTopic(theAdapterRegistry->kind(kind).plainLabel()));
    }
    // The dialogs and panes that name their topic in the table.
    for (int topic = 0; topic < static_cast<int>(eHelpTopic::count); ++topic)
        topics.insert(normaliseHelpTopic(helpTopicName(static_cast<eHelpTopic>(topic))));
    // The program blocks' dialogs are named after the block: "New Number", "Edit Logical function".
    for (int type = 0; type < blockType::count; ++type)
    {
        if (const eBlockHandler* block = theAdapterRegistry->program().handler(type))
            topics.insert(normaliseHelpTopic("Edit " + block->label()));
    }
    return topics;
}

wxString bookFolder()
{
    return wxFileName{helpBookPath()}.GetPath();
}

// The targets of the links of a page, and the anchors that it defines.
struct ePageLinks
{
    std::vector<wxString> targets;
    std::set<wxString> anchors;
    std::vector<wxString> pictures;
};

ePageLinks linksOf(const wxString& file)
{
    ePageLinks links;
    const std::optional<eBytes> bytes = tryReadFile(joinPath(bookFolder(), file));
    const std::string text = bytes ? std::string{bytes->begin(), bytes->end()} : std::string{};
    static const std::regex href{R"re(<a href="([^"]*)")re"}, name{R"re(<a name="([^"]*)")re"},
        picture{R"re(<img src="([^"]*)")re"};
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it)
        links.pictures.push_back(wxString::FromUTF8((*it)[1].str()));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator(); ++it)
        links.targets.push_back(wxString::FromUTF8((*it)[1].str()));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        links.anchors.insert(wxString::FromUTF8((*it)[1].str()));
    return links;
}

// A page of the book, with an anchor in it where the address has one.
bool leadsToAPlace(const wxString& address, const wxString& from)
{
    const wxString file = address.BeforeFirst('#').empty() ? from : address.BeforeFirst('#');
    if (!wxFileName::FileExists(joinPath(bookFolder(), file)))
        return false;
    return !address.Contains("#") || linksOf(file).anchors.contains(address.AfterFirst('#'));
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

TEST_F(Manual, everyTopicThatTheProgramCanAskForHasAPlaceOfItsOwnInTheBook)
{
    const std::set<wxString> topics = topicsOfTheProgram();
    for (const char* expected : {"Welcome", "graphLog", "Project Tree", "All Settings", "Scope", "Fuel",
                                 "Fuel Lambda target Table 1", "Number", "Long term fuel trim table"})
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
    // Not one general page for many topics: each topic leads to its own page, or its own part of one.
    std::map<wxString, wxString> topicOfPlace;
    for (const wxString& topic : topics)
    {
        const wxString place = book.FindPageByName(topic);
        ASSERT_FALSE(place.empty()) << "The manual has no topic \"" << topic << "\"";
        const wxString address = wxFileName{place}.GetFullName();
        EXPECT_TRUE(leadsToAPlace(address, {})) << topic << " leads to " << address;
        const auto [where, isNew] = topicOfPlace.emplace(address, topic);
        EXPECT_TRUE(isNew) << topic << " and " << where->second << " share " << address;
    }
}

TEST_F(Manual, theContentsReachEveryPageAndEveryLinkLeadsToAPlace)
{
    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(helpBookPath()));
    std::set<wxString> inContents;
    int deepest = 0;
    const wxHtmlHelpDataItems& contents = book.GetContentsArray();
    for (size_t at = 0; at < contents.size(); ++at)
    {
        const wxHtmlHelpDataItem& item = contents[at];
        const wxString address = wxFileName{item.GetFullPath()}.GetFullName();
        EXPECT_TRUE(leadsToAPlace(address, {})) << item.name << " leads to " << address;
        inContents.insert(address.BeforeFirst('#'));
        deepest = std::max(deepest, item.level);
    }
    // The groups of settings under the settings grid, their tables under them.
    EXPECT_GE(deepest, 3);

    wxArrayString pages;
    wxDir::GetAllFiles(bookFolder(), &pages, "*.htm", wxDIR_FILES);
    ASSERT_GE(pages.size(), 30u);
    for (const wxString& path : pages)
    {
        const wxString page = wxFileName{path}.GetFullName();
        EXPECT_TRUE(inContents.contains(page)) << page << " is not in the contents";
        const ePageLinks links = linksOf(page);
        for (const wxString& target : links.targets)
            EXPECT_TRUE(leadsToAPlace(target, page)) << page << " links to " << target;
        for (const wxString& picture : links.pictures)
        {
            wxImage image;
            EXPECT_TRUE(image.LoadFile(joinPath(bookFolder(), picture), wxBITMAP_TYPE_PNG))
                << page << " shows " << picture << ", which is not a picture of the book";
        }
    }
}

// A tuner learns a window from its picture: each chapter of a window shows it, and every picture that is made for the
// book is shown by a chapter.
TEST_F(Manual, theChaptersOfTheWindowsShowTheirPicturesAndEveryPictureHasAChapter)
{
    const char* const chapters[] = {"aps-tuner.htm",     "dbw-tuner.htm",      "vvt-tuner.htm",   "sensor-wizards.htm",
                                    "output-tester.htm", "assignments.htm",    "obd2-errors.htm", "can-receive.htm",
                                    "can-transmit.htm",  "can-files.htm",      "unit-maps.htm",   "firmware.htm",
                                    "passwords.htm",     "old-projects.htm",   "desktops.htm",    "keys.htm",
                                    "small-devices.htm", "device-selector.htm"};
    for (const char* chapter : chapters)
        EXPECT_FALSE(linksOf(chapter).pictures.empty()) << chapter << " shows no picture of its window";

    std::set<wxString> shown;
    wxArrayString pages;
    wxDir::GetAllFiles(bookFolder(), &pages, "*.htm", wxDIR_FILES);
    for (const wxString& path : pages)
        for (const wxString& picture : linksOf(wxFileName{path}.GetFullName()).pictures)
            shown.insert(wxFileName{picture}.GetFullName());
    wxArrayString pictures;
    wxDir::GetAllFiles(joinPath(bookFolder(), "pictures"), &pictures, "*.png", wxDIR_FILES);
    ASSERT_FALSE(pictures.empty());
    for (const wxString& path : pictures)
        EXPECT_TRUE(shown.contains(wxFileName{path}.GetFullName()))
            << wxFileName{path}.GetFullName() << " is a picture that no chapter shows";
}

TEST_F(Manual, f1InAGraphLogOpensTheManualThereOnce)
{
    openPane(paneType::graphLog);
    pressKey("F1");
    EXPECT_EQ(theHelpManual().getTopic(), "graphLog");
    wxHtmlHelpWindow* window = theHelpManual().controller()->GetHelpWindow();
    ASSERT_TRUE(window);
    EXPECT_THAT(window->GetHtmlWindow()->GetOpenedPage().utf8_string(), testing::EndsWith("graph-log.htm"));
    // Shown as a page, not as its source, beside the contents.
    EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "Graph log");
    ASSERT_TRUE(window->GetTreeCtrl());
    EXPECT_TRUE(window->GetTreeCtrl()->IsShownOnScreen());
    EXPECT_GT(window->GetTreeCtrl()->GetCount(), 100u);

    openPane(paneType::projectTree);
    pressKey("F1");
    EXPECT_EQ(theHelpManual().getTopic(), "Project Tree");
    EXPECT_EQ(theHelpManual().initialisations(), 1);
    EXPECT_THAT(window->GetHtmlWindow()->GetOpenedPage().utf8_string(), testing::EndsWith("project-tree.htm"));

    // A table's page is its part of the page of its group.
    openPane(paneType::table, "fuel/lambdaTarget/base1");
    pressKey("F1");
    EXPECT_EQ(theHelpManual().getTopic(), "Fuel Lambda target Table 1");
    EXPECT_THAT(window->GetHtmlWindow()->GetOpenedPage().utf8_string(),
                testing::EndsWith("fuel.htm#lambda-target-table-1"));
    // The contents show where the page lies.
    const wxTreeItemId selected = window->GetTreeCtrl()->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    EXPECT_EQ(window->GetTreeCtrl()->GetItemText(selected), "Lambda target Table 1");
}

// Exit ends the program while the manual is open, or hidden after the user closed it: the toolkit ends the program
// when the main frame has gone only if no other top-level window holds it.
// Each topic that a window names opens its own chapter in the real viewer, and not the contents in place of it.
TEST_F(Manual, everyTopicThatAWindowNamesOpensItsChapter)
{
    const wxString contents = "welcome.htm";
    std::map<wxString, wxString> topicOfPage;
    for (int at = 0; at < static_cast<int>(eHelpTopic::count); ++at)
    {
        const auto topic = static_cast<eHelpTopic>(at);
        const wxString name = helpTopicName(topic);
        EXPECT_TRUE(theHelpManual().showTopic(name)) << "The manual has no chapter \"" << name << "\"";
        wxHtmlHelpWindow* window = theHelpManual().controller()->GetHelpWindow();
        ASSERT_TRUE(window);
        wxString place = wxFileName{window->GetHtmlWindow()->GetOpenedPage()}.GetFullName();
        if (const wxString anchor = window->GetHtmlWindow()->GetOpenedAnchor(); !anchor.empty() && !place.Contains("#"))
            place += "#" + anchor;
        if (topic != eHelpTopic::welcome)
        {
            EXPECT_NE(place.BeforeFirst('#'), contents) << name;
        }
        EXPECT_FALSE(window->GetHtmlWindow()->GetOpenedPageTitle().empty()) << name << " opens " << place;
        const auto [where, isNew] = topicOfPage.emplace(place, name);
        EXPECT_TRUE(isNew) << name << " and " << where->second << " both open " << place;
    }
}

TEST_F(Manual, escapePutsTheManualAway)
{
    showHelpTopic(theMainFrame.get(), helpTopicName(eHelpTopic::dbwTuner));
    showAndActivate(theHelpManual().frame());
    ASSERT_TRUE(theHelpManual().frame()->IsShown());
    pressKey("Escape");
    EXPECT_FALSE(theHelpManual().frame()->IsShown());
    // It opens again where it was asked to.
    EXPECT_TRUE(showHelpTopic(theMainFrame.get(), helpTopicName(eHelpTopic::vvtTuner)));
    EXPECT_TRUE(theHelpManual().frame()->IsShown());
    EXPECT_THAT(theHelpManual().controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().utf8_string(),
                testing::EndsWith("vvt-tuner.htm"));
}

TEST_F(Manual, f1InADialogOpensItsChapter)
{
    wxString page;
    withModalDialog(
        [] {
            eAssignedOutputsDialog dialog{theMainFrame.get()};
            dialog.ShowModal();
        },
        [&](wxDialog& running) {
            pressKey("F1");
            if (theHelpManual().controller())
                page = theHelpManual().controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
            running.EndModal(wxID_CANCEL);
        });
    EXPECT_EQ(theHelpManual().getTopic(), "Assigned outputs");
    EXPECT_THAT(page.utf8_string(), testing::EndsWith("assignments.htm#outputs"));
}

TEST_F(Manual, theManualKeepsNoProgramRunningOnceTheMainFrameHasGone)
{
    openPane(paneType::graphLog);
    pressKey("F1");
    ASSERT_TRUE(theHelpManual().frame());
    EXPECT_FALSE(theHelpManual().frame()->ShouldPreventAppExit());
    theHelpManual().frame()->Close();
    EXPECT_FALSE(theHelpManual().frame()->IsShown());
    EXPECT_FALSE(theHelpManual().frame()->ShouldPreventAppExit());
}

namespace
{
wxToolBar* toolBarWithHelp(wxWindow* window)
{
    if (auto* bar = dynamic_cast<wxToolBar*>(window); bar && bar->FindById(wxID_HELP))
        return bar;
    for (wxWindow* child : window->GetChildren())
    {
        if (wxToolBar* found = toolBarWithHelp(child))
            return found;
    }
    return nullptr;
}
}

TEST_F(Manual, theHelpToolOfAPaneOpensItsPage)
{
    const std::pair<ePaneId, const char*> panes[] = {
        {{paneType::table, "ignition/angle/base1"}, "Ignition Angle Table 1"},
        {{paneType::longTermFuelTrimTable, {}}, "Long term fuel trim table"},
        {{paneType::scope, {}}, "Scope"},
        {{paneType::projectTree, {}}, "Project Tree"},
    };
    for (const auto& [id, topic] : panes)
    {
        wxToolBar* bar = toolBarWithHelp(&openPane<eContainerPane>(id.type, id.path));
        ASSERT_TRUE(bar) << topic;
        wxCommandEvent click{wxEVT_TOOL, wxID_HELP};
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
        EXPECT_EQ(theHelpManual().getTopic(), topic);
        ASSERT_TRUE(theHelpManual().frame());
        EXPECT_TRUE(theHelpManual().frame()->IsShown()) << topic;
        theHelpManual().frame()->Hide();
    }
}

TEST_F(Manual, theManualOpenedFromAModalDialogTakesInputWhileTheDialogRuns)
{
    wxDialog dialog{theMainFrame.get(), wxID_ANY, "New Number"};
    bool navigationHidden = false;
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog& running) {
                        showHelpTopic(&running, running.GetTitle());
                        // Placed by the window manager, and in front.
                        showAndActivate(theHelpManual().frame());
                        wxHtmlHelpWindow* window = theHelpManual().controller()->GetHelpWindow();
                        // The tool bar's first tool shows and hides the contents.
                        wxToolBar* bar = window->GetToolBar();
                        clickAt(bar, {bar->GetToolSize().x / 2 + bar->GetMargins().x, bar->GetClientSize().y / 2});
                        navigationHidden = !window->GetSplitterWindow()->IsSplit();
                        running.EndModal(wxID_CANCEL);
                    });
    EXPECT_EQ(theHelpManual().getTopic(), "Number");
    EXPECT_TRUE(navigationHidden);
}

// The memory report, for one, is modal and has no Help button: F1 opens the manual, whose close box must still put it
// away while the report stays open.
TEST_F(Manual, theManualOpenedFromAModalDialogClosesFromItsCloseBoxWhileTheDialogRuns)
{
    wxDialog dialog{theMainFrame.get(), wxID_ANY, "Memory report"};
    bool shownBefore = false;
    bool shownAfter = true;
    bool dialogRunning = false;
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog& running) {
                        showHelpTopic(&running, helpTopicName(eHelpTopic::memoryReport));
                        showAndActivate(theHelpManual().frame());
                        shownBefore = theHelpManual().frame()->IsShown();
                        pressCloseBox(*theHelpManual().frame());
                        shownAfter = theHelpManual().frame()->IsShown();
                        dialogRunning = running.IsModal();
                        running.EndModal(wxID_CANCEL);
                    });
    EXPECT_TRUE(shownBefore);
    EXPECT_FALSE(shownAfter);
    EXPECT_TRUE(dialogRunning);
}

// A modal dialog without a parent, as the small-device program's window is, would otherwise stay in front of it.
TEST_F(Manual, theManualOpenedFromAModalDialogStaysInFrontOfItAndOfNothingElse)
{
    wxDialog dialog{nullptr, wxID_ANY, "Devices"};
    wxWindow* owner = nullptr;
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog& running) {
                        showHelpTopic(&running, helpTopicName(eHelpTopic::smallDevices));
                        owner = frontOwner(*theHelpManual().frame());
                        running.EndModal(wxID_CANCEL);
                    });
    EXPECT_EQ(owner, &dialog);
    showHelpTopic(theMainFrame.get(), helpTopicName(eHelpTopic::graphLog));
    EXPECT_EQ(frontOwner(*theHelpManual().frame()), nullptr);
}

namespace
{
// The chapters that teach the day's work, beside the pages of the windows.
constexpr const char* chaptersOfTheDaysWork[] = {"connecting.htm", "status-bar.htm", "logging.htm",
                                                 "analysis.htm",   "projects.htm",   "tuning-workflow.htm"};

// The page draws a wider picture as wide as itself; as the manual opens, no picture is narrowed to less than this part
// of its size, so that its text still reads.
constexpr double leastScaleOfAPicture = 0.75;
// The margins of the manual's page, on either side.
constexpr int pageMargin = 10;

std::string pageText(const wxString& page)
{
    const std::optional<eBytes> bytes = tryReadFile(joinPath(bookFolder(), page));
    return bytes ? std::string{bytes->begin(), bytes->end()} : std::string{};
}

// The text of a page as a reader sees it: no tags, and each run of blanks and line breaks one blank.
std::string readableText(const wxString& page)
{
    const std::string text = std::regex_replace(pageText(page), std::regex{"<[^>]*>"}, " ");
    return std::regex_replace(std::regex_replace(text, std::regex{"&gt;"}, ">"), std::regex{"\\s+"}, " ");
}

wxString titleOf(const wxString& page)
{
    static const std::regex title{"<title>([^<]*)</title>"};
    const std::string text = pageText(page);
    std::smatch found;
    return std::regex_search(text, found, title) ? wxString::FromUTF8(found[1].str()) : wxString{};
}

// The names of the desktops that the program comes with, in their order.
std::vector<wxString> factoryDesktops()
{
    std::vector<wxString> names;
    wxXmlDocument layout;
    if (!layout.Load(xmlDataPath("programDefault.vellixlayout")))
        return names;
    for (const wxXmlNode* part = layout.GetRoot()->GetChildren(); part; part = part->GetNext())
        if (part->GetName() == "desktops")
            for (const wxXmlNode* desktop = part->GetChildren(); desktop; desktop = desktop->GetNext())
                if (desktop->GetName() == "desktop")
                    names.push_back(desktop->GetAttribute("name"));
    return names;
}
}

TEST_F(Manual, theChaptersOfTheDaysWorkAreInTheContentsAndOnTheWelcomePageWithTheirPictures)
{
    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(helpBookPath()));
    std::map<wxString, wxString> titleOfPage;
    const wxHtmlHelpDataItems& contents = book.GetContentsArray();
    for (size_t at = 0; at < contents.size(); ++at)
        titleOfPage.emplace(wxFileName{contents[at].GetFullPath()}.GetFullName(), contents[at].name);

    const ePageLinks welcome = linksOf("welcome.htm");
    for (const char* chapter : chaptersOfTheDaysWork)
    {
        ASSERT_TRUE(titleOfPage.contains(chapter)) << chapter << " is not in the contents";
        // The viewer's title bar and the contents name the chapter alike.
        EXPECT_EQ(titleOf(chapter), titleOfPage[chapter]);
        EXPECT_NE(std::ranges::count(welcome.targets, wxString{chapter}), 0)
            << "The welcome page does not lead to " << chapter;
        EXPECT_FALSE(linksOf(chapter).pictures.empty()) << chapter << " shows no picture";
    }
}

// A picture is a screenshot at the screen's own scale, so that its text reads as it does on the screen. As the manual
// opens at scale 1 a page shows it at its own size, or narrowed to the page's width, never so far that its text no
// longer reads; at GDK_SCALE=2 every picture is narrowed to the page (HelpPicturesTest). The chapters of the day's work
// and of the most used windows show one.
TEST_F(Manual, everyPictureIsShownWholeWhereItsTextReadsAndTheMostUsedWindowsHaveOne)
{
    wxArrayString pages;
    wxDir::GetAllFiles(bookFolder(), &pages, "*.htm", wxDIR_FILES);
    static const std::regex scaledPicture{R"re(<img [^>]*(width|height)=)re", std::regex::icase};
    for (const wxString& path : pages)
        EXPECT_FALSE(std::regex_search(pageText(wxFileName{path}.GetFullName()), scaledPicture))
            << wxFileName{path}.GetFullName() << " shows a picture at another size than its own";

    std::vector<wxString> fitting(std::begin(chaptersOfTheDaysWork), std::end(chaptersOfTheDaysWork));
    for (const char* page :
         {"settings-grid.htm", "table-editor.htm", "graph-log.htm", "scope.htm", "project-tree.htm", "obd2-errors.htm"})
        fitting.push_back(page);
    std::set<wxString> mostUsed;
    for (const wxString& page : fitting)
    {
        const ePageLinks links = linksOf(page);
        EXPECT_FALSE(links.pictures.empty()) << page << " shows no picture of its window";
        for (const wxString& picture : links.pictures)
            mostUsed.insert(wxFileName{picture}.GetName());
    }
    for (const char* window : {"settings-grid", "table-editor", "graph-log", "scope", "tune-display", "project-tree"})
        EXPECT_TRUE(mostUsed.contains(window)) << "No page shows the picture " << window << ".png";

    // The page of a long chapter, with its scroll bar, as the manual opens on this screen of 1920 x 1080.
    showHelpTopic(theMainFrame.get(), helpTopicName(eHelpTopic::graphLog));
    wxHtmlHelpWindow* viewer = theHelpManual().controller()->GetHelpWindow();
    ASSERT_NE(viewer, nullptr);
    const int pageWidth = viewer->GetHtmlWindow()->GetClientSize().x - 2 * pageMargin;
    // A dialog of the usual width is shown at its own size.
    EXPECT_GE(pageWidth, 720);

    wxArrayString pictures;
    wxDir::GetAllFiles(joinPath(bookFolder(), "pictures"), &pictures, "*.png", wxDIR_FILES);
    EXPECT_FALSE(pictures.empty());
    for (const wxString& path : pictures)
    {
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        EXPECT_GE(pageWidth, image.GetWidth() * leastScaleOfAPicture)
            << wxFileName{path}.GetFullName() << " is " << image.GetWidth() << " pixels wide, the page " << pageWidth;
    }
}

// What the chapters tell the user to press does what they say.
TEST_F(Manual, everyKeyThatTheChaptersPromiseIsBoundToWhatTheySay)
{
    struct ePromise
    {
        const char* page;
        const char* words; // As the page has them.
        const char* keyId;
    };
    const ePromise promises[] = {
        {"projects.htm", "Ctrl+S (File > Save project)", "eKEY_GLOBAL_SAVE_PROJECT"},
        {"projects.htm", "Ctrl+Shift+S (Save project as)", "eKEY_GLOBAL_SAVE_PROJECT_AS"},
        {"projects.htm", "Ctrl+O (File > Open project...)", "eKEY_GLOBAL_OPEN_PROJECT"},
        {"projects.htm", "F2 (File > Make permanent", "eKEY_GLOBAL_MAKE_PERMANENT"},
        {"projects.htm", "Ctrl+Z undoes", "eKEY_GLOBAL_UNDO"},
        {"projects.htm", "Ctrl+Y does it again", "eKEY_GLOBAL_REDO"},
        {"projects.htm", "Devices > Reconnect, Ctrl+Shift+B", "eKEY_GLOBAL_RECONNECT"},
        {"connecting.htm", "Devices > Reconnect (Ctrl+Shift+B)", "eKEY_GLOBAL_RECONNECT"},
        {"logging.htm", "Logged Channels (F8", "eKEY_GLOBAL_LOGGED_CHANNELS"},
        {"logging.htm", "Browse PC connected flash drive... (Shift+F4", "eKEY_GLOBAL_BROWSE_FLASH_DRIVE"},
        {"tuning-workflow.htm", "tune display (F7", "eKEY_GLOBAL_TUNE_DISPLAY"},
        {"tuning-workflow.htm", "Ctrl+2 opens the Fuel desktop", "eKEY_GLOBAL_DESKTOP_2"},
        {"tuning-workflow.htm", "Ctrl+3 opens the Ignition desktop", "eKEY_GLOBAL_DESKTOP_3"},
        {"tuning-workflow.htm", "Ctrl+4 opens the Trigger desktop", "eKEY_GLOBAL_DESKTOP_4"},
        {"analysis.htm", "Analysis desktop (Ctrl+7)", "eKEY_GLOBAL_DESKTOP_7"},
        {"welcome.htm", "Ctrl+1 to Ctrl+7", "eKEY_GLOBAL_DESKTOP_1"},
        {"welcome.htm", "Ctrl+1 to Ctrl+7", "eKEY_GLOBAL_DESKTOP_7"},
        {"welcome.htm", "Ctrl+8 and Ctrl+9", "eKEY_GLOBAL_DESKTOP_8"},
        {"welcome.htm", "Ctrl+8 and Ctrl+9", "eKEY_GLOBAL_DESKTOP_9"},
    };
    eKeyBindings factoryKeys = *theKeyBindings;
    factoryKeys.loadDefaults();
    for (const auto& [page, words, keyId] : promises)
    {
        EXPECT_THAT(readableText(page), testing::HasSubstr(words)) << page;
        // The key of the action is one of those the words name.
        const std::string key = factoryKeys.shortcutText(factoryKeys.find(keyId)).utf8_string();
        ASSERT_FALSE(key.empty()) << words;
        EXPECT_TRUE(std::regex_search(
            words, std::regex{"(^|[ (,])" + std::regex_replace(key, std::regex{"[+.]"}, "[$&]") + "($|[ ),])"}))
            << words << " names another key than " << key;
    }
}

// The Welcome page names the desktops that the program comes with, and as many as Ctrl+1 to Ctrl+7 reach.
TEST_F(Manual, theWelcomePageNamesTheDesktopsThatTheProgramComesWith)
{
    const std::vector<wxString> desktops = factoryDesktops();
    ASSERT_EQ(desktops.size(), 7u) << "The Welcome page promises seven desktops for Ctrl+1 to Ctrl+7";
    const std::string text = readableText("welcome.htm");
    EXPECT_THAT(text, testing::HasSubstr("Ctrl+1 to Ctrl+7 switch between the seven desktops"));
    const std::string list = joinStrings({desktops.begin(), desktops.end() - 1}, ", ").utf8_string() + " and " +
                             desktops.back().utf8_string();
    EXPECT_THAT(text, testing::HasSubstr(list));
    // The chapters name the desktops by their keys in the same order.
    for (const auto& [key, chapter] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Ctrl+2 opens the ", "tuning-workflow.htm"},
                                                                    {"Ctrl+3 opens the ", "tuning-workflow.htm"},
                                                                    {"Ctrl+4 opens the ", "tuning-workflow.htm"}})
    {
        const int index = key[5] - '1';
        EXPECT_THAT(readableText(chapter), testing::HasSubstr(key + desktops[index].utf8_string() + " desktop"));
    }
    EXPECT_THAT(readableText("analysis.htm"), testing::HasSubstr(desktops[6].utf8_string() + " desktop (Ctrl+7)"));
}

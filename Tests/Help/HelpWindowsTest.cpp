// The help pane and the help editor in the real frame, with a copy of the shipped help content.

#include "Application/MainMenus.h"
#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Help/HelpCommands.h"
#include "UI/Help/HelpDeadItems.h"
#include "UI/Help/HelpEditor.h"
#include "UI/Help/HelpPanel.h"
#include "UI/Logs/LogGroupList.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/Shell.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SmartGridWindow.h"

#include <wx/checklst.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <filesystem>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The first window of that class below the window.
template <class Window>
const Window& findChild(const wxWindow& parent)
{
    for (const wxWindow* child : parent.GetChildren())
    {
        if (const auto* found = dynamic_cast<const Window*>(child))
            return *found;
        if (!child->GetChildren().empty())
            return findChild<Window>(*child);
    }
    // A reference cannot be null, so a miss throws and fails the test.
    throw std::runtime_error{"no such child"};
}

int columnsWidth(const wxListCtrl& list)
{
    int width = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        width += list.GetColumnWidth(column);
    return width;
}

// Runs against a private copy of the help content, so tests can edit and save help files without
// touching the shipped ones. The helpers drive the real windows through commands, keys and events,
// while prompter answers the questions the windows ask and records their messages.
class HelpWindows : public eOfflineApplicationTest
{
protected:
    void SetUp() override
    {
        // The copy must exist before the base set-up, since addTestFeatures points the help
        // database at this folder.
        createFolders(tempPath("Help"));
        std::filesystem::copy(resourcePath("Help/Content").utf8_string(), tempPath("Help/Content").utf8_string(),
                              std::filesystem::copy_options::recursive);
        eOfflineApplicationTest::SetUp();
    }

    void TearDown() override
    {
        releaseHelpManual();
        eOfflineApplicationTest::TearDown();
    }

    // Before each description load.
    void addTestFeatures() override { theHelpDatabase->setResourceFolders(tempPath("Help")); }

    // Runs the view command on each call, so it also brings the pane back after a test has closed
    // it.
    eHelpPanel& helpPane()
    {
        runCommand(command::viewHelp);
        auto* pane = dynamic_cast<eHelpPanel*>(theChildrenManager->findPaneByType(paneType::helpPanel));
        if (!pane)
            throw std::runtime_error("There is no help pane");
        return *pane;
    }

    static ePItem& item(const wxString& path)
    {
        ePItem* found = theProjectStructure->findItemByPath(path);
        if (!found)
            throw std::runtime_error(("There is no item " + path).utf8_string());
        return *found;
    }

    // Selects the setting's row in a settings grid, by its keys.
    void selectSetting(const std::string& filter, const wxString& path)
    {
        wxSGSmartGrid& grid = openPane<eSmartGridWindow>(paneType::smartGrid).grid();
        focusWindow(grid.filterBox());
        grid.filterBox()->SetValue(filter);
        // Down leaves the filter box and Home goes to the first row, so that the number of Down
        // presses below equals the row's index: a row at index 3 takes three.
        pressKey("Down");
        pressKey("Home");
        const auto& rows = grid.model().rows();
        // Compares the address of the item each row holds, not its name, so a row with a similar
        // name cannot match. The rows are read after the filter is set and are the filtered ones.
        const auto row =
            std::ranges::find(rows, &item(path), [](const wxSGRow& each) { return each.property->userData; });
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_NE(row, rows.end());
        for (auto step = row - rows.begin(); step > 0; --step)
            pressKey("Down");
    }

    static void clickTool(eHelpEditor& editor, int id)
    {
        // Carries the toolbar as its source, like a real click. ProcessEvent handles it before
        // returning, so callers can check the result at once.
        wxCommandEvent click{wxEVT_TOOL, id};
        click.SetEventObject(editor.toolBar());
        editor.toolBar()->GetEventHandler()->ProcessEvent(click);
    }

    static void clickLink(eHelpPanel& pane, const wxString& address)
    {
        wxHtmlLinkEvent event{eHelpPanel::htmlViewId, wxHtmlLinkInfo{address}};
        pane.OnLinkClicked(event);
    }
};
}

TEST_F(HelpWindows, withoutASettingsGridTheCommandShowsTheHint)
{
    const eHelpPanel& pane = helpPane();
    EXPECT_THAT(pane.pageHtml(), HasSubstr(eHelpPanel::hintText));
    // The hint is no step in the history, so there is nowhere to go in either direction.
    EXPECT_FALSE(pane.toolBar()->GetToolEnabled(wxID_BACKWARD));
    EXPECT_FALSE(pane.toolBar()->GetToolEnabled(wxID_FORWARD));
}

// On the Settings desktop, as wide as at 1366 x 768 and at twice the scale on 1920 x 1080: the help pane takes what
// the other panes can give, and the names and captions beside it keep their room.
TEST_F(HelpWindows, theHelpPaneGivesWayToTheSettingNames)
{
    // The desktops the program comes with; the first is Settings.
    const auto layout = loadXmlFile(installedLayoutPath());
    ASSERT_TRUE(layout);
    const wxXmlNode* desktops = layout->GetRoot()->GetChildren();
    while (desktops && desktops->GetName() != "desktops")
        desktops = desktops->GetNext();
    ASSERT_TRUE(desktops);
    eDesktopList list = loadDesktopList(*desktops);
    // After the test's own desktop.
    list.activeIndex = static_cast<int>(theMainFrame->grid().desktops().size());
    // The active index counts in the joined list: with one desktop already open, index 1 is the
    // first of the loaded ones, which the name check below confirms to be Settings.
    theMainFrame->showDesktops(std::move(list));
    processEvents();
    eGridSplitterWindow& desktop = theMainFrame->grid();
    ASSERT_EQ(desktop.currentDesktop()->name, "Settings");
    // Casting to a reference throws if the pane is of another class, so no null check is needed.
    auto& settings = dynamic_cast<eSmartGridWindow&>(*theChildrenManager->findPaneByType(paneType::smartGrid));
    // Fills the text log with real channel names, without which its name column would have nothing
    // to measure.
    for (const char* channel : {"engine/rpm", "sensors/tps1", "sensors/map"})
        theCustomLogGroups->add(1, theLogMap->findChannel(channel));
    processEvents();
    const eLogGroupList& textLogList = findChild<eLogGroupList>(*theChildrenManager->findPaneByType(paneType::textLog));
    const auto& tuneDisplay =
        dynamic_cast<eTuneDisplayPanel&>(*theChildrenManager->findPaneByType(paneType::tuneDisplayPanel));
    // A precondition of the column check in the loop: only a name wider than 120 shows that the
    // column is held at its least width when room is short.
    ASSERT_GT(textLogList.widestName(), 120) << "a name longer than the least width";
    for (const int width : {1366, 960})
    {
        SCOPED_TRACE(width);
        desktop.SetSize(width, 600);
        // Laid out once without the help pane and again after it opens, so that the pane has to
        // find its room among panes already in place.
        desktop.relayout();
        eHelpPanel& help = helpPane();
        desktop.relayout();
        const int least = settings.grid().leastReadableWidth();
        EXPECT_GE(settings.GetSize().x, least);
        // The client width leaves out the vertical scroll bar, so its width is added back before
        // comparing with the width of the whole grid.
        EXPECT_GE(settings.grid().rowArea()->GetClientSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X), least);
        // The left edge of the first value cell is where the names end, so its x is the room they
        // have.
        EXPECT_GE(settings.grid().getValueCell(0).x, 150) << "the names' room";
        EXPECT_GE(help.GetSize().x, help.leastReadableWidth()) << "the help pane has the rest";
        // The help pane stands to the right of the settings, without overlap.
        EXPECT_EQ(settings.GetRect().GetRight() < help.GetRect().GetLeft(), true);
        // The panes between them read too: the text log's names, values and units, and the tune display's captions.
        EXPECT_GE(textLogList.GetColumnWidth(eLogGroupList::nameColumn), std::min(textLogList.widestName(), 120));
        EXPECT_LE(columnsWidth(textLogList), textLogList.GetClientSize().x) << "the units are in view";
        EXPECT_GE(tuneDisplay.GetSize().x, tuneDisplay.leastReadableWidth());
        // Closed as the user closes the active pane.
        theMainFrame->onClosePane();
        // Lets the closing finish, so the next width also starts without a help pane.
        processEvents();
    }
}

TEST_F(HelpWindows, aSelectedSettingShowsItsTrailNameBodyAndValues)
{
    eHelpPanel& pane = helpPane();
    selectSetting("rpm limiter cut type", "engine/rpmLimiter/cylinderCutType");
    const wxString& page = pane.pageHtml();
    // The trail names the setting's ancestors, each as a link; the setting itself follows as the
    // heading.
    EXPECT_THAT(page, HasSubstr(">Engine</a>"));
    EXPECT_THAT(page, HasSubstr(">RPM limiter</a>"));
    EXPECT_THAT(page, HasSubstr("<font size=\"+5\"><b>Cut type<hr></font></b>"));
    EXPECT_THAT(page, HasSubstr("What is cut when the limiter cuts a cylinder"));
    EXPECT_THAT(page, HasSubstr("<li>Fuel"));

    // The pane stays open here, so this also shows that a new selection replaces the page. The raw
    // marker {#1} must not reach the reader.
    selectSetting("rpm limiter soft", "engine/rpmLimiter/targetBase");
    EXPECT_THAT(pane.pageHtml(), HasSubstr("X axis:"));
    EXPECT_THAT(pane.pageHtml(), Not(HasSubstr("{#1}")));
}

// Opened after a setting was selected, the help pane shows that setting's help at once.
TEST_F(HelpWindows, theHelpPaneOpenedLaterShowsTheSelectedSetting)
{
    // The selection is made while no help pane exists, so the pane cannot have learned of it from
    // a selection event and has to ask for it when it opens.
    selectSetting("rpm limiter cut type", "engine/rpmLimiter/cylinderCutType");
    EXPECT_THAT(helpPane().pageHtml(), HasSubstr("What is cut when the limiter cuts a cylinder"));
}

TEST_F(HelpWindows, linksOpenTheirPagesAndTheHistoryKeepsNineteen)
{
    eHelpPanel& pane = helpPane();
    clickLink(pane, "help://engine/rpmLimiter/hardFuelCutTarget");
    EXPECT_THAT(pane.pageHtml(), HasSubstr("all injection stops"));
    EXPECT_TRUE(pane.toolBar()->GetToolEnabled(wxID_BACKWARD));

    // Neither another scheme nor a scope that is no plain file name leads anywhere.
    const wxString shown = pane.pageHtml();
    // One address for each way to be refused: a foreign scheme, no scheme at all, a scope that
    // climbs out of its folder and a scope with a backslash. The page was copied beforehand, so
    // each comparison is with the page shown before the first click.
    for (const char* address :
         {"https://example.org/a/b", "helpdesk", "help://../Content/engine/engine", "help://a\\b/engine"})
    {
        clickLink(pane, address);
        EXPECT_EQ(pane.pageHtml(), shown) << address;
    }

    // An empty text still gives a page, with a placeholder in place of the body.
    pane.showPage("");
    EXPECT_THAT(pane.pageHtml(), HasSubstr("Work in progress"));

    // More pages than the history holds, so the oldest must drop out. From page 25, 18 steps back
    // lead to page 7; pages 7 to 25 are the nineteen kept, and Back is disabled there because page
    // 6 and everything before it are gone.
    for (int page = 1; page <= 25; ++page)
        pane.showPage(wxString::Format("##Page %d", page));
    for (int step = 0; step < 18; ++step)
        pane.OnPreviousPage();
    EXPECT_THAT(pane.pageHtml(), HasSubstr("Page 7<"));
    EXPECT_FALSE(pane.toolBar()->GetToolEnabled(wxID_BACKWARD));
    EXPECT_TRUE(pane.toolBar()->GetToolEnabled(wxID_FORWARD));
    pane.OnNextPage();
    EXPECT_THAT(pane.pageHtml(), HasSubstr("Page 8<"));

    // A new page from there discards the later ones.
    pane.showPage("##Other");
    // Shown from page 8, the new page takes the place of pages 9 to 25, so Forward has nothing
    // left and one step back is page 8 again.
    EXPECT_FALSE(pane.toolBar()->GetToolEnabled(wxID_FORWARD));
    pane.OnPreviousPage();
    EXPECT_THAT(pane.pageHtml(), HasSubstr("Page 8<"));
}

TEST_F(HelpWindows, theEditorMarksStoresAndKeepsWhatCannotBeStored)
{
    // Created with new because wxWidgets deletes top-level windows itself; Destroy hands it over
    // at the end of the test.
    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    const wxTreeItemId entry = editor->helpTree().findByName("Hard fuel cut");
    ASSERT_TRUE(entry.IsOk());
    // Selecting the entry sends the tree's event, which loads its markup into the text box.
    editor->tree()->SelectItem(entry);
    EXPECT_THAT(editor->markupEditor()->GetValue(), HasSubstr("all injection stops"));

    // Typed with real keys, so the change runs through the editor's own handlers: the asterisk
    // appears in the tree and the preview follows without a save.
    focusWindow(editor->markupEditor());
    pressKey("ctrl+End");
    typeText(" Typed here.");
    EXPECT_EQ(editor->tree()->GetItemText(entry), "Hard fuel cut*");
    EXPECT_THAT(editor->previewHtml(), HasSubstr("Typed here."));

    // A file that cannot be written: the mark and the text stay, and the user is told.
    {
        // Lives only in this block, so the first save fails and the one after it can succeed.
        const eFullDisk full{0};
        pressKey("ctrl+s");
    }
    EXPECT_EQ(editor->tree()->GetItemText(entry), "Hard fuel cut*");
    EXPECT_THAT(editor->markupEditor()->GetValue(), HasSubstr("Typed here."));
    EXPECT_THAT(prompter.takeMessages(), testing::Contains(HasSubstr("could not be stored")));

    // The same text is stored with no further typing, which shows that the failed save lost
    // nothing and left the entry marked as changed.
    pressKey("ctrl+s");
    EXPECT_EQ(editor->tree()->GetItemText(entry), "Hard fuel cut");
    EXPECT_EQ(editor->tree()->GetItemImage(entry), static_cast<int>(eHelpIcon::tick));
    const ePItem& setting = item("engine/rpmLimiter/hardFuelCutTarget");
    // Reads the file back from disk instead of asking the editor, so that the check covers what
    // was really written.
    const auto document = loadHelpDocument(setting.helpFile);
    const wxXmlNode* stored = eHelpDatabase::findEntryById(document->GetRoot(), setting.helpKey);
    EXPECT_EQ(stored->GetAttribute("edited"), "1");
    editor->Destroy();

    // After the restart the help text can only come from the stored file. The item is looked up
    // anew, since the earlier reference belongs to the structure loaded before.
    restartApplication();
    EXPECT_THAT(item("engine/rpmLimiter/hardFuelCutTarget").helpText(), HasSubstr("Typed here."));
}

TEST_F(HelpWindows, theEditorsToolsReachTheSelectedEntry)
{
    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    const wxTreeItemId entry = editor->helpTree().findByName("Hard fuel cut");
    editor->tree()->SelectItem(entry);
    // Kept to compare with after the revert.
    const wxString stored = editor->markupEditor()->GetValue();
    const auto tool = [&](int id) {
        wxCommandEvent click{wxEVT_TOOL, id};
        click.SetEventObject(editor->toolBar());
        editor->toolBar()->GetEventHandler()->ProcessEvent(click);
    };

    // The inserted template counts as a change like typed text, which gives the revert below
    // something to undo.
    tool(eHelpEditor::insertLinkTool);
    EXPECT_THAT(editor->markupEditor()->GetValue(), HasSubstr("[Auto](help://scope ID/item ID)"));
    EXPECT_EQ(editor->tree()->GetItemText(entry), "Hard fuel cut*");

    // The answer is queued first, because the tool asks its question before the call returns.
    prompter.answers.push_back(wxOK);
    tool(eHelpEditor::revertFileTool);
    EXPECT_EQ(editor->markupEditor()->GetValue(), stored);
    EXPECT_EQ(editor->tree()->GetItemText(entry), "Hard fuel cut");
    // Drops the recorded question, whose wording is not under test here.
    prompter.takeMessages();
    editor->Destroy();
}

TEST_F(HelpWindows, closingWithChangesAsksAndCancelKeepsTheEditorOpen)
{
    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    editor->tree()->SelectItem(editor->helpTree().findByName("Hard fuel cut"));
    // WriteText sends a text event as typing does, so the entry is marked as changed.
    editor->markupEditor()->WriteText("x");
    prompter.answers.push_back(wxCANCEL);
    // Close returns false when the close event is vetoed, here by the Cancel answer.
    EXPECT_FALSE(editor->Close());
    // ElementsAre also demands that there is just one question; it names the changed entry with
    // its asterisk.
    EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre(HasSubstr("Hard fuel cut*")));
    EXPECT_TRUE(editor->IsShown());
    // Destroy does not send a close event, so the unsaved change raises no second question.
    editor->Destroy();
}

TEST_F(HelpWindows, escapeClosesTheEditorAfterAskingAboutChanges)
{
    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    editor->tree()->SelectItem(editor->helpTree().findByName("Hard fuel cut"));
    // The focus is in the text box, so Escape has to work from there and not only from the window
    // itself.
    focusWindow(editor->markupEditor());
    typeText("x");
    prompter.answers.push_back(wxCANCEL);
    pressKey("Escape");
    EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre(HasSubstr("Hard fuel cut*")));
    EXPECT_TRUE(editor->IsShown());

    // OK confirms the revert. With the change gone, the next Escape has nothing to ask about.
    prompter.answers.push_back(wxOK);
    clickTool(*editor, eHelpEditor::revertFileTool);
    // Removes the revert's own question, so that the empty list below proves that closing asked
    // nothing.
    prompter.takeMessages();
    pressKey("Escape");
    EXPECT_TRUE(prompter.takeMessages().empty());
    EXPECT_FALSE(editor->IsShown());
    editor->Destroy();
}

TEST_F(HelpWindows, removingDeadItemsListsTheGoneEntryAndRemovesOnlyIt)
{
    const ePItem& engine = *theProjectStructure->findScope("Engine");
    auto document = loadHelpDocument(engine.helpFile);
    // Counted before the dead entry is added, so the same number at the end means that this entry
    // alone was removed.
    const int entries = countXmlChildren(document->GetRoot(), "item");
    // No item of the project has this id, which is what makes the entry dead.
    addXmlChild(document->GetRoot(), "item", {{"id", "removedVariable"}, {"edited", "1"}, {"name", "Removed"}});
    // Saved before the editor opens, because the search for dead items has to find the entry in
    // the file.
    ASSERT_TRUE(saveXmlFile(*document, engine.helpFile));

    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    // removeDeadItems waits inside the modal dialog, so the second function works on the dialog
    // while the first is still running, and its final click on OK lets the first return.
    withModalDialog([&] { editor->removeDeadItems(); },
                    [&](wxDialog& dialog) {
                        auto& overview = dynamic_cast<eHelpDeadItemsOverview&>(dialog);
                        ASSERT_EQ(overview.deadList()->GetCount(), 1u);
                        EXPECT_EQ(overview.deadList()->GetString(0), "Engine removedVariable");
                        click(dialog.FindWindow(wxID_SELECTALL));
                        EXPECT_TRUE(overview.deadList()->IsChecked(0));
                        click(dialog.FindWindow(eHelpDeadItemsOverview::deselectAllId));
                        EXPECT_FALSE(overview.deadList()->IsChecked(0));
                        // Checked again after the deselect test, since OK removes only what is
                        // checked.
                        overview.deadList()->Check(0);
                        // Queued before the click, because OK asks for confirmation before the
                        // dialog closes.
                        prompter.answers.push_back(wxOK);
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre(HasSubstr("Engine removedVariable")));
    // The document in memory still holds the added entry, so the file is read again.
    document = loadHelpDocument(engine.helpFile);
    EXPECT_EQ(countXmlChildren(document->GetRoot(), "item"), entries);
    EXPECT_FALSE(eHelpDatabase::findEntryById(document->GetRoot(), "removedVariable"));
    editor->Destroy();
}

TEST_F(HelpWindows, theDeadItemsOverviewLeavesItsTextBoxesRoomBesideLongLists)
{
    // The entries are made up here and passed in directly, so the list is long without any dead
    // items in the files.
    std::vector<eDeadHelpEntry> dead;
    for (int i = 0; i < 200; ++i)
        dead.push_back({wxString::Format("gone%d", i), "Engine", "engine.xml"});
    // On the stack, so it is hidden at the end and not destroyed; its own destructor cleans up.
    eHelpDeadItemsOverview overview{theMainFrame.get(), dead};
    showAndActivate(&overview);
    // The tree is as tall as all its scopes, the list as all its entries: both scroll, and the texts share the room.
    EXPECT_NEAR(overview.newTextEditor()->GetSize().y, overview.tree()->GetSize().y, 2);
    EXPECT_NEAR(overview.oldTextView()->GetSize().y, overview.deadList()->GetSize().y, 2);
    // It fits 1920 x 1080 at twice the scale, 960 x 540 beside a caption and a panel.
    EXPECT_LE(overview.GetSizer()->GetMinSize().y, 480);
    EXPECT_LE(overview.GetSizer()->GetMinSize().x, 900);
    overview.Hide();
}

TEST_F(HelpWindows, theAuthoringCommandsAreInTheDeveloperMenuWithDevAndHelpOnly)
{
    // The test's own start has neither switch, so the command is absent; the application must then
    // be closed before it can start again with both.
    EXPECT_FALSE(theMainFrame->menus().findItem(command::helpEditor));
    exitApplication();
    startApplication({"-dev", "-help"});
    EXPECT_TRUE(theMainFrame->menus().findItem(command::helpEditor));
    EXPECT_TRUE(theMainFrame->menus().findItem(command::generateHelpFiles));
    // Finding the menu item proves only that it is listed; running the command shows that it opens
    // the editor.
    withModalDialog([] { theShell->runCommand(command::helpEditor); },
                    [](wxDialog& dialog) { EXPECT_TRUE(dynamic_cast<eHelpEditor*>(&dialog)); });
}

// Writing every page takes seconds: a progress counts the pages as its bar moves, and Cancel stops the writing.
TEST_F(HelpWindows, generatingTheHtmlHelpShowsProgressAndCanBeCancelled)
{
    auto* editor = new eHelpEditor{theMainFrame.get()};
    showAndActivate(editor);
    int pages = 0;
    // Counts one page for each item at every depth, but none for the root: a top item with two
    // childless children gives 3. It is a std::function because it calls itself.
    std::function<void(const ePItem&)> count = [&](const ePItem& item) {
        ++pages;
        std::ranges::for_each(item.children, [&](const auto& child) { count(*child); });
    };
    std::ranges::for_each(theProjectStructure->root.children, [&](const auto& top) { count(*top); });
    const std::string folder = theHelpDatabase->htmlFolder().utf8_string();

    clickTool(*editor, eHelpEditor::exportHtmlTool);
    EXPECT_THAT(prompter.progressTitles, testing::ElementsAre("Generate HTML help"));
    // At least the opening text, the first page and the last page.
    ASSERT_GE(prompter.progressTexts.size(), 3u);
    // Besides the opening text and the first page, this leaves room for 100 more updates, however
    // many pages there are.
    EXPECT_LE(prompter.progressTexts.size(), 102u) << "Once a step of the bar, and at the first page.";
    EXPECT_EQ(prompter.progressTexts[0], "Writing the help pages...");
    EXPECT_EQ(prompter.progressTexts[1], wxString::Format("Writing the help pages: 1 of %d...", pages).utf8_string());
    EXPECT_EQ(prompter.progressTexts.back(),
              wxString::Format("Writing the help pages: %d of %d...", pages, pages).utf8_string());
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre(wxString::Format("%d pages were written to %s.", pages, folder).utf8_string()));

    int updates = 0;
    // Returns true at the first update and false at the second, which is how Cancel is signalled.
    // If the writing went on after that, updates would pass 2.
    prompter.onProgress = [&](int, int) { return ++updates < 2; };
    clickTool(*editor, eHelpEditor::exportHtmlTool);
    EXPECT_EQ(updates, 2);
    const std::vector<std::string> told = prompter.takeMessages();
    // Stops the test here if there is no message, since told[0] is read next.
    ASSERT_EQ(told.size(), 1u);
    const std::string cancelled = "Generating the HTML help was cancelled: ";
    ASSERT_THAT(told[0], testing::StartsWith(cancelled));
    EXPECT_THAT(told[0], testing::EndsWith(" pages were written to " + folder + "."));
    // stoi reads the digits after the prefix and stops at the space, so "12 pages were" gives 12.
    // Fewer than all pages shows that the writing stopped early.
    EXPECT_LT(std::stoi(told[0].substr(cancelled.size())), pages);
    editor->Destroy();
}

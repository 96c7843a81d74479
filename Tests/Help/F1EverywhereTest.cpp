// F1 in every pane and every window of the client opens the manual at the window's own chapter, and the contents
// point at that chapter.

#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/ChoosePaneType.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/TableTab.h"
#include "UI/Tables/TableWindow.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <functional>
#include <utility>

namespace
{
// What the manual shows: the place of its page, and that of the item selected in its contents.
struct eShownChapter
{
    wxString topic;
    wxString place;    // "sensor-wizards.htm#temperature"
    wxString selected; // The contents' item's place; empty when none is selected.
    wxString selectedName;
};

eShownChapter shownChapter()
{
    eShownChapter shown{theHelpManual().getTopic()};
    wxHtmlHelpController* controller = theHelpManual().controller();
    wxHtmlHelpWindow* window = controller ? controller->GetHelpWindow() : nullptr;
    if (!window || !theHelpManual().frame()->IsShown())
        return shown;
    shown.place = wxFileName{window->GetHtmlWindow()->GetOpenedPage()}.GetFullName();
    if (const wxString anchor = window->GetHtmlWindow()->GetOpenedAnchor();
        !anchor.empty() && !shown.place.Contains("#"))
        shown.place += "#" + anchor;
    wxTreeCtrl* tree = window->GetTreeCtrl();
    const wxTreeItemId selection = tree->GetSelection();
    if (!selection.IsOk())
        return shown;
    // The tree holds the contents' items in their order.
    std::vector<wxTreeItemId> items;
    const std::function<void(wxTreeItemId)> collect = [&](wxTreeItemId parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie))
        {
            items.push_back(child);
            collect(child);
        }
    };
    collect(tree->GetRootItem());
    const wxHtmlHelpDataItems& contents = controller->GetHelpData()->GetContentsArray();
    for (size_t at = 0; at < items.size() && at < contents.size(); ++at)
    {
        if (items[at] == selection)
        {
            shown.selected = wxFileName{contents[at].GetFullPath()}.GetFullName();
            shown.selectedName = contents[at].name;
        }
    }
    return shown;
}

bool contentsName(const wxString& place, const wxString& name = {})
{
    wxHtmlHelpController* controller = theHelpManual().controller();
    const wxHtmlHelpDataItems& contents = controller->GetHelpData()->GetContentsArray();
    for (size_t at = 0; at < contents.size(); ++at)
    {
        if (wxFileName{contents[at].GetFullPath()}.GetFullName() == place &&
            (name.empty() || contents[at].name == name))
            return true;
    }
    return false;
}

// The manual shows the topic's chapter, not the contents' first page, and its contents select that chapter: the item
// of the very place where the contents have one, else the page's own.
void expectChapterShownAndSelected(const eShownChapter& shown, const wxString& topic, const wxString& where)
{
    EXPECT_EQ(shown.topic, normaliseHelpTopic(topic)) << where;
    ASSERT_FALSE(shown.place.empty()) << where << ": the manual is not shown";
    if (shown.topic != "Welcome")
    {
        EXPECT_NE(shown.place, "welcome.htm") << where << " opens the contents, not its chapter";
    }
    EXPECT_EQ(shown.selected.BeforeFirst('#'), shown.place.BeforeFirst('#'))
        << where << " shows " << shown.place << " while the contents select " << shown.selected;
    if (contentsName(shown.place))
    {
        EXPECT_EQ(shown.selected, shown.place) << where;
    }
    // Where a chapter and its first part share a page, the part that the window is.
    if (contentsName(shown.place, shown.topic))
    {
        EXPECT_EQ(shown.selectedName, shown.topic) << where;
    }
}

class F1Everywhere : public eApplicationTest
{
protected:
    void TearDown() override
    {
        releaseHelpManual();
        eApplicationTest::TearDown();
    }

    // The manual at a chapter that no window opens, put away, so that what F1 shows next is what it opened.
    static void putTheManualAway()
    {
        theHelpManual().showTopic("Settings grid");
        theHelpManual().frame()->Hide();
    }

    // Presses F1 in the dialog that open shows, puts the manual away with Escape, and returns what the manual showed.
    // The dialog takes the keyboard again: a key reaches it. A fresh manual is built while the dialog runs, as the
    // first F1 of a session builds it.
    static eShownChapter pressF1In(const std::function<void()>& open, wxString& title, bool freshManual)
    {
        if (freshManual)
            releaseHelpManual();
        else
            putTheManualAway();
        eShownChapter shown;
        withModalDialog(open, [&](wxDialog& dialog) {
            title = dialog.GetTitle();
            pressKey("F1");
            processEventsUntil([] { return theHelpManual().frame() && theHelpManual().frame()->IsActive(); });
            shown = shownChapter();
            pressKey("Escape");
            EXPECT_TRUE(processEventsUntil([&] { return !theHelpManual().frame()->IsShown() && dialog.IsActive(); }))
                << title << " does not get the keyboard back from the manual";
            int keysReceived = 0;
            const auto count = [&](wxKeyEvent& event) {
                ++keysReceived;
                event.Skip();
            };
            dialog.Bind(wxEVT_CHAR_HOOK, count);
            pressKey("Tab");
            EXPECT_TRUE(processEventsUntil([&] { return keysReceived > 0; }, 2))
                << title << " takes no key after its manual was closed";
            dialog.Unbind(wxEVT_CHAR_HOOK, count);
            dialog.EndModal(wxID_CANCEL);
        });
        return shown;
    }
};

wxString firstPathOf(const wxString& type)
{
    const ePaneCatalogue catalogue;
    const auto node = std::ranges::find(catalogue.nodes(), type, [](const auto& entry) { return entry.pane.type; });
    return node == catalogue.nodes().end() ? wxString{} : node->pane.path;
}
} // namespace

TEST_F(F1Everywhere, EveryKindOfPaneOpensItsChapterAndSelectsItInTheContents)
{
    std::vector<wxString> types = thePaneFactory->types();
    ASSERT_GE(types.size(), 15u);
    for (const wxString& type : types)
    {
        const wxString path = firstPathOf(type);
        putTheManualAway();
        eContainerPane& pane = openPane(type, path);
        const wxString where = type + " " + path + " (" + pane.caption() + ")";
        ASSERT_FALSE(pane.helpTopic().empty()) << where << " names no chapter";
        pressKey("F1");
        processEventsUntil([] { return theHelpManual().frame()->IsShown(); });
        expectChapterShownAndSelected(shownChapter(), pane.helpTopic(), where);
        theHelpManual().frame()->Hide();
        showAndActivate(theMainFrame.get());
        // Closed again, so that the desktop keeps room for the next.
        wxWeakRef<eContainerPane> closed{&pane};
        pane.takeFocus();
        pressKey("ctrl+F4");
        EXPECT_TRUE(processEventsUntil([&] { return !closed || !closed->IsShown(); })) << where << " stays open";
    }
}

// Each dialog takes the keyboard again once its manual is put away.
TEST_F(F1Everywhere, EveryDialogOpensItsChapterAndSelectsItInTheContents)
{
    const auto command = [this](int id) { return [this, id] { runCommand(id); }; };
    const auto sensorWizard = [this](const char* table) {
        return [this, table] { openPane<eTableWindow>(paneType::table, table).tab().grid().runSensorWizard(); };
    };
    const auto newElement = [](int block) { return [block] { theAdapterRegistry->program().onNew(block); }; };
    const std::pair<std::function<void()>, wxString> dialogs[] = {
        {command(command::customizeKeys), helpTopicName(eHelpTopic::customizeKeys)},
        {command(command::options), helpTopicName(eHelpTopic::options)},
        {command(command::memoryReport), helpTopicName(eHelpTopic::memoryReport)},
        {command(command::addNewPanel), eChoosePaneType::helpTopic},
        {command(command::assignedOutputs), helpTopicName(eHelpTopic::assignedOutputs)},
        {command(command::assignedInputs), helpTopicName(eHelpTopic::assignedInputs)},
        {command(command::testOutputs), helpTopicName(eHelpTopic::outputTester)},
        {command(command::deviceSelector), helpTopicName(eHelpTopic::deviceSelector)},
        {newElement(blockType::table), "Table"},
        {newElement(blockType::number), "Number"},
        {newElement(blockType::logical), "Logical Function"},
        {sensorWizard("sensors/clt/calibration"), helpTopicName(eHelpTopic::temperatureWizard)},
        {sensorWizard("sensors/map/sensor/calibration"), helpTopicName(eHelpTopic::pressureWizard)},
    };
    EXPECT_EQ(eChoosePaneType::helpTopic, helpTopicName(eHelpTopic::selectPanel));
    bool first = true;
    for (const auto& [open, topic] : dialogs)
    {
        wxString title;
        const eShownChapter shown = pressF1In(open, title, std::exchange(first, false));
        expectChapterShownAndSelected(shown, topic, title);
        showAndActivate(theMainFrame.get());
    }
}

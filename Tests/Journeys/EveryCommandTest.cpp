// Every registered command, and every pane type with every tool of its tool bars, whatever the state of the link.

#include "Support/ChildProcess.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"

#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include <dlfcn.h>
#include <filesystem>

namespace
{
enum class eLink
{
    connected,
    offline,
    unpluggedInDialogs
};

// GTK's warnings, which otherwise only go to stderr, fail the test.
void failOnGtkWarnings()
{
    struct eField
    {
        const char* key;
        const char* value;
        ptrdiff_t length;
    };
    using eWriter = int (*)(int level, const eField* fields, size_t count, void*);
    const eWriter writer = [](int level, const eField* fields, size_t count, void*) {
        constexpr int warningOrWorse = 4 | 8 | 16;
        for (const eField& field : std::span{fields, count})
        {
            if (level & warningOrWorse && field.key == std::string_view{"MESSAGE"})
                ADD_FAILURE() << "GTK: " << field.value;
        }
        return 1;
    };
    static std::once_flag installed;
    std::call_once(installed,
                   reinterpret_cast<void (*)(eWriter, void*, void*)>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func")),
                   writer, nullptr, nullptr);
}

// Agrees to every question, presses OK in every dialog (and Cancel if it stays), and leaves every pop-up menu.
class eAgreeingUser : public eScriptedPrompter, wxModalDialogHook, wxEventFilter, wxTimer
{
public:
    explicit eAgreeingUser(const wxString& saveFolder) : m_saveFolder{saveFolder}
    {
        Register();
        AddFilter(this);
        Start(10);
    }

    ~eAgreeingUser() override
    {
        RemoveFilter(this);
        thePrompter.exchange(m_previous);
    }

    // Called before each answer. A dialog stays open until it returns true.
    std::function<bool()> whileAsked = [] { return true; };
    int dialogCount = 0;

    int showMessage(const eMessage& message) override
    {
        whileAsked();
        // Without an adapter this one would be asked for ever.
        if (!message.labels.empty() && message.labels.front() == "Retry")
            return message.style & wxNO ? wxNO : wxCANCEL;
        return message.style & wxYES ? wxYES : wxOK;
    }

    std::optional<int> choose(const eChoiceRequest& request) override { return request.selected; }

    std::optional<wxString> askText(const eTextRequest& request) override
    {
        whileAsked();
        return request.value.empty() ? std::nullopt : std::optional{request.value};
    }

    std::optional<wxString> askFileToSave(const eFileRequest&) override
    {
        whileAsked();
        return m_saveFolder + "/saved";
    }

private:
    struct eOpenDialog
    {
        wxDialog* dialog;
        bool okPressed = false;
        bool okHandled = false;
    };

    int Enter(wxDialog* dialog) override
    {
        // The desktop's own dialogs cannot be ended from outside.
        if (dynamic_cast<wxDirDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog))
            return wxID_CANCEL;
        m_dialogs.push_back(std::make_shared<eOpenDialog>(dialog));
        ++dialogCount;
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        std::erase_if(m_dialogs, [dialog](const auto& open) { return open->dialog == dialog; });
    }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_OPEN || event.GetEventType() == wxEVT_MENU_CLOSE)
            m_menuOpen = event.GetEventType() == wxEVT_MENU_OPEN;
        return Event_Skip;
    }

    void Notify() override
    {
        if (m_menuOpen)
            eChildProcess{{"xdotool", "key", "Escape"}}.wait();
        else if (!m_dialogs.empty() && m_dialogs.back()->dialog->IsModal() && whileAsked())
            answer(m_dialogs.back());
    }

    // OK can open a further dialog, which this timer must be free to answer.
    static void answer(std::shared_ptr<eOpenDialog> open)
    {
        if (open->okHandled)
            open->dialog->EndModal(wxID_CANCEL);
        else if (open->dialog->IsActive() && !std::exchange(open->okPressed, true))
            open->dialog->CallAfter([open] {
                wxCommandEvent press{wxEVT_BUTTON, wxID_OK};
                if (wxWindow* ok = open->dialog->FindWindow(wxID_OK); ok && ok->IsEnabled())
                    ok->ProcessWindowEvent(press);
                open->okHandled = true;
            });
    }

    wxString m_saveFolder;
    eIPrompter* m_previous = thePrompter.exchange(this);
    std::vector<std::shared_ptr<eOpenDialog>> m_dialogs;
    bool m_menuOpen = false;
};

class Everything : public eApplicationTest, public testing::WithParamInterface<eLink>
{
protected:
    void SetUp() override
    {
        failOnGtkWarnings();
        const wxString browser = writeFile("bin/xdg-open", "#!/bin/sh\n");
        std::filesystem::permissions(browser.utf8_string(), std::filesystem::perms::owner_all);
        setenv("PATH", (tempPath("bin") + ":" + getenv("PATH")).utf8_str(), true);
        if (GetParam() != eLink::offline)
            plugIn();
    }

    void letUserAgree()
    {
        user.emplace(home.path());
        if (GetParam() == eLink::unpluggedInDialogs)
            user->whileAsked = [this] {
                if (m_acting)
                    device()->setPluggedIn(false);
                return !m_acting || !theCommManager->isConnected();
            };
    }

    // Afterwards the link is as it was before, and only the main frame is open.
    void act(const std::function<void()>& action)
    {
        m_acting = true;
        action();
        m_acting = false;
        waitForTicks(1);
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (window != theMainFrame.get() && window->IsShown())
                window->Close();
        }
        if (!simulator)
            return;
        device()->setPluggedIn(true);
        ASSERT_TRUE(processEventsUntil([] { return theCommManager->isConnected(); }, 60));
    }

    // The path of the first pane of that type in the pane chooser.
    static wxString pathFor(const wxString& type)
    {
        const ePaneCatalogue catalogue;
        const auto node = std::ranges::find(catalogue.nodes(), type, [](const auto& entry) { return entry.pane.type; });
        return node == catalogue.nodes().end() ? wxString{} : node->pane.path;
    }

    // A tool may close the pane or change its tool bars.
    void useEveryTool(eContainerPane& pane)
    {
        for (const wxWeakRef<wxToolBar> bar : findWindows<wxToolBar>(&pane))
        {
            for (size_t index = 0; bar && index < bar->GetToolsCount(); ++index)
            {
                const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(index));
                if (!tool->IsButton() || !tool->IsEnabled())
                    continue;
                SCOPED_TRACE("tool " + tool->GetLabel());
                act([&] { bar->OnLeftClick(tool->GetId(), !tool->IsToggled()); });
            }
        }
    }

    void resize(eContainerPane& pane)
    {
        const wxSize whole = pane.GetSize();
        for (const wxSize size : {wxSize{300, 200}, wxSize{20, 20}, whole})
        {
            pane.SetSize(size);
            waitForTicks();
        }
    }

    std::optional<eAgreeingUser> user;

private:
    bool m_acting = false;
};

TEST_P(Everything, EveryCommandRunsOnTheDefaultDesktops)
{
    startApplication({"-dev"});
    letUserAgree();
    for (const int id : theCommands->ids())
    {
        SCOPED_TRACE("command " + std::to_string(id));
        if (id != command::exit)
            act([&] { runCommand(id); });
    }
    EXPECT_GT(user->dialogCount, 0);
    if (GetParam() == eLink::connected)
    {
        EXPECT_TRUE(deviceHoldsImage());
    }
    user.reset();
    exitApplication();
}

TEST_P(Everything, EveryPaneOpensUsesItsToolsResizesAndCloses)
{
    storeEmptyLayout();
    startApplication({"-dev"});
    letUserAgree();
    for (const wxString& type : thePaneFactory->types())
    {
        SCOPED_TRACE("pane " + type);
        const wxWeakRef<eContainerPane> pane = theMainFrame->showPane(type, pathFor(type));
        ASSERT_TRUE(pane);
        waitForTicks();
        useEveryTool(*pane);
        ASSERT_TRUE(pane);
        resize(*pane);
        pane->Close();
        EXPECT_TRUE(processEventsUntil([&] { return !pane; }));
    }
    if (GetParam() == eLink::connected)
    {
        EXPECT_TRUE(deviceHoldsImage());
    }
}

std::string nameOfLink(const testing::TestParamInfo<eLink>& link)
{
    return std::array{"Connected", "Offline", "UnpluggedInDialogs"}[link.index];
}

INSTANTIATE_TEST_SUITE_P(, Everything, testing::Values(eLink::connected, eLink::offline, eLink::unpluggedInDialogs),
                         nameOfLink);
} // namespace

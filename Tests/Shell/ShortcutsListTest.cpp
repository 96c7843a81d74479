// What the shortcuts wizard lists, against the list that the program has always shown, and the keys that a user's
// stored bindings give.

#include "Common/Paths.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/KeyBindings.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/filename.h>
#include <wx/notebook.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
const std::string sourceDir = VELLIX_SOURCE_DIR "/Tests/Shell/";

// The id of each key action, at its number: what earlier versions numbered them by, and what "config.xml" stores.
constexpr const char* keyActionIds[] = {
    // 0: Table.
    "eKEY_TABLE_INCREASE_VALUE",
    "eKEY_TABLE_INCREASE_VALUE_FINE",
    "eKEY_TABLE_INCREASE_VALUE_COARSE",
    "eKEY_TABLE_DECREASE_VALUE",
    "eKEY_TABLE_DECREASE_VALUE_FINE",
    "eKEY_TABLE_DECREASE_VALUE_COARSE",
    "eKEY_TABLE_INTERPOLATE_HORIZONATALLY",
    "eKEY_TABLE_INTERPOLATE_VERTICALLY",
    "eKEY_TABLE_INTERPOLATE_DIAGONALLY",
    "eKEY_TABLE_TOGGLE_FOLLOW_CURSOR",
    "eKEY_TABLE_SELECT_ALL_CELLS",
    "eKEY_TABLE_EQUALIZE_SELECTION",
    "eKEY_TABLE_UP",
    "eKEY_TABLE_DOWN",
    "eKEY_TABLE_LEFT",
    "eKEY_TABLE_RIGHT",
    "eKEY_TABLE_SET_DEFAULT_VALUE",
    "eKEY_TABLE_DELETE_ROW",
    "eKEY_TABLE_DELETE_COL",
    "eKEY_TABLE_SELECT_TOP_LEFT",
    "eKEY_TABLE_SELECT_BOTTOM_RIGHT",
    "eKEY_TABLE_TOGGLE_AXIS_MODE",
    "eKEY_TABLE_ROTATE_ZERO_PLUS",
    "eKEY_TABLE_ROTATE_ZERO_MINUS",
    "eKEY_TABLE_ROTATE_PLUS_ZERO",
    "eKEY_TABLE_ROTATE_MINUS_ZERO",
    "eKEY_TABLE_COPY",
    "eKEY_TABLE_PASTE",
    // 28: Graph log.
    "eKEY_GRAPH_LOG_TOGGLE_LOG",
    "eKEY_GRAPH_LOG_ZOOM_IN",
    "eKEY_GRAPH_LOG_ZOOM_OUT",
    "eKEY_GRAPH_LOG_MOVE_RIGHT",
    "eKEY_GRAPH_LOG_MOVE_LEFT",
    "eKEY_GRAPH_LOG_MOVE_RIGHT_BIG",
    "eKEY_GRAPH_LOG_MOVE_LEFT_BIG",
    "eKEY_GRAPH_LOG_MOVE_RIGHT_BIG_SELECTION",
    "eKEY_GRAPH_LOG_MOVE_LEFT_BIG_SELECTION",
    "eKEY_GRAPH_LOG_MOVE_SCREEN_RIGHT",
    "eKEY_GRAPH_LOG_MOVE_SCREEN_LEFT",
    "eKEY_GRAPH_LOG_CLEAR_LOG",
    "eKEY_GRAPH_LOG_OPEN_LOG_APPEND",
    "eKEY_GRAPH_LOG_OPEN_LOG_REPLACE",
    "eKEY_GRAPH_LOG_SAVE_LOG",
    "eKEY_GRAPH_LOG_ZOOM_100",
    "eKEY_GRAPH_LOG_ZOOM_EXTENTS",
    "eKEY_GRAPH_LOG_SET_AT_START",
    "eKEY_GRAPH_LOG_SET_AT_END",
    "eKEY_GRAPH_LOG_CHANGE_SELECTION_UP",
    "eKEY_GRAPH_LOG_CHANGE_SELECTION_DOWN",
    "eKEY_GRAPH_LOG_MOVE_SELECTION_UP",
    "eKEY_GRAPH_LOG_MOVE_SELECTION_DOWN",
    "eKEY_GRAPH_LOG_CHANGE_CHANNEL",
    "eKEY_GRAPH_LOG_CREATE_GRAPH",
    "eKEY_GRAPH_LOG_INSERT_GRAPH",
    "eKEY_GRAPH_LOG_DELETE_PLOT",
    "eKEY_GRAPH_LOG_DELETE_GRAPH",
    "eKEY_GRAPH_LOG_GROUP_SELECTION",
    "eKEY_GRAPH_LOG_UNGROUP_SELECTION",
    "eKEY_GRAPH_LOG_TOGGLE_AUTOSCALE",
    "eKEY_GRAPH_LOG_ADD_BOOKMARK",
    "eKEY_GRAPH_LOG_TOGGLE_DOTS",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_0",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_1",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_2",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_3",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_4",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_5",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_6",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_7",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_OFF",
    "eKEY_GRAPH_LOG_PROPERTIES",
    "eKEY_GRAPH_LOG_AXIS_PROPERTIES",
    // 72: Main window.
    "eKEY_GLOBAL_OPEN_PROJECT",
    "eKEY_GLOBAL_SAVE_PROJECT",
    "eKEY_GLOBAL_SAVE_PROJECT_AS",
    "eKEY_GLOBAL_BROWSE_FLASH_DRIVE",
    "eKEY_GLOBAL_TOGGLE_FULLSCREEN",
    "eKEY_GLOBAL_UPGRADE_FIRMWARE",
    "eKEY_GLOBAL_RESTORE_TO_DEFAULT",
    "eKEY_GLOBAL_MAKE_PERMANENT",
    "eKEY_GLOBAL_EXIT",
    "eKEY_GLOBAL_HELP",
    "eKEY_GLOBAL_ABOUT",
    "eKEY_GLOBAL_UNDO",
    "eKEY_GLOBAL_REDO",
    "eKEY_GLOBAL_UNDO_LIST",
    "eKEY_GLOBAL_DEVICE_SELECTOR",
    "eKEY_GLOBAL_SET_DEVICE_1",
    "eKEY_GLOBAL_SET_DEVICE_2",
    "eKEY_GLOBAL_SET_DEVICE_3",
    "eKEY_GLOBAL_SET_DEVICE_4",
    "eKEY_GLOBAL_SET_DEVICE_5",
    "eKEY_GLOBAL_SET_DEVICE_NAME",
    "eKEY_GLOBAL_REBOOT_DEVICE",
    "eKEY_GLOBAL_RECONNECT",
    "eKEY_GLOBAL_SET_RTC",
    "eKEY_GLOBAL_RESTART_PROJECT",
    "eKEY_GLOBAL_TEST_OUTPUTS",
    "eKEY_GLOBAL_ASSIGNED_OUTPUTS",
    "eKEY_GLOBAL_ASSIGNED_INPUTS",
    "eKEY_GLOBAL_APS_TUNER",
    "eKEY_GLOBAL_DBW_TUNER",
    "eKEY_GLOBAL_VVT_TUNER",
    "eKEY_GLOBAL_SET_METERS",
    "eKEY_GLOBAL_CUSTOMIZE_KEYS",
    "eKEY_GLOBAL_MEMORY_REPORT",
    "eKEY_GLOBAL_TUNE_DISPLAY",
    "eKEY_GLOBAL_LOGGED_CHANNELS",
    "eKEY_GLOBAL_PROJECT_TREE",
    "eKEY_GLOBAL_VARIABLES_INSPECTOR",
    "eKEY_GLOBAL_SMART_GRID_WINDOW",
    "eKEY_GLOBAL_OPTIONS",
    "eKEY_GLOBAL_DESKTOP_1",
    "eKEY_GLOBAL_DESKTOP_2",
    "eKEY_GLOBAL_DESKTOP_3",
    "eKEY_GLOBAL_DESKTOP_4",
    "eKEY_GLOBAL_DESKTOP_5",
    "eKEY_GLOBAL_DESKTOP_6",
    "eKEY_GLOBAL_DESKTOP_7",
    "eKEY_GLOBAL_DESKTOP_8",
    "eKEY_GLOBAL_DESKTOP_9",
    "eKEY_GLOBAL_RESTORE_DESKTOPS_TO_DEFAULT",
    "eKEY_GLOBAL_REVERT_CURRENT_DESKTOPS",
    "eKEY_GLOBAL_SAVE_CURRENT_DESKTOPS",
    "eKEY_GLOBAL_OPEN_DESKTOPS_TEMPLATE",
    "eKEY_GLOBAL_SAVE_DESKTOPS_TEMPLATE",
    "eKEY_GLOBAL_ADD_NEW_PANE",
    "eKEY_GLOBAL_CLOSE_PANE",
    "eKEY_GLOBAL_REPLACE_PANE",
    "eKEY_GLOBAL_NEXT_DESKTOP",
    "eKEY_GLOBAL_PREVIOUS_DESKTOP",
    "eKEY_GLOBAL_NEXT_DESKTOP2",
    "eKEY_GLOBAL_PREVIOUS_DESKTOP2",
    "eKEY_GLOBAL_NEXT_WINDOW",
    "eKEY_GLOBAL_PREVIOUS_WINDOW",
    // 135: Scope.
    "eKEY_SCOPE_GET_DATA",
    "eKEY_SCOPE_ZOOM_IN",
    "eKEY_SCOPE_ZOOM_OUT",
    "eKEY_SCOPE_ZOOM_EXTENTS",
    "eKEY_SCOPE_FIT_ALL",
    "eKEY_SCOPE_MOVE_RIGHT",
    "eKEY_SCOPE_MOVE_LEFT",
    "eKEY_SCOPE_MOVE_RIGHT_BIG",
    "eKEY_SCOPE_MOVE_LEFT_BIG",
    "eKEY_SCOPE_SET_AT_START",
    "eKEY_SCOPE_SET_AT_END",
};
static_assert(std::size(keyActionIds) == eKEY_NONE);

class ShortcutsList : public eOfflineApplicationTest
{
protected:
    void SetUp() override {}

    // A line a row, in the order of the pages and their rows: its page, its name and its key, as the wizard shows them.
    std::vector<std::string> listedInWizard()
    {
        std::vector<std::string> lines;
        withModalDialog([this] { runCommand(command::customizeKeys); },
                        [&lines](wxDialog& wizard) {
                            const auto* pages = findWindows<wxNotebook>(&wizard).at(0);
                            for (size_t page = 0; page < pages->GetPageCount(); ++page)
                            {
                                const auto* list = static_cast<wxTreeListCtrl2*>(pages->GetPage(page));
                                for (const wxTreeItemId item : list->GetItemChildren(list->GetRootItem()))
                                    lines.push_back((pages->GetPageText(page) + "\t" + list->GetItemText(item, 0) +
                                                     "\t" + list->GetItemText(item, 1))
                                                        .utf8_string());
                            }
                        });
        return lines;
    }

    // The list that the program showed before its keys were rows of their commands, with the changes given.
    static std::vector<std::string> listBefore(const std::map<std::string, std::string>& changed = {})
    {
        std::vector<std::string> lines;
        std::istringstream text{readFile(sourceDir + "ShortcutsList.txt")};
        for (std::string line; std::getline(text, line);)
        {
            const std::string row = line.substr(0, line.rfind('\t'));
            const auto change = changed.find(row);
            lines.push_back(change == changed.end() ? line : row + "\t" + change->second);
        }
        return lines;
    }
};

TEST_F(ShortcutsList, HasTheNamesKeysAndPagesThatItAlwaysHad)
{
    startApplication();
    EXPECT_EQ(listedInWizard(), listBefore());
}

// Whichever feature brings an action, and in whatever order, it has the number of its row; the one that no feature
// of the program brings has none.
TEST_F(ShortcutsList, EachKeyActionHasTheNumberOfItsRow)
{
    startApplication();
    for (int number = 0; number < eKEY_NONE; ++number)
    {
        const std::string id = keyActionIds[number];
        if (id == "eKEY_GLOBAL_SET_METERS")
        {
            EXPECT_EQ(theKeyBindings->find(id), eKEY_NONE);
            EXPECT_FALSE(theKeyBindings->isAction(number));
            continue;
        }
        EXPECT_EQ(theKeyBindings->find(id), number) << id;
        EXPECT_EQ(theKeyBindings->actionName(eKey{number}), id);
        EXPECT_EQ(theKeyBindings->binding(eKey{number}).action, number) << id;
    }
    EXPECT_EQ(theKeyBindings->actions().size(), size_t{eKEY_NONE - 1});
    EXPECT_EQ(theKeyBindings->actionName(eKEY_NONE), "");
    EXPECT_FALSE(theKeyBindings->isAction(eKEY_NONE));
}

// A "config.xml" of an earlier version, which stored every key, the user's own among them.
TEST_F(ShortcutsList, AStoredFileFromBeforeGivesTheSameKeysAndKeepsThoseThatNothingHere)
{
    wxFileName::Mkdir(userPath(""), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream{userPath("config.xml").utf8_string()} << readFile(sourceDir + "KeyBindingsBefore.xml");
    startApplication();
    EXPECT_EQ(listedInWizard(), listBefore({{"Table\tIncrease value", "Ctrl+K"},
                                            {"Menu\tFile->Save project", "Ctrl+Shift+F6"},
                                            {"Graph Log\tZoom in", ""},
                                            {"Scope\tGet data", "G"},
                                            {"Menu\tDesktops->Select desktop 3", "Alt+3"}}));

    // The key of a command that this run does not offer is stored again as it was.
    exitApplication();
    EXPECT_THAT(readFile(userPath("config.xml")),
                testing::HasSubstr(R"(<key id="eKEY_GLOBAL_SET_METERS" code="77" ctrl="1" alt="1" shift="0"/>)"));
}
} // namespace

// What the shortcuts wizard lists, against the list that the program has always shown, and the keys that a user's
// stored bindings give.

#include "Common/Paths.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"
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

class ShortcutsList : public eOfflineApplicationTest
{
protected:
    void SetUp() override {}

    // A line a row: its page, its name and its key, as the wizard shows them. The main window's page, whose rows many
    // features add, is compared as a set: it is ordered by name.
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
        return inComparableOrder(std::move(lines));
    }

    static std::vector<std::string> inComparableOrder(std::vector<std::string> lines)
    {
        const auto menuEnd =
            std::ranges::find_if(lines, [](const std::string& line) { return !line.starts_with("Menu\t"); });
        std::sort(lines.begin(), menuEnd);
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
        return inComparableOrder(std::move(lines));
    }
};

TEST_F(ShortcutsList, HasTheNamesKeysAndPagesThatItAlwaysHad)
{
    startApplication();
    EXPECT_EQ(listedInWizard(), listBefore());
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

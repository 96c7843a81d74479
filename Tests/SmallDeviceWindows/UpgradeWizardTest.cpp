#include "SmallDevice/Windows/UpgradeWizard.h"
#include "SmallDevice/Downloads.h"
#include "SmallDevice/Windows/ChangelogView.h"

#include "Common/Paths.h"
#include "DownloadWatch.h"
#include "ListColumns.h"
#include "SmallDevices/LoopbackDownloads.h"
#include "Support/Windows/WindowTest.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
class UpgradeWizard : public eWindowTest, protected eLoopbackDownloads
{
protected:
    wxString chosen;

    wxString folder() const { return server.address() + "dev/"; }

    void SetUp() override
    {
        server.serve("/dev/", listingPage({{"dev_1.9.bin", "2024-01-02 10:00"},
                                           {"dev_1.10.bin", "2024-02-03 11:00"},
                                           {"dev_1.11-beta.bin", "2024-03-04 12:00"},
                                           {"DEV_2.0_BETA.BIN", "2024-04-05 13:00"},
                                           {"../escape.bin", "2024-04-05 13:00"},
                                           {"notes.txt", "2024-04-05 13:00"},
                                           {"devChangelog.td", "2024-04-05 13:00"}}));
        server.serve("/dev/devChangelog.td", "## 1.10 2024-02-03\nSteadier idle.\n## 1.11-beta 2024-03-04\nTrying.\n");
        server.serve("/dev/dev_1.9.bin", "firmware 1.9");
    }

    // Runs the wizard and hands it to `use` once it is shown.
    void runWizard(const wxString& webFolder, const std::function<void(eTSUpgradeWizard&)>& use)
    {
        withModalDialog(
            [&] {
                auto* wizard = new eTSUpgradeWizard(nullptr, "dev", webFolder, "Test server", false, downloads);
                chosen = wizard->run() ? wizard->chosenPath() : wxString{};
                wizard->Destroy();
            },
            [&](wxDialog& dialog) { use(dynamic_cast<eTSUpgradeWizard&>(dialog)); });
    }

    template <class Control>
    static Control* child(wxWindow& wizard, int id)
    {
        return dynamic_cast<Control*>(wizard.FindWindow(id));
    }

    static std::vector<wxString> rows(wxWindow& wizard)
    {
        auto* list = child<wxListCtrl>(wizard, eTSUpgradeWizardBase::idFileList);
        std::vector<wxString> names;
        for (long row = 0; row < list->GetItemCount(); ++row)
            names.push_back(list->GetItemText(row));
        return names;
    }

    static void forward(wxWindow& wizard) { click(wizard.FindWindow(wxID_FORWARD)); }
};

TEST_F(UpgradeWizard, DownloadsTheChosenServerFileBesideItsChangeLog)
{
    runWizard(folder(), [&](eTSUpgradeWizard& wizard) {
        auto* serverRadio = child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idServerRadio);
        EXPECT_EQ(serverRadio->GetLabel(), "Download from Test server (requires Internet connection)");
        EXPECT_TRUE(serverRadio->GetValue());
        forward(wizard);

        EXPECT_THAT(rows(wizard), ElementsAre("dev_1.10.bin", "dev_1.9.bin"));
        EXPECT_TRUE(columnsFillTheList(*child<wxListCtrl>(wizard, eTSUpgradeWizardBase::idFileList)));
        EXPECT_TRUE(wizard.FindWindow(wxID_BACKWARD)->IsEnabled());
        auto* view = findWindows<eTSChangelogView>(&wizard).at(0);
        EXPECT_THAT(view->ToText().utf8_string(), HasSubstr("Steadier idle."));
        EXPECT_THAT(view->ToText().utf8_string(), Not(HasSubstr("Trying.")));
        // In the theme's colours, as the rest of the window, with text and links that read.
        const wxColour background = view->GetBackgroundColour();
        EXPECT_EQ(background, themeColour(eThemeColour::window));
        EXPECT_GE(contrastRatio(view->GetParser()->GetActualColor(), background), 4.5);
        EXPECT_GE(contrastRatio(view->GetParser()->GetLinkColor(), background), 4.5);

        auto* preRelease = child<wxCheckBox>(wizard, eTSUpgradeWizardBase::idPreReleaseCheck);
        EXPECT_TRUE(preRelease->IsEnabled());
        click(preRelease);
        EXPECT_THAT(rows(wizard), ElementsAre("DEV_2.0_BETA.BIN", "dev_1.11-beta.bin", "dev_1.10.bin", "dev_1.9.bin"));
        EXPECT_THAT(view->ToText().utf8_string(), HasSubstr("Trying."));
        click(preRelease);
        EXPECT_THAT(rows(wizard), ElementsAre("dev_1.10.bin", "dev_1.9.bin"));

        // A double click on a row downloads it and moves on.
        auto* list = child<wxListCtrl>(wizard, eTSUpgradeWizardBase::idFileList);
        wxRect second;
        ASSERT_TRUE(list->GetItemRect(1, second));
        clickAt(list, second.GetPosition() + wxPoint(20, second.height / 2), 1, 2);
        ASSERT_TRUE(processEventsUntil([&] { return wizard.GetCurrentPage() && !wizard.GetCurrentPage()->GetNext(); }));
        EXPECT_EQ(wizard.FindWindow(wxID_FORWARD)->GetLabel(), "Start");
        const auto labels = findWindows<wxStaticText>(wizard.GetCurrentPage());
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->GetLabel(), "The firmware file has been downloaded to local computer and saved as:");
        EXPECT_EQ(labels[1]->GetLabel(), "Documents/VELLIX/dev/dev_1.9.bin");
        forward(wizard);
    });
    EXPECT_EQ(chosen, userPath("dev/dev_1.9.bin"));
    EXPECT_EQ(readFile(chosen), "firmware 1.9");
    EXPECT_THAT(server.requests(), Not(testing::Contains(HasSubstr("escape"))));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(UpgradeWizard, AFailedListingKeepsTheFirstPage)
{
    runWizard(server.address() + "gone/", [&](eTSUpgradeWizard& wizard) {
        forward(wizard);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file list (no stream)."));
        EXPECT_FALSE(wizard.GetCurrentPage()->GetPrev()) << "still on the first page";
    });
    EXPECT_EQ(chosen, "");
}

TEST_F(UpgradeWizard, WithoutAWebFolderOnlyALocalFileCanBeChosen)
{
    runWizard("", [&](eTSUpgradeWizard& wizard) {
        auto* serverRadio = child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idServerRadio);
        EXPECT_EQ(serverRadio->GetLabel(), "(Download from Internet not available for this device)");
        EXPECT_FALSE(serverRadio->IsEnabled());
        EXPECT_TRUE(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idLocalRadio)->GetValue());

        forward(wizard); // The file dialog is cancelled.
        EXPECT_FALSE(wizard.GetCurrentPage()->GetPrev());
        ASSERT_EQ(prompter.fileRequests.size(), 1u);
        EXPECT_EQ(prompter.fileRequests[0].title, "Select firmware");
        EXPECT_EQ(prompter.fileRequests[0].wildcard, "Firmware file (*.bin)|*.bin");

        prompter.files.push_back(tempPath("mine.bin"));
        forward(wizard);
        EXPECT_FALSE(wizard.GetCurrentPage()->GetNext()) << "a local file leads straight to the last page";
        const auto labels = findWindows<wxStaticText>(wizard.GetCurrentPage());
        EXPECT_EQ(labels.at(0)->GetLabel(), "Firmware file:");
        forward(wizard);
    });
    EXPECT_EQ(chosen, tempPath("mine.bin"));
}

TEST_F(UpgradeWizard, TheNextWizardStartsWithTheSourceChosenLast)
{
    runWizard(folder(), [&](eTSUpgradeWizard& wizard) {
        click(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idLocalRadio));
    });
    runWizard(folder(), [&](eTSUpgradeWizard& wizard) {
        EXPECT_TRUE(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idLocalRadio)->GetValue());
        click(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idServerRadio));
    });
    runWizard(folder(), [&](eTSUpgradeWizard& wizard) {
        EXPECT_TRUE(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idServerRadio)->GetValue());
    });
    runWizard("", [&](eTSUpgradeWizard& wizard) {
        EXPECT_TRUE(child<wxRadioButton>(wizard, eTSUpgradeWizardBase::idLocalRadio)->GetValue())
            << "a device without a web folder starts with a local file whatever was chosen last";
    });
}
// Presses Cancel in the progress dialog of that name once it shows progress.
class eCancelWhenShown : public wxTimer
{
public:
    bool clicked = false;

    explicit eCancelWhenShown(const wxString& name) : m_name(name) { Start(eDownloadWatch::tickMs); }

    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<eTSDownloadDialog*>(window);
                !clicked && dialog && dialog->IsModal() && dialog->nameText() == m_name && dialog->gaugeValue() > 0)
            {
                clicked = true;
                Stop();
                click(dialog->FindWindow(wxID_CANCEL));
                return;
            }
    }

private:
    wxString m_name;
};

// The change log comes as slowly as the server sends it, and can be cancelled like any download.
TEST_F(UpgradeWizard, TheWindowAnswersWhileTheChangeLogDripsAndItsCancelIsTold)
{
    const std::string changelog = "## 1.10 2024-02-03\nSteadier idle.\n";
    server.serve("/dev/devChangelog.td", eLoopbackHttpServer::eResponse{.body = changelog, .dripMs = 30});
    runWizard(folder(), [&](eTSUpgradeWizard& wizard) {
        eDownloadWatch watch;
        forward(wizard);
        ASSERT_TRUE(processEventsUntil([&] { return wizard.GetCurrentPage()->GetPrev(); }));
        EXPECT_LT(watch.longestGapMs(), 250) << "the change log takes " << changelog.size() * 30 << " ms";
        EXPECT_THAT(watch.dialogTexts(), testing::Contains("Downloading devChangelog.td..."));
        auto* view = findWindows<eTSChangelogView>(&wizard).at(0);
        EXPECT_THAT(view->ToText().utf8_string(), HasSubstr("Steadier idle."));

        click(wizard.FindWindow(wxID_BACKWARD));
        server.serve("/dev/devChangelog.td",
                     eLoopbackHttpServer::eResponse{.body = std::string(2000, 'c'), .silentAfter = 10});
        // The listing's dialog comes first and goes by itself; the change log's is cancelled once it has bytes.
        eCancelWhenShown canceller{"Downloading devChangelog.td..."};
        forward(wizard);
        EXPECT_TRUE(canceller.clicked);
        ASSERT_TRUE(processEventsUntil([&] { return wizard.GetCurrentPage()->GetPrev(); }));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("The download was cancelled."));
        EXPECT_THAT(view->ToText().utf8_string(), HasSubstr("Unable to download from server."));
        EXPECT_THAT(rows(wizard), ElementsAre("dev_1.10.bin", "dev_1.9.bin")) << "the listing itself came";
    });
    EXPECT_THAT(prompter.messages, IsEmpty());
}
} // namespace

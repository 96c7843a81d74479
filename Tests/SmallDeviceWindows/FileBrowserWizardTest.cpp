/*
 * Drives the wizard that browses a server's folders and downloads a project file, against a web
 * server on this machine. The fixture serves a small tree of listings; a test adds or replaces
 * answers, runs the wizard modally and works its buttons and lists as a user would. It then
 * compares the page reached, the messages shown, the requests the server saw and the file in the
 * cache. The later tests slow the server down or let it fall silent, to see that the window goes
 * on answering.
 */
#include "SmallDevice/Windows/FileBrowserWizard.h"
#include "SmallDevice/Downloads.h"

#include "DownloadWatch.h"
#include "ListColumns.h"
#include "SmallDevices/LoopbackDownloads.h"
#include "Support/Windows/WindowTest.h"

#include <fstream>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace
{
class FileBrowserWizard : public eWindowTest, protected eLoopbackDownloads
{
protected:
    // The path that the last runWizard ended with, empty if the wizard was not finished.
    wxString downloaded;

    void SetUp() override
    {
        // The order is mixed on purpose, and plain files and a path that leads upwards are among
        // the folders, so that sorting and filtering show.
        server.serve("/", listingPage({{"device10/", "2024-01-02 10:00"},
                                       {"gamma", "2024-01-02 10:00"},
                                       {"beta/", "2024-01-02 10:00"},
                                       {"device9/", "2024-01-02 10:00"},
                                       {"img.png", "2024-01-02 10:00"},
                                       {"Alpha/", "2024-01-02 10:00"},
                                       {"../up/", "2024-01-02 10:00"}}));
        // "lost.tsl-abc" is listed but not served, so that downloading it fails. Two names differ
        // in nothing but their case.
        server.serve("/device9/", listingPage({{"setup.tsl-abc", "2024-03-04 12:00"},
                                               {"a.tsl", "2024-03-04 12:00"},
                                               {"readme.txt", "2024-03-04 12:00"},
                                               {"SETUP.TSL-ABC", "2024-03-05 12:00"},
                                               {"lost.tsl-abc", "2024-03-05 12:00"}}));
        server.serve("/device9/setup.tsl-abc", "project bytes");
        server.serve("/beta/", listingPage({{"notes.txt", "2024-03-04 12:00"}}));
    }

    void runWizard(const std::string& base, const std::function<void(eTSFileBrowserWizard&)>& use)
    {
        withModalDialog(
            [&] {
                auto* wizard = new eTSFileBrowserWizard(nullptr, {server.address() + base, "Test server"}, downloads);
                // The path is read before Destroy, while the wizard still exists.
                downloaded = wizard->run() ? wizard->downloadedPath() : wxString{};
                wizard->Destroy();
            },
            [&](wxDialog& dialog) { use(dynamic_cast<eTSFileBrowserWizard&>(dialog)); });
    }

    // The id must belong to a list control, as the callers use the result unchecked.
    static wxListCtrl* list(wxWindow& wizard, int id) { return dynamic_cast<wxListCtrl*>(wizard.FindWindow(id)); }

    // The "Name" column of each row.
    static std::vector<wxString> rows(wxWindow& wizard, int id)
    {
        std::vector<wxString> names;
        // Column 0 holds the row's number and column 2 the date.
        for (long row = 0; row < list(wizard, id)->GetItemCount(); ++row)
            names.push_back(list(wizard, id)->GetItemText(row, 1));
        return names;
    }

    static void select(wxWindow& wizard, int id, long row)
    {
        list(wizard, id)
            ->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }

    static wxButton* next(wxWindow& wizard) { return dynamic_cast<wxButton*>(wizard.FindWindow(wxID_FORWARD)); }
    static void forward(wxWindow& wizard) { click(next(wizard)); }
    static void back(wxWindow& wizard) { click(wizard.FindWindow(wxID_BACKWARD)); }
    // Counts the way back from the current page, so the first page is 1.
    static int pageNumber(eTSFileBrowserWizard& wizard)
    {
        int number = 1;
        for (const wxWizardPage* page = wizard.GetCurrentPage(); page && page->GetPrev(); page = page->GetPrev())
            ++number;
        return number;
    }

    // Counts exact paths: a request for a file in the folder does not count for the folder.
    size_t requestsOf(const std::string& path) const
    {
        const auto all = server.requests();
        return static_cast<size_t>(std::count(all.begin(), all.end(), path));
    }
};

TEST_F(FileBrowserWizard, DownloadsTheChosenProjectFileIntoTheCache)
{
    runWizard("", [&](eTSFileBrowserWizard& wizard) {
        EXPECT_EQ(wizard.GetTitle(), "Browse for file");
        EXPECT_EQ(wizard.GetDefaultItem(), next(wizard));
        forward(wizard);
        ASSERT_EQ(pageNumber(wizard), 2);
        // Case is ignored and numbers are compared by value, so device9 comes before device10. The
        // files and "../up/" are left out.
        EXPECT_THAT(rows(wizard, eTSFileBrowserWizardBase::idFolderList),
                    ElementsAre("Alpha/", "beta/", "device9/", "device10/"));
        auto* folders = list(wizard, eTSFileBrowserWizardBase::idFolderList);
        EXPECT_EQ(folders->GetItemText(3, 0), "4");
        EXPECT_EQ(folders->GetItemText(3, 2), "2024-01-02 10:00");
        // The first row is selected from the start, so Next works without a choice.
        EXPECT_EQ(folders->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
        EXPECT_TRUE(columnsFillTheList(*folders));

        select(wizard, eTSFileBrowserWizardBase::idFolderList, 2);
        forward(wizard);
        ASSERT_EQ(pageNumber(wizard), 3);
        // The ending is matched in either case, while "a.tsl" and "readme.txt" are left out.
        EXPECT_THAT(rows(wizard, eTSFileBrowserWizardBase::idFileList),
                    ElementsAre("lost.tsl-abc", "setup.tsl-abc", "SETUP.TSL-ABC"));
        EXPECT_TRUE(columnsFillTheList(*list(wizard, eTSFileBrowserWizardBase::idFileList)));
        // Back and forward again reads the folder anew.
        back(wizard);
        forward(wizard);
        EXPECT_EQ(requestsOf("/device9/"), 2u);

        // A file that the server does not have keeps the page; the box says why.
        forward(wizard);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file (no stream)."));
        EXPECT_EQ(pageNumber(wizard), 3);

        // A double click on a row downloads it and moves on.
        auto* files = list(wizard, eTSFileBrowserWizardBase::idFileList);
        wxRect second;
        // Row 1 is "setup.tsl-abc". The click lands 40 pixels into the row at half its height, so
        // the row has to be on screen.
        ASSERT_TRUE(files->GetItemRect(1, second));
        clickAt(files, second.GetPosition() + wxPoint(40, second.height / 2), 1, 2);
        ASSERT_TRUE(processEventsUntil([&] { return pageNumber(wizard) == 4; }));
        EXPECT_EQ(next(wizard)->GetLabel(), "Finish");
        const auto labels = findWindows<wxStaticText>(wizard.GetCurrentPage());
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->GetLabel(), "The file has been downloaded to local computer and saved as:");
        EXPECT_EQ(labels[1]->GetLabel(), "Documents/VELLIX/.cache/setup.tsl-abc");
        forward(wizard);
    });
    EXPECT_EQ(downloaded, projectCacheFolder() + "setup.tsl-abc");
    EXPECT_EQ(readFile(downloaded), "project bytes");
    // The path upwards is not merely hidden: nothing under it was requested.
    EXPECT_THAT(server.requests(), Not(testing::Contains(testing::HasSubstr("up/"))));
    // The expected message was taken out above, so any other one would show here.
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(FileBrowserWizard, AFolderWithoutProjectFilesLeavesNextDisabled)
{
    runWizard("", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        // The folder holds a file, but not one with the project ending.
        select(wizard, eTSFileBrowserWizardBase::idFolderList, 1); // beta/
        forward(wizard);
        ASSERT_EQ(pageNumber(wizard), 3);
        EXPECT_THAT(rows(wizard, eTSFileBrowserWizardBase::idFileList), IsEmpty());
        EXPECT_FALSE(next(wizard)->IsEnabled());
        back(wizard);
        // Next follows the page that is shown: the folder page has a selected row and enables it
        // again.
        EXPECT_TRUE(next(wizard)->IsEnabled());
    });
    EXPECT_EQ(downloaded, "");
}

TEST_F(FileBrowserWizard, AFailedListingKeepsThePageAndAFailedDownloadKeepsTheCachedFile)
{
    const wxString cached = projectCacheFolder() + "setup.tsl-abc";
    // Two ways to fail, with different reasons in the box: one answer has the status 404, the
    // other has 200 but false in its third field.
    server.serve("/gone/", eLoopbackHttpServer::eResponse{"", 404});
    server.serve("/alpha/", eLoopbackHttpServer::eResponse{listingPage({{"x/", "1"}}), 200, false});
    runWizard("gone/", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file list (no stream)."));
        EXPECT_EQ(pageNumber(wizard), 1);
    });
    runWizard("alpha/", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file list (not available on server)."));
        EXPECT_EQ(pageNumber(wizard), 1);
    });

    // A file downloaded before stays whole when a new download of it breaks off.
    ASSERT_TRUE(wxFileName::Mkdir(projectCacheFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The stream is a temporary, so the file is written and closed when the statement ends.
    std::ofstream{cached.fn_str(), std::ios::binary} << "kept";
    // Takes the place of the answer from SetUp. Three bytes come where 1000 were announced, so the
    // download ends short.
    server.serve("/device9/setup.tsl-abc", eLoopbackHttpServer::eResponse{.body = "cut", .announcedLength = 1000});
    runWizard("", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFolderList, 2);
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFileList, 1);
        forward(wizard);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file (read failed)."));
        EXPECT_EQ(pageNumber(wizard), 3);
    });
    EXPECT_EQ(downloaded, "");
    // The old content is still there, so the broken download did not write over the cached file.
    EXPECT_EQ(readFile(cached), "kept");
}
// The server takes its time over every byte: the window goes on answering and shows how far the download got.
TEST_F(FileBrowserWizard, TheWindowAnswersAndShowsProgressWhileAListingDrips)
{
    const std::string page = listingPage({{"device9/", "2024-01-02 10:00"}});
    // At 3 ms a byte, a listing of 300 bytes would take about 0.9 s, well over the gap allowed
    // below.
    server.serve("/slow/", eLoopbackHttpServer::eResponse{.body = page, .dripMs = 3});
    const wxString total = wxString::FromCDouble(page.size() / 1024.0, 1) + " kB";
    runWizard("slow/", [&](eTSFileBrowserWizard& wizard) {
        // Made before the click, so that the whole request falls into the time it watches.
        eDownloadWatch watch;
        forward(wizard);
        ASSERT_TRUE(processEventsUntil([&] { return pageNumber(wizard) == 2; }));
        EXPECT_LT(watch.longestGapMs(), 250) << "the listing takes " << page.size() * 3 << " ms";
        EXPECT_THAT(rows(wizard, eTSFileBrowserWizardBase::idFolderList), ElementsAre("device9/"));
        const std::vector<wxString>& texts = watch.dialogTexts();
        EXPECT_THAT(texts, Contains("Downloading the file list of slow/..."));
        // The watch keeps each text once, so three texts with this ending mean three different
        // amounts.
        EXPECT_GE(std::count_if(texts.begin(), texts.end(), [&](const wxString& t) { return t.EndsWith(total); }), 3)
            << "the amount grows";
        EXPECT_GT(watch.highestGauge(), eTSDownloadDialog::gaugeRange / 2);
    });
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(FileBrowserWizard, CancelEndsADownloadAtOnceAndTheUserIsToldSo)
{
    // The file would take 10 s.
    server.serve("/device9/setup.tsl-abc", eLoopbackHttpServer::eResponse{.body = std::string(2000, 'p'), .dripMs = 5});
    runWizard("", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFolderList, 2);
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFileList, 1);
        double secondsToEnd = -1;
        // Next opens the download's dialog inside the wizard's, so the click is itself wrapped as
        // the opener of a second modal dialog.
        withModalDialog([&] { forward(wizard); },
                        [&](wxDialog& dialog) {
                            auto& download = dynamic_cast<eTSDownloadDialog&>(dialog);
                            EXPECT_EQ(download.nameText(), "Downloading setup.tsl-abc...");
                            // Waits for the first bytes, so that Cancel meets a transfer that is
                            // under way.
                            ASSERT_TRUE(processEventsUntil([&] { return download.gaugeValue() > 0; }, 5));
                            // 2000 bytes are 1.95 kB, shown as 2.0.
                            EXPECT_TRUE(download.amountText().EndsWith(" of 2.0 kB")) << download.amountText();
                            const uint64_t cancelled = getPerfCounter();
                            click(download.FindWindow(wxID_CANCEL));
                            ASSERT_TRUE(processEventsUntil([&] { return !download.IsModal(); }, 5));
                            secondsToEnd = getElapsedSeconds(cancelled);
                        });
        // Far less than the whole transfer would take, so Cancel does not wait for the rest of it.
        EXPECT_LT(secondsToEnd, 1.0);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("The download was cancelled."));
        EXPECT_EQ(pageNumber(wizard), 3);
    });
    EXPECT_EQ(downloaded, "");
    // Nothing of the part already received is left under the file's name.
    EXPECT_FALSE(wxFileExists(projectCacheFolder() + "setup.tsl-abc"));
    // The client must close the connection and not just stop showing it. The server notices a
    // little later, hence the wait.
    ASSERT_TRUE(processEventsUntil([&] { return server.abandoned() == 1; }, 2)) << "the server saw the client go";
}

TEST_F(FileBrowserWizard, ADownloadThatFallsSilentFailsWithTheReasonWhileTheWindowAnswers)
{
    // The server sends 100 of the 2000 bytes and then nothing more.
    server.serve("/device9/setup.tsl-abc",
                 eLoopbackHttpServer::eResponse{.body = std::string(2000, 'p'), .silentAfter = 100});
    runWizard("", [&](eTSFileBrowserWizard& wizard) {
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFolderList, 2);
        forward(wizard);
        select(wizard, eTSFileBrowserWizardBase::idFileList, 1);
        eDownloadWatch watch;
        forward(wizard);
        // Nobody cancels here: the client has to give up by itself within this wait.
        ASSERT_TRUE(processEventsUntil([&] { return !prompter.messages.empty(); }, 10));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to download file (read failed)."));
        // The watch has run since before the click, so the silent time is part of what it
        // measured.
        EXPECT_LT(watch.longestGapMs(), 250);
        // 100 bytes are 0.098 kB, shown as 0.1: the dialog shows how far the download got before
        // the silence.
        EXPECT_THAT(watch.dialogTexts(), Contains("0.1 of 2.0 kB"));
        EXPECT_EQ(pageNumber(wizard), 3);
    });
    EXPECT_EQ(downloaded, "");
}
} // namespace

/*
 * Tests how folder listings are parsed and how files are fetched from a server on the local
 * machine, into a buffer or onto disk. Each path on that server is told how to answer, whether in
 * full, without a length, cut short, slowly or not at all. A failure gives an empty result and one
 * message, which the sandbox's prompter collects for the test. Cancelling goes through a runner
 * that executes the transfer on a second thread. The remaining tests cover file names, error names
 * and the server settings.
 */
#include "SmallDevice/Downloads.h"

#include "LoopbackDownloads.h"
#include "SmallDevice/Device.h"

#include "Common/SettingsStore.h"
#include "Platform/Clock.h"
#include "Support/Sandbox.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>
#include <wx/filefn.h>

using testing::ElementsAre;
using testing::Field;

namespace
{
// Matches a link by its address and both date texts, so a failure names the field that differs.
auto linkTo(const char* address, const char* date, const char* dateTime)
{
    return AllOf(Field(&eTSLink::address, wxString{address}), Field(&eTSLink::date, wxString{date}),
                 Field(&eTSLink::dateTime, wxString{dateTime}));
}

TEST(LinkParser, TakesFileRowsWithTheThirdCellAndSkipsParentAndSortLinks)
{
    // The link is taken from the second cell and its date from the third, trimmed of blanks. Hence
    // b.bin counts and a.bin does not, and with no third cell both dates are empty. The text
    // "undated" is kept as dateTime but gives no date.
    LinkParser parser{"<table><tr><th>Name</th></tr>"
                      "<tr><td><a href=\"?C=N\">Name</a></td></tr>"
                      "<tr><td></td><td><a href=\"/fw/\">Parent</a></td><td>-</td></tr>"
                      "<tr><td>i</td><td><a href=\"dev_1.9.bin\">dev_1.9.bin</a></td><td> 2024-03-01 10:15 </td></tr>"
                      "<tr><td><a href=\"a.bin\">first</a></td><td><a href=\"b.bin\">later</a></td></tr>"
                      "<tr><td>x</td><td><a href=\"nodate.td\">n</a></td><td>undated</td></tr>"
                      "</table>"};
    const auto expected = ElementsAre(linkTo("dev_1.9.bin", "2024-03-01", "2024-03-01 10:15"), linkTo("b.bin", "", ""),
                                      linkTo("nodate.td", "", "undated"));
    EXPECT_THAT(parser.parseLinks(), expected);
    EXPECT_THAT(parser.parseLinks(), expected) << "a second parse gives the same list, not a doubled one";
}

// gtest builds a new fixture for each test, so served paths, messages and links do not carry over.
class Downloads : public testing::Test, protected eLoopbackDownloads
{
protected:
    eSandbox sandbox;
    std::vector<eTSLink> links;
};

TEST_F(Downloads, ListsTheFilesOfAFolder)
{
    server.serve("/dev/", listingPage({{"dev_1.9.bin", "2024-01-02 10:00"}, {"devChangelog.td", "2024-01-03 08:00"}}));
    // The old entry must be gone afterwards: the list is replaced, not added to.
    links.push_back({"stale"});
    ASSERT_TRUE(downloads.downloadFileList(links, at("dev/")));
    EXPECT_THAT(links, ElementsAre(linkTo("dev_1.9.bin", "2024-01-02", "2024-01-02 10:00"),
                                   linkTo("devChangelog.td", "2024-01-03", "2024-01-03 08:00")));
    EXPECT_TRUE(sandbox.prompter.messages.empty());
}

TEST_F(Downloads, EachFailureIsShownWithItsReason)
{
    server.serve("/unsized", eLoopbackHttpServer::eResponse{.body = "abc", .announceLength = false});
    // One byte more than the buffer holds, the smallest size that has to be refused.
    server.serve("/big", std::string(eTSServerDownloads::bufferSize + 1, 'x'));
    // Promises ten bytes and delivers three, so the failure comes while reading and not when
    // connecting.
    server.serve("/short", eLoopbackHttpServer::eResponse{.body = "abc", .announcedLength = 10});
    server.serve("/slow", eLoopbackHttpServer::eResponse{.body = "abc", .stallMs = 2500});
    // Both limits lie below the 2500 ms stall. The other cases use the fixture's own downloader,
    // so they cannot fail by these short limits.
    eCurlDownloader impatient{2000, 300};
    eTSServerDownloads slowDownloads{impatient};

    struct Case
    {
        wxString address;
        const char* message;
    };
    // The last two addresses fail before any server is asked, one for its unsupported scheme and
    // one for its missing host.
    const Case cases[] = {
        {at("unsized"), "Failed to download file list (not available on server)."},
        {at("big"), "Failed to download file list (content to large, size: 1028.0 kB)."},
        {at("missing"), "Failed to download file list (no stream)."},
        {at("short"), "Failed to download file list (read failed)."},
        {"gopher://127.0.0.1/x", "Failed to download file list (error: NOPROTO)."},
        {"http://", "Failed to download file list (error: SNTXERR)."},
    };
    for (const Case& c : cases)
    {
        // Filled again before each case, so each failure has to empty the list by itself.
        links.push_back({"stale"});
        EXPECT_FALSE(downloads.downloadFileList(links, c.address)) << c.address;
        EXPECT_TRUE(links.empty());
        EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre(c.message)) << c.address;
    }
    EXPECT_FALSE(slowDownloads.downloadFileList(links, at("slow")));
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("Failed to download file list (error: CONNERR)."));
}

TEST_F(Downloads, AFileComesIntoTheBufferOrOntoDisk)
{
    // Exactly fills the buffer, so the largest allowed size is covered.
    const std::string biggest(eTSServerDownloads::bufferSize, 'F');
    server.serve("/dev/dev_1.9.bin", biggest);
    // With an empty path the data stays in lastDownload and the address itself is returned. With a
    // path the file is written and the path is returned.
    EXPECT_EQ(downloads.downloadFile({}, at("dev/dev_1.9.bin")), at("dev/dev_1.9.bin"));
    EXPECT_EQ(downloads.lastDownload().size(), biggest.size());

    const wxString path = sandbox.tempPath("new folder/dev_1.9.bin");
    EXPECT_EQ(downloads.downloadFile(path, at("dev/dev_1.9.bin")), path);
    EXPECT_EQ(eSandbox::readFile(path), biggest);

    // An empty text signals the failure. The buffer is emptied too, so the earlier download cannot
    // be mistaken for this one.
    EXPECT_EQ(downloads.downloadFile(path, at("dev/none.bin")), "");
    EXPECT_EQ(downloads.lastDownload().size(), 0u);
    EXPECT_EQ(eSandbox::readFile(path), biggest) << "a failed download leaves the file there as it was";
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("Failed to download file (no stream)."));
}

TEST_F(Downloads, ATransferTakesAsLongAsBytesKeepComingAndFailsOnceTheyStop)
{
    // Thirty bytes at 50 ms each take about 1.5 s, well above the 400 ms limit, while no single
    // gap comes near it.
    eCurlDownloader impatient{2000, 400};
    eTSServerDownloads slowDownloads{impatient};
    // Longer in all than the stall time-out, but never silent for as long.
    server.serve("/drip.bin", eLoopbackHttpServer::eResponse{.body = std::string(30, 'd'), .dripMs = 50});
    server.serve("/silent.bin", eLoopbackHttpServer::eResponse{.body = std::string(30, 's'), .silentAfter = 10});

    EXPECT_EQ(slowDownloads.downloadFile({}, at("drip.bin")), at("drip.bin"));
    EXPECT_EQ(slowDownloads.lastDownload().size(), 30u);
    // The ten bytes that did arrive are dropped, so no partial download is left in the buffer.
    EXPECT_EQ(slowDownloads.downloadFile({}, at("silent.bin")), "");
    EXPECT_EQ(slowDownloads.lastDownload().size(), 0u);
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("Failed to download file (read failed)."));
}

// Runs the transfer on a thread of its own, as a window does, and cancels it once bytes have come, as the user does.
class eCancellingRunner : public eIDownloadRunner
{
public:
    wxString name;
    // Stays at -1 until run has finished.
    double secondsToEnd = -1; // From the Cancel.

    eDownloadOutcome run(const wxString& what, const eTransfer& transfer) override
    {
        name = what;
        eDownloadControl control;
        eDownloadOutcome outcome;
        // The thread uses control and outcome by reference, so it must be joined before run
        // returns or reads the outcome.
        std::thread worker{[&] { outcome = transfer(control); }};
        // Waits for the first byte, so the cancel hits a running transfer. This loop ends on
        // nothing else, so the transfer given must deliver at least one byte.
        while (control.received() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Taken before the cancel, so the measured time includes the cancel and the end of the
        // thread.
        const uint64_t cancelled = getPerfCounter();
        control.cancel();
        worker.join();
        secondsToEnd = getElapsedSeconds(cancelled);
        return outcome;
    }
};

TEST_F(Downloads, ACancelledTransferEndsAtOnceAndTheUserIsToldSo)
{
    // It would take 20 s.
    server.serve("/dev/dev_1.9.bin", eLoopbackHttpServer::eResponse{.body = std::string(1000, 'd'), .dripMs = 20});
    server.serve("/dev/", listingPage({{"dev_1.9.bin", "2024-01-02 10:00"}}));
    // Fetched before the runner is installed, as the runner would cancel this transfer as well.
    ASSERT_TRUE(downloads.downloadFileList(links, at("dev/")));
    eCancellingRunner runner;
    // Declared after the runner and so destroyed before it, which keeps downloads from holding a
    // runner that is gone.
    const eScopedDownloadRunner useRunner{downloads, runner};

    const wxString path = sandbox.tempPath("dev_1.9.bin");
    EXPECT_EQ(downloads.downloadFile(path, at("dev/dev_1.9.bin")), "");
    EXPECT_EQ(runner.name, "dev_1.9.bin");
    EXPECT_LT(runner.secondsToEnd, 1.0);
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("The download was cancelled."));
    // The bytes that came before the cancel must not be left behind as a file.
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(downloads.lastDownload().size(), 0u);
    // The server notices the closed connection a little later on its own, so this waits for up to
    // 2 s.
    for (int i = 0; i < 100 && server.abandoned() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.abandoned(), 1) << "the server saw the client go";
}

TEST(DownloadNames, AreTheLastPartOfThePath)
{
    EXPECT_EQ(downloadName("http://host/devices/dev/dev_1.9.bin"), "dev_1.9.bin");
    // For a folder the last part keeps its slash. A query is cut off, and an address without a
    // path is given back whole.
    EXPECT_EQ(downloadName("http://host/devices/device9/"), "device9/");
    EXPECT_EQ(downloadName("http://host/list?C=N"), "list");
    EXPECT_EQ(downloadName("http://"), "http://");
}

TEST(UrlErrors, HaveTheirNames)
{
    EXPECT_EQ(urlErrorName(0), "NOERR");
    EXPECT_EQ(urlErrorName(6), "PROTOERR");
    // A number without a name gets a text made from the number itself.
    EXPECT_EQ(urlErrorName(7), "ERR_7");
}

TEST(FileServer, ComesFromTheSettingsWithItsDefaults)
{
    eSandbox sandbox;
    EXPECT_EQ(deviceFileServer().baseAddress, defaultFileServerAddress);
    EXPECT_EQ(deviceFileServer().label, defaultFileServerLabel);
    // deviceFileServer reads the settings at each call, so the new values count at once.
    theSettingsStore->write(fileServerAddressKey, "http://127.0.0.1:8000/devices/");
    theSettingsStore->write(fileServerLabelKey, "Our bench");
    EXPECT_EQ(deviceFileServer().baseAddress, "http://127.0.0.1:8000/devices/");
    EXPECT_EQ(deviceFileServer().label, "Our bench");
}
} // namespace

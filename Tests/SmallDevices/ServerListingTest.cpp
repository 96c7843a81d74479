/*
 * Feeds directory listings, some written as link lists and some served by a loopback web server,
 * to the functions that turn them into device folders, project files and firmware entries. The
 * tests check which names are kept, in what order, and which count as pre-releases. A last test
 * covers how a download's path is shown to the user.
 */
#include "SmallDevice/ServerListing.h"
#include "SmallDevice/Downloads.h"

#include "LoopbackDownloads.h"
#include "Platform/Folders.h"
#include "Support/Sandbox.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Field;

namespace
{
// Compares the name and the pre-release flag but not the date, so a test that cares about dates
// checks them separately.
auto named(const char* name, bool preRelease)
{
    return AllOf(Field(&eTSServerEntry::name, wxString{name}), Field(&eTSServerEntry::preRelease, preRelease));
}

TEST(ListingNames, OnlyPlainNamesMayBecomeLocalFiles)
{
    // One slash at the end marks a folder and is allowed. Text such as "%2e" is judged as it
    // stands, not as an encoded dot.
    for (const char* name : {"dev_1.9.bin", "device9/", "a b.tsl-x", "v1.2.3.package", "x%2e.bin"})
        EXPECT_TRUE(isPlainListingName(name)) << name;
    // "a/b/" and "two//" show that the allowance for a final slash covers neither an inner slash
    // nor a second one.
    for (const char* name : {"../x.bin", "..", "a/../b", "sub/x.bin", "/x.bin", "a\\b.bin", "http://evil/x.bin",
                             "file:x.bin", "", ".", "a/b/", "x\x01.bin", "two//"})
        EXPECT_FALSE(isPlainListingName(name)) << name;
}

TEST(ListingEntries, DeviceFoldersAreSortedByNameWithNumbersByValue)
{
    // "gamma" and "img.png" drop out for lack of a final slash, "../up/" for not being a plain
    // name. Plain text order would put "device10" before "device9"; comparing 9 with 10 reverses
    // that.
    const std::vector<eTSLink> links = {{"device10/"}, {"gamma"},  {"beta/"}, {"device9/"},
                                        {"img.png"},   {"Alpha/"}, {"../up/"}};
    EXPECT_THAT(deviceFolderEntries(links), ElementsAre(named("Alpha/", false), named("beta/", false),
                                                        named("device9/", false), named("device10/", false)));
}

TEST(ListingEntries, ProjectFilesAreThoseWithATslExtension)
{
    // The last extension decides: "old.tsl-abc.bak" fails, while the earlier dot in
    // "v2.0.tsl-Pendix" does no harm. Case is ignored, but ".tsl" without a dash and a kind is not
    // enough.
    const std::vector<eTSLink> links = {{"setup.tsl-abc", "2024-01-02", "2024-01-02 10:00"},
                                        {"a.tsl"},
                                        {"readme.txt"},
                                        {"tsl-abc"},
                                        {"SETUP.TSL-ABC"},
                                        {"old.tsl-abc.bak"},
                                        {"folder.tsl-abc/"},
                                        {"../up.tsl-abc"},
                                        {"v2.0.tsl-Pendix"}};
    const auto files = projectFileEntries(links);
    EXPECT_THAT(files, ElementsAre(named("setup.tsl-abc", false), named("SETUP.TSL-ABC", false),
                                   named("v2.0.tsl-Pendix", false)));
    // The entry takes the link's longer date, the one with the time.
    EXPECT_EQ(files[0].date, "2024-01-02 10:00");
}

TEST(FirmwareListing, ListsTheNewestFirstAndKnowsPreReleases)
{
    eSandbox sandbox;
    eLoopbackDownloads web;
    auto& server = web.server;
    auto& downloads = web.downloads;
    server.serve("/dev/", listingPage({{"dev_1.9.bin", "2024-01-02 10:00"},
                                       {"dev_1.10.bin", "2024-02-03 11:00"},
                                       {"dev_1.11-beta.bin", "2024-03-04 12:00"},
                                       {"DEV_2.0_BETA.BIN", "2024-04-05 13:00"},
                                       {"../dev_9.bin", "2024-04-05 13:00"},
                                       {"dev_3.package", "2024-04-05 13:00"},
                                       {"devChangelog.td", "2024-04-05 13:00"}}));

    const auto firmware = readFirmwareListing(downloads, server.address() + "dev/", "dev", false);
    ASSERT_TRUE(firmware);
    EXPECT_THAT(firmware->entries, ElementsAre(named("DEV_2.0_BETA.BIN", true), named("dev_1.11-beta.bin", true),
                                               named("dev_1.10.bin", false), named("dev_1.9.bin", false)));
    EXPECT_EQ(firmware->entries[2].date, "2024-02-03 11:00");
    // shown() yields indexes into entries, not a new list: the pre-releases at 0 and 1 are
    // skipped, which leaves 2 and 3.
    EXPECT_THAT(firmware->shown(false), ElementsAre(2u, 3u));
    EXPECT_TRUE(firmware->changelogPresent);
    EXPECT_TRUE(firmware->anyPreRelease());

    // With packages wanted, "dev_3.package" is listed although its name does not begin with
    // "other".
    const auto packages = readFirmwareListing(downloads, server.address() + "dev/", "other", true);
    ASSERT_TRUE(packages);
    EXPECT_THAT(packages->entries, ElementsAre(named("dev_3.package", false)));
    EXPECT_FALSE(packages->changelogPresent);
    EXPECT_FALSE(packages->anyPreRelease());

    EXPECT_FALSE(readFirmwareListing(downloads, server.address() + "none/", "dev", false));
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("Failed to download file list (no stream)."));
}

TEST(DownloadedPaths, AreShownFromTheDocumentsFolder)
{
    eSandbox sandbox;
    const wxString documents = getDocumentsFolder();
    EXPECT_EQ(documentsRelativePath(documents + "/VELLIX/.cache/a.tsl-x"), "Documents/VELLIX/.cache/a.tsl-x");
    // Without a separator after the folder's name this is a sibling folder that merely shares its
    // first letters, so the path stays whole.
    EXPECT_EQ(documentsRelativePath(documents + "x/a.bin"), documents + "x/a.bin");
    EXPECT_EQ(documentsRelativePath("/elsewhere/a.bin"), "/elsewhere/a.bin");
}
} // namespace

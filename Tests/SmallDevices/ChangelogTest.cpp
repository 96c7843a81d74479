#include "SmallDevice/Changelog.h"
#include "SmallDevice/Downloads.h"

#include "LoopbackDownloads.h"

#include "Common/ChangelogHtml.h"
#include "Support/Sandbox.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
std::string changelogHtml(const wxString& markup, bool showPreRelease)
{
    eHelpHtmlExporter converter{false, false};
    converter.setSource(markup);
    eTSChangelogHtmlExporter sink{showPreRelease};
    converter.convert(sink);
    return wxString{sink.output}.utf8_string();
}

std::string plainHtml(const wxString& markup)
{
    eHelpHtmlExporter converter{false, false};
    converter.setSource(markup);
    return converter.toHtml().utf8_string();
}

TEST(PreReleaseNames, AreKnownByTheirSuffixAsWritten)
{
    for (const char* name : {"1.2-beta", "1.2_beta", "dev-experimental", "dev_experimental"})
        EXPECT_TRUE(isPreReleaseName(name)) << name;
    for (const char* name : {"1.2_BETA", "beta", "1.2-betas", "1.2-alpha", ""})
        EXPECT_FALSE(isPreReleaseName(name)) << name;
}

TEST(ChangelogHtml, KeepsReleasedVersionsAsTheConverterWroteThem)
{
    const wxString log = "Our devices.\n## 1.3 2024-05-01\n* faster\n## 1.2\nfirst\n";
    EXPECT_EQ(changelogHtml(log, false), plainHtml(log));
}

TEST(ChangelogHtml, LeavesOutPreReleaseSectionsUnlessAskedFor)
{
    const wxString log = "Intro\n## 1.4-Beta 2024-06-01\nunfinished\n## 1.3 2024-05-01\nreleased\n"
                         "## Version 1.5_EXPERIMENTAL\ntrying\n";
    const std::string hidden = changelogHtml(log, false);
    EXPECT_THAT(hidden, HasSubstr("Intro"));
    EXPECT_THAT(hidden, HasSubstr("1.3 2024-05-01"));
    EXPECT_THAT(hidden, HasSubstr("released"));
    for (const char* gone : {"1.4-Beta", "unfinished", "1.5_EXPERIMENTAL", "trying"})
        EXPECT_THAT(hidden, Not(HasSubstr(gone))) << "the last word of a heading counts too";
    EXPECT_EQ(changelogHtml(log, true), plainHtml(log));
}

TEST(ChangelogHtml, AHeadingOnTheLastLineOrWithARuleIsKept)
{
    EXPECT_THAT(changelogHtml("## 1.2\nfixed\n## 1.3", false), HasSubstr("1.3"));
    EXPECT_THAT(changelogHtml("## 1.2\nfixed\n## 1.3-beta", false), Not(HasSubstr("1.3-beta")));

    const std::string ruled = changelogHtml("## 1.6 --\nafter the rule\n## 1.5\nolder\n", false);
    EXPECT_THAT(ruled, HasSubstr("1.6"));
    EXPECT_THAT(ruled, HasSubstr("after the rule"));
    EXPECT_THAT(ruled, HasSubstr("older"));
}

TEST(ChangelogHtml, AskingForPreReleasesChangesNothingInALogThatHasNone)
{
    for (const char* log : {"####1.2\nfixed\n", "## ## 1.2\n|a|b|\n|c|\n## 1.1 **bold\n## 1.0--\nafter\n",
                            "|a|\n|b|\n## 1.3\n|c\n|d|\n", "## 1.2\r\n|a|\r\n|b|\r\n##"})
        EXPECT_EQ(changelogHtml(log, true), changelogHtml(log, false)) << log;
}

TEST(ChangelogHtml, APreReleaseWordIsFoundBetweenTagsAndBlanks)
{
    for (const char* log : {"## **1.4-beta**\nx\n", "## 1.4-beta      soon\nx\n", "## 1.4_experimental**new\nx\n",
                            "## 1.4-BETA\tsoon\nx\n"})
        EXPECT_THAT(changelogHtml(log, false), Not(HasSubstr("1.4"))) << log;
    for (const char* log : {"## 1.4-betax\nx\n", "## 1.4-bet a\nx\n", "## 1.4 beta\nx\n"})
        EXPECT_THAT(changelogHtml(log, false), HasSubstr("1.4")) << log;
}

TEST(ChangelogHtml, AHiddenSectionLeavesNothingOfItsHeading)
{
    for (const char* log :
         {"## 1.4-beta\nx\n## 1.3\n", "####1.4-beta\nx\n## 1.3\n", "## 1.4-beta\n####1.4_BETA\n## 1.3\n"})
        EXPECT_EQ(changelogHtml(log, false), changelogHtml("## 1.3\n", false)) << log;
}

TEST(ChangelogHtml, AHeadingNamedByAHelpLinkIsLookedAtAsItIsShown)
{
    // The link's text is the target's name, which the markup does not hold: a heading a line before it and after it.
    wxString log;
    for (int line = 0; line < 400; ++line)
        log += "##\n";
    log += "## [auto](help://s/next)\nhidden\n## [auto](help://s/last)\nshown\n";
    for (int line = 0; line < 400; ++line)
        log += "##\n";
    eHelpHtmlExporter converter{false, false};
    converter.setSource(log);
    converter.lookup = [](const wxString&, const wxString& item) {
        return eHelpLinkTarget{item == "next" ? "Next-beta" : "Last_betas"};
    };
    eTSChangelogHtmlExporter sink{false};
    converter.convert(sink);
    EXPECT_EQ(sink.output.find(L"hidden"), std::wstring::npos);
    EXPECT_EQ(sink.output.find(L"next"), std::wstring::npos);
    EXPECT_NE(sink.output.find(L"last_betas</a>"), std::wstring::npos);
    EXPECT_NE(sink.output.find(L"shown"), std::wstring::npos);
}

// The same sink, told of each heading's edges one at a time between the parts of a piece.
class eEdgeByEdgeChangelog : public eTSChangelogHtmlExporter
{
public:
    using eTSChangelogHtmlExporter::eTSChangelogHtmlExporter;
    void writeWithHeadings(std::wstring_view text, std::span<const eHeadingEdge> edges, bool plain) override
    {
        eHelpHtmlSink::writeWithHeadings(text, edges, plain);
    }
};

TEST(ChangelogHtml, HeadingsHandedOverWithTheirPiecesHideWhatTheyHideOneByOne)
{
    // Headings a line (more than a piece of the converter holds), headings longer than a piece, headings that begin
    // again, and hidden sections that start and end within a piece and across pieces.
    wxString log;
    for (int line = 0; line < 3000; ++line)
        log += line % 7 == 3 ? "## 2." + std::to_string(line) + "-beta\n" : line % 11 == 0 ? "####\n" : "##\n";
    log += "## " + wxString(2500, 'a') + "_beta\nhidden\n## " + wxString(2500, 'b') + "\nshown\n";
    log += "##x-beta\n* item\n##y\n|a|b|\n## **1.0**\ntext\n##z-beta";
    eHelpHtmlExporter converter{false, false};
    converter.setSource(log);
    eTSChangelogHtmlExporter batched{false};
    converter.convert(batched);
    eEdgeByEdgeChangelog oneByOne{false};
    converter.convert(oneByOne);
    EXPECT_TRUE(batched.output == oneByOne.output);
    EXPECT_LT(batched.output.size(), changelogHtml(log, true).size());
    EXPECT_EQ(batched.output.find(L"beta"), std::wstring::npos);
    EXPECT_NE(batched.output.find(L"shown"), std::wstring::npos);
}

class ServerChangelog : public testing::Test, protected eLoopbackDownloads
{
protected:
    eSandbox sandbox;
    eTSChangelog changelog;
};

TEST_F(ServerChangelog, ShowsADownloadedChangeLogInEitherEncoding)
{
    EXPECT_FALSE(changelog.render(true)) << "nothing to show before a source is loaded";

    server.serve("/dev/devChangelog.td", "\xEF\xBB\xBF## 1.3\nGr\xC3\xB6\xC3\x9F"
                                         "e <fixed>\n## 1.4-beta x\nnew\n");
    ASSERT_TRUE(loadChangelogFromServer(changelog, downloads, at("dev/devChangelog.td")));
    const std::string page = changelog.render(false)->utf8_string();
    EXPECT_THAT(page, HasSubstr("Gr\xC3\xB6\xC3\x9F"
                                "e &lt;fixed&gt;"));
    EXPECT_THAT(page, Not(HasSubstr("new")));
    EXPECT_THAT(changelog.render(true)->utf8_string(), HasSubstr("new"));

    server.serve("/dev/latin.td", "## 1.0\nGr\xF6\xDF"
                                  "e\n");
    ASSERT_TRUE(loadChangelogFromServer(changelog, downloads, at("dev/latin.td")));
    EXPECT_THAT(changelog.render(false)->utf8_string(), HasSubstr("Gr\xC3\xB6\xC3\x9F"
                                                                  "e"));
}

TEST_F(ServerChangelog, AFailedDownloadLeavesNothingToRender)
{
    server.serve("/dev/devChangelog.td", "## 1.3\n");
    ASSERT_TRUE(loadChangelogFromServer(changelog, downloads, at("dev/devChangelog.td")));
    EXPECT_FALSE(loadChangelogFromServer(changelog, downloads, at("dev/gone.td")));
    EXPECT_FALSE(changelog.render(false));
    EXPECT_THAT(sandbox.prompter.takeMessages(), ElementsAre("Failed to download file (no stream)."));
}

TEST(ChangelogLinks, OnlyWebAddressesOpenInTheBrowser)
{
    for (const char* link : {"http://a.example/x", "HTTPS://a.example/", "Https://b"})
        EXPECT_TRUE(opensInBrowser(link)) << link;
    for (const char* link : {"#top", "page.html", "file:///etc/passwd", "javascript:x", "ftp://a"})
        EXPECT_FALSE(opensInBrowser(link)) << link;
}
} // namespace

// The HTML of a fixed corpus, held as digests: the installed help in both of the converter's modes, change logs in
// both of the change-log sink's, and the shapes of the markup-worst benchmark at a small size. The digests were taken
// from the converter before it wrote through a buffer of its own; any change of a byte of the HTML changes them.
// An edit of the installed help changes its file's digest: the failure names the file and prints the new one.
#include "Common/ChangelogHtml.h"
#include "Common/HelpMarkup.h"
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Support/Test.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

namespace
{
uint64_t digestOf(std::wstring_view html, uint64_t digest = 14695981039346656037ull)
{
    for (const wchar_t c : html)
    {
        digest ^= static_cast<uint32_t>(c);
        digest *= 1099511628211ull;
    }
    return digest;
}

std::string hex(uint64_t digest)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// Each item's header, a rule and its body, as the export writes a page, converted as the pane and as the export do.
uint64_t helpFileDigest(const wxString& path)
{
    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(path);
    EXPECT_TRUE(document && document->GetRoot()) << path;
    if (!document || !document->GetRoot())
        return 0;
    uint64_t digest = digestOf(L"");
    const auto convert = [&](const wxString& markup, const wxString& title) {
        for (const bool pane : {true, false})
        {
            eHelpHtmlExporter exporter{pane, pane};
            exporter.title = pane ? wxString{} : title;
            exporter.setSource(markup, pane ? wxString{} : wxString{"value <1>"});
            digest = digestOf(exporter.toHtml().ToStdWstring(), digest);
        }
    };
    int documents = 0;
    for (const wxXmlNode* item : xmlChildren(document->GetRoot(), "item"))
    {
        const wxXmlNode* header = findXmlChild(item, "headerTD");
        const wxXmlNode* body = findXmlChild(item, "bodyTD");
        convert((header ? header->GetNodeContent() : wxString{}) + "--" + (body ? body->GetNodeContent() : wxString{}),
                getXmlAttr(item, "name"));
        ++documents;
    }
    for (const wxXmlNode* enumeration : xmlChildren(document->GetRoot(), "enum"))
    {
        convert(enumeration->GetNodeContent(), getXmlAttr(enumeration, "id"));
        ++documents;
    }
    EXPECT_GT(documents, 0) << path;
    return digest;
}

std::string fileOf(std::string_view unit, size_t bytes)
{
    std::string text;
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

// The change-log view's conversion of the bytes, with and without the pre-release sections.
uint64_t changelogDigest(std::string_view bytes)
{
    eHelpHtmlExporter converter{false, false};
    converter.decodeTextBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    uint64_t digest = digestOf(L"");
    for (const bool showPreRelease : {true, false})
    {
        eTSChangelogHtmlExporter sink{showPreRelease};
        converter.convert(sink);
        digest = digestOf(sink.output, digest);
    }
    return digest;
}

}

TEST(MarkupCorpus, theInstalledHelpConvertsAsBefore)
{
    const std::map<wxString, const char*> expected = {
        {"boost.xml", "1214443f571bb0f5"},         {"channelEnum.xml", "52542765093db3b5"},
        {"communication.xml", "5989f1cd8718cf92"}, {"cranking.xml", "4d62d81e5c581d15"},
        {"dbw.xml", "18012a86fb39c853"},           {"drivetrain.xml", "3dd667f493ea02d8"},
        {"ecu.xml", "3ee922a3b7962d29"},           {"engine.xml", "e7b95fb65ab35f41"},
        {"fuel.xml", "3a9f0cca01a20064"},          {"idle.xml", "7d92f17b82437520"},
        {"ignition.xml", "08c30db4003643a6"},      {"knock.xml", "adf130095430c2d4"},
        {"logger.xml", "bb491ba2c5b2f8fc"},        {"outputs.xml", "4750334ba596b170"},
        {"overrun.xml", "bddad54031eb30b5"},       {"sensors.xml", "a1aa21820012ca38"},
        {"sport.xml", "a045a6d510c65dc7"},         {"switches.xml", "44a18c1660594ae3"},
        {"tractionCtrl.xml", "0e2f4d94f9040905"},  {"trigger.xml", "762afc666dbd9e7a"},
        {"variableEnum.xml", "923821c3cf2ad4b9"},  {"vehicle.xml", "2d16efa89d46b96e"},
        {"vvt.xml", "35ba86e28733f1cb"},
    };
    wxArrayString files;
    wxDir::GetAllFiles(resourcePath("Help"), &files, "*.xml");
    files.Sort();
    ASSERT_FALSE(files.empty());
    for (const wxString& path : files)
    {
        const wxString name = wxFileName{path}.GetFullName();
        const std::string digest = hex(helpFileDigest(path));
        const auto known = expected.find(name);
        EXPECT_EQ(digest, known == expected.end() ? "none" : known->second) << name;
    }
}

TEST(MarkupCorpus, changeLogsAndTheCostlyShapesConvertAsBefore)
{
    std::vector<std::pair<std::string, std::string>> documents = {
        {"change log", "Before the first version\n## 2.1.0 2026-03-01\n* **faster** start\n* `--fast` switch\n"
                       "## 2.2.0-beta 2026-04-01\nbeta only: |a|b|\n|1|2|\n## 2.2.0_experimental\n"
                       "[see](http://example.org/x) https://example.org/notes.\n## 2.2.0 2026-05-01\n"
                       "!!red!! __it__ \\* <tag> & \"q\" 'a'\t\tend\r\n--\n##x\n![](pic.png 20x10)\n## last-beta"},
        {"marked UTF-8", "\xEF\xBB\xBF## 1.3 Gr\xC3\xB6\xC3\x9F"
                         "e\n* \xE2\x82\xAC\n"},
        {"marked, bad UTF-8", "\xEF\xBB\xBF## 1.3\nGr\xF6\xDF"
                              "e\n"},
        {"ISO 8859-1", "## 1.0-beta x\nGr\xF6\xDF"
                       "e\n## 1.1\n\xE9t\xE9\n"},
    };
    for (const char* unit : {"**", "**x", "`", "[a](b)", "* ", "* a * b\n", "|", "|a|\n", "##\n", "!!__`**\\\n"})
        documents.emplace_back(unit, fileOf(unit, 3000));
    // Pages far longer than what the converter hands its sink at once.
    for (const char* unit : {"|a|\n", "##\n", "prose & more\t\t  ", "      ", "* a [x](y) **b** \n"})
        documents.emplace_back(std::string{"long "} + unit, fileOf(unit, 200'000));
    // Where a run of list markers past the bound, of raw links or of table rows is taken at once, and where such a run
    // ends: at the end of the text, at a blank or a character that is markup, at an empty line or a row of many cells.
    const auto times = [](std::string_view unit, size_t count) { return fileOf(unit, unit.size() * count); };
    documents.emplace_back("markers past the bound, then a letter", times("* ", 70) + "x");
    documents.emplace_back("markers past the bound, then blanks", times("* ", 70) + "*  y");
    documents.emplace_back("markers past the bound up to the end", times("* ", 70));
    documents.emplace_back("markers past the bound, then a tab", times("* ", 70) + "*\t");
    documents.emplace_back("tags on both sides of markers past the bound",
                           times("* ", 64) + times("**", 30) + times("* ", 10) + "      " + times("**", 40));
    documents.emplace_back("raw links",
                           times("[a](b)", 40) + " " + times("[a](b", 3) + "\n" + times("[a](b)", 40) + "&<\"[x]\n(y)");
    documents.emplace_back("rows that end in other ways",
                           times("|a|\n", 3) + "|**b|\n|c|\n\n|d|\n|\n|e||\n" + times("|", 140) + "\n");
    const char* const expected[] = {
        "60edaf6ee94239ec", "b9dcd7bb11962421", "1315847a0e99fdbb", "fbbcb35d43c7cba0", "b834672eb0f68c55",
        "51d6862d78fca8b5", "5b0cdfa47530a035", "00a5061cd9058f75", "93c060ccacadf1d7", "01a4c0fe5ddee12d",
        "96a1900a9e0be5c9", "abd618498b5843cf", "6a6ec5cd84d6ac95", "159591c1bb43eea5", "009008efba341e53",
        "b475e1adec3482fd", "308d6242f4033ca5", "652903f707ad4745", "ad15a03d43c89fa5", "201b8619caced8b5",
        "b47813dc9320e1f5", "b9f9fd44fe742457", "4a4f4cfcb1e2b7b7", "1ead46d87d3e8bfd", "e7d8b7a71489ec31",
        "6c29f46f80eff3e5",
    };
    ASSERT_EQ(documents.size(), std::size(expected));
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ(hex(changelogDigest(documents[i].second)), expected[i]) << documents[i].first;
}

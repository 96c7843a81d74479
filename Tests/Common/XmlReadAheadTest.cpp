/*
 * Compares the documents that a read-ahead prepares with those that the loader gives without one.
 * The tests hand paths to an eXmlReadAhead, and loadXmlFile then finds the prepared document by
 * its path alone, without being given the object. Results for comparison therefore have to be
 * loaded before a read-ahead is made for the same paths.
 */
#include "Common/XmlReadAhead.h"
#include "Common/Files.h"
#include "Common/Xml.h"
#include "Support/Test.h"

#include <filesystem>

using XmlReadAhead = eTest;

namespace
{
std::string asText(const std::unique_ptr<wxXmlDocument>& document)
{
    // A refused file gets a text of its own, so that it can be compared and counted like a
    // document.
    if (!document)
        return "(none)";
    const eBytes bytes = xmlToBytes(*document);
    return {bytes.begin(), bytes.end()};
}
}

TEST_F(XmlReadAhead, AFileReadAheadGivesTheDocumentOfThenOnceAndAfterThatTheFileAsItIs)
{
    const wxString path = writeFile("Xml/project.xml", "<project><family value=\"90\"/></project>");
    eXmlReadAhead readAhead{{path}};
    // Without the wait the file could be overwritten before it was read, and the first load could
    // give 91.
    readAhead.wait();
    writeFile("Xml/project.xml", "<project><family value=\"91\"/></project>");

    EXPECT_THAT(asText(loadXmlFile(path)), testing::HasSubstr("value=\"90\""));
    EXPECT_THAT(asText(loadXmlFile(path)), testing::HasSubstr("value=\"91\""));
}

TEST_F(XmlReadAhead, EveryFileGivesWhatTheLoaderGivesWithoutIt)
{
    std::string tooDeep;
    for (int level = 0; level < xmlLimits.deepestNesting + 1; ++level)
        tooDeep += "<a>";
    for (int level = 0; level < xmlLimits.deepestNesting + 1; ++level)
        tooDeep += "</a>";
    const std::pair<const char*, std::string> files[] = {
        {"plain", "<log><units><unit name=\"rpm\"/></units>text &amp; more</log>"},
        {"damaged", "<log><units><unit name=\"rpm\"></units>"},
        {"empty", ""},
        {"too deep", tooDeep},
        {"too many attributes", "<a " +
                                    [] {
                                        std::string attributes;
                                        // Counting from 0 up to and including the limit makes one
                                        // attribute too many. The names are numbered because XML
                                        // forbids an attribute to be repeated.
                                        for (size_t each = 0; each <= xmlLimits.mostAttributes; ++each)
                                            attributes += "x" + std::to_string(each) + "=\"1\" ";
                                        return attributes;
                                    }() +
                                    "/>"},
        // A code page that the parser lacks, which the toolkit reads.
        {"code page", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a name=\"\x80\"/>"},
        {"not XML", "\x1f\x8b\x08 compressed"},
    };
    std::vector<wxString> paths;
    for (const auto& [name, content] : files)
        paths.push_back(writeFile(wxString{"Xml/"} + name + ".xml", content));
    paths.push_back(tempPath("Xml/missing.xml"));
    paths.push_back(tempPath("Xml"));

    std::vector<std::string> without;
    for (const wxString& path : paths)
        without.push_back(asText(loadXmlFile(path)));
    // There is no wait here: a load may come before its file has been read ahead and still has to
    // give the same.
    const eXmlReadAhead readAhead{paths};
    for (size_t each = 0; each < paths.size(); ++each)
        EXPECT_EQ(asText(loadXmlFile(paths[each])), without[each]) << paths[each];
    EXPECT_THAT(without, testing::Contains(testing::HasSubstr("encoding=\"windows-1252\"")));
    // Of the nine paths only "plain" and "code page" give a document; the missing file and the
    // folder count among the seven.
    EXPECT_EQ(std::ranges::count(without, "(none)"), 7);
}

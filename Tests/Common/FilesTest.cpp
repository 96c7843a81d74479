/*
 * Exercises writing files, reading XML, tracing and storing settings, with real files in a
 * temporary folder. The file tests check both what is on disk afterwards and which messages
 * reached the recording prompter. The tests of XML limits take the largest input that is accepted
 * and the smallest that is refused. Trace tests call openTraceFile without a path before they read
 * the trace back. Disk shortage, muting and abandoned writes are tied to block scopes, so the
 * closing braces are steps of the tests.
 */
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Platform/Folders.h"
#include "Support/ChildProcess.h"
#include "Support/Test.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <wx/mstream.h>

using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

using Files = eTest;

TEST_F(Files, AWriteThatFailsHalfWayLeavesTheOldFileAndNothingElse)
{
    const wxString path = writeFile("tunes/engine.vellix", "the old tune");
    {
        // The 2000 bytes written below exceed the 1000 given here, so the save has to fail part of
        // the way through. The shortage ends with the block.
        const eFullDisk full{1000};
        EXPECT_FALSE(writeWholeFile(path, eBytes(2000)));
    }
    {
        // Never committed: leaving the block has to drop the 500000 bytes without a message, since
        // the two messages expected at the end come from the other writes.
        eSafeFile abandoned(path);
        abandoned.write(eBytes(500000));
    }
    EXPECT_EQ(readFile(path), "the old tune");
    EXPECT_EQ(std::distance(fs::directory_iterator{tempPath("tunes").utf8_string()}, {}), 1);

    EXPECT_FALSE(writeWholeFile(tempPath("missing/engine.vellix"), eBytes(1)));
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("could not be saved."), HasSubstr("could not be created.")));
}

TEST_F(Files, ASaveRemovesWhatKilledSavesLeftButNoFileAnotherWriterHolds)
{
    const wxString path = writeFile("tunes/engine.vellix", "the old tune");
    // Written as a killed save leaves them: a save would take those beside its own file.
    for (const char* name : {".saving-4242-0", ".saving-1-17", ".saving-notes", "a.saving-1-0", ".saving-1-"})
        std::ofstream{tempPath(wxString{"tunes/"} + name).utf8_string()} << "left";
    eSafeFile otherWriter(tempPath("tunes/other.vellix"));
    ASSERT_TRUE(otherWriter.write(asBytes("being written")));

    ASSERT_TRUE(tryWriteFile(path, asBytes("the new tune")));
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator{tempPath("tunes").utf8_string()})
        names.insert(entry.path().filename().string());
    // The two names of the form .saving-number-number are gone, and the three that only resemble
    // it stay. The StartsWith matcher stands for the other writer's temporary file, whose exact
    // name the test does not know.
    EXPECT_THAT(names, testing::UnorderedElementsAre(testing::StartsWith(".saving-"), ".saving-1-", ".saving-notes",
                                                     "a.saving-1-0", "engine.vellix"));
    EXPECT_TRUE(otherWriter.commit());
    EXPECT_EQ(readFile(tempPath("tunes/other.vellix")), "being written");
}

TEST_F(Files, SavingKeepsLinksAndPermissions)
{
    const fs::path real = writeFile(L"żółć.xml", "old").utf8_string(), link = tempPath("link.xml").utf8_string();
    fs::permissions(real, fs::perms{0640});
    fs::create_symlink(real, link);
    // Saves through the link: the bytes have to land in the target, whose mode stays 0640, and the
    // link must not be replaced by a regular file.
    ASSERT_TRUE(tryWriteFile(link.string(), asBytes("new")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(tempPath(L"żółć.xml")), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms{0640});
}

TEST_F(Files, ANameFromOutsideStaysInItsFolder)
{
    EXPECT_EQ(safePathComponent("My car"), "My car");
    // The leading dot, the slashes and the line break each become one underscore, while the later
    // dots stay.
    EXPECT_EQ(safePathComponent("../../etc\n/x"), "_._.._etc__x");
    EXPECT_EQ(safePathComponent(".."), "_.");
    EXPECT_EQ(safePathComponent(" "), "_");
}

TEST_F(Files, XmlThatWeWriteAlwaysOpensAndHostileXmlIsRefused)
{
    wxXmlDocument document;
    // U+0001 may not occur in XML 1.0, even as a reference, so it comes back as U+FFFD. The quote
    // and the angle brackets have to survive by escaping.
    document.SetRoot(addXmlChild(nullptr, "device", {{"name", L"°\x01<\"/>"}}));
    ASSERT_TRUE(saveXmlFile(document, tempPath("a.xml")));
    EXPECT_EQ(getXmlAttr(loadXmlFile(tempPath("a.xml"))->GetRoot(), "name"), L"°\uFFFD<\"/>");

    std::string opening, closing;
    for (int i = 0; i < 100000; ++i)
    {
        // The quoted /> makes each start tag look like an empty element to a scan that ignores
        // quotes, which would then miss 100000 levels of nesting.
        opening += "<a b='/>'>";
        closing += "</a>";
    }
    EXPECT_FALSE(parseXml(asBytes(opening + closing)));
    EXPECT_FALSE(parseXml(asBytes("<a><b></a>")));
}

TEST_F(Files, XmlIsReadWithinItsLimitsOfAttributesAndTheirLength)
{
    // Numbers the attributes b0, b1 and so on, because a repeated name would make the document
    // malformed and hide the limit being tested.
    const auto element = [](size_t count, const std::string& value) {
        std::string text = "<a";
        for (size_t n = 0; n < count; ++n)
            text += " b" + std::to_string(n) + "='" + value + "'";
        return text + "/>";
    };
    const size_t most = xmlLimits.mostAttributes, longest = xmlLimits.longestAttributeValue;
    EXPECT_TRUE(parseXml(asBytes(element(most, "1"))));
    EXPECT_FALSE(parseXml(asBytes(element(most + 1, "1"))));
    EXPECT_TRUE(parseXml(asBytes(element(1, std::string(longest, 'x')))));
    EXPECT_FALSE(parseXml(asBytes(element(1, std::string(longest + 1, 'x')))));
    // A value is measured as it is read: references count as what they stand for.
    std::string references;
    for (size_t n = 0; n < longest; ++n)
        references += "&amp;";
    // Each reference is five bytes long but counts as one character, so a source of five times the
    // limit is accepted, and one more reference is refused.
    EXPECT_EQ(getXmlAttr(parseXml(asBytes(element(1, references)))->GetRoot(), "b0"), wxString(longest, '&'));
    EXPECT_FALSE(parseXml(asBytes(element(1, references + "&amp;"))));
    // Behind a declaration of entities, only the parser can count.
    const std::string declared = "<!DOCTYPE a [<!ENTITY e 'x'>]>";
    EXPECT_FALSE(parseXml(asBytes(declared + element(most + 1, "&e;"))));
    EXPECT_TRUE(parseXml(asBytes(declared + element(most, "&e;"))));
}

namespace
{
// Every node with its kind, name, content and attributes, and the document's version and encoding.
std::string describeTree(const wxXmlDocument& document)
{
    std::string text = (document.GetVersion() + " " + document.GetFileEncoding() + "\n").utf8_string();
    // Goes through siblings in the loop and descends by recursion, with one space of indentation
    // per level, so a node that hangs at the wrong depth changes the text.
    const std::function<void(const wxXmlNode*, int)> describe = [&](const wxXmlNode* node, int depth) {
        for (; node; node = node->GetNext())
        {
            text += std::string(depth, ' ') + std::to_string(node->GetType()) + " " + node->GetName().utf8_string() +
                    " [" + node->GetContent().utf8_string() + "]";
            for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
                text += " " + attribute->GetName().utf8_string() + "=" + attribute->GetValue().utf8_string();
            text += "\n";
            describe(node->GetChildren(), depth + 1);
        }
    };
    describe(document.GetDocumentNode() ? document.GetDocumentNode()->GetChildren() : nullptr, 0);
    return text;
}
} // namespace

TEST_F(Files, XmlIsReadIntoTheTreeThatTheToolkitsReaderBuilds)
{
    // The break in the string after \xB0 ends the hexadecimal escape; otherwise the letter C that
    // follows would be read as another of its digits.
    std::vector<std::string> documents = {
        "<a/>",
        "<?xml version='1.0' encoding='UTF-8'?>\n<!-- before -->\n<a x='1' y=\"&lt;2&gt;\" z=''>\n  <b>text</b>\n  "
        "<c>  two\n  lines &amp; more  </c>\n  <!-- inside -->  after the comment\n  <d><![CDATA[<raw> & ]]>tail</d>"
        "\n  <?target some data?>\n  <e>\n\n</e><f>\t</f>\n</a>\n<!-- after -->",
        "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97 \xCE\xBB=<b n='\xC2\xB0"
        "C'/>&#x1F697;&#233;</a>",
        "<!DOCTYPE a [<!ENTITY e 'expanded'>]><a v='&e;'>&e; and &e;</a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a b='\xE9'>\xB0</a>",
        "<?xml version='1.0' encoding='windows-1250'?><a b='\xB9'/>",
    };
    // And every XML file that is installed: the descriptions, the desktops, the help.
    for (const wxString& folder : {joinPath(getDataFolder(), "Xml"), resourcePath("Help")})
        for (const auto& entry : std::filesystem::recursive_directory_iterator{folder.utf8_string()})
            if (entry.path().extension() == ".xml" || entry.path().extension() == ".vellixlayout")
                documents.push_back(eSandbox::readFile(entry.path().string()));
    // Six documents are written above, so at least fifteen must come from the installed folders. A
    // wrong path cannot let the comparison pass on those six alone.
    ASSERT_GT(documents.size(), 20u);
    for (const std::string& document : documents)
    {
        SCOPED_TRACE(document.substr(0, 80));
        wxMemoryInputStream in(document.data(), document.size());
        wxXmlDocument toolkits;
        ASSERT_TRUE(toolkits.Load(in, "UTF-8"));
        const std::unique_ptr<wxXmlDocument> ours = parseXml(asBytes(document));
        ASSERT_TRUE(ours);
        EXPECT_EQ(describeTree(*ours), describeTree(toolkits));
        EXPECT_EQ(xmlToBytes(*ours), xmlToBytes(toolkits));
    }
    EXPECT_FALSE(parseXml(asBytes("<a><b></a>")));
    EXPECT_FALSE(parseXml(asBytes("<!-- only a comment -->")));
}

TEST_F(Files, NothingInTheTextHidesHowDeeplyElementsNest)
{
    // Puts the text after every start tag. If that text hides an end tag, a counter that took it
    // for a real one would go down as often as up and never reach the limit of 500.
    const auto nested = [](int depth, const std::string& between) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>" + between;
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    for (const std::string between : {"<!--</b>-->", "<![CDATA[</b>]]>", "<?p </b>?>", "<!---->", ""})
    {
        SCOPED_TRACE(between);
        EXPECT_FALSE(parseXml(asBytes(nested(501, between))));
        // Such a tree is read, and copied and freed without running out of stack.
        const std::unique_ptr<wxXmlDocument> deepest = parseXml(asBytes(nested(500, between)));
        ASSERT_TRUE(deepest);
        EXPECT_TRUE(wxXmlDocument{*deepest}.GetRoot());
    }
    const std::string entity =
        "<!DOCTYPE a [<!ENTITY e '<a><a><a><a><a><a><a><a><a><a></a></a></a></a></a></a></a></a></a></a>'>]>";
    // The entity adds ten levels inside the innermost element: 491 + 10 = 501 is refused, 490 + 10
    // = 500 is read.
    EXPECT_FALSE(parseXml(asBytes(entity + nested(491, "&e;"))));
    EXPECT_TRUE(parseXml(asBytes(entity + nested(490, "&e;"))));
    EXPECT_TRUE(parseXml(asBytes("<?xml version='1.0' encoding='windows-1250'?><a b='\xB9'/>")));
}

TEST_F(Files, NoQuoteInstructionOrEncodingHidesHowDeeplyElementsNest)
{
    const auto nested = [](int depth, const std::string& between = "") {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>" + between;
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    // Around a whole nest, which a reader that took the first for the start of a quote, comment or the like and the
    // second for its end would not see.
    for (const auto& [before, after] : std::initializer_list<std::pair<std::string, std::string>>{
             {"<b c=\"'\"/>", "<b c=\"'\"/>"},
             {"<b c='\"'/>", "<b c='\"'/>"},
             {"it's", "it's"},
             {"<?p '?>", "<?p '?>"},
             {"<?p \">\"?>", "<?p \">\"?>"},
             {"<!-- ' -->", "<!-- ' -->"},
             {"<!-- <![CDATA[ -->", "<![CDATA[]]>"},
             {"<![CDATA[ \" ]]>", "<![CDATA[ \" ]]>"},
             {"<![CDATA[><!--]]>", "<!---->"},
         })
    {
        SCOPED_TRACE(before + after);
        // The r element counts as a level too, so 500 nested elements make 501 and 499 make 500.
        EXPECT_FALSE(parseXml(asBytes("<r>" + before + nested(500) + after + "</r>")));
        EXPECT_TRUE(parseXml(asBytes("<r>" + before + nested(499) + after + "</r>")));
    }
    // The parser opens an empty element before it closes it.
    EXPECT_TRUE(parseXml(asBytes(nested(499, "<b/>"))));
    EXPECT_FALSE(parseXml(asBytes(nested(500, "<b/>"))));

    // Starts with the little-endian byte order mark and puts a zero byte after each character,
    // which is right for ASCII text only. A search for the plain bytes of a tag finds nothing in
    // the result.
    const auto inUtf16 = [](const std::string& text) {
        std::string wide = "\xFF\xFE";
        for (const char each : text)
            wide += std::string{each} + '\0';
        return wide;
    };
    const std::string declaration = "<?xml version='1.0' encoding='UTF-16'?>";
    EXPECT_FALSE(parseXml(asBytes(inUtf16(declaration + nested(501, "<!--</b>-->")))));
    const std::unique_ptr<wxXmlDocument> wide = parseXml(asBytes(inUtf16(declaration + nested(500, "<!--</b>-->"))));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetRoot()->GetName(), "a");

    // Quotes in a document type may hold brackets. Entities that it declares in place are counted as they expand.
    const std::string external = "<!DOCTYPE a SYSTEM \"x[>]\">";
    EXPECT_FALSE(parseXml(asBytes(external + nested(501))));
    EXPECT_TRUE(parseXml(asBytes(external + nested(500))));
    // The reference to the less-than sign stays unexpanded in the entity's value and yields plain
    // text where e is used. The 501 elements therefore still nest, although the expansion looks
    // like an end tag.
    const std::string closing = "<!DOCTYPE a [<!ENTITY e '&lt;/a>'>]>";
    EXPECT_FALSE(parseXml(asBytes(closing + nested(501, "&e;"))));
}

TEST_F(Files, AnAttributeIsFoundByItsWholeName)
{
    const std::unique_ptr<wxXmlDocument> document = parseXml(asBytes("<a ab='1' abc='2' b='3' \xC3\xA9t='4' at='5'/>"));
    ASSERT_TRUE(document);
    for (const auto& [name, value] :
         {std::pair{"a", "-"}, {"ab", "1"}, {"abc", "2"}, {"abcd", "-"}, {"b", "3"}, {"at", "5"}})
        EXPECT_EQ(getXmlAttr(document->GetRoot(), name, "-"), value) << name;
}

TEST_F(Files, AChildIsFoundByItsWholeName)
{
    const std::unique_ptr<wxXmlDocument> document =
        parseXml(asBytes("<r><ab n='1'/><abc n='2'/>text<ab n='3'/><\xC3\xA9t n='4'/><a n='5'/></r>"));
    ASSERT_TRUE(document);
    const wxXmlNode* root = document->GetRoot();
    for (const auto& [name, values] :
         {std::pair{"a", "5"}, {"ab", "13"}, {"abc", "2"}, {"abcd", ""}, {"b", ""}, {"text", ""}})
    {
        wxString found;
        for (const wxXmlNode* child : xmlChildren(root, name))
            found += getXmlAttr(child, "n");
        EXPECT_EQ(found, values) << name;
        // The list holds the matches in document order, the single lookup the first: ab gives 13
        // and 1. With no match both sides are empty, so reading an attribute has to cope with a
        // child that was not found.
        EXPECT_EQ(getXmlAttr(findXmlChild(root, name), "n"), wxString{values}.Left(1)) << name;
    }
    EXPECT_EQ(getXmlAttr(findXmlChild(root, wxString{L"\u00E9t"}), "n"), "4");
}

TEST_F(Files, WarningsAreTracedAndShownUnlessMuted)
{
    openTraceFile(tempPath("trace.txt"));
    hexDumpTrace(hexBytes("01 02 03 04 05"));
    debugWarning("%s is %i", wxString{L"°C"}, 5);
    {
        const eMutedTrace muted;
        {
            // Ending the inner mute must not lift the outer one: the next warning still has to be
            // silent.
            const eMutedTrace nested;
        }
        debugWarning("silent");
    }
    debugWarning("heard again");
    openTraceFile();
    // The dump puts a wider gap after four bytes and ends without a line break, so the first
    // warning follows on the same line.
    EXPECT_EQ(readFile(tempPath("trace.txt")), "01 02 03 04    05 WARNING: °C is 5\nWARNING: heard again\n");
    EXPECT_THAT(prompter.messages, ElementsAre("°C is 5", "heard again"));
}

TEST_F(Files, TheTraceGoesOnOnceTheDiskHasRoomAgain)
{
    openTraceFile(tempPath("trace.txt"));
    debugTrace("before\n");
    {
        // Seven is the length of the text already traced. How much of the next line arrives is
        // left open, so the test checks just the start and the end.
        const eFullDisk fullDisk{7};
        debugTrace("while the disk was full\n");
    }
    debugTrace("after\n");
    openTraceFile();
    const std::string text = readFile(tempPath("trace.txt"));
    EXPECT_TRUE(text.starts_with("before\n") && text.ends_with("after\n")) << text;
}

TEST_F(Files, AFatalErrorEndsTheProcessWithAFailureCode)
{
    // With no prompter installed the message has to go to standard error, which is where
    // EXPECT_EXIT looks for its pattern. The macro runs the statement in a child process, so the
    // test program goes on.
    thePrompter.exchange(nullptr);
    EXPECT_EXIT(fatalError("No scope."), testing::ExitedWithCode(EXIT_FAILURE), "FATAL ERROR\nNo scope.");
}

using Settings = eTest;

TEST_F(Settings, NamedValuesSurviveARestartInAPrivateFile)
{
    ASSERT_TRUE(theSettingsStore->write("lastUnitMapPath", L"/tmp/$HOME/°"));
    // A new store has to read the value from disk, with $HOME still literal and not replaced by
    // the variable.
    EXPECT_EQ(eSettingsStore{}.read("lastUnitMapPath"), L"/tmp/$HOME/°");
    EXPECT_EQ(fs::status(theSettingsStore->path().utf8_string()).permissions(), fs::perms{0600});
}

TEST_F(Settings, OptionsSurviveARestartAndADamagedFileIsKept)
{
    theSettings->setSettingValue(eSetting::gaugesSize, 9);
    theSettings->storedBindings = {{"eKEY_GLOBAL_EXIT", 'Q', true, false, true}};
    ASSERT_TRUE(theSettings->save());

    eClientSettings restarted;
    restarted.load();
    // The 9 set above comes back as 2 after saving and loading, so this line checks a correction
    // and not a plain round trip.
    EXPECT_EQ(restarted.getSettingValue(eSetting::gaugesSize), 2);
    EXPECT_THAT(restarted.storedBindings, ElementsAre(testing::FieldsAre("eKEY_GLOBAL_EXIT", 'Q', true, false, true)));

    writeFile("VELLIX/config.xml", "<config><sett");
    restarted.load();
    EXPECT_EQ(restarted.getSettingValue(eSetting::gaugesSize), 2);
    EXPECT_EQ(readFile(userPath("config.xml.damaged")), "<config><sett");
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("could not be read")));
}

TEST_F(Files, AFailedAssertionOfTheToolkitIsTracedAndNeverShown)
{
    traceToolkitAssertions();
    openTraceFile(tempPath("trace.txt"));
    wxFAIL_MSG("undefined Unicode character");
    openTraceFile();
    EXPECT_THAT(readFile(tempPath("trace.txt")),
                testing::MatchesRegex("ERROR: toolkit assertion .* failed in .*: undefined Unicode character\n"));
    EXPECT_THAT(prompter.messages, ElementsAre());
}

// The shell opens the leftover on descriptor 9, locks it and turns into sleep by exec. The process
// that is killed is thus the one holding the lock; a separate sleep would inherit the descriptor
// and keep the lock after the shell died.
TEST_F(Files, ASaveRemovesWhatAWriterLeftThatWasKilledWhileTheSaveWasUnderWay)
{
    const wxString path = writeFile("exports/trace.csv", "old");
    const wxString leftover = tempPath("exports/.saving-999999-0");
    // Another process that writes, as a killed writer may still hold its lock while its last write lasts.
    eChildProcess writer{{"bash", "-c", "exec 9>>\"$0\" && flock 9 && exec sleep 60", leftover.utf8_string()}};
    // A second open of the file gets its own lock state, so a failed non-blocking flock means that
    // the writer holds it. A lock taken by the probe itself goes away with close. A missing file
    // counts as not locked.
    const auto isLocked = [&] {
        const int descriptor = open(leftover.utf8_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) != 0;
        if (descriptor >= 0)
            close(descriptor);
        return locked;
    };
    for (int tries = 0; tries < 500 && !isLocked(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isLocked());

    // Created while the writer still holds its lock, so a look at the leftover made here finds it
    // in use; a later step of the save has to remove it.
    eSafeFile save{path};
    writer.sendSignal(SIGKILL);
    // Reaping the process makes certain that its descriptors are closed, and the lock released,
    // before the save goes on.
    writer.wait();
    ASSERT_TRUE(save.write(asBytes("new")) && save.commit());
    EXPECT_EQ(readFile(path), "new");
    EXPECT_FALSE(wxFileExists(leftover));
}

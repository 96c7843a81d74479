/*
 * Saves and loads whole projects and compares the outcome with the working image, the prompter's
 * messages and the reports. The tests of saving go through a round trip: save, load the defaults,
 * load the file, compare. The tests of loading write small projects, as bare XML or packed into an
 * archive. A refused file gives a message and leaves the image as it was, while parts that are
 * skipped or changed during a load go into one report. The tests share global state such as
 * theMemoryMap and theLogMap, so an edit must come before the save or snapshot that is to hold it.
 */
#include "Model/Project/ProjectFile.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Project/ProjectDocument.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ModelTest.h"
#include "Support/ReportRecorder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace
{

// Gives a bare XML project, not an archive. With the default attributes it has the version of the
// loaded configuration, so no conversion between versions comes into play.
std::string projectXml(const std::string& scopes,
                       const std::string& attributes = "version='0.090' minimumClientVersion='0.090'")
{
    return "<project " + attributes + "><scopes>" + scopes + "</scopes><loggedGroups/></project>";
}

// A file whose path is longer than the system takes whole, reached folder by folder, and removed so too.
struct eDeepFile
{
    // Each folder is made and opened relative to the descriptor of its parent, so no call here
    // gets the long path. folders[k] is the parent of names[k], and the last descriptor is the
    // folder that holds the file, so folders has one entry more than names. The descriptors stay
    // open for the destructor.
    eDeepFile(const wxString& folder, size_t length, const std::string& content)
    {
        path = folder;
        int at = open(folder.utf8_str(), O_RDONLY | O_DIRECTORY);
        const std::string fileName = "tune.vellix";
        while (path.length() + 1 + fileName.size() < length)
        {
            // The last name is cut so that the path comes out at exactly the wanted length. The 2
            // stands for the slashes before this folder and before the file.
            const std::string name(std::min<size_t>(200, length - path.length() - 2 - fileName.size()), 'd');
            mkdirat(at, name.c_str(), 0755);
            folders.push_back(at);
            at = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
            names.push_back(name);
            path += "/" + name;
        }
        const int file = openat(at, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        close(file);
        folders.push_back(at);
        path += "/" + fileName;
        EXPECT_EQ(path.length(), length);
    }

    // Works from the innermost folder outwards, because a folder must be empty to be removed.
    ~eDeepFile()
    {
        unlinkat(folders.back(), "tune.vellix", 0);
        for (size_t level = names.size(); level-- > 0;)
        {
            // The folder's own descriptor is closed first. Its name is then removed through the
            // parent, whose descriptor must still be open for that.
            close(folders[level + 1]);
            unlinkat(folders[level], names[level].c_str(), AT_REMOVEDIR);
        }
        close(folders[0]);
    }

    wxString path;
    std::vector<int> folders;
    std::vector<std::string> names;
};

// Another encoding than UTF-8 for the names makes an archive whose entries carry names that the
// loader cannot read.
std::string zipOf(const std::vector<std::pair<wxString, std::string>>& entries, wxMBConv& nameEncoding = wxConvUTF8)
{
    wxMemoryOutputStream memory;
    wxZipOutputStream archive{memory, -1, nameEncoding};
    for (const auto& [name, content] : entries)
    {
        archive.PutNextEntry(name);
        archive.Write(content.data(), content.size());
    }
    // Close writes the archive's central directory, so the bytes are taken after it.
    archive.Close();
    std::string bytes(memory.GetLength(), 0);
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Reads the archive with the unzip command, so a reader other than the program's own has to accept
// it. pclose gives the exit status, which is 0 when the tool found nothing wrong.
std::string unzipWithTool(const wxString& path)
{
    std::string text;
    FILE* tool = popen(("unzip -p '" + path + "' project.vellix").utf8_str(), "r");
    for (int character; (character = fgetc(tool)) != EOF;)
        text += static_cast<char>(character);
    EXPECT_EQ(pclose(tool), 0);
    return text;
}

// A scope with one number, n_mine, that uses engine/rpm. Loading it gives a channel that edits can
// then refer to.
const std::string oneNumber = R"(<scope id="custom"><uarrayVariable id="program"><item>
    <uvariable id="type" value="Number"/><uvariable id="name" value="n_mine"/>
    <uarrayVariable id="operations"><item><variable id="channel1" value="engine/rpm"/></item></uarrayVariable>
    </item></uarrayVariable></scope>)";

class ProjectFile : public eModelTest
{
protected:
    bool open(const std::string& content) { return loadProject(writeFile("in.vellix", content)); }

    // The holder is the address of the struct instance that the item lies in, and stays 0 for a
    // variable that is set directly.
    static void set(const eMapItem& item, int raw, eItemAddress holder = 0)
    {
        item.setRawValue(getValuePointer(holder), raw);
    }
    // Gives a reference into the working settings. Assigning to it changes the rates alone and not
    // the request built from them, which is why expectRoundTrip refreshes the requests first.
    static eLogFrequencyPair& logRate(const wxString& channel)
    {
        return workingLogSettings().channelFrequencies.at(parseChannelRef(channel));
    }
    static std::unique_ptr<eConfigImage> snapshot()
    {
        return std::make_unique<eConfigImage>(theMemoryMap->workingImage);
    }

    void expectRoundTrip()
    {
        // Must come before the snapshot, or the copy would hold requests that do not match the
        // edited rates.
        refreshLogRequests();
        const auto saved = snapshot();
        ASSERT_TRUE(saveProject(path));
        // Clears the edits from the image. Without this, a value missing from the file would still
        // be there after loading and the comparison would not notice.
        loadDefaults();
        ASSERT_TRUE(loadProject(path));
        EXPECT_EQ(reports.details(), "");
        EXPECT_THAT(prompter.messages, IsEmpty());
        EXPECT_TRUE(theMemoryMap->compareImages(*saved, theMemoryMap->workingImage));
    }

    const wxString path = tempPath("tune.vellix");
    eReportRecorder reports;
};

TEST_F(ProjectFile, TheDefaultsComeBackAsTheDefaults)
{
    expectRoundTrip();
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
}

TEST_F(ProjectFile, EveryKindOfEditComesBack)
{
    // Comes first, because the marker channel, the table's axis and a log rate below refer to
    // n_mine.
    ASSERT_TRUE(open(projectXml(oneNumber)));
    ePacketBuilder builder;
    // The name has umlauts and the characters & < >, which XML must escape.
    theAdapterRegistry->kind(elementKind::group).createNamed(L"g_Kühler & <Öl>", 0, builder);

    set(variableAt("engine/displacement"), 2500);
    set(variableAt("engine/tdcAngle2"), 123);
    set(variableAt("logger/userMarkerChannel"), parseChannelRef("n_mine"));
    // The fan is a struct, so its field is set through the address of the instance.
    const eMapVariable& secondFan = variableAt("outputs/coolantFan1");
    set(*secondFan.getStruct()->findField("dcMin"), 77, secondFan.instanceIn().address);

    eMapTable& table = tableAt("engine/volumetricEff/base");
    ASSERT_TRUE(setTableShape(table, 5, 3, L"Größer"));
    table.yAxis().setChannel(parseChannelRef("n_mine"));
    // With 5 columns and 3 rows, (4, 2) is the last cell.
    table.setRawCell(4, 2, 987);

    // The three rates differ in kind: one profile on and one off, not logged at all, and two
    // different rates.
    logRate("engine/rpm") = {eLogFrequency::hz250, eLogFrequency::off};
    logRate("outputs/coolantFan2/dc") = notLogged;
    logRate("n_mine") = {eLogFrequency::hz100, eLogFrequency::hz1};

    expectRoundTrip();
    // Guards against a round trip that compares defaults with defaults because no edit took
    // effect.
    EXPECT_FALSE(theMemoryMap->isSameAsReference());
    EXPECT_EQ(theMemoryMap->getProjectPath(), path);
}

TEST_F(ProjectFile, EveryChannelKeepsItsOwnLogRate)
{
    for (const eChannelDef& channel : theLogMap->channels)
    {
        eLogFrequencyPair& rate = workingLogSettings().channelFrequencies[channel.channelId % maxChannels];
        // The two profiles get codes from 6 to 8 in nine different pairs: id 4 gets 7 and 7, id 5
        // gets 8 and 7. Neighbouring ids differ, so a rate given to the wrong channel shows.
        if (rate != notLogged && !channel.hidden && !channel.excluded && channel.fullId.Contains("/"))
            rate = {logFrequencyFromCode(6 + channel.channelId % 3),
                    logFrequencyFromCode(6 + channel.channelId / 3 % 3)};
    }
    expectRoundTrip();
}

TEST_F(ProjectFile, AFullBufferFitsAgainWhateverShrankToMakeRoom)
{
    // The requests take room in the same buffer as the tables, so clearing the rates leaves more
    // for the tables to fill.
    workingLogSettings().channelFrequencies.fill(notLogged);
    refreshLogRequests();
    auto& tables = theMemoryMap->tables;
    // The back half shrinks so that tables at the front can grow into the room. After loadDefaults
    // the back half has its default size again, so a load that took the tables strictly in order
    // could run out of room before it reached them.
    for (size_t index = tables.size() / 2; index < tables.size(); ++index)
        setTableShape(tables[index], 2, 0, {});
    size_t grown = 0;
    // The index is not reset between sizes. The table that no longer fits with 32 bins is tried
    // again with 16 and then with 8, which fills the buffer more closely.
    for (const int bins : {32, 16, 8})
    {
        while (setTableShape(tables[grown], bins, bins, {}))
            ++grown;
    }
    ASSERT_GT(grown, 3u);
    for (eMapTable& table : tables)
    {
        // Cells hold their own index, so a shifted row or column shows. With 8 columns, cell 19 is
        // column 3 of row 2.
        for (int cell = 0; cell < table.width() * table.rows(); ++cell)
            table.setRawCell(cell % table.width(), cell / table.width(), cell);
    }
    expectRoundTrip();
}

TEST_F(ProjectFile, IsAnOrdinaryArchiveWithoutThePassword)
{
    variableAt("ecu/passwordStr").setStringValue(getValuePointer(0), "top secret");
    set(variableAt("ecu/passwordEnabled"), 1);
    // Saving a copy does not set the project path, which is still empty below.
    ASSERT_TRUE(saveProject(path, eSaveMode::copy));
    EXPECT_EQ(theMemoryMap->getProjectPath(), "");

    const std::string xml = unzipWithTool(path);
    EXPECT_THAT(
        xml,
        HasSubstr(
            R"(<project version="0.090" family="0.090" minimumClientVersion="0.090" clientVersion="0.090.3" platform="VELLIX" format="3">)"));
    EXPECT_THAT(xml, Not(HasSubstr("top secret")));
    EXPECT_THAT(xml, Not(HasSubstr("password")));

    // The file says nothing about the password, so loading leaves the one that is in the image.
    ASSERT_TRUE(loadProject(path));
    EXPECT_EQ(variableAt("ecu/passwordStr").getStringValueAt(), "top secret");
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldFileAndPath)
{
    writeFile("tune.vellix", "earlier work");
    const wxString nowhere = tempPath("no/such/folder.vellix");
    EXPECT_FALSE(saveProject(nowhere));
    {
        // The disk counts as full while this object lives, that is, to the end of the block. The
        // old file is read again after that.
        const eFullDisk fullDisk{1000};
        EXPECT_FALSE(saveProject(path));
    }

    EXPECT_THAT(prompter.messages, ElementsAre("Failed to create file '" + nowhere.utf8_string() + "'.",
                                               "Failed to write to file '" + path.utf8_string() + "'."));
    EXPECT_EQ(readFile(path), "earlier work");
    EXPECT_EQ(theMemoryMap->getProjectPath(), "");
}

TEST_F(ProjectFile, ARefusedFileGivesItsMessageAndChangesNothing)
{
    set(variableAt("engine/displacement"), 2500);
    ASSERT_TRUE(saveProject(path));
    const auto before = snapshot();
    const std::string good = readFile(path);
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 1;
    std::string badChecksum = good;
    // The same bit is flipped in both copies of the CRC-32: 4 bytes into the data descriptor (PK 7
    // 8, since \10 is octal) and 16 bytes into the entry of the central directory. The copies
    // still agree with each other, so the mismatch shows just against the unpacked data.
    for (const size_t at : {good.rfind("PK\7\10") + 4, good.rfind("PK\1\2") + 16})
        badChecksum[at] ^= 1;

    // Nests 600 elements, each followed by a closing tag inside a comment. A check of the depth
    // that counted the tags in comments would take each level as closed at once and miss the
    // nesting.
    std::string deepScope = "<scope id='engine'>";
    for (int level = 0; level < 600; ++level)
        deepScope += "<a><!--</b>-->";
    for (int level = 0; level < 600; ++level)
        deepScope += "</a>";
    deepScope += "</scope>";

    const char* corrupted = "Opened file has corrupted structure and cannot be loaded!";
    const char* invalid = "Opened file has invalid structure and cannot be loaded!";
    // An archive cut in half is matched by the common start of the messages alone. The versions in
    // the texts are the digits without the point: 0.091 is given as 91.0 and 1.002 as 1002.0.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Opened file is truncated and cannot be loaded!"},
        {"P", "Opened file is truncated and cannot be loaded!"},
        {"PK", "Opened file does not contain valid project file!"},
        {zipOf({{"other.xml", projectXml("")}}), "Opened file does not contain valid project file!"},
        {good.substr(0, good.size() / 2), "Opened file "},
        {damaged, corrupted},
        {badChecksum, corrupted},
        {"<project><scopes>", corrupted},
        {"<project><scopes/></project>", invalid},
        {projectXml(deepScope), corrupted},
        {projectXml("", "version='7.000'"), invalid},
        {projectXml("", "minimumClientVersion='0.091'"),
         "Newer Client software is required\n\nTo open this file you need Client version 91.0 or later.\n"},
        {projectXml("", "family='1.002'"), "To open this file you need firmware version 1002.0 or later.\n"},
    };
    for (const auto& [content, message] : cases)
    {
        // Set again for each case, so that a question about a newer version is answered with
        // cancel and the load is given up.
        prompter.answers = {wxCANCEL};
        EXPECT_FALSE(open(content)) << message;
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith(message)));
    }
    EXPECT_FALSE(loadProject(tempPath("missing.vellix")));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("File not found!"));

    // Each is there, but is no file that can be opened.
    const eDeepFile deep{home.path(), 9911, good};
    const wxString huge = tempPath("huge.vellix");
    std::ofstream{huge.utf8_string()};
    std::filesystem::resize_file(huge.utf8_string(), 3ull << 30); // Sparse: it takes no room on the disk.
    // These must be turned away before their content is read: /dev/zero has no end, and the sparse
    // file has a size of 3 << 30 bytes, which is 3072 MB.
    for (const wxString& place : {wxString{"/dev/zero"}, tempPath(""), deep.path, huge})
        EXPECT_FALSE(loadProject(place));
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Opened path is not a regular file and cannot be loaded!",
                            "Opened path is a folder, not a file!",
                            "The file's path is too long to be opened (9911 characters)!",
                            "Opened file is too large to be loaded (3072.0 MB): no file of this kind reaches 64 MB!"));

    // After the whole series of refusals the image is still the one of the snapshot, and the path
    // still the one set by the save at the start.
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before->bytes);
    EXPECT_EQ(theMemoryMap->getProjectPath(), path);
}

TEST_F(ProjectFile, ImagesMayLieOnEitherSideOfTheProjectEntry)
{
    // This has the signature and the end of a PNG but no picture between them, so the image is
    // accepted without being decoded. The first 12 bytes lack the end, and so cut.png is reported.
    const std::string png = "\x89PNG\r\n\x1A\n....IEND\xAE\x42\x60\x82";
    const std::string archive =
        zipOf({{"a.PNG", png}, {"project.vellix", projectXml("")}, {"cut.png", png.substr(0, 12)}, {"z.png", png}});

    eProjectDocument document;
    // The cut image does not make the read fail, and z.png after it is still taken. The extension
    // may be in capitals, as in a.PNG.
    EXPECT_TRUE(readProjectDocument(document, writeFile("in.vellix", archive)));
    EXPECT_THAT(document.images, ElementsAre(testing::Key("a.PNG"), testing::Key("z.png")));
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to load embedded PNG file (cut.png)!"));
}

TEST_F(ProjectFile, EntriesNamedInAnotherEncodingGiveOneMessage)
{
    // In ISO 8859-1 the accented letter is the single byte E9, which is not valid UTF-8 before a
    // space. Three such entries, one of them no image, give one message, and the project is still
    // read.
    const std::string archive = zipOf({{"project.vellix", projectXml("")},
                                       {L"caf\u00E9 1.png", "x"},
                                       {L"caf\u00E9 2.png", "x"},
                                       {L"caf\u00E9 3.txt", "x"}},
                                      wxConvISO8859_1);
    eProjectDocument document;
    EXPECT_TRUE(readProjectDocument(document, writeFile("in.vellix", archive)));
    EXPECT_THAT(prompter.messages, ElementsAre("Embedded project element has incorrect encoding. Use UTF8."));
}

TEST_F(ProjectFile, ManyBrokenImagesGiveOneMessage)
{
    // Eleven names are still listed in full. With 1000 the message stops after ten names and
    // counts the other 990.
    for (const int count : {2, 11, 1000})
    {
        std::vector<std::pair<wxString, std::string>> entries{{"project.vellix", projectXml("")}};
        for (int i = 1; i <= count; ++i)
            entries.emplace_back(wxString::Format("e%d.png", i), "\x89PNG");
        eProjectDocument document;
        EXPECT_TRUE(readProjectDocument(document, writeFile("in.vellix", zipOf(entries))));
        EXPECT_THAT(document.images, IsEmpty());
    }
    EXPECT_THAT(
        prompter.messages,
        ElementsAre("Failed to load embedded PNG files (e1.png, e2.png)!",
                    "Failed to load embedded PNG files (e1.png, e2.png, e3.png, e4.png, e5.png, e6.png, e7.png, "
                    "e8.png, e9.png, e10.png, e11.png)!",
                    "Failed to load embedded PNG files (e1.png, e2.png, e3.png, e4.png, e5.png, e6.png, e7.png, "
                    "e8.png, e9.png, e10.png and 990 more)!"));
}

TEST_F(ProjectFile, WhatCannotBeTakenAsItIsGoesIntoOneReport)
{
    // The unreadable displacement is the one error. The five unknown ids and the clamped 300 make
    // the six messages. That 300 lies inside the struct canStream, so the notes of nested
    // variables reach the same report.
    ASSERT_TRUE(open(projectXml(R"(
        <scope id="gone"/>
        <scope id="engine">
          <variable id="displacement" value="big"/><variable id="a"/><arrayVariable id="b"/><table id="c"/><channel id="d"/>
        </scope>
        <scope id="vehicle"><variable id="canStream"><variable id="vwEngineCode" value="300"/></variable></scope>)")));

    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_THAT(reports.shown[0].summary.utf8_string(), testing::EndsWith("90.x.\n\n - 1 error\n - 6 messages"));
    EXPECT_EQ(reports.details(),
              "Note: Scope 'gone' not found. Skipped.\n"
              "Error: Cannot parse value for symbol 'displacement'. Default value has been assigned.\n"
              "Note: Variable 'a' not found. Skipped.\n"
              "Note: Array variable 'b' not found. Skipped.\n"
              "Note: Table 'c' not found. Skipped.\n"
              "Note: Channel 'd' not found. Skipped.\n"
              "Note: Value 300 for field 'vwEngineCode' is out of range. Clamping.\n");
    const eMapVariable& stream = variableAt("vehicle/canStream");
    EXPECT_EQ(stream.getStruct()->findField("vwEngineCode")->getRawValueAt(stream.instanceIn().address), 255);

    reports.shown.clear();
    // The file written by open is loaded once more. It has the same faults, but in quiet mode no
    // report is shown and the load still succeeds.
    EXPECT_TRUE(loadProject(tempPath("in.vellix"), eConversionReport::quiet));
    EXPECT_THAT(reports.shown, IsEmpty());
}

TEST_F(ProjectFile, NothingIsWrittenBeyondAnArrayOrATable)
{
    // For a table of depth 0, sub 1 is already out of range.
    const auto table = std::ranges::find(theMemoryMap->tables, 0, &eMapTable::depth);
    // Finds the first scope whose endTable lies beyond the table's index, which relies on the
    // scopes being in the order of their tables.
    const auto scope = std::ranges::find_if(theMemoryMap->scopes, [&](const eMapScope& candidate) {
        return candidate.endTable > theMemoryMap->indexOfTable(*table);
    });
    const std::string id = table->fullId.utf8_string();
    std::string items;
    // The first 12 items repeat the defaults and the other 28 hold 99. If one of those were
    // written past the array, the image would no longer equal the reference.
    for (int i = 0; i < 40; ++i)
        items += "<item value='" +
                 std::to_string(i < 12 ? variableAt(wxString::Format("engine/tdcAngle%d", i)).defaultRaw : 99) + "'/>";

    ASSERT_TRUE(open(projectXml("<scope id='engine'><arrayVariable id='tdcAngle'>" + items +
                                "</arrayVariable></scope><scope id='" + scope->name.utf8_string() + "'><table id='" +
                                id + "' sub='-1'/><table id='" + id + "' sub='1'/></scope>")));

    EXPECT_EQ(reports.details(), "Note: Table '" + id + "' sub=-1 is out of range. Skipped.\nNote: Table '" + id +
                                     "' sub=1 is out of range. Skipped.\n");
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
}

TEST_F(ProjectFile, ANewerProjectIsDowngraded)
{
    // The version is newer than the configuration, but the minimum client version is still met, so
    // the project is loaded and converted down. It is the minimum, not the version, that decides
    // here.
    ASSERT_TRUE(open(projectXml("<scope id='hybrid'/>", "version='0.095' minimumClientVersion='0.090'")));
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_THAT(
        reports.shown[0].summary.utf8_string(),
        StartsWith(
            "This project has been downgraded from version 95.x to firmware configuration 90.x.\nSome features"));
}

TEST_F(ProjectFile, ListedLogRatesWinWhenNotAllFit)
{
    std::string scopes;
    for (const eMapScope& scope : theMemoryMap->scopes)
    {
        scopes += "<scope id='" + scope.name.utf8_string() + "'>";
        for (const eChannelDef& channel : theLogMap->channels)
        {
            // Lists the available top-level channels of the scope's log group at 500 Hz. Together
            // they ask for more than a log request can hold, which the notes checked below depend
            // on.
            if (channel.groupIndex == scope.logGroup && channel.depth == 0 && !channel.isPlaceholder() &&
                channel.isAvailable())
                scopes += "<channel id='" + channel.id.utf8_string() + "' base='500' custom=''/>";
        }
        scopes += "</scope>";
    }
    ASSERT_TRUE(open(projectXml(scopes)));

    const std::string report = reports.details();
    ASSERT_THAT(report, HasSubstr("' has been disabled."));
    ASSERT_THAT(report, HasSubstr("' has not been enabled."));
    // Room is made first by disabling channels, and listed ones are left out when that is not
    // enough. The last note of the first kind must therefore come before the first note of the
    // second.
    EXPECT_LT(report.rfind("' has been disabled."), report.find("' has not been enabled."));
    // What remains fits the limits, and the overflow is told in the report alone, without a
    // message from the prompter.
    EXPECT_TRUE(checkLogRequestLimits(workingLogSettings()));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

}

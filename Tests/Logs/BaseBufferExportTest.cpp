/*
 * Exports the log's base map as a C++ source, a header and a text listing, and judges the result
 * by the files on disk and the messages shown to the user. The bytes are read back out of the
 * generated source and parsed again, so the export is tested against the reader. Line layout,
 * listing and failed writes are covered with small maps, a full disk and an unusable folder.
 */
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"
#include "Support/ModelTest.h"

#include <regex>

using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using BaseBufferExport = eModelTest;

TEST_F(BaseBufferExport, TheSourceHoldsABufferThatALogReaderUnderstands)
{
    theSettingsStore->write("generatedFolder", tempPath("firmware/Generated"));
    const eLogBaseMap& map = theLogMap->baseMap;
    map.create_logBaseBuffer_cpp_h();
    EXPECT_THAT(prompter.messages, IsEmpty());

    const std::string source = readFile(tempPath("firmware/Generated/logBaseBuffer.cpp"));
    const std::regex byte{"0x[0-9A-F]{2}"};
    eBytes bytes;
    // Collects the bytes in the order in which they stand in the source. The default-constructed
    // iterator marks the end.
    for (std::sregex_iterator match{source.begin(), source.end(), byte}, end; match != end; ++match)
        bytes.push_back(static_cast<uint8_t>(std::stoi(match->str(), nullptr, 16)));
    eLogBaseMap read;
    wxString problem;
    ASSERT_TRUE(read.readBaseBuffer(bytes, problem)) << problem;
    EXPECT_EQ(read.entries.size(), map.entries.size());

    const wxString header = readFile(tempPath("firmware/Generated/logBaseBuffer.h"));
    // The size in the header must equal the number of bytes found in the source.
    EXPECT_TRUE(header.Contains(wxString::Format("enum { eLOG_BASE_BUFFER_SIZE = %zu };\r\n", bytes.size())));
    EXPECT_TRUE(
        header.Contains(wxString::Format("XOR_LOG_CRC16 0x%04X\r\n", loadU16(theMemoryMap->workingImage.data() + 2))));
}

TEST_F(BaseBufferExport, LinesHoldSixteenBytesAndTheListingNamesTypes)
{
    // The first entry has to be listed as u16[4] in kPa, the second as enum:faults with link 7.
    eLogBaseMap map{
        .units = {"kPa"},
        .prefixes = {"e/"},
        .enums = {{eLogBaseEnum::bitfieldFlag, "faults", {{"Open", 1}}}},
        .groups = {{0, 2, 0, "Engine"}},
        .entries = {{.typeByte = 0x12, .count = 4, .name = "map"}, {.typeByte = 8, .link = 7, .name = "state"}}};
    // 17 bytes need a second line for the last one; 32 fill two lines exactly and must leave
    // neither a trailing comma nor an empty third line. Both cases therefore have two tabs.
    for (const auto& [size, ending] : {std::pair{17, "0xAB,\r\n\t0xAB\r\n};\r\n\r\n"}, {32, "0xAB,0xAB\r\n};\r\n\r\n"}})
    {
        map.buffer.assign(size, 0xAB);
        map.create_logBaseBuffer_cpp_h();
        const std::string source = readFile(userPath("Generated/logBaseBuffer.cpp"));
        EXPECT_THAT(source, EndsWith(ending));
        EXPECT_EQ(std::ranges::count(source, '\t'), 2);
    }

    const std::string listing = readFile(userPath("Generated/logBaseBuffer.txt"));
    for (const char* text : {"group 'Engine', prefix='e/'\n", " u16[4]          [kPa] ", " enum:faults ", " link:7 ",
                             "enum #0: 'faults', type='u8', bitfield=1\n\t\t1: 'Open'\n"})
        EXPECT_THAT(listing, HasSubstr(text));
}

TEST_F(BaseBufferExport, EachFileThatFailsIsReported)
{
    {
        // The disk is full only within this block.
        const eFullDisk disk{100};
        theLogMap->baseMap.create_logBaseBuffer_cpp_h();
    }
    // Three messages show that the export goes on to the next file after a failure. Taking them
    // empties the list for the second half.
    EXPECT_THAT(prompter.takeMessages(), AllOf(SizeIs(3), Each(StartsWith("Failed to write to file 'logBaseBuffer."))));
    EXPECT_FALSE(wxFileExists(generatedSourcePath("logBaseBuffer.cpp")));

    // The folder setting now names a plain file, so nothing can be opened beneath it and the other
    // message is due.
    theSettingsStore->write("generatedFolder", writeFile("not a folder", "text"));
    theLogMap->baseMap.create_logBaseBuffer_cpp_h();
    EXPECT_THAT(prompter.messages, AllOf(SizeIs(3), Each(StartsWith("Cannot open file 'logBaseBuffer."))));
}

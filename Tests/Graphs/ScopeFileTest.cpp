/*
 * Checks that captures survive saving and loading, that older formats are converted to the current
 * one, and that a failed read or save leaves everything as it was. Files are made from raw bytes:
 * content() lays out header and samples, compressed() wraps them in gzip, and the fixture's read()
 * passes them through a temporary file. The single scope object keeps its capture between reads,
 * which the tests of failure rely on.
 */
#include "Common/Files.h"
#include "Core/Scope/ScopeData.h"
#include "Support/Test.h"

#include <wx/mstream.h>
#include <wx/zstream.h>

#include <numeric>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace
{
eBytes compressed(const eBytes& bytes, int format = wxZLIB_GZIP)
{
    wxMemoryOutputStream memory;
    // The stream is a temporary, so it is destroyed at the end of this statement and has then
    // written the last of its data. Copying from memory before that would cut the file short.
    wxZlibOutputStream{memory, wxZ_DEFAULT_COMPRESSION, format}.Write(bytes.data(), bytes.size());
    eBytes result(memory.GetSize());
    memory.CopyTo(result.data(), result.size());
    return result;
}

// The content of a file of format 6 or later.
eBytes content(uint8_t format, uint32_t count, const std::vector<eScopeSample>& samples = {})
{
    eBytes bytes = hexBytes("EF 71 61 73");
    eByteWriter out{bytes};
    out.u8(format).fill(3).u32(count).padTo(512);
    for (const eScopeSample& sample : samples)
        out.u32(sample.word0).u32(sample.word1);
    return bytes;
}

class ScopeFile : public eTest
{
protected:
    bool read(const eBytes& plain) { return scope.readFile(writeFile("in.vellixscp", compressed(plain))); }

    eScopeData scope;
};
}

TEST_F(ScopeFile, EveryByteSurvivesSavingAndOpening)
{
    for (const auto& samples : {std::vector<eScopeSample>{}, {{0x01020304, 0xF1F2F3F4}, {0, 0}, {5, 6}}})
    {
        eBytes original = content(9, samples.size(), samples);
        // Numbers the header bytes behind the count, to show that unknown ones are kept as well.
        // The end is written as &original[511] + 1 because original[512] does not exist when there
        // are no samples.
        std::iota(&original[12], &original[511] + 1, 1);
        ASSERT_TRUE(read(original));
        EXPECT_THAT(scope.samples(), testing::ElementsAreArray(samples));

        const wxString path = tempPath("out.vellixscp");
        ASSERT_TRUE(scope.writeFile(path));
        EXPECT_EQ(scope.path(), path);
        EXPECT_EQ(tryReadFile(path), compressed(original));
    }
}

TEST_F(ScopeFile, ACountBeyondTheStoreIsCut)
{
    ASSERT_TRUE(read(content(9, 70000, std::vector<eScopeSample>(70000, {1, 2}))));
    EXPECT_EQ(scope.samples().size(), 65536u);
    // The count in the header is cut along with the samples, so the two still agree.
    EXPECT_EQ(loadU32(&scope.header()[8]), 65536u);
}

TEST_F(ScopeFile, Format8KeepsItsSamples)
{
    ASSERT_TRUE(read(content(8, 1, {{0xFFFFFFFF, 0x12345678}})));
    EXPECT_THAT(scope.samples(), ElementsAre(eScopeSample{0xFFFFFFFF, 0x12345678}));
    EXPECT_EQ(scope.header()[4], 9);
    EXPECT_EQ(scope.header()[148], 1);
}

TEST_F(ScopeFile, Format6GetsARowTableAndPackedTimes)
{
    eBytes old = content(6, 2, {{0x3FFFFFu << 10, 7 << 10 | 0x200 | 0x1A3}, {0x7FFFFu << 10 | 1, 9 << 10 | 0x12}});
    old[136] = 1;
    old[140] = 7;
    old[357] = 1;
    ASSERT_TRUE(read(old));

    // The time 0x3FFFFF does not fit the 19 bits that a duration now has. It is shifted right by 3
    // to 0x7FFFF, and the 3 is kept from bit 28 up. Reading it back gives 0x7FFFF << 3 = 0x3FFFF8,
    // with the lowest three bits lost. The second sample's 0x7FFFF just fits and needs no shift.
    EXPECT_THAT(scope.samples(), ElementsAre(eScopeSample{3u << 28 | 0x7FFFF << 9 | 1, 7 << 9 | 0x1A3},
                                             eScopeSample{0x7FFFF << 9 | 0x12, 9 << 9 | 0xFF}));
    EXPECT_EQ(scope.samples()[0].duration(), 0x3FFFF8u);
    EXPECT_THAT(eByteSpan{scope.header()}.subspan(352, 6), ElementsAre(1, 1, 2, 0, 0, 1));
    EXPECT_THAT(eByteSpan{scope.header()}.subspan(136, 5), testing::Each(0));
}

TEST_F(ScopeFile, Format5HasItsSlotsBetweenTheBlocks)
{
    for (const size_t used : {0, 3, 1024})
    {
        eBytes old = content(5, 77);
        old[17] = 1;
        old[142] = 36;
        // Room for 1024 slots of 8 bytes, which splits the header after byte 128. Bytes 17 and 142
        // are set beforehand, while their offsets still hold. The 77 in the count field is
        // ignored: the filled slots decide.
        old.insert(old.begin() + 128, 8192, 0);
        std::fill_n(&old[128], used * 8, 4);
        ASSERT_TRUE(read(old));
        EXPECT_EQ(scope.samples().size(), used);
        EXPECT_EQ(scope.header()[142], 36);
        EXPECT_EQ(scope.header()[17], 0);
        EXPECT_EQ(scope.header()[355], 1);
    }
}

TEST_F(ScopeFile, ABadFileIsExplainedAndLeavesTheCapture)
{
    ASSERT_TRUE(read(content(9, 1, {{1, 2}})));
    const wxString path = scope.path();

    eBytes future = content(10, 0);
    storeU16(&future[22], 912);
    eBytes badChecksum = compressed(content(9, 1, {{3, 4}}));
    // A gzip file ends in four bytes of checksum and four of length, so this flips a bit of the
    // checksum and leaves the content intact.
    badChecksum.end()[-6] ^= 1;
    // The (1) stands for a header that could not be read, the (2) for samples that could not. A
    // format 5 file of 512 bytes has a readable header but lacks its 8192 bytes of slots.
    const std::pair<eBytes, std::string> cases[] = {
        {{}, "Scope file is truncated (1)."},
        {content(9, 0), "Scope file is truncated (1)."},
        {compressed(content(9, 0), wxZLIB_ZLIB), "Scope file is truncated (1)."},
        {compressed(eBytes(512)), "Scope file has wrong signature."},
        {compressed(future), "Scope file requires Client version 91.2 to open.\n"},
        {compressed(content(4, 0)), "Scope data format 4 no longer supported."},
        {compressed(content(9, 2, {{3, 4}})), "Scope file is truncated (2)."},
        {compressed(content(5, 0)), "Scope file is truncated (2)."},
        {badChecksum, "Scope file is truncated (2)."},
    };
    for (const auto& [bytes, message] : cases)
    {
        EXPECT_FALSE(scope.readFile(writeFile("bad.vellixscp", bytes)));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith(message)));
    }
    EXPECT_FALSE(scope.readFile(tempPath("none")));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith("Could not open file '")));

    EXPECT_THAT(scope.samples(), ElementsAre(eScopeSample{1, 2}));
    EXPECT_EQ(scope.path(), path);
}

TEST_F(ScopeFile, AFailedSaveLeavesTheOldFile)
{
    const wxString path = writeFile("old.vellixscp", "old");
    {
        // Lives for this block alone, so the save below fails for its missing folder and not for
        // lack of space.
        const eFullDisk full{10};
        EXPECT_FALSE(scope.writeFile(path));
    }
    EXPECT_FALSE(scope.writeFile(tempPath("no/folder.vellixscp")));

    EXPECT_THAT(prompter.messages,
                ElementsAre(StartsWith("Could not write file '"), StartsWith("Could not create file '")));
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(scope.path(), IsEmpty());
}

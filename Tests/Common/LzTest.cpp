/*
 * Checks the compressor against known tokens and by round trips on generated data, which a fixed
 * seed makes identical in every run. Data is handled as one buffer, then as a stream of chunks
 * that share a state, and last through the self-test that works on files.
 */
#include "Common/Lz.h"
#include "Support/Test.h"

#include <random>

namespace
{
// Noise with repeats of every length and distance.
eBytes sampleData(size_t size)
{
    std::mt19937 random{1};
    eBytes data = {0xE3};
    // The last round may overshoot, so callers use the size of the result and not the size they
    // asked for.
    while (data.size() < size)
    {
        // The first byte is there so that this modulus is never zero. Copying byte by byte lets a
        // repeat be longer than its distance: distance 1 just repeats the last byte.
        const size_t distance = 1 + random() % std::min<size_t>(data.size(), 2500);
        for (size_t length = random() % 320; length > 0; --length)
            data.push_back(data[data.size() - distance]);
        for (size_t length = random() % 70; length > 0; --length)
            data.push_back(static_cast<uint8_t>(random()));
    }
    return data;
}

eBytes compressed(eByteSpan input)
{
    eBytes output(lzCapacityFor(input.size()));
    output.resize(lzfCompress(input, output));
    return output;
}
}

using Lz = eTest;

TEST_F(Lz, WritesTheKnownTokensAndRestoresThem)
{
    EXPECT_EQ(compressed(eBytes(100, 0x41)), hexBytes("00 41 F8 45 00"));
    EXPECT_EQ(compressed(hexBytes("41 42")), hexBytes("01 41 42"));

    const eBytes input = sampleData(100000), packed = compressed(input);
    EXPECT_LT(packed.size(), input.size() / 2);
    eBytes restored(input.size());
    EXPECT_EQ(lzfDecompressWrapper(packed, restored), input.size());
    EXPECT_EQ(restored, input);

    eBytes tooSmall(packed.size() - 1);
    EXPECT_EQ(lzfCompress(input, tooSmall), 0u);
}

TEST_F(Lz, RefusesDamagedInput)
{
    // The 02 announces three literal bytes but one follows. The last tokens restore 100 bytes, one
    // more than the output of 99 holds.
    const std::pair<const char*, int> cases[] = {
        {"", EINVAL}, {"02 41", EINVAL}, {"00 41 20", EINVAL}, {"00 41 20 01", EINVAL}, {"00 41 F8 45 00", E2BIG}};
    for (const auto& [tokens, error] : cases)
    {
        eBytes output(99);
        // Cleared each time, as a code from the case before would otherwise pass for this one's.
        errno = 0;
        EXPECT_EQ(lzfDecompressWrapper(hexBytes(tokens), output), 0u) << tokens;
        EXPECT_EQ(errno, error) << tokens;
    }
}

TEST_F(Lz, AStreamOfChunksIsReadInRequestsOfAnySize)
{
    const eBytes input = sampleData(150000);
    eLzufState state;
    eBytes stream;
    for (size_t at = 0; at < input.size(); at += 1024)
    {
        eBytes chunk(lzCapacityFor(1024));
        chunk.resize(
            lzuf_compressChunk(eByteSpan{input}.subspan(at, std::min<size_t>(1024, input.size() - at)), chunk, state));
        eByteWriter{stream}.bytes(chunk);
    }

    for (const size_t request : {1, 1764, 5000})
    {
        lzufReader reader;
        lzufReaderInit(reader, stream);
        eBytes restored, piece(request);
        // Ends when a read gives zero bytes. The last piece may be only partly filled, hence
        // first(count).
        while (const size_t count = lzufRead(reader, piece))
            eByteWriter{restored}.bytes(eByteSpan{piece}.first(count));
        EXPECT_EQ(restored, input) << request;
    }
}

TEST_F(Lz, TheSelfTestFailsWithoutItsFileAndBoundsThePacketsInIt)
{
    EXPECT_NE(runLzSelfTest(home.path()), 0);
    const wxString raw = writeFile("e_18M/test18M.raw", sampleData(9001));
    EXPECT_EQ(runLzSelfTest(home.path()), 0);
    EXPECT_EQ(readFile(tempPath("e_18M/test18M._ud_pk")), readFile(raw));
}

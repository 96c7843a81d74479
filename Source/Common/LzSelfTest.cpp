/*
 * Compresses one test file in several ways, restores each result and compares it with the input. A
 * local lambda does the restoring and comparing for all rounds, so plain and chunked streams go
 * through the same decompressor. The chunked rounds differ in the rule that cuts the input. A
 * failed round does not stop the later ones, but it decides the exit code.
 */
#include "Common/Lz.h"

#include "Common/Files.h"
#include "Common/Trace.h"

namespace
{
// The wanted length of the chunk that starts the rest of the input.
using eChunkRule = std::function<size_t(eByteSpan rest)>;

// The rule must give at least 1 for input that is not empty, or the loop would not end. One state
// serves all chunks, so they have to be compressed in input order.
eBytes compressStream(eByteSpan input, const eChunkRule& chunkLength)
{
    eLzufState state;
    lzufInit(state);
    eBytes compressed;
    while (!input.empty())
    {
        const eByteSpan chunk = input.first(std::min(chunkLength(input), input.size()));
        eBytes output(lzCapacityFor(chunk.size()));
        output.resize(lzuf_compressChunk(chunk, output, state));
        eByteWriter{compressed}.bytes(output);
        input = input.subspan(chunk.size());
    }
    return compressed;
}

// The count byte is at offset 1, or at 17 when 16 more bytes precede the first packet. A first
// packet with a count of 3 takes 16 + 8 * 3 + 8 = 48 bytes.
size_t logPacketLength(eByteSpan packet, bool isFirst)
{
    eByteReader in{packet};
    in.seek(isFirst ? 17 : 1);
    return (isFirst ? 16 : 0) + 8 * in.u8() + 8;
}
}

int runLzSelfTest(const wxString& folder)
{
    constexpr uint8_t logMarker = 0xE3;
    const wxString baseName = joinPath(folder, "e_18M", "test18M.");
    const wxString rule = wxString('=', 60) + "\n";

    debugTrace("result = %i\n", -1);
    const std::optional<eBytes> file = readWholeFile(baseName + "raw");
    if (!file)
        return EXIT_FAILURE;
    const eBytes& input = *file;

    bool passed = true;
    const auto writeAndRestore = [&](const eBytes& compressed, const char* suffix, const char* restoredSuffix) {
        eBytes restored(input.size());
        // Cut to the length that was restored, so that a short result fails the comparison.
        restored.resize(lzfDecompressWrapper(compressed, restored));
        passed &= writeWholeFile(baseName + suffix, compressed) &&
                  writeWholeFile(baseName + restoredSuffix, restored) && restored == input;
    };

    openTraceFile(joinPath(folder, "lzf.txt"));
    eBytes compressed(lzCapacityFor(input.size()));
    compressed.resize(lzfCompress(input, compressed));
    debugTrace("%sB lzf_compress: %zu -> %zu\n%s", rule, input.size(), compressed.size(), rule);
    writeAndRestore(compressed, "_lzf", "_d");

    openTraceFile(joinPath(folder, "lzuf_ch.txt"));
    writeAndRestore(compressStream(input, [](eByteSpan) { return 1024; }), "_lzuf_ch", "_ud_ch");

    if (!input.empty() && input[0] == logMarker)
    {
        openTraceFile(joinPath(folder, "lzuf_pk.txt"));
        // Nothing has been consumed while the rest is as long as the input, which marks the first
        // packet.
        const auto packetLength = [&](eByteSpan rest) { return logPacketLength(rest, rest.size() == input.size()); };
        writeAndRestore(compressStream(input, packetLength), "_lzuf_pk", "_ud_pk");
    }

    openTraceFile(joinPath(folder, "lzuf_1.txt"));
    debugTrace("B lzuf_compressChunk\n");
    compressed = compressStream(input, [](eByteSpan rest) { return rest.size(); });
    debugTrace("A lzuf_compressChunk: %zu -> %zu\n", input.size(), compressed.size());
    writeAndRestore(compressed, "_lzuf_1", "_ud_1");

    openTraceFile();
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

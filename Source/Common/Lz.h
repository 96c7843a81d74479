// A small LZ codec. The compressed form is a run of tokens, each starting with a control byte c:
//   c < 0x20          c + 1 literal bytes follow
//   0x20 <= c < 0xF8  copy (c >> 3) - 1 bytes; one byte follows, and the distance is ((c & 7) << 8 | that byte) + 1
//   0xF8 <= c         the same with a byte e before the distance byte: copy e + 30 bytes
#pragma once

#include "Common/Bytes.h"

#include <array>

constexpr size_t lzWindowSize = 2048;

// An output of this size is always enough.
constexpr size_t lzCapacityFor(size_t inputSize)
{
    return 2 * inputSize + 16;
}

// Returns the compressed length, or 0 for an empty input or an output that is too small.
size_t lzfCompress(eByteSpan input, eMutableByteSpan output);

// Writes to the buffer after its first historySize bytes, into which the tokens may refer. Returns the number of bytes
// produced, or 0 with errno set: E2BIG for too little room, EINVAL for damaged input.
size_t lzfDecompress(eByteSpan input, eMutableByteSpan buffer, size_t historySize);
size_t lzfDecompressWrapper(eByteSpan input, eMutableByteSpan output);

// A stream that is compressed chunk by chunk; a chunk may refer into the ones before it.
struct eLzufState
{
    std::vector<uint16_t> hashTable = std::vector<uint16_t>(0x10000);
    eBytes history; // The last input, a window's worth at most.
    size_t position = 0;
};

void lzufInit(eLzufState& state);

// As lzfCompress. After a failure the chunk counts as not given.
size_t lzuf_compressChunk(eByteSpan input, eMutableByteSpan output, eLzufState& state);

// Decompresses a few bytes at a time, keeping only the last window.
struct lzufReader
{
    eByteSpan source;
    size_t inputPosition = 0;
    size_t total = 0;     // Delivered so far.
    size_t available = 0; // Decoded into the ring but not yet delivered.
    std::array<uint8_t, lzWindowSize> ring{};
};

void lzufReaderInit(lzufReader& reader, eByteSpan source);

// Returns how much of the destination was filled: less than all at the end of the stream or at damage (errno EINVAL).
size_t lzufRead(lzufReader& reader, eMutableByteSpan destination);

// The "-c" switch: puts <folder>/e_18M/test18M.raw through each compressor and back, and writes the results and the
// traces beside it. Returns the process's exit code.
int runLzSelfTest(const wxString& folder);

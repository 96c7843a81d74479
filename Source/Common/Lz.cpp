/*
 * Turns bytes into literal and match tokens and back, for a whole buffer or a stream. Both
 * compressors run one template, which finds a candidate through a hash of three bytes, compares
 * the data itself and hands tokens to the writer. Both decoders use readToken, one copying within
 * the caller's buffer, the other within a ring. Stream chunks must be decoded in the order they
 * were compressed, since matches reach back into earlier output.
 */
#include "Common/Lz.h"

namespace
{
constexpr size_t longestLiteralRun = 32;
// A match of 2 would get the control byte (2 + 1) << 3 = 24, which reads as a literal run.
constexpr size_t shortestMatch = 3;
constexpr size_t shortestLongMatch = 30;
constexpr size_t longestMatch = shortestLongMatch + 255;
constexpr uint8_t longMatchControl = 0xF8;
constexpr size_t farthestStreamMatch = 2044;

// Writes tokens, counting on past the end of an output that is too small.
class eTokenWriter
{
public:
    explicit eTokenWriter(eMutableByteSpan output) : m_output(output) {}

    void literals(eByteSpan bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (i % longestLiteralRun == 0)
                put(std::min(longestLiteralRun, bytes.size() - i) - 1);
            put(bytes[i]);
        }
    }

    void match(size_t length, size_t distance)
    {
        const size_t coded = distance - 1;
        // The distance less one takes 11 bits, the top three here and the rest in the last byte:
        // length 5 at distance 300 gives 0x31, 0x2B.
        put((length < shortestLongMatch ? (length + 1) << 3 : longMatchControl) | coded >> 8);
        if (length >= shortestLongMatch)
            put(length - shortestLongMatch);
        put(coded);
    }

    size_t result() const { return m_size <= m_output.size() ? m_size : 0; }

private:
    void put(size_t byte)
    {
        if (m_size < m_output.size())
            m_output[m_size] = static_cast<uint8_t>(byte);
        ++m_size;
    }

    eMutableByteSpan m_output;
    size_t m_size = 0;
};

// Compresses the data from `start` on; what lies before is history. data[0] is at stream position `origin`. The table
// may hold anything: a position taken from it is believed only when the bytes there match.
template <class Position>
size_t compress(eByteSpan data, size_t start, size_t origin, std::vector<Position>& table, size_t farthest,
                eMutableByteSpan output)
{
    const auto rememberAndGetDistance = [&](size_t at) -> size_t {
        if (at + shortestMatch > data.size())
            return 0;
        const uint32_t three = data[at] << 16 | data[at + 1] << 8 | data[at + 2];
        const auto position = static_cast<Position>(origin + at);
        // Cutting the difference to Position lets it survive wrapping: with 16 bits, stream
        // position 65541 is kept as 5, and 5 - 65530 comes out as 11.
        return static_cast<Position>(position - std::exchange(table[((three >> 8) - 5 * three) & 0xFFFF], position));
    };

    eTokenWriter out{output};
    size_t pending = start;
    for (size_t at = start; at < data.size();)
    {
        const size_t distance = rememberAndGetDistance(at);
        size_t length = 0;
        // The bound by at keeps the comparison from reading before data[0], whatever the table
        // held.
        if (distance > 0 && distance <= std::min(farthest, at))
        {
            const size_t limit = std::min(longestMatch, data.size() - at);
            while (length < limit && data[at + length] == data[at + length - distance])
                ++length;
        }
        if (length < shortestMatch)
        {
            ++at;
            continue;
        }
        out.literals(data.subspan(pending, at - pending));
        out.match(length, distance);
        pending = at += length;
        // The skipped bytes of a match stay out of the table except the last two, whose three-byte
        // groups reach past its end.
        rememberAndGetDistance(at - 2);
        rememberAndGetDistance(at - 1);
    }
    out.literals(data.subspan(pending));
    return out.result();
}

struct eToken
{
    eByteSpan literals;
    size_t length = 0;
    size_t distance = 0; // 0 for literals.
};

// Nothing for a token that is cut off or that reaches further back than the bytes produced.
std::optional<eToken> readToken(eByteReader& in, size_t produced)
{
    eToken token;
    const uint8_t control = in.u8();
    if (control < longestLiteralRun)
    {
        token.length = control + 1;
        token.literals = in.bytes(token.length);
    }
    else
    {
        token.length = control < longMatchControl ? (control >> 3) - 1 : in.u8() + shortestLongMatch;
        token.distance = ((control & 7) << 8 | in.u8()) + 1;
    }
    return in.overran() || token.distance > produced ? std::nullopt : std::optional{token};
}

size_t fail(int error)
{
    errno = error;
    return 0;
}

// Decodes the next token into the empty ring, and returns its length.
size_t lzufDecompress(lzufReader& reader)
{
    eByteReader in{reader.source.subspan(reader.inputPosition)};
    if (in.atEnd())
        return 0;
    const std::optional<eToken> token = readToken(in, reader.total);
    if (!token)
        return fail(EINVAL);
    // The longest token, 285 bytes, fits the ring. At distance 2048 the source is the very slot
    // about to be overwritten, and it is read first.
    for (size_t i = 0, at = reader.total; i < token->length; ++i, ++at)
    {
        reader.ring[at % lzWindowSize] =
            token->distance ? reader.ring[(at - token->distance) % lzWindowSize] : token->literals[i];
    }
    // Moves only after a good token, so another read after damage meets the same token and fails
    // again.
    reader.inputPosition += in.position();
    return token->length;
}
}

size_t lzfCompress(eByteSpan input, eMutableByteSpan output)
{
    std::vector<uint32_t> table(0x10000);
    return compress(input, 0, 0, table, lzWindowSize, output);
}

size_t lzfDecompress(eByteSpan input, eMutableByteSpan buffer, size_t historySize)
{
    eByteReader in{input};
    size_t at = historySize;
    do
    {
        const std::optional<eToken> token = readToken(in, at);
        if (!token)
            return fail(EINVAL);
        if (at + token->length > buffer.size())
            return fail(E2BIG);
        // Goes byte by byte because a match may copy what it has just written: distance 1 repeats
        // the last byte.
        for (size_t i = 0; i < token->length; ++i, ++at)
            buffer[at] = token->distance ? buffer[at - token->distance] : token->literals[i];
    } while (!in.atEnd());
    return at - historySize;
}

size_t lzfDecompressWrapper(eByteSpan input, eMutableByteSpan output)
{
    return lzfDecompress(input, output, 0);
}

void lzufInit(eLzufState& state)
{
    state = {};
}

size_t lzuf_compressChunk(eByteSpan input, eMutableByteSpan output, eLzufState& state)
{
    eBytes data = state.history;
    eByteWriter{data}.bytes(input);
    const size_t start = state.history.size();
    // data[0] lies start bytes before the stream position: after 5000 bytes with 2048 kept, the
    // origin is 2952.
    const size_t size = compress(data, start, state.position - start, state.hashTable, farthestStreamMatch, output);
    // A failed chunk leaves history and position alone. The table has changed by then, but its
    // entries are only hints.
    if (size > 0)
    {
        state.history.assign(data.end() - std::min(data.size(), lzWindowSize), data.end());
        state.position += input.size();
    }
    return size;
}

void lzufReaderInit(lzufReader& reader, eByteSpan source)
{
    reader = {source};
}

size_t lzufRead(lzufReader& reader, eMutableByteSpan destination)
{
    size_t delivered = 0;
    for (; delivered < destination.size(); ++delivered, --reader.available)
    {
        // The plain end of the stream leaves errno as it was, so a caller must clear it beforehand
        // to tell the end from damage.
        if (reader.available == 0 && (reader.available = lzufDecompress(reader)) == 0)
            break;
        destination[delivered] = reader.ring[reader.total++ % lzWindowSize];
    }
    return delivered;
}

/*
 * Compresses bytes into a gzip stream and hands the output to the sink in chunks of up to 64 KB.
 * Writing, flushing and finishing differ only in the zlib mode they pass to compress(), which does
 * the work and keeps the first failure in m_good.
 */
#include "Core/LogFiles/LogFileWriter.h"

#include <zlib.h>

namespace
{
constexpr size_t chunkSize = 64 * 1024;
// Adding 16 makes zlib write a gzip header and trailer instead of its own.
constexpr int gzipWindowBits = MAX_WBITS + 16;
constexpr int memoryLevel = 8;

// Samples are noisy: the higher levels take several times as long for a few per cent.
constexpr int compressionLevel = 2;
}

eLogFileWriter::eLogFileWriter(eSink sink)
    : m_sink{std::move(sink)}, m_stream{std::make_unique<z_stream>()},
      m_chunk(chunkSize), m_good{deflateInit2(m_stream.get(), compressionLevel, Z_DEFLATED, gzipWindowBits, memoryLevel,
                                              Z_DEFAULT_STRATEGY) == Z_OK}
{
}

eLogFileWriter::~eLogFileWriter()
{
    deflateEnd(m_stream.get());
}

bool eLogFileWriter::write(eByteSpan bytes)
{
    return compress(bytes, Z_NO_FLUSH);
}

bool eLogFileWriter::flush(eByteSpan last)
{
    return compress(last, Z_SYNC_FLUSH);
}

bool eLogFileWriter::finish(eByteSpan last)
{
    return compress(last, Z_FINISH);
}

bool eLogFileWriter::compress(eByteSpan bytes, int flushMode)
{
    m_stream->next_in = const_cast<Bytef*>(bytes.data());
    m_stream->avail_in = static_cast<uInt>(bytes.size());
    // A full chunk may mean that more output is waiting, so the loop runs until one is not filled:
    // 150 KB leave as 64, 64 and 22.
    for (size_t produced = m_chunk.size(); m_good && produced == m_chunk.size();)
    {
        m_stream->next_out = m_chunk.data();
        m_stream->avail_out = static_cast<uInt>(m_chunk.size());
        const int result = deflate(m_stream.get(), flushMode);
        produced = m_chunk.size() - m_stream->avail_out;
        m_good = result != Z_STREAM_ERROR && (produced == 0 || m_sink(eByteSpan{m_chunk}.first(produced)));
    }
    return m_good;
}

#pragma once

#include "Common/Bytes.h"

#include <functional>
#include <memory>

struct z_stream_s;

// Writes the bytes of a log file through gzip. A failure is remembered: it is enough to check the last call.
class eLogFileWriter
{
public:
    using eSink = std::function<bool(eByteSpan)>;

    explicit eLogFileWriter(eSink sink);
    ~eLogFileWriter();

    bool write(eByteSpan bytes);

    // Hands on everything written so far and `last`, in a form that can be read though the file is never finished.
    bool flush(eByteSpan last = {});
    bool finish(eByteSpan last = {});

private:
    bool compress(eByteSpan bytes, int flushMode);

    eSink m_sink;
    std::unique_ptr<z_stream_s> m_stream;
    eBytes m_chunk;
    bool m_good;
};

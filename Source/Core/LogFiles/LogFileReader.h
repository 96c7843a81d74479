#pragma once

#include "Common/Bytes.h"
#include "Model/Log/LogStore.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

struct z_stream_s;

// Cuts a log file, plain or gzip, into its packets, holding only a small part of it at a time. A gzip file is inflated
// up to some 8 MB ahead on a thread of its own while the packets before are decoded, and that thread checks the
// checksums of the data frames too while the decoding is behind it.
class eLogFileReader
{
public:
    explicit eLogFileReader(const wxString& path);
    ~eLogFileReader();

    bool isOpen() const { return m_file != nullptr; }

    // To be called first. Nothing, with the reason traced, when the file is no log of this product.
    std::optional<eLogFileHeader> readHeader();

    // With its padding, and valid until the next call; empty at the end. Bytes that are no packet are passed over.
    eByteSpan nextPacket();

    // Whether bytes were passed over, or the file ends inside a packet or cannot be read on.
    bool foundDamage() const { return m_foundDamage; }

    // Whether the last packet is a data frame whose checksum the thread that read ahead found to hold.
    bool crcChecked() const { return m_crcChecked; }

private:
    struct eReadState
    {
        bool ended = false;
        bool damaged = false;
    };
    struct eInflatingAhead;
    struct eInflatedBlock;

    // The next `size` bytes, or as many as there are.
    eByteSpan peek(size_t size);
    size_t readFile(eMutableByteSpan out, eReadState& state);
    size_t readInflated(eMutableByteSpan out, eReadState& state);
    void inflateAhead();
    // Null `checked`: the packets are only walked.
    void checkFrames(eByteSpan block, std::vector<uint64_t>* checked);
    size_t takeInflated(eMutableByteSpan out);
    bool startsIntactPacket();

    struct eCloseFile
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, eCloseFile> m_file;
    eReadState m_fileState; // Of the thread that reads the file: this one for a plain file, else the inflating one.
    std::unique_ptr<eInflatingAhead> m_ahead;
    std::unique_ptr<z_stream_s> m_inflater; // Null for a plain file.
    eBytes m_compressed;
    eBytes m_window;
    size_t m_position = 0;
    size_t m_filled = 0;
    uint64_t m_windowStart = 0; // Where the window lies in the inflated file.
    bool m_ended = false;
    bool m_foundDamage = false;
    // Where the data frames lie in the inflated file whose checksums were found to hold, in order; those before the
    // window are dropped.
    std::deque<uint64_t> m_checkedFrames;
    bool m_crcChecked = false;
};

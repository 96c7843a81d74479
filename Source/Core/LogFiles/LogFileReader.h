#pragma once

#include "Common/Bytes.h"
#include "Model/Log/LogStore.h"

#include <wx/file.h>

#include <memory>
#include <optional>

struct z_stream_s;

// Cuts a log file, plain or gzip, into its packets, holding only a small part of it at a time.
class eLogFileReader
{
public:
    explicit eLogFileReader(const wxString& path);
    ~eLogFileReader();

    bool isOpen() const { return m_file.IsOpened(); }

    // To be called first. Nothing, with the reason traced, when the file is no log of this product.
    std::optional<eLogFileHeader> readHeader();

    // With its padding, and valid until the next call; empty at the end. Bytes that are no packet are passed over.
    eByteSpan nextPacket();

    // Whether bytes were passed over, or the file ends inside a packet or cannot be read on.
    bool foundDamage() const { return m_foundDamage; }

private:
    // The next `size` bytes, or as many as there are.
    eByteSpan peek(size_t size);
    size_t readFile(eMutableByteSpan out);
    size_t readInflated(eMutableByteSpan out);
    bool startsIntactPacket();

    wxFile m_file;
    std::unique_ptr<z_stream_s> m_inflater; // Null for a plain file.
    eBytes m_compressed;
    eBytes m_window;
    size_t m_position = 0;
    size_t m_filled = 0;
    bool m_ended = false;
    bool m_foundDamage = false;
};

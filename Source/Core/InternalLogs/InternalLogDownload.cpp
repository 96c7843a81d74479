#include "Core/InternalLogs/InternalLogDownload.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/InternalLogs/LogSectorReader.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/LogFiles/LogFileWriter.h"
#include "Model/DeviceLink.h"
#include "Protocol/InternalLogLayout.h"

namespace
{
constexpr size_t maxBufferPacketSize = 10240;
constexpr int sectorKb = internalLog::sectorSize / 1024;

// What the packet that begins with this word takes in the memory: nothing for no packet, 0 for an impossible size.
std::optional<size_t> packetSizeOf(uint32_t firstWord)
{
    const auto within = [](size_t size, size_t limit) { return size <= limit ? size : 0; };
    switch (firstWord >> 24)
    {
    case logPacket::selfDescribingFrame:
        return within(((firstWord >> 16 & 0xFF) + 1) * logPacket::alignment, logPacket::maxFrameSize);
    case logPacket::nameBuffer:
    case logPacket::baseBuffer: return within(paddedLogPacketSize(firstWord & 0xFFFF), maxBufferPacketSize);
    default: return std::nullopt;
    }
}

wxString fileNameOf(const eInternalLogEntry& entry)
{
    const eLogStartTime time = entry.startTime();
    return wxString::Format("%d%02d%02d_%02d%02d_%02d.strelllog", time.year, time.month, time.day, time.hour,
                            time.minute, time.second);
}

class eDownload
{
public:
    eDownload(const eInternalLogEntry& entry, bool compressed)
        : m_entry{entry}, m_folder{theDeviceManager->getCurrentDeviceDir() + "Logs"}, m_address{
                                                                                          uint64_t{entry.startSector} *
                                                                                          internalLog::sectorSize}
    {
        createFolders(m_folder);
        m_reader.setCompression(compressed);
        m_reader.start();
    }

    // Empty unless the log came whole.
    wxString saveAsLogFile();
    void saveRawBlocks();
    void report() const;

private:
    // Hands over each sector until the function returns false. False when the transfer was cancelled or broke off.
    bool transfer(const std::function<bool(uint32_t sector, eByteSpan bytes)>& take);
    bool readSector(uint32_t sector, eMutableByteSpan bytes);
    bool writePackets(eLogFileWriter& writer, int kbLeft);

    const eInternalLogEntry m_entry;
    const wxString m_folder;
    eLogSectorReader m_reader;
    eBytes m_pending;   // Read, but not yet a whole packet.
    uint64_t m_address; // Of the next packet.
    int m_packets = 0;
    bool m_cancelled = false;
    wxString m_error;
};

bool eDownload::readSector(uint32_t sector, eMutableByteSpan bytes)
{
    debugTrace("\t--- reading zubsector %i\n", static_cast<int>(sector));
    const eAdapterLock lock;
    bool good = m_reader.beginSector(sector);
    for (uint32_t block = 0; good && block < internalLog::blocksPerSector; ++block)
        good = m_reader.readBlock(bytes.subspan(block * internalLog::blockSize, internalLog::blockSize),
                                  sector * internalLog::blocksPerSector + block);
    return m_reader.endSector() && good;
}

// On a thread of its own, so that a unit that has stopped answering freezes no window while the transport asks it
// again; the modal progress keeps the user's input out meanwhile. It is shown between sectors, when the adapter lock is
// free.
bool eDownload::transfer(const std::function<bool(uint32_t, eByteSpan)>& take)
{
    bool started = false;
    const bool transferred = awaitBehindProgress(
        "Downloading Log File", "Downloading...", m_entry.sectorCount() * internalLog::blocksPerSector, true,
        [&](eExchangeProgress& progress) {
            started = true;
            eBytes bytes(internalLog::sectorSize);
            for (int done = 0; done < m_entry.sectorCount(); ++done)
            {
                m_cancelled = !progress.report(done * internalLog::blocksPerSector, {});
                if (m_cancelled)
                    return false;
                if (!readSector(m_entry.startSector + done, bytes))
                {
                    m_error = "Device disconnected.";
                    return false;
                }
                if (!take(m_entry.startSector + done, bytes))
                    break;
            }
            return true;
        });
    // Another exchange was under way, and nothing was asked.
    if (!started)
        m_error = "Device disconnected.";
    return transferred;
}

// Writes the whole packets among the pending bytes. False at the end of the log, or at what cannot be part of one.
bool eDownload::writePackets(eLogFileWriter& writer, int kbLeft)
{
    eByteSpan rest = m_pending;
    while (!rest.empty())
    {
        const uint32_t word = eByteReader{rest}.u32();
        const std::optional<size_t> size = packetSizeOf(word);
        if (word == internalLog::erasedWord)
        {
            if (kbLeft > 0)
                m_error = wxString::Format("Log Imported, but truncated (%i KB left).", kbLeft);
            return false;
        }
        if (size.value_or(0) == 0)
        {
            m_error = wxString::Format("Log Imported with errors.\n\nFound frame with invalid %s: 0x%08X (%i KB left).",
                                       size ? "size" : "magic", word, kbLeft);
            return false;
        }
        if (*size > rest.size())
            break;
        if (!writer.write(rest.first(*size)))
            return false;
        rest = rest.subspan(*size);
        m_address += *size;
        ++m_packets;
    }
    m_pending.erase(m_pending.begin(), m_pending.end() - rest.size());
    return true;
}

wxString eDownload::saveAsLogFile()
{
    const wxString path = joinPath(m_folder, fileNameOf(m_entry));
    eSafeFile file{path};
    eLogFileWriter writer{[&](eByteSpan bytes) { return file.write(bytes); }};
    const eConnectedDevice* device = theCommManager->getCurrentDevice();
    const eLogSource source =
        device ? eLogSource{theCommManager->firmwareVersion(), device->getIdentityStamp()} : eLogSource{};
    writer.write(makeLogFileHeader(source, logHeader::unknownRecordCount));

    const auto takeSector = [&](uint32_t sector, eByteSpan bytes) {
        eByteWriter{m_pending}.bytes(bytes);
        return writePackets(writer, static_cast<int>(m_entry.endSector - sector) * sectorKb);
    };
    if (file.isOpen() && !transfer(takeSector))
        return {};
    if (!file.isOpen() || !writer.finish() || !file.commit())
        m_error = wxString::Format("The log could not be saved to '%s'.", path);
    return m_error.empty() ? path : wxString{};
}

void eDownload::saveRawBlocks()
{
    transfer([this](uint32_t sector, eByteSpan bytes) {
        for (int block = 0; block < internalLog::blocksPerSector && m_error.empty(); ++block)
        {
            const wxString path = joinPath(m_folder, wxString::Format("%i_%u_%i.bin", m_entry.index, sector, block));
            if (!tryWriteFile(path, bytes.subspan(block * internalLog::blockSize, internalLog::blockSize)))
                m_error = wxString::Format("Failed to write to file '%s'.", path);
        }
        return m_error.empty();
    });
}

void eDownload::report() const
{
    if (m_cancelled)
    {
        showMessageBox("The download was cancelled.", wxOK | wxICON_INFORMATION);
        return;
    }

    const double seconds = m_reader.elapsedSeconds();
    const double kilobytes = m_reader.bytesRead() / 1024.0;
    const wxString statistics =
        wxString::Format("\n\nfile#%i: transfer: %i min %02i sec  (%.1f kB, %6.1f kB/s) --- logging %i min %02i sec\n",
                         m_entry.index, static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60, kilobytes,
                         kilobytes / seconds, m_entry.lengthSeconds / 60, m_entry.lengthSeconds % 60) +
        m_reader.formatStats();
    if (m_error.empty())
        showMessageBox("OKAY" + statistics, wxOK | wxICON_INFORMATION);
    else
        showMessageBox(m_error + statistics +
                           wxString::Format("\n\npacket: #%i\npage: #%i\naddress: 0x%X", m_packets,
                                            static_cast<int>(m_address / internalLog::blockSize),
                                            static_cast<uint32_t>(m_address)),
                       wxOK | wxICON_EXCLAMATION);
}
}

wxString downloadInternalLog(const eInternalLogEntry& entry, eInternalDownloadOptions options)
{
    eDownload download{entry, options.compressed};
    wxString path;
    if (options.rawBlocks)
        download.saveRawBlocks();
    else
        path = download.saveAsLogFile();
    download.report();
    return path;
}

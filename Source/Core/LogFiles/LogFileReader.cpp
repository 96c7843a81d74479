#include "Core/LogFiles/LogFileReader.h"

#include "Common/Trace.h"
#include "Core/LogFiles/LogFile.h"
#include "Model/Log/LogPackets.h"
#include "Platform/Process.h"

#include <wx/file.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <zlib.h>

namespace
{
constexpr size_t windowSize = 192 * 1024; // Well above the largest packet, and small enough for the cache.
constexpr size_t compressedChunkSize = 64 * 1024;
constexpr int gzipWindowBits = MAX_WBITS + 16;
constexpr uint16_t gzipMagic = 0x1F8B;

// Erased flash memory: the device wrote no further.
constexpr uint32_t endMarker = 0xFFFFFFFF;

constexpr size_t aheadBlockSize = 256 * 1024;
// 8 MB, some 20 ms of inflating: enough that either thread may lose the processor for a while without stopping the
// other.
constexpr size_t mostBlocksAhead = 32;
// With this many blocks waiting the decoding is behind, and the inflating thread checks the checksums in the time it
// would otherwise wait; with fewer it leaves them to the decoding.
constexpr size_t blocksAheadToCheck = mostBlocksAhead / 2;
// With its padding: the size field is 16 bits wide.
constexpr size_t longestPacket = 0x10000 + logPacket::alignment;
}

struct eLogFileReader::eInflatedBlock
{
    eBytes bytes;
    std::vector<uint64_t> checkedFrames; // Those that end in this block.
};

struct eLogFileReader::eInflatingAhead
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<eInflatedBlock> blocks; // Inflated, not yet taken.
    std::vector<eBytes> spare;         // Taken, and kept to be filled again without being allocated and cleared.
    // Of the thread alone: the inflated bytes that begin a packet not yet whole, and where they lie in the file.
    eBytes unwalked;
    uint64_t unwalkedStart = eLogFileHeader{}.size();
    size_t taken = 0; // Of the first block.
    bool done = false;
    bool damaged = false;
    bool stop = false;
    std::thread thread;
};

eLogFileReader::eLogFileReader(const wxString& path) : m_window(windowSize)
{
    if (!wxFile::Exists(path))
        return;
    m_file.reset(std::fopen(path.utf8_str(), "rb"));
    if (!m_file)
        return;
    // The reads are large, and go straight into the buffers given.
    std::setvbuf(m_file.get(), nullptr, _IONBF, 0);

    m_filled = readFile(eMutableByteSpan{m_window}.first(compressedChunkSize), m_fileState);
    m_ended = m_fileState.ended;
    m_foundDamage = m_fileState.damaged;
    if (m_filled < sizeof gzipMagic || loadU16(m_window.data()) != gzipMagic)
        return;

    m_compressed.assign(m_window.begin(), m_window.begin() + compressedChunkSize);
    m_inflater = std::make_unique<z_stream>();
    m_inflater->next_in = m_compressed.data();
    m_inflater->avail_in = static_cast<uInt>(std::exchange(m_filled, 0));
    m_ended = inflateInit2(m_inflater.get(), gzipWindowBits) != Z_OK;
    m_fileState = {};
    if (!m_ended)
    {
        m_ahead = std::make_unique<eInflatingAhead>();
        m_ahead->thread = std::thread{[this] {
            setThreadName("inflate");
            inflateAhead();
        }};
    }
}

eLogFileReader::~eLogFileReader()
{
    if (m_ahead)
    {
        {
            const std::scoped_lock lock{m_ahead->mutex};
            m_ahead->stop = true;
        }
        m_ahead->changed.notify_all();
        m_ahead->thread.join();
    }
    if (m_inflater)
        inflateEnd(m_inflater.get());
}

// Also on the inflating thread: the toolkit's log, which a failed read of its own file class would write to, is not
// for threads of ours, and its switch is one for the whole process until the toolkit has started its threads.
size_t eLogFileReader::readFile(eMutableByteSpan out, eReadState& state)
{
    const size_t count = std::fread(out.data(), 1, out.size(), m_file.get());
    state.damaged |= std::ferror(m_file.get()) != 0;
    state.ended |= count == 0;
    return count;
}

size_t eLogFileReader::readInflated(eMutableByteSpan out, eReadState& state)
{
    z_stream& stream = *m_inflater;
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    while (stream.avail_out > 0 && !state.ended)
    {
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR)
        {
            stream.next_in = m_compressed.data();
            stream.avail_in = static_cast<uInt>(readFile(m_compressed, state));
        }
        else if (result != Z_OK)
        {
            state.ended = true;
            state.damaged |= result != Z_STREAM_END;
        }
    }
    return out.size() - stream.avail_out;
}

namespace
{
// Walks the whole packets from the start of `bytes`, which lie at `start` in the inflated file, up to the first that
// begins at or after `end` or is not whole, and notes the data frames whose checksums hold. Where it meets bytes that
// are no packet it steps on as nextPacket() does: what it notes are facts about the bytes at those places, whichever
// way the reader comes to them. Returns where it stopped.
size_t walkPackets(eByteSpan bytes, uint64_t start, size_t end, std::vector<uint64_t>* checked)
{
    size_t at = 0;
    while (at < end && at + logPacket::alignment <= bytes.size())
    {
        const eByteSpan rest = bytes.subspan(at);
        const std::optional<size_t> size = getStoredLogPacketSize(rest);
        if (!size)
        {
            at += logPacket::alignment;
            continue;
        }
        if (rest.size() < *size)
            break;
        if (checked && rest[0] == logPacket::dataFrame && hasValidCrc(rest.first(*size)))
            checked->push_back(start + at);
        at += *size;
    }
    return at;
}
} // namespace

// On the inflating thread: the data frames that the block completes whose checksums hold. A packet that the last
// block began is completed in a copy of its start and the block's first bytes; the rest is walked where it lies.
void eLogFileReader::checkFrames(eByteSpan block, std::vector<uint64_t>* checked)
{
    eInflatingAhead& ahead = *m_ahead;
    eBytes& begun = ahead.unwalked;
    size_t at = 0;
    if (!begun.empty())
    {
        const size_t before = begun.size();
        const size_t added = std::min(block.size(), longestPacket);
        begun.insert(begun.end(), block.begin(), block.begin() + static_cast<long>(added));
        const size_t walked = walkPackets(begun, ahead.unwalkedStart, before, checked);
        if (walked < before)
        {
            // Still not whole: the block was shorter than the packet.
            begun.erase(begun.begin(), begun.begin() + static_cast<long>(walked));
            ahead.unwalkedStart += walked;
            return;
        }
        at = walked - before;
        ahead.unwalkedStart += before;
        begun.clear();
    }
    at += walkPackets(block.subspan(std::min(at, block.size())), ahead.unwalkedStart + at, SIZE_MAX, checked);
    at = std::min(at, block.size());
    begun.assign(block.begin() + static_cast<long>(at), block.end());
    ahead.unwalkedStart += at;
}

// On the inflating thread: the file, inflated block by block, a few blocks ahead of what was taken.
void eLogFileReader::inflateAhead()
{
    eInflatingAhead& ahead = *m_ahead;
    size_t headerLeft = eLogFileHeader{}.size(); // The walk begins after it.
    while (true)
    {
        eInflatedBlock inflated;
        {
            const std::scoped_lock lock{ahead.mutex};
            if (!ahead.spare.empty())
            {
                inflated.bytes = std::move(ahead.spare.back());
                ahead.spare.pop_back();
            }
        }
        eBytes& block = inflated.bytes;
        block.resize(aheadBlockSize);
        block.resize(readInflated(block, m_fileState));
        const size_t header = std::min(block.size(), headerLeft);
        headerLeft -= header;
        // Whichever thread is ahead checks the checksums: that way neither waits for the other.
        bool decodingIsBehind = false;
        {
            const std::scoped_lock lock{ahead.mutex};
            decodingIsBehind = ahead.blocks.size() >= blocksAheadToCheck;
        }
        checkFrames(eByteSpan{block}.subspan(header), decodingIsBehind ? &inflated.checkedFrames : nullptr);
        std::unique_lock lock{ahead.mutex};
        ahead.changed.wait(lock, [&] { return ahead.stop || ahead.blocks.size() < mostBlocksAhead; });
        if (ahead.stop)
            return;
        if (!block.empty())
            ahead.blocks.push_back(std::move(inflated));
        ahead.done = m_fileState.ended;
        ahead.damaged = m_fileState.damaged;
        lock.unlock();
        ahead.changed.notify_all();
        if (m_fileState.ended)
            return;
    }
}

size_t eLogFileReader::takeInflated(eMutableByteSpan out)
{
    eInflatingAhead& ahead = *m_ahead;
    std::unique_lock lock{ahead.mutex};
    ahead.changed.wait(lock, [&] { return !ahead.blocks.empty() || ahead.done; });
    if (ahead.blocks.empty())
    {
        m_ended = true;
        m_foundDamage |= ahead.damaged;
        return 0;
    }
    eInflatedBlock& first = ahead.blocks.front();
    const eBytes& block = first.bytes;
    if (ahead.taken == 0)
        m_checkedFrames.insert(m_checkedFrames.end(), first.checkedFrames.begin(), first.checkedFrames.end());
    const size_t count = std::min(out.size(), block.size() - ahead.taken);
    std::memcpy(out.data(), block.data() + ahead.taken, count);
    ahead.taken += count;
    if (ahead.taken == block.size())
    {
        if (ahead.spare.size() < mostBlocksAhead)
            ahead.spare.push_back(std::move(first.bytes));
        ahead.blocks.pop_front();
        ahead.taken = 0;
        lock.unlock();
        ahead.changed.notify_all();
    }
    return count;
}

eByteSpan eLogFileReader::peek(size_t size)
{
    while (m_filled - m_position < size && !m_ended)
    {
        m_filled -= m_position;
        m_windowStart += m_position;
        std::memmove(m_window.data(), m_window.data() + std::exchange(m_position, 0), m_filled);
        const eMutableByteSpan room = eMutableByteSpan{m_window}.subspan(m_filled);
        if (m_ahead)
            m_filled += takeInflated(room);
        else
        {
            m_filled += readFile(room, m_fileState);
            m_ended |= m_fileState.ended;
            m_foundDamage |= m_fileState.damaged;
        }
    }
    return eByteSpan{m_window}.subspan(m_position, std::min(size, m_filled - m_position));
}

std::optional<eLogFileHeader> eLogFileReader::readHeader()
{
    eLogFileHeader header;
    const eByteSpan bytes = isOpen() ? peek(header.size()) : eByteSpan{};
    m_position += bytes.size();

    if (bytes.size() < header.size())
        debugTrace("Read header failure, break\n");
    else if (loadU32(bytes.data()) != logHeader::magic)
        debugTrace("Wrong magic=0x%X, break\n", loadU32(bytes.data()));
    else if (bytes[logHeader::formatVersion] < logHeader::currentFormat)
        debugTrace("Wrong versionFormat=%i, break\n", bytes[logHeader::formatVersion]);
    else if (bytes[logHeader::platform] != logHeader::thisPlatform)
        debugTrace("Log from different platform: %i\n", bytes[logHeader::platform]);
    else
    {
        std::ranges::copy(bytes, header.begin());
        return header;
    }
    return std::nullopt;
}

// Among damaged bytes only a checksum tells a packet from chance.
bool eLogFileReader::startsIntactPacket()
{
    const eByteSpan start = peek(logPacket::alignment);
    const std::optional<size_t> size = getStoredLogPacketSize(start);
    return size && (start[0] == logPacket::dataFrame || start[0] == logPacket::request) && hasValidCrc(peek(*size));
}

eByteSpan eLogFileReader::nextPacket()
{
    m_crcChecked = false;
    const eByteSpan start = peek(logPacket::alignment);
    if (start.empty() || (start.size() >= sizeof endMarker && loadU32(start.data()) == endMarker))
        return {};

    if (!getStoredLogPacketSize(start))
    {
        m_foundDamage = true;
        do
        {
            const size_t step = peek(logPacket::alignment).size();
            if (step == 0)
                return {};
            m_position += step;
        } while (!startsIntactPacket());
    }

    const size_t size = *getStoredLogPacketSize(peek(logPacket::alignment));
    const eByteSpan packet = peek(size);
    const uint64_t at = m_windowStart + m_position;
    while (!m_checkedFrames.empty() && m_checkedFrames.front() < at)
        m_checkedFrames.pop_front();
    m_crcChecked = !m_checkedFrames.empty() && m_checkedFrames.front() == at;
    m_position += packet.size();
    if (packet.size() == size)
        return packet;
    m_foundDamage = true;
    return {};
}

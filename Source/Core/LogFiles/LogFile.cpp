/*
 * Loads log files into the store, writes new ones and copies a loaded one with bookmarks added.
 * Loading reads the header and the first packet before it touches the store, then decodes packet
 * by packet and sums up all damage in one warning. Both ways of saving go through writeLogFile(),
 * which replaces the target only after the compressed stream is complete.
 */
#include "Core/LogFiles/LogFile.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Trace.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Core/LogFiles/LogFileWriter.h"

#include <algorithm>

namespace
{
constexpr int longestLogTicks = INT_MAX / 2; // Leaves room to calculate with ticks.

struct eLoadResult
{
    uint32_t frames = 0;
    int rejectedPackets = 0;
};

eLoadResult decodePackets(eLogFileReader& reader, eByteSpan first)
{
    eLoadResult result;
    for (eByteSpan packet = first; !packet.empty(); packet = reader.nextPacket())
    {
        // Once the loaded log reaches the limit, the store is no longer given packets: each one
        // left counts as rejected, and so leads to the warning.
        if (theLogStore->loadedEndTick() < longestLogTicks &&
            theLogStore->processLoadedPacket(packet, reader.crcChecked()))
            result.frames += isLogFrame(packet);
        else
            ++result.rejectedPackets;
    }
    theLogStore->decodeHeldFrames();
    return result;
}

void warnOfDamage(const wxString& path, const eLoadResult& result, const wxString& firstProblem)
{
    wxString text = wxString::Format("The log file '%s' is damaged or cut off. What could be read (%.1f s) was loaded.",
                                     path, static_cast<double>(result.frames) / framesPerSecond);
    if (result.rejectedPackets > 0)
        text += wxString::Format("\n\n%d packet(s) had to be left out.", result.rejectedPackets);
    if (!firstProblem.empty())
        text += "\n\n" + firstProblem;
    debugWarning(text);
}
}

eLogFileHeader makeLogFileHeader(const eLogSource& source, uint32_t recordCount)
{
    // Zeroed first, so the fields not set below are stored as 0.
    eLogFileHeader header{};
    storeU32(header.data(), logHeader::magic);
    header[logHeader::formatVersion] = logHeader::currentFormat;
    header[logHeader::platform] = logHeader::thisPlatform;
    storeU32(&header[logHeader::recordCount], recordCount);
    storeU16(&header[logHeader::firmwareVersion], source.firmwareVersion);
    storeU16(&header[logHeader::clientVersion], clientVersion);
    std::ranges::copy(source.identityStamp, &header[logHeader::identityStamp]);
    return header;
}

std::optional<eLogFileHeader> readLogFileHeader(const wxString& path)
{
    return eLogFileReader{path}.readHeader();
}

bool loadLogFile(const wxString& path, bool append, wxString& error)
{
    eLogFileReader reader{path};
    const std::optional<eLogFileHeader> header = reader.readHeader();
    const eByteSpan first = header ? reader.nextPacket() : eByteSpan{};
    if (first.empty())
    {
        error = !reader.isOpen() ? "Load file could not be opened"
                : !header        ? "Corrupted file (1)"
                                 : "Corrupted file (2)";
        return false;
    }

    // Discards a problem left over from earlier packets, so that the one taken after decoding
    // belongs to this file.
    theLogStore->takePacketProblem();
    theLogStore->beginFile(path, *header, append);
    // Taken after beginFile() and before decoding, so that laps are searched only in the ticks
    // that this file adds.
    const int firstTick = theLogStore->endTick();
    const eLoadResult result = decodePackets(reader, first);
    theLogStore->resetChannelRemap();
    theLogStore->detectLaps(firstTick, theLogStore->endTick());

    const uint32_t promised = loadU32(&(*header)[logHeader::recordCount]);
    // A header that promises 500 frames when 480 were decoded marks the file as short; more frames
    // than promised do not. An unknown count, as autosaved files have, promises nothing.
    const bool isShort = promised != logHeader::unknownRecordCount && result.frames < promised;
    const wxString problem = theLogStore->takePacketProblem();
    if (reader.foundDamage() || isShort || result.rejectedPackets > 0 || !problem.empty())
        warnOfDamage(path, result, problem);
    return true;
}

bool writeLogFile(const wxString& path, const std::function<void(eLogFileWriter&)>& writeContent, wxString& error)
{
    eSafeFile file{path};
    eLogFileWriter writer{[&](eByteSpan bytes) { return file.write(bytes); }};
    if (file.isOpen())
        writeContent(writer);
    // finish() also reports a failure of any earlier write, as the writer remembers it. commit()
    // comes last, so a failed write never replaces the file.
    if (file.isOpen() && writer.finish() && file.commit())
        return true;

    error = wxString::Format("The log could not be saved to '%s'.", path);
    return false;
}

bool copyLogFile(const eLogFileInfo& source, const wxString& path, std::vector<eLogBookmark> bookmarks, wxString& error)
{
    eLogFileReader reader{source.fileName};
    // A file that is gone gives no header, which also compares unequal. The call moves the reader
    // past the header as well, so the copying below starts at the first packet.
    if (reader.readHeader() != source.header)
    {
        error = wxString::Format("The log cannot be saved: '%s', from which it was loaded, is gone or has changed.",
                                 source.fileName);
        return false;
    }

    // Stable, so bookmarks at the same tick keep the order they were added in.
    std::ranges::stable_sort(bookmarks, {}, &eLogBookmark::startTick);
    const auto copy = [&](eLogFileWriter& writer) {
        writer.write(source.header);
        auto next = bookmarks.begin();
        int tick = 0;
        for (eByteSpan packet = reader.nextPacket(); !packet.empty(); packet = reader.nextPacket())
        {
            // A damaged frame takes no time when it is loaded.
            if (isLogFrame(packet) && (packet[0] != logPacket::dataFrame || hasValidCrc(packet)))
            {
                tick += ticksPerFrame;
                // Here `tick` is the end of the frame about to be written, so a bookmark lands
                // just before the frame that contains it. If a frame took 10 ticks, one at tick 25
                // would wait until `tick` is 30 and precede the third frame.
                for (; next != bookmarks.end() && next->startTick < tick; ++next)
                    writer.write(makeBookmarkPacket(*next));
            }
            writer.write(packet);
        }
        // Bookmarks at or after the end of the last frame go to the end of the file.
        for (; next != bookmarks.end(); ++next)
            writer.write(makeBookmarkPacket(*next));
    };
    return writeLogFile(path, copy, error);
}

// Damaged logs, and a device that talks nonsense.
#include "Common/Numbers.h"
#include "Common/ScopeExit.h"
#include "Core/CommThread.h"
#include "Core/DeviceManager.h"
#include "Core/InternalLogs/InternalLogDownload.h"
#include "Core/InternalLogs/ReceiveLogMode.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Core/Scope/ScopeAnalysis.h"
#include "Core/Scope/ScopeData.h"
#include "Core/Transport.h"
#include "Driver.h"
#include "Model/Channels/BaseBuffer.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogPacketCheck.h"
#include "ModelUse.h"
#include "Samples.h"
#include "Simulator/LogEncoder.h"
#include "Simulator/UnitLogMemory.h"
#include "Support/ConnectedTest.h"
#include "UI/Logs/Downloads/DriveLogs.h"
#include "UI/Logs/Downloads/LogDates.h"

#include <wx/datetime.h>
#include <wx/filename.h>

namespace
{
// Damages the content, and leaves the size and the CRC right.
eBytes mutatePacket(eMutator& mutator, eBytes packet)
{
    if (packet[0] == logPacket::selfDescribingFrame)
    {
        mutator.overwrite(eMutableByteSpan{packet}.subspan(describedFrame::statusOffset));
        return packet;
    }
    const uint8_t type = packet[0];
    packet.resize(loadU16(&packet[logPacket::sizeOffset]));
    packet = mutator.mutateBytes(packet);
    packet.resize(std::max(packet.size(), logPacket::alignment));
    packet[0] = type;
    sealLogPacket(packet);
    return packet;
}

// Frames name their request by its CRC.
void pointFramesAtTheirRequests(std::vector<eBytes>& packets)
{
    uint16_t requestCrc = 0;
    for (eBytes& packet : packets)
    {
        if (packet[0] == logPacket::request)
            requestCrc = loadU16(&packet[logPacket::crcOffset]);
        else if (packet[0] == logPacket::dataFrame)
        {
            storeU16(&packet[dataFrame::requestCrcOffset], requestCrc);
            storeU16(&packet[logPacket::crcOffset], computeLogPacketCrc(withoutPadding(packet)));
        }
    }
}

eBytes mutateLog(eMutator& mutator, eLogFileHeader header, std::vector<eBytes> packets)
{
    for (size_t left = mutator.changeCount(); left > 0; --left)
    {
        // The packets that describe the frames come first.
        eBytes& packet = packets[mutator.below(mutator.oneIn(2) ? 3 : packets.size())];
        if (mutator.oneIn(8))
            packet = mutator.pick(packets);
        else
            packet = mutatePacket(mutator, packet);
    }
    pointFramesAtTheirRequests(packets);
    if (packets[0][0] == logPacket::baseBuffer && mutator.oneIn(4))
        packets[0] = compressBaseBuffer(withoutPadding(packets[0]));
    if (mutator.oneIn(8))
        mutator.overwrite(header);

    eBytes file{header.begin(), header.end()};
    for (const eBytes& packet : packets)
        eByteWriter{file}.bytes(packet);
    if (mutator.oneIn(8))
        file = mutator.mutateBytes(file);
    if (mutator.oneIn(2))
        return file;
    return mutator.oneIn(4) ? mutator.mutateBytes(gzipped(file)) : gzipped(file);
}

// A frame that needs no request: a byte at 5 Hz, then two wide channels at 50 Hz.
eBytes selfDescribingFrame()
{
    eBytes packet = hexBytes("E8 03 23 02");
    eByteWriter out{packet};
    out.u16(2 << 4 | logFrequencyCode(eLogFrequency::hz5)).u16(1);
    out.u16(theLogMap->first16BitId << 4 | logFrequencyCode(eLogFrequency::hz50)).u16(2);
    out.fill(9, 42).bytes(hexBytes("23 01 02 03")).padTo(logPacket::alignment);
    return packet;
}

// Reads the device's configuration when asked which to keep, and cancels every other choice.
class eUserWhoTrustsTheDevice : public eScriptedPrompter
{
public:
    std::optional<int> choose(const eChoiceRequest& request) override
    {
        messages.push_back(request.text.utf8_string());
        return request.options[0].label.StartsWith("Read") ? std::optional{0} : std::nullopt;
    }
};

// A reply opens on its own id, and goes on on the next.
bool opensReply(const eCanFrame& frame)
{
    return frame.id == canId::reply || frame.id == canId::log;
}

// A log that a unit has recorded, as its file holds it.
struct eGoodLog
{
    eLogFileHeader header;
    std::vector<eBytes> packets;
};

// The receive thread does not run: the tests poll, so that a seed always meets the same replies.
class BadLinkInput : public eTest
{
protected:
    BadLinkInput()
    {
        eDescriptionTexts::small().load(*this);
        addSampleElements();
        simulator.emplace(std::vector<eUnitSettings>{{.internalLogMemory = true}});
        simulator->stopClock();
        coreObjects.emplace();
        prompter.choices = {1};
        EXPECT_TRUE(tickUntil([] { return theCommManager->isConnected(); }));
    }

    void pollFrames(int count)
    {
        simulator->advanceClock(count * logFrameMs);
        for (int i = 0; i < count; ++i)
        {
            const eAdapterLock lock;
            theTransport->pollLogFrame();
        }
        theCommManager->tick();
    }

    // After a forged answer has broken the link.
    static void reconnect()
    {
        if (theCommManager->isConnected() && !theCommThread->hasReceiveError())
            return;
        EXPECT_TRUE(theCommManager->deviceList().selectDevice(0, 5000) && theCommManager->connectDevice(false));
    }

    // One of the unit's replies, damaged but mostly with a good CRC, gets to the client before the unit's own. The
    // client never waits for a time-out, since the good reply follows.
    static std::vector<eCanFrame> forgeAnswer(eMutator& mutator, std::vector<eCanFrame> frames)
    {
        std::vector<size_t> replies;
        for (size_t at = 0; at < frames.size(); ++at)
            if (opensReply(frames[at]))
                replies.push_back(at);
        if (replies.empty())
            return frames;
        const size_t chosen = mutator.below(replies.size());
        const size_t first = replies[chosen];
        const size_t end = chosen + 1 < replies.size() ? replies[chosen + 1] : frames.size();

        eBytes answer;
        for (size_t at = first; at < end; ++at)
            eByteWriter{answer}.bytes(frames[at].data);
        const auto header = eReplyHeader::decode(frames[first].data);
        if (mutator.oneIn(8))
            answer = mutator.mutateBytes(answer);
        else if (frames[first].id == canId::log && end - first > 1)
            answer = mutatePacket(mutator, answer);
        else if (header && header->status == eReplyStatus::Data)
        {
            const auto data = eMutableByteSpan{answer}.subspan(eCanFrame::maxLength, header->length);
            // The names and the log request open the uberBuffer, and the elements end it.
            constexpr size_t part = 400;
            const size_t size = mutator.oneIn(3) ? data.size() : std::min(part, data.size());
            mutator.overwrite(mutator.oneIn(2) ? data.first(size) : data.last(size));
            std::ranges::copy(header->encode(data), answer.begin());
        }
        else
            mutator.overwrite(answer);

        std::vector<eCanFrame> forged;
        for (size_t at = 0; at < answer.size(); at += eCanFrame::maxLength)
            forged.push_back(eCanFrame::withData(frames[first].id + (at > 0), eByteSpan{answer}.subspan(at)));
        frames.insert(frames.begin() + static_cast<ptrdiff_t>(first), forged.begin(), forged.end());
        return frames;
    }

    // Runs the exchange with a forged answer to the request of that number, counting those that the unit answers.
    // The mutator must not be used meanwhile: the simulator's thread uses it.
    template <class Exchange>
    auto withForgedAnswer(eMutator& mutator, size_t request, Exchange exchange)
    {
        simulator->bus()->forge = [&mutator, left = request](const eCanFrame&, std::vector<eCanFrame> answer) mutable {
            return left-- == 0 ? forgeAnswer(mutator, std::move(answer)) : answer;
        };
        const eScopeExit stopForging{[&] { simulator->bus()->forge = nullptr; }};
        return exchange();
    }

    // How many requests the unit answers in a good exchange.
    size_t countAnswers(const std::function<void()>& exchange)
    {
        std::atomic<size_t> count = 0;
        simulator->bus()->forge = [&](const eCanFrame&, std::vector<eCanFrame> answer) {
            ++count;
            return answer;
        };
        exchange();
        simulator->bus()->forge = nullptr;
        EXPECT_GT(count, 0U);
        return count;
    }

    eGoodLog recordGoodLog()
    {
        pollFrames(3);
        theCommManager->addBookmarkPacket(25, 50, "Knock");
        pollFrames(3);
        EXPECT_TRUE(theCommManager->saveLog(tempPath("good.vellixlog")));

        eLogFileReader good{tempPath("good.vellixlog")};
        eGoodLog log{good.readHeader().value(), {}};
        for (eByteSpan packet; !(packet = good.nextPacket()).empty();)
            log.packets.push_back(packet[0] == logPacket::compressedBaseBuffer
                                      ? decompressBaseBuffer(withoutPadding(packet))
                                      : eBytes{packet.begin(), packet.end()});
        log.packets.push_back(selfDescribingFrame());
        return log;
    }

    eModelObjects modelObjects;
    std::optional<eTestBus> simulator;
    std::optional<eCoreObjects> coreObjects;
};

// As the dialogs that download logs do with the file that they give.
bool loadDownloadedLog(const wxString& path)
{
    wxString error;
    if (path.empty() || theCommManager->loadLog(path, error, false))
        return !path.empty();
    showErrorBox(error);
    return false;
}

TEST_F(BadLinkInput, Log)
{
    const eGoodLog good = recordGoodLog();
    simulator.reset();

    const auto read = [&](eMutator& mutator) {
        const wxString path = writeInput(tempPath("in.vellixlog"), mutateLog(mutator, good.header, good.packets));
        wxString error;
        if (theCommManager->loadLog(path, error, mutator.oneIn(8)))
            return true;
        if (!error.empty())
            showErrorBox(error);
        return false;
    };
    feedBadInput(prompter, {100, read, logState, [](eMutator&) { useLog(); }});
}

// Logs that a unit wrote to a flash drive, with damage in the values of their headers and in their names.
TEST_F(BadLinkInput, DriveLogs)
{
    const eGoodLog good = recordGoodLog();
    simulator.reset();
    const wxString drive = tempPath("drive");
    wxSetEnv("VELLIX_DRIVES", drive);
    const eScopeExit noDrive{[] { wxUnsetEnv("VELLIX_DRIVES"); }};

    const auto read = [&](eMutator& mutator) {
        wxFileName::Rmdir(drive, wxPATH_RMDIR_RECURSIVE);
        eLogFileHeader written = good.header;
        written[logHeader::userAreaSizeCode] = static_cast<uint8_t>(mutator.below(4));
        written[logHeader::counterCount] = static_cast<uint8_t>(mutator.below(theLogMap->counters.size() + 2));
        written[logHeader::variableCount] = static_cast<uint8_t>(mutator.below(theLogMap->headerVariables.size() + 2));
        for (uint8_t& byte : eMutableByteSpan{written}.subspan(logHeader::userArea))
            byte = static_cast<uint8_t>(mutator.below(3) == 0 ? mutator.below(256) : 0);
        for (size_t left = mutator.changeCount(); left > 0; --left)
            mutator.overwrite(eMutableByteSpan{written}.subspan(logHeader::recordCount));

        std::string name = "20230105_1015";
        if (mutator.oneIn(4))
            for (size_t left = mutator.changeCount(); left > 0; --left)
                name[mutator.below(name.size())] = "0123456789_ -x"[mutator.below(14)];
        writeInput(drive + "/" + name + ".vellixlog", mutateLog(mutator, written, good.packets));

        // An unreadable file is left out of the list, as one that is not a log is.
        const std::vector<eDriveLog> logs = listDriveLogs();
        return logs.empty() || loadDownloadedLog(logs[0].path);
    };
    feedBadInput(prompter, {100, read, logState, [](eMutator&) { useLog(); }});
}

// An input is one search of the bus and one connection, with one forged answer.
TEST_F(BadLinkInput, Replies)
{
    eUserWhoTrustsTheDevice user;
    thePrompter.exchange(&user);

    // The announcement, the version and the identity.
    const size_t enumeration = countAnswers([] { theCommManager->deviceList().enumerateDevices(); });
    const auto read = [&](eMutator& mutator) {
        // The version, the variables, the uberBuffer's header, its content, an acknowledgement, two log frames.
        constexpr size_t connection[] = {0, 1, 2, 3, 3, 3, 3, 3, 4, 5, 6};
        const size_t request = mutator.oneIn(3) ? mutator.below(enumeration) : enumeration + mutator.pick(connection);
        return withForgedAnswer(mutator, request, [&] {
            theCommManager->deviceList().enumerateDevices();
            if (!theCommManager->deviceList().selectDevice(0, 5000) || !theCommManager->connectDevice(false))
                return false;
            theCommManager->makeMapsPermanent();
            pollFrames(2);
            return true;
        });
    };
    const auto use = [](eMutator& mutator) {
        useConfiguration();
        useLog();
        theCommManager->clearRealtimeLog();
        if (mutator.oneIn(4))
            currentProjectXml();
    };
    feedBadInput(user, {30, read, configurationState, use});
    thePrompter.exchange(&prompter);
}

TEST_F(BadLinkInput, AnIdentityDamagedOnTheWayIsAskedForAgain)
{
    simulator->bus()->forge = [once = true](const eCanFrame&, std::vector<eCanFrame> answer) mutable {
        const auto header = eReplyHeader::decode(answer[0].data);
        if (!header || header->status != eReplyStatus::Data || header->length != identityLayout::size ||
            !std::exchange(once, false))
            return answer;
        eBytes identity;
        for (size_t frame = 1; frame < answer.size(); ++frame)
            eByteWriter{identity}.bytes(answer[frame].data);
        identity.resize(identityLayout::size);
        identity[0] ^= 1; // In the unit's address.
        std::vector<eCanFrame> damaged{eCanFrame::withData(canId::reply, header->encode(identity))};
        for (size_t at = 0; at < identity.size(); at += eCanFrame::maxLength)
            damaged.push_back(eCanFrame::withData(canId::replyRest, eByteSpan{identity}.subspan(at)));
        damaged.insert(damaged.end(), answer.begin(), answer.end());
        return damaged;
    };
    ASSERT_TRUE(theCommManager->deviceList().enumerateDevices());
    simulator->bus()->forge = nullptr;
    ASSERT_NE(theCommManager->getCurrentDevice(), nullptr);
    EXPECT_EQ(theCommManager->getCurrentDevice()->getIdentity(), simulator->unit()->identity());
}

// A trigger scope capture, single or streamed. The capture that is held must outlast a failed one.
TEST_F(BadLinkInput, Scope)
{
    eScopeData& scope = theCommManager->scopeData();
    const auto download = [](eScopeMode mode) { return eScopeAnalysis::downloadScope(mode); };
    ASSERT_TRUE(download(eScopeMode::Single));
    const size_t single = countAnswers([&] { download(eScopeMode::Single); });
    const size_t stream = countAnswers([&] { download(eScopeMode::Stream); });
    prompter.messages.clear();

    const auto read = [&](eMutator& mutator) {
        reconnect();
        // A stream takes ten times as long.
        const eScopeMode mode = mutator.oneIn(32) ? eScopeMode::Stream : eScopeMode::Single;
        const size_t request = mutator.below(mode == eScopeMode::Single ? single : stream);
        return withForgedAnswer(mutator, request, [&] { return download(mode); });
    };
    feedBadInput(prompter, {20, read, [&] { return captureState(scope); }, [&](eMutator&) { useCapture(scope); }});
}

// What a unit with damaged flash would send: records that are damaged whole, and so agree with their copy of the end.
eBytes damagedDirectory(eMutator& mutator, eBytes directory)
{
    constexpr size_t endCopy = internalLog::entrySize - sizeof(uint32_t);
    for (size_t left = mutator.changeCount(); left > 0; --left)
    {
        const auto record =
            eMutableByteSpan{directory}.subspan(mutator.below(4) * internalLog::entrySize, internalLog::entrySize);
        mutator.overwrite(record.first(endCopy));
        std::copy_n(record.begin(), sizeof(uint32_t), &record[endCopy]);
    }
    return directory;
}

// The directory of the unit's internal log memory, and a log from it, compressed or not.
TEST_F(BadLinkInput, InternalLogs)
{
    constexpr std::tm startTime{.tm_sec = 9, .tm_min = 30, .tm_hour = 14, .tm_mday = 5, .tm_mon = 0, .tm_year = 123};
    eBytes frames;
    for (int frame = 0; frame < 40; ++frame)
        eByteWriter{frames}.bytes(selfDescribingFrame());
    simulator->unit()->feature<eUnitLogMemory>().addLog(2, frames, startTime, 75);
    pollFrames(3);
    ASSERT_TRUE(theCommManager->saveLog(tempPath("held.vellixlog")) && loadDownloadedLog(tempPath("held.vellixlog")));

    const auto download = [](bool compressed) {
        eReceiveLogMode device;
        if (const uint32_t status = device.readDirectory(); status != internalLog::statusReady)
        {
            showMessageBox(eReceiveLogMode::describeStatus(status));
            return false;
        }
        // As the dialog lists them.
        for (const eInternalLogEntry& log : device.logs)
            formatInternalLogDate(log.startTime(), wxDateTime::Today()) + intToString(log.sizeKb());
        if (device.logs.empty())
            return true;
        return loadDownloadedLog(downloadInternalLog(device.logs.back(), {.compressed = compressed}));
    };
    const size_t directory = countAnswers([] { eReceiveLogMode{}.readDirectory(); });
    const size_t whole[] = {countAnswers([&] { download(false); }), countAnswers([&] { download(true); })};
    prompter.messages.clear();

    const eBytes goodDirectory = simulator->unit()->feature<eUnitLogMemory>().directory;

    const auto read = [&](eMutator& mutator) {
        // Each download makes a file, and the inputs would fill the disk.
        wxFileName::Rmdir(theDeviceManager->getCurrentDeviceDir() + "Logs", wxPATH_RMDIR_RECURSIVE);
        reconnect();
        simulator->unit()->feature<eUnitLogMemory>().directory =
            mutator.oneIn(4) ? damagedDirectory(mutator, goodDirectory) : goodDirectory;
        const bool compressed = !mutator.oneIn(4);
        const size_t request = mutator.below(mutator.oneIn(2) ? directory : whole[compressed]);
        return withForgedAnswer(mutator, request, [&] { return download(compressed); });
    };
    feedBadInput(prompter, {30, read, logState, [](eMutator&) { useLog(); }});
}
}

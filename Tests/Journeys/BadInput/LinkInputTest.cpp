// Damaged logs, and a device that talks nonsense.
#include "Common/ScopeExit.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Core/Transport.h"
#include "Driver.h"
#include "Model/Channels/BaseBuffer.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogPacketCheck.h"
#include "ModelUse.h"
#include "Samples.h"
#include "Simulator/LogEncoder.h"
#include "Support/ConnectedTest.h"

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

// The receive thread does not run: the tests poll, so that a seed always meets the same replies.
class BadLinkInput : public eTest
{
protected:
    BadLinkInput()
    {
        eDescriptionTexts::small().load(*this);
        addSampleElements();
        simulator.emplace();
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

    // The unit's answer to a request, damaged but mostly with a good CRC, gets to the client before the unit's own.
    // The client never waits for a time-out, since the good answer follows.
    void forgeAnswer(eMutator& mutator, const eCanFrame& request)
    {
        const std::vector<eCanFrame> frames = simulator->unit()->receive(request);
        if (frames.empty())
            return;
        eBytes answer;
        for (const eCanFrame& frame : frames)
            eByteWriter{answer}.bytes(frame.data);

        const auto header = eReplyHeader::decode(frames[0].data);
        if (mutator.oneIn(8))
            answer = mutator.mutateBytes(answer);
        else if (frames[0].id == canId::log && frames.size() > 1)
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

        for (size_t at = 0; at < answer.size(); at += eCanFrame::maxLength)
            simulator->bus()->inject(eCanFrame::withData(frames[0].id + (at > 0), eByteSpan{answer}.subspan(at)));
    }

    eModelObjects modelObjects;
    std::optional<eTestBus> simulator;
    std::optional<eCoreObjects> coreObjects;
};

TEST_F(BadLinkInput, Log)
{
    pollFrames(3);
    theCommManager->addBookmarkPacket(25, 50, "Knock");
    pollFrames(3);
    ASSERT_TRUE(theCommManager->saveLog(tempPath("good.vellixlog")));
    simulator.reset();

    eLogFileReader good{tempPath("good.vellixlog")};
    const eLogFileHeader header = good.readHeader().value();
    std::vector<eBytes> packets;
    for (eByteSpan packet; !(packet = good.nextPacket()).empty();)
        packets.push_back(packet[0] == logPacket::compressedBaseBuffer ? decompressBaseBuffer(withoutPadding(packet))
                                                                       : eBytes{packet.begin(), packet.end()});
    packets.push_back(selfDescribingFrame());

    const auto read = [&](eMutator& mutator) {
        const wxString path = writeInput(tempPath("in.vellixlog"), mutateLog(mutator, header, packets));
        wxString error;
        if (theCommManager->loadLog(path, error, mutator.oneIn(8)))
            return true;
        if (!error.empty())
            showErrorBox(error);
        return false;
    };
    const auto state = [] {
        return testing::PrintToString(std::tuple{theLogStore->endTick(), theLogStore->numPages(),
                                                 theLogStore->files().size(), theLogStore->bookmarks().size(),
                                                 theCommManager->isLogFileLoaded()});
    };
    feedBadInput(prompter, {100, read, state, [](eMutator&) { useLog(); }});
}

// An input is one connection with one forged answer.
TEST_F(BadLinkInput, Replies)
{
    eUserWhoTrustsTheDevice user;
    thePrompter.exchange(&user);

    const auto read = [&](eMutator& mutator) {
        // The version, the variables, the uberBuffer's header, its content, an acknowledgement, two log frames.
        constexpr int requests[] = {0, 1, 2, 3, 3, 3, 3, 3, 4, 5, 6};
        simulator->bus()->monitor = [&, left = mutator.pick(requests)](const eCanFrame& frame) mutable {
            if (frame.id == canId::request && left-- == 0)
                forgeAnswer(mutator, frame);
        };
        const eScopeExit stopForging{[&] { simulator->bus()->monitor = nullptr; }};
        if (!theCommManager->selectDevice(0, 5000) || !theCommManager->connectDevice(false))
            return false;
        theCommManager->makeMapsPermanent();
        pollFrames(2);
        return true;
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
}

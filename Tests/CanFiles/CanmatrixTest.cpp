// DBC files written by another tool, and the values that it decodes from frames, against ours.
#include "CanxDecoding.h"
#include "Model/CanFiles/DbcToCanx.h"
#include "Support/CanmatrixPeer.h"
#include "Support/ChildProcess.h"
#include "Support/ModelTest.h"

#include <bit>
#include <map>
#include <random>

namespace
{
class Canmatrix : public eModelTest
{
protected:
    void SetUp() override
    {
        dbcPath = tempPath("written.dbc").utf8_string();
        ASSERT_EQ(
            eChildProcess({peerPython, canmatrixPeer(), "write", dbcPath, "20"}, tempPath("write.log").utf8_string())
                .wait(),
            0)
            << readFile(tempPath("write.log"));
        ASSERT_TRUE(dbc.loadDbcFile(wxString::FromUTF8(dbcPath)));
    }

    // What the peer decodes from each frame: "FRAME SIGNAL" (the frame's index) to the value.
    std::map<std::string, double> decodeWithPeer(const std::vector<std::pair<uint32_t, eFrameBytes>>& frames)
    {
        return byFrameAndSignal(decodeWithCanmatrix(dbcPath, frames, tempPath("frames.txt").utf8_string()));
    }

    static bool inCanx(const eDbcSignal& signal, const eDbcMessage& message)
    {
        return signal.muxRole == dbcPlainSignal && signal.valueType == dbcInteger &&
               whyNotReceivable(signal, message).empty();
    }

    static std::string key(size_t frame, const wxString& name)
    {
        return std::to_string(frame) + " " + name.utf8_string();
    }

    std::string dbcPath;
    eDbcConverter dbc;
};

TEST_F(Canmatrix, ReadsTheMessagesThatItWrites)
{
    EXPECT_TRUE(dbc.leftOut.empty()) << dbc.leftOut.front();
    std::vector<uint32_t> ids;
    size_t signals = 0;
    for (const eDbcMessage& message : dbc.messages)
    {
        ids.push_back(message.id);
        signals += message.signals.size();
        EXPECT_EQ(message.dlc, 8);
    }
    EXPECT_THAT(ids, testing::ElementsAre(0x64, 0x100, 0x101, 0x102, 0x103, 0x245, 0x300, 0x310, 0x311, 0x7FF,
                                          0x18FEF100 | dbcExtendedFlag));
    EXPECT_GT(signals, 40u);
    const eDbcMessage& mux = dbc.messages[6];
    ASSERT_EQ(mux.signals.size(), 4u);
    EXPECT_EQ(mux.signals[0].name(), "Page0");
    EXPECT_EQ(mux.signals[0].muxRole, dbcMultiplexed);
    EXPECT_EQ(mux.signals[2].muxValue, 2);
    EXPECT_EQ(mux.signals[3].muxRole, dbcMultiplexor);
    // Level, Ratio; Huge.
    EXPECT_EQ(dbc.messages[7].signals[0].valueType, dbcFloat32);
    EXPECT_EQ(dbc.messages[7].signals[1].valueType, dbcFloat32);
    EXPECT_EQ(dbc.messages[8].signals[0].valueType, dbcFloat64);
    EXPECT_EQ(whyNotReceivable(dbc.messages[8].signals[0], dbc.messages[8]),
              "Signal 'Huge' of message 'DoubleMsg' was left out: it is a 64-bit floating-point number, which a "
              "channel cannot hold.");
}

// Each signal decoded from the reader's fields, and each plain integer one that a channel can hold also through the
// channel that the converter writes for it, gives what the peer decodes from the same random bytes. The format has no
// type for a single-precision number: the converter leaves such a signal out.
TEST_F(Canmatrix, DecodesRandomFramesToTheSameValues)
{
    eUnitMap noRules;
    eDbcToCanx counts;
    const eCanxDocument canx = buildCanxDocument(dbc, noRules, counts);
    EXPECT_THAT(counts.leftOut, testing::Contains(testing::HasSubstr("Signal 'Level' of message 'FloatMsg' was left "
                                                                     "out: it is a floating-point number")));
    // The channels by message and signal name: each frame has one for every plain integer signal that a channel can
    // hold, in the signals' order, with an id made from the signal's name.
    std::map<std::string, const eCanxChannel*> channels;
    for (const eCanxMessage& mob : canx.messages)
        for (const eCanxFrame& frame : mob.frames)
        {
            const eDbcMessage& message = *std::find_if(dbc.messages.begin(), dbc.messages.end(),
                                                       [&](const eDbcMessage& m) { return m.name == frame.id; });
            auto channel = frame.channels.begin();
            for (const eDbcSignal& signal : message.signals)
                if (inCanx(signal, message))
                {
                    ASSERT_NE(channel, frame.channels.end());
                    EXPECT_TRUE(channel->id.StartsWith(signal.name())) << channel->id;
                    channels[(frame.id + " " + signal.name()).utf8_string()] = &*channel++;
                }
            EXPECT_EQ(channel, frame.channels.end());
        }

    std::mt19937 random{7};
    std::vector<std::pair<uint32_t, eFrameBytes>> frames;
    for (const eDbcMessage& message : dbc.messages)
        for (int i = 0; i < 12; ++i)
        {
            eFrameBytes data;
            for (uint8_t& byte : data)
                byte = static_cast<uint8_t>(random());
            if (message.name == "MuxMsg")
                data[0] = static_cast<uint8_t>(i % 3); // Each page in turn.
            if (message.name == "FloatMsg")
                data = floatMessageBytes(random(), random());
            if (message.name == "DoubleMsg")
            {
                const auto bits = std::bit_cast<uint64_t>(static_cast<double>(random()) / 8);
                for (size_t b = 0; b < 8; ++b)
                    data[b] = static_cast<uint8_t>(bits >> (8 * b));
            }
            frames.push_back({message.id, data});
        }
    const std::map<std::string, double> expected = decodeWithPeer(frames);
    ASSERT_FALSE(expected.empty());

    size_t compared = 0, throughCanx = 0;
    for (size_t frame = 0; frame < frames.size(); ++frame)
    {
        const auto& [id, data] = frames[frame];
        const eDbcMessage& message =
            *std::find_if(dbc.messages.begin(), dbc.messages.end(), [&](const eDbcMessage& m) { return m.id == id; });
        for (const eDbcSignal& signal : message.signals)
        {
            const bool carried = signal.muxRole != dbcMultiplexed || signal.muxValue == data[0];
            const auto peerValue = expected.find(key(frame, signal.name()));
            ASSERT_EQ(peerValue != expected.end(), carried) << key(frame, signal.name());
            if (!carried)
                continue;
            const double tolerance = 1e-9 * std::max(1.0, std::fabs(peerValue->second));
            EXPECT_NEAR(dbcSignalValue(data, signal), peerValue->second, tolerance) << peerValue->first;
            ++compared;

            const auto channel = channels.find((message.name + " " + signal.name()).utf8_string());
            EXPECT_EQ(channel != channels.end(), inCanx(signal, message)) << signal.name();
            if (channel != channels.end())
            {
                EXPECT_NEAR(canxChannelValue(data, *channel->second), peerValue->second, tolerance)
                    << peerValue->first << " as " << channel->second->type;
                ++throughCanx;
            }
        }
    }
    EXPECT_EQ(compared, expected.size());
    EXPECT_GT(throughCanx, compared / 2);
}
} // namespace

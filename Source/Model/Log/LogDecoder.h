#pragma once

#include "Model/Channels/LogBaseMap.h"
#include "Model/Log/FramePlan.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogRequestBlock.h"

#include <deque>

class eLogStore;

struct eLogBlob
{
    uint8_t id = 0;
    eBytes data;
};

// Turns the packets of a log into the samples and bookmarks of the store. It remembers what earlier packets said of
// the later ones: the log's layout, the names of the user's channels and the request.
class eLogDecoder
{
public:
    explicit eLogDecoder(eLogStore& store) : m_store{store} {}

    // `crcChecked`: the packet is a data frame whose checksum was found to hold already.
    bool processPacket(eByteSpan packet, bool crcChecked = false);

    // For a file being loaded: the same as processPacket(), except that data frames may be held back to be decoded
    // with the ones that follow, channel by channel, which keeps each channel's run in the cache for several frames.
    // What is held is decoded before any other packet, and by decodeHeldFrames(), which must be called before the
    // store is read.
    bool processLoadedPacket(eByteSpan packet, bool crcChecked);
    void decodeHeldFrames();
    // The frames held back.
    int heldFrameCount() const { return static_cast<int>(m_heldEnds.size()); }
    void bindLogRequest(const eLogRequest& request);

    // Back to a log of the client's own layout, with no request.
    void reset();

    const eChannelLayout& logLayout() const;
    uint8_t lastSequence() const { return m_lastSequence; }
    // The last data frame held fewer bytes than its request needs: what it holds was taken, the rest is lost.
    bool lastFrameWasCutShort() const { return m_lastFrameCutShort; }
    wxString takeProblem() { return std::exchange(m_problem, {}); }

    // Blobs are queued only while they are wanted. Saying so, either way, empties the queue.
    void setBlobsWanted(bool wanted);
    std::optional<eLogBlob> takeBlob();

private:
    void report(const wxString& problem);
    bool passesCheck(eByteSpan packet, bool crcChecked);
    void setRemap(const eLogRemap& remap);
    bool applyBaseBufferPacket(eByteSpan packet);
    void applyLogBookmarkPacket(eByteSpan packet);
    void decodeSelfDescribingPacket(eByteSpan packet);
    void decodeLogDataPacket(eByteSpan packet);
    const eFramePlan& planFor(int profile);
    void finishDataFrame(const eFramePlan::eSection& slow, eByteSpan packet);

    // A slow channel's samples in the frame of a sequence.
    struct eSlowSample
    {
        const eChannelStep* step;
        const uint16_t* offsets;
        int sequence;
    };
    struct eHeldPlan
    {
        std::optional<bool> standsAlone; // Worked out with the first frame.
        std::vector<eSlowSample> slowSamples;
    };
    bool mayHold(eByteSpan frame, int profile);
    static bool channelsStandAlone(const eFramePlan& plan);
    static std::vector<eSlowSample> slowSamplesOfASecond(const eFramePlan& plan);
    void decodeFastSectionOfHeld(const eFramePlan::eSection& section, int firstTick);
    void decodeSection(const eFramePlan::eSection& section, eByteSpan packet);
    void finishFrame(size_t size, uint8_t status, eByteReader& customData);
    void addFrameStatistics(size_t size, uint8_t status);

    eLogStore& m_store;
    std::optional<eLogBaseMap> m_fileBaseMap; // Empty inside when the log's base buffer was unreadable.
    eLogRemap m_remap = makeIdentityRemap();
    std::optional<eLogRequest> m_boundRequest;
    std::array<std::optional<eFramePlan>, logProfileCount> m_plans;
    uint8_t m_lastSequence = 0;
    wxString m_problem;
    bool m_blobsWanted = false;
    std::deque<eLogBlob> m_blobs;
    bool m_lastFrameCutShort = false;

    // Data frames of one profile and of sequences that follow each other, held back while a file is loaded, each
    // without its padding, one after the other.
    eBytes m_held;
    std::vector<size_t> m_heldEnds;
    int m_heldProfile = 0;
    int m_lastHeldSequence = 0;
    std::array<eHeldPlan, logProfileCount> m_heldPlans;
};

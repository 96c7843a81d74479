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
    void setRemap(const eLogRemap& remap);
    bool applyBaseBufferPacket(eByteSpan packet);
    void applyLogBookmarkPacket(eByteSpan packet);
    void decodeSelfDescribingPacket(eByteSpan packet);
    void decodeLogDataPacket(eByteSpan packet);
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
};

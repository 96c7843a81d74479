#pragma once

// Which channels the device logs, and how fast: the frequency tables and the request that is built from them.

#include "Common/Bytes.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Channels/LogFrequency.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

class eConfigImage;
class ePacketBuilder;

constexpr int logProfileCount = 2; // 0 is the base profile, 1 the custom one.
constexpr int logGroupSlotCount = 16;
constexpr int maxLogParts = 2048;
constexpr int maxLogFrameBytes = 1000;

// The frequency in each profile.
using eLogFrequencyPair = std::array<eLogFrequency, logProfileCount>;
constexpr eLogFrequencyPair notLogged{eLogFrequency::off, eLogFrequency::off};

// The request as the device reads it: a header and two profiles, each in a slot of which only the start is used.
struct eLogRequest
{
    static constexpr size_t headerSize = 8;
    static constexpr size_t minProfileSize = 104;
    static constexpr size_t maxProfileSize = 6248;

    std::array<uint8_t, headerSize> header{};
    std::array<std::array<uint8_t, maxProfileSize>, logProfileCount> profiles{};

    // Identifies the request in every frame that is logged with it.
    uint16_t crc() const;

    // The used bytes of a profile.
    eByteSpan profile(int index) const;

    // The header and the used bytes of both profiles, which is the 0xEC packet of a log.
    eBytes toPacket() const;

    // Nothing when the sizes and counts in the packet do not agree. The CRC is not checked.
    static std::optional<eLogRequest> fromPacket(eByteSpan packet);

    bool operator==(const eLogRequest&) const = default;
};

// What the last build found. The device never sees it.
struct eLogRequestUsage
{
    int32_t parts = 0; // Of the profile that has more.
    int32_t reserved = 0;
    int32_t bytesPerFrame = 0; // Of the profile that has more.
    std::array<int32_t, logProfileCount> profileBytesPerFrame{};

    bool fits() const { return parts <= maxLogParts && bytesPerFrame <= maxLogFrameBytes; }
    bool operator==(const eLogRequestUsage&) const = default;
};

// The log settings block of the configuration image, byte for byte. To change it: copy it, set frequencies,
// prepareLogRequestsToQARNO(), sendLogRequestsToQARNO().
struct eLogRequestBlock
{
    eLogRequestUsage usage;
    eLogRequest request;
    std::array<eLogFrequencyPair, maxChannels> channelFrequencies{};
    std::array<eLogFrequencyPair, logGroupSlotCount> groupFrequencies{};

    // A channel is never set slower than its minimum frequency.
    void setChannelFrequency(unsigned channel, eLogFrequency frequency);
    void setChannelProfileFrequency(unsigned channel, int profile, eLogFrequency frequency);
    void setGroupFrequency(unsigned groupSlot, eLogFrequency frequency);
    void setGroupProfileFrequency(unsigned groupSlot, int profile, eLogFrequency frequency);

    // Every channel to its minimum frequency, every group to off.
    void resetFrequencies();

    // Every channel and group to the frequency that the description gives it.
    void loadDefaultFrequencies();

    // Fills the tables and the usage from `request`, after resetFrequencies(). False when it holds no request.
    bool readFrequenciesFromRequest();

    bool operator==(const eLogRequestBlock&) const = default;
};

static_assert(sizeof(eLogRequestBlock) == 16652 && std::is_trivially_copyable_v<eLogRequestBlock>);

// The block inside an image, and inside the working image.
eLogRequestBlock& logSettingsOf(eConfigImage& image);
const eLogRequestBlock& logSettingsOf(const eConfigImage& image);
eLogRequestBlock& workingLogSettings();

// Builds the block's request from its channel frequencies. Over a limit it shows the prefix and the reason, leaves an
// empty request and returns false.
bool prepareLogRequestsToQARNO(eLogRequestBlock& block, const wxString& messagePrefix = {});

// Whether the block's channel frequencies stay within the limits. Shows and changes nothing.
bool checkLogRequestLimits(const eLogRequestBlock& block);

// What prepareLogRequestsToQARNO does, without a word to the user.
bool buildLogRequest(eLogRequestBlock& block);

// The limit that is exceeded, as a sentence; empty when there is none.
wxString describeExceededLogLimit(const eLogRequestUsage& usage);

// Whether the uberBuffer, which the request shares with the tables and elements, can take it.
bool hasRoomForLogRequest(const eLogRequest& request);

// Copies the request into its three regions of the working uberBuffer and queues their writes. Without room it
// changes nothing and returns false.
bool writeLogRequestRegions(const eLogRequest& request, ePacketBuilder& builder);

// Stores a built block in the working image, records it in the running log and sends it. True when acknowledged.
bool sendLogRequestsToQARNO(const eLogRequestBlock& block);

// The same, as the last items of the caller's packet.
bool sendLogRequestsInPacket(const eLogRequestBlock& block, ePacketBuilder& builder);

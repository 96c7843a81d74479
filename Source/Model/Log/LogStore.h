#pragma once

#include "Common/Bytes.h"
#include "Common/Signal.h"
#include "Common/Single.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Log/LogChannel.h"
#include "Model/Log/LogPackets.h"

#include <wx/string.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class eLogDecoder;
struct eLogRequest;

// Receives the data blobs that the device appends to its log frames.
class eILogBlobListener
{
public:
    virtual void onLogBlob(uint8_t blobId, eByteSpan data) = 0;

protected:
    ~eILogBlobListener() = default;
};

using eLogFileHeader = std::array<uint8_t, 128>;

struct eLogFileInfo
{
    wxString fileName;
    eLogFileHeader header{};
};

struct eLogLap
{
    int startTick = 0;
    int endTick = 0;
    uint8_t letter = 0; // Which file the lap is from, shown as 'A' + letter.
    uint8_t lapNumber = 0;

    bool operator==(const eLogLap&) const = default;
};

enum class eLapXAxis
{
    time,
    distance
};

enum class eLapSpeedSource
{
    vehicleSpeed,
    gpsSpeed
};

struct eLapComparison
{
    int lapRed = 0; // The reference lap.
    int lapBlue = 1;
    eLapXAxis lapXAxis = eLapXAxis::distance;
    bool lapNormalizeDistance = false;
    eLapSpeedSource lapSpeedSource = eLapSpeedSource::vehicleSpeed;
};

// The recorded data by channel id; null where a channel has none.
using eLogChannelTable = std::array<std::unique_ptr<eLogChannel>, maxChannels>;

// The log in memory: the samples of the live stream or of the loaded files, with laps, bookmarks and the cursor.
// Time is in ticks from the start of the log. For the GUI thread only.
class eLogStore
{
public:
    static constexpr int liveEndCursor = INT_MAX; // The cursor follows the newest data.
    static constexpr int liveSeconds = 18000;     // How much of a live log is kept.

    eLogStore();
    ~eLogStore();

    // Reading

    // Null when the channel holds no data. The pointer holds until the store is next fed, trimmed or cleared.
    const eLogChannel* channel(unsigned id) const { return id < maxChannels ? m_channels[id].get() : nullptr; }

    int endTick() const { return m_endTick; }
    int visibleEndTick() const { return m_visibleEndTick; }
    void updateVisibleEnd() { m_visibleEndTick = m_endTick; }

    // The ticks that trimming has cut off the front since the store was last cleared.
    int64_t trimmedTicks() const { return m_timeline.origin; }
    // Changes whenever samples are removed or replaced, other than by trimming. It stays while the log only grows.
    unsigned generation() const { return m_generation; }
    int numPages() const { return m_timeline.numPages; }

    int cursorTick() const { return m_cursorTick; }
    void setCursorTick(int tick) { m_cursorTick = tick < m_visibleEndTick ? tick : liveEndCursor; }
    void followLiveEnd() { m_cursorTick = liveEndCursor; }

    // Nothing when the channel has no data or, at the live end, no recent data.
    std::optional<int64_t> getRawValueAtCursor(unsigned id) const;
    std::optional<double> getValueAtCursor(unsigned id) const;

    // The same at the live end, wherever the cursor is.
    std::optional<int64_t> getLatestRawValue(unsigned id) const;
    std::optional<double> getLatestValue(unsigned id) const;

    const std::vector<eLogFileInfo>& files() const { return m_files; }
    eLogFileHeader getFirstFileHeader() const;

    const std::vector<eLogBookmark>& bookmarks() const { return m_bookmarks; }
    void addBookmark(int startTick, int endTick, const wxString& text, uint8_t kind = 0);

    // Feeding

    // Checks and decodes one packet. One that fails its check changes nothing and returns false. `crcChecked`: the
    // packet is a data frame whose checksum was found to hold already, while its file was read ahead.
    bool processPacket(eByteSpan packet, bool updateVisibleEnd, bool crcChecked = false);

    // The same for the packets of a file being loaded, except that data frames may be held back to be decoded with
    // the ones that follow; decodeHeldFrames() decodes them, and must be called before the store is read.
    bool processLoadedPacket(eByteSpan packet, bool crcChecked);
    void decodeHeldFrames();
    // What endTick() will be once the frames held back are decoded.
    int loadedEndTick() const;

    // Data frames are decoded against this request from now on.
    void bindLogRequest(const eLogRequest& request);

    // The first problem with a packet since this was last called. Every problem is also traced.
    wxString takePacketProblem();

    uint8_t lastSequence() const;
    // The last data frame held fewer bytes than its request needs, so that some of its samples are lost.
    bool lastFrameWasCutShort() const;
    void keepLastSeconds(int seconds);

    // Removes the data. The cursor, the bound request and the blob listener stay.
    void clear();

    // An appended file starts at the next multiple of ten minutes.
    void beginFile(const wxString& fileName, const eLogFileHeader& header, bool append);

    // Forgets the layout, names and request of the last file.
    void resetChannelRemap();

    // There is one listener at a time; null for none. Blobs wait in a queue until deliverBlobs(), which is called
    // with no lock held, so a listener may do anything. It is never called while it is still running.
    void setBlobListener(eILogBlobListener* listener);
    eILogBlobListener* blobListener() const { return m_blobListener; }
    void deliverBlobs();

    // The run that samples of a channel at the end of the log go to. The caller appends at least one.
    eLogBuffer& getBufferFor(uint16_t id, eLogFrequency frequency) { return getBufferFor(id, frequency, m_endTick); }
    // The same for samples at `tick`, which frames held back while a file is loaded put at or after endTick().
    eLogBuffer& getBufferFor(uint16_t id, eLogFrequency frequency, int tick)
    {
        eLogChannel* data = m_channels[id].get();
        if (!data)
            data = &createChannel(id);
        return data->getBufferFor(frequency, tick, m_sampleTypes[id]);
    }
    // What getBufferFor(id) and the appending after it touch, brought into the cache in three stages, each of which
    // reads what the one before fetched: a decoder that knows which channels come next calls them a few channels
    // ahead of each other, so that it does not wait for the memory one channel at a time.
    void prefetchChannel(uint16_t id) const { __builtin_prefetch(m_channels[id].get()); }
    void prefetchLastRun(uint16_t id) const
    {
        if (const eLogChannel* data = m_channels[id].get())
            data->prefetchLastRun();
    }
    void prefetchLastRunEnd(uint16_t id) const
    {
        if (const eLogChannel* data = m_channels[id].get())
            data->prefetchLastRunEnd();
    }
    void advanceEnd(int ticks) { m_endTick += ticks; }

    // For renumbering channels: each of `ids` takes the samples that channel `sources[i]` had before any of them
    // changed, or none for a source of maxChannels or more, or one outside `ids`. Samples of `ids` that none takes are
    // dropped; a source's samples go to the first of `ids` that takes them. The other channels keep theirs.
    void moveChannelSamples(std::span<const uint16_t> ids, std::span<const uint16_t> sources);

    // To be called when a channel of the user's pools may have changed between signed and unsigned.
    void refreshSampleTypes();

    // Laps

    const std::vector<eLogLap>& laps() const { return m_laps; }
    void detectLaps(int fromTick, int toTick);

    // Builds the distance table and the time difference channel, whose id is returned. Nothing, and no change, when a
    // lap is not in the list.
    std::optional<uint16_t> compareLaps(const eLapComparison& comparison);
    void endLapCompare() { m_lapCompareActive = false; }
    bool lapCompareActive() const { return m_lapCompareActive; }
    const eLapComparison& lapComparison() const { return m_lapComparison; }

    // Millimetres travelled before each tick from 0 to the end; empty until laps are compared.
    const std::vector<int32_t>& distanceMm() const { return m_distanceMm; }
    int32_t getDistanceAt(int tick) const;
    int32_t getLapDistance(int lap) const;
    int findTickAtDistance(uint32_t millimetres) const;

private:
    eLogChannel& createChannel(uint16_t id);
    void calculateTimeVsDistanceTables();
    void addTimeSlipRun(eLogChannel& timeSlip, const eLogLap& lap, const eLogLap* reference) const;

    eLogTimeline m_timeline; // Outlives the channels.
    eLogChannelTable m_channels;
    std::array<eSampleType, maxChannels> m_sampleTypes{}; // Valid for the channels that hold data.
    std::unique_ptr<eLogDecoder> m_decoder;
    unsigned m_generation = 0;
    int m_endTick = 0;
    int m_visibleEndTick = 0;
    int m_cursorTick = liveEndCursor;
    int64_t m_originAtLastSweep = 0;
    std::vector<eLogFileInfo> m_files;
    std::vector<eLogBookmark> m_bookmarks;
    eILogBlobListener* m_blobListener = nullptr;
    bool m_deliveringBlobs = false;
    eSubscription m_descriptionClosing;

    std::vector<eLogLap> m_laps;
    std::vector<int32_t> m_distanceMm;
    eLapComparison m_lapComparison;
    bool m_lapCompareActive = false;
};

inline eSingle<eLogStore> theLogStore;

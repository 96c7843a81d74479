/*
 * Keeps the recorded samples by channel together with the files, bookmarks and laps that belong to
 * them, and answers what a channel's value is at the cursor or at the newest data. Packets go to
 * the decoder, which was given this store to write to and may hold back frames of a file being
 * loaded. All channels share one timeline, so trimming a live log moves its origin and frees pages
 * later, in occasional sweeps. A channel that is present has at least one run, which the reading
 * methods rely on.
 */
#include "Model/Log/LogStore.h"

#include "Common/ScopeExit.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogDecoder.h"
#include "Model/ModelEvents.h"

namespace
{
constexpr int appendedFileGrid = 10 * 60 * ticksPerSecond;

// Trimming looks for pages to free this often, so that its cost per frame does not depend on the number of channels.
constexpr int sweepIntervalTicks = 10 * ticksPerSecond;

// At the live end a channel has a value until this many more samples are overdue.
constexpr int toleratedMissingSamples = 2;

// The width comes from the channel's class and the sign from its definition. A class that is none
// of the three integer widths is stored as a record.
eSampleType sampleTypeOf(uint16_t id)
{
    const bool isSigned = isSignedStorage(theLogMap->getChannelDef(id).getStorageType());
    switch (theLogMap->classOf(id))
    {
    case channelClass::bits8: return isSigned ? eSampleType::s8 : eSampleType::u8;
    case channelClass::bits16: return isSigned ? eSampleType::s16 : eSampleType::u16;
    case channelClass::bits32: return isSigned ? eSampleType::s32 : eSampleType::u32;
    default: return eSampleType::record;
    }
}

std::optional<double> scaled(unsigned id, std::optional<int64_t> raw)
{
    if (!raw)
        return std::nullopt;
    return theLogMap->getChannelDef(id).rawToValue(*raw);
}
}

eLogStore::eLogStore() : m_decoder{std::make_unique<eLogDecoder>(*this)}
{
    // Another description numbers the channels differently.
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] {
        // clear() leaves the decoder's state alone, so its layout, names and request have to be
        // reset separately.
        clear();
        resetChannelRemap();
    });
}

// Defined here because the header only declares eLogDecoder, and destroying the unique_ptr needs
// the complete type.
eLogStore::~eLogStore() = default;

std::optional<int64_t> eLogStore::getRawValueAtCursor(unsigned id) const
{
    const eLogChannel* data = channel(id);
    // A cursor that follows the live end is INT_MAX and so passes this test as well.
    if (!data || m_cursorTick >= m_endTick)
        return getLatestRawValue(id);

    // The sample that the graph's legend shows at the cursor, the last whose period has ended there, so that every
    // pane shows the same one.
    const eLogBuffer& run = data->buffers()[data->findBufferIndex(m_cursorTick)];
    // With a period of 10 ticks, a run from tick 0 and the cursor at 25, tick 15 is looked up: the
    // sample from 10 to 20 has ended, the one from 20 to 30 has not.
    return run.getSample(run.indexAt(m_cursorTick - run.period()));
}

std::optional<double> eLogStore::getValueAtCursor(unsigned id) const
{
    return scaled(id, getRawValueAtCursor(id));
}

std::optional<int64_t> eLogStore::getLatestRawValue(unsigned id) const
{
    const eLogChannel* data = channel(id);
    if (!data)
        return std::nullopt;

    // back() needs a run to exist, which is why emptied channels are removed from the table.
    const eLogBuffer& run = data->buffers().back();
    // With a period of 10 and a run that ends at tick 100, the value is given up to an end tick of
    // 119 and withheld from 120 on.
    if (m_endTick >= run.endTick() + toleratedMissingSamples * run.period())
        return std::nullopt;
    return run.getSample(run.sampleCount() - 1);
}

std::optional<double> eLogStore::getLatestValue(unsigned id) const
{
    return scaled(id, getLatestRawValue(id));
}

eLogFileHeader eLogStore::getFirstFileHeader() const
{
    return m_files.empty() ? eLogFileHeader{} : m_files.front().header;
}

void eLogStore::addBookmark(int startTick, int endTick, const wxString& text, uint8_t kind)
{
    m_bookmarks.push_back({startTick, endTick, text, kind});
}

bool eLogStore::processPacket(eByteSpan packet, bool updateVisibleEnd, bool crcChecked)
{
    if (!m_decoder->processPacket(packet, crcChecked))
        return false;
    // Without the update the visible end stays where it was while the log grows behind it.
    if (updateVisibleEnd)
        m_visibleEndTick = m_endTick;
    return true;
}

bool eLogStore::processLoadedPacket(eByteSpan packet, bool crcChecked)
{
    if (!m_decoder->processLoadedPacket(packet, crcChecked))
        return false;
    m_visibleEndTick = m_endTick;
    return true;
}

void eLogStore::decodeHeldFrames()
{
    m_decoder->decodeHeldFrames();
    m_visibleEndTick = m_endTick;
}

int eLogStore::loadedEndTick() const
{
    // Held frames have not moved m_endTick yet, so each is counted with the length of one frame.
    return m_endTick + m_decoder->heldFrameCount() * ticksPerFrame;
}

void eLogStore::bindLogRequest(const eLogRequest& request)
{
    m_decoder->bindLogRequest(request);
}

wxString eLogStore::takePacketProblem()
{
    return m_decoder->takeProblem();
}

uint8_t eLogStore::lastSequence() const
{
    return m_decoder->lastSequence();
}

bool eLogStore::lastFrameWasCutShort() const
{
    return m_decoder->lastFrameWasCutShort();
}

void eLogStore::keepLastSeconds(int seconds)
{
    const int excess = m_endTick - seconds * ticksPerSecond;
    if (excess <= 0)
        return;

    // Ticks count from the origin, so moving it renumbers the samples of every channel at once
    // without touching them. The end ticks kept here have to be moved by the same amount.
    m_timeline.origin += excess;
    m_endTick -= excess;
    m_visibleEndTick = std::min(m_visibleEndTick, m_endTick);

    // A bookmark marks data, so it moves with the data and goes with it.
    for (eLogBookmark& bookmark : m_bookmarks)
    {
        bookmark.startTick -= excess;
        bookmark.endTick -= excess;
    }
    // A bookmark whose start is cut off is removed even if its end still lies in the log.
    std::erase_if(m_bookmarks, [](const eLogBookmark& bookmark) { return bookmark.startTick < 0; });

    // Until the next sweep, samples before tick zero may still be in memory.
    if (m_timeline.origin - m_originAtLastSweep < sweepIntervalTicks)
        return;
    m_originAtLastSweep = m_timeline.origin;
    for (std::unique_ptr<eLogChannel>& data : m_channels)
    {
        if (!data)
            continue;
        data->dropPagesBeforeTickZero();
        // Without a run left the channel must go, or reading its latest value would take back() of
        // an empty list.
        if (data->buffers().empty())
            data.reset();
    }
}

void eLogStore::clear()
{
    ++m_generation;
    m_channels = {};
    m_files.clear();
    m_bookmarks.clear();
    m_laps.clear();
    // Assigning a new vector gives the memory back, which clear() would not.
    m_distanceMm = std::vector<int32_t>{};
    m_lapCompareActive = false;
    m_endTick = m_visibleEndTick = 0;
    // The channels share this origin, so it is reset after they are gone.
    m_timeline.origin = m_originAtLastSweep = 0;
}

void eLogStore::beginFile(const wxString& fileName, const eLogFileHeader& header, bool append)
{
    if (!append)
        clear();
    else if (m_endTick > 0)
        m_endTick = (m_endTick / appendedFileGrid + 1) * appendedFileGrid;

    ++m_generation;
    resetChannelRemap();
    m_files.push_back({fileName, header});
    m_lapCompareActive = false;
}

void eLogStore::resetChannelRemap()
{
    m_decoder->reset();
}

void eLogStore::setBlobListener(eILogBlobListener* listener)
{
    // The decoder is told only when the listener really changes.
    if (std::exchange(m_blobListener, listener) != listener)
        m_decoder->setBlobsWanted(listener != nullptr);
}

void eLogStore::deliverBlobs()
{
    // A listener may get back here while it runs. The inner call returns at once, and the outer
    // loop fetches whatever was queued meanwhile.
    if (m_deliveringBlobs)
        return;
    const eScopedValue delivering{m_deliveringBlobs, true};
    while (const std::optional<eLogBlob> blob = m_decoder->takeBlob())
        m_blobListener->onLogBlob(blob->id, blob->data);
}

eLogChannel& eLogStore::createChannel(uint16_t id)
{
    // Looked up once and kept, because getBufferFor() needs the type on each call. It must be set
    // before the first run is requested.
    m_sampleTypes[id] = sampleTypeOf(id);
    m_channels[id] = std::make_unique<eLogChannel>(m_timeline);
    return *m_channels[id];
}

// Both lists must be of the same length, and each of `ids` below maxChannels. With ids 5, 6 and
// sources 6, 5 the two channels swap their samples, which works because both are taken out first.
void eLogStore::moveChannelSamples(std::span<const uint16_t> ids, std::span<const uint16_t> sources)
{
    ++m_generation;
    // All are taken out before any is given: where each of `ids` lies among them, by channel id.
    constexpr uint16_t notAmong = UINT16_MAX;
    std::array<uint16_t, maxChannels> among;
    among.fill(notAmong);
    std::vector<std::unique_ptr<eLogChannel>> taken(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        among[ids[i]] = static_cast<uint16_t>(i);
        taken[i] = std::move(m_channels[ids[i]]);
    }
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // The move leaves a null behind, so a second id with the same source gets nothing. What is
        // still in `taken` at the end is destroyed with it.
        if (sources[i] < maxChannels && among[sources[i]] != notAmong)
            m_channels[ids[i]] = std::move(taken[among[sources[i]]]);
    }
    for (std::unique_ptr<eLogChannel>& data : m_channels)
    {
        if (data && data->buffers().empty())
            data.reset();
    }
    // Samples now lie under other ids, whose cached types may stem from earlier data or may not
    // have been set at all.
    refreshSampleTypes();
}

void eLogStore::refreshSampleTypes()
{
    for (uint16_t id = 0; id < maxChannels; ++id)
    {
        // The others get their type in createChannel() when their first sample arrives.
        if (m_channels[id])
            m_sampleTypes[id] = sampleTypeOf(id);
    }
}

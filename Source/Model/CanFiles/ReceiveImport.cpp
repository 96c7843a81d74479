#include "Model/CanFiles/ReceiveImport.h"

#include "Common/Bytes.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/DeviceLink.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberRegions.h"
#include "Protocol/PacketBuilder.h"

#include <bit>
#include <charconv>
#include <utility>
#include <wx/filename.h>

namespace
{
using namespace receiveChannelField;

constexpr int framesLevel = 0;
constexpr int subFramesLevel = 1;
constexpr int channelsLevel = 2;

// The sum of a count over the records before each record, known for the first records and extended on demand: an
// import that appends frame after frame adds each frame's counts once rather than summing all records before it again.
class eRunningSums
{
public:
    template <class Count>
    int before(int index, Count count)
    {
        while (std::ssize(m_sums) <= index)
        {
            const int record = static_cast<int>(m_sums.size()) - 1;
            m_sums.push_back(m_sums.back() + count(record));
        }
        return m_sums[static_cast<size_t>(index)];
    }

    // The count of `record` changed, or a record was inserted there: the sums after it are read again.
    void changedAt(int record) { m_sums.resize(std::min(m_sums.size(), static_cast<size_t>(record) + 1)); }

private:
    std::vector<int> m_sums{0};
};

// The first frame of each bus and identifier, in one flat array of slots: an import looks up and adds a frame for each
// frame of its file, and a node of its own for each would cost more than the rest of adding the frame.
class eFrameTable
{
public:
    // Room for `count` frames before the slots are spread again.
    explicit eFrameTable(size_t count) : m_slots(slotsFor(count)) {}

    // The frame of that key, or -1.
    int find(uint64_t key) const { return m_slots[slotOf(key)].frame; }
    // Keeps the frame that the key has already.
    void add(uint64_t key, int frame)
    {
        if (eSlot& slot = m_slots[slotOf(key)]; slot.frame >= 0)
            return;
        if (m_count * 2 >= m_slots.size())
        {
            const std::vector<eSlot> old = std::exchange(m_slots, std::vector<eSlot>(slotsFor(m_count + 1)));
            for (const eSlot& each : old)
                if (each.frame >= 0)
                    m_slots[slotOf(each.key)] = each;
        }
        m_slots[slotOf(key)] = {key, frame};
        ++m_count;
    }

private:
    struct eSlot
    {
        uint64_t key = 0;
        int frame = -1; // -1 for an empty slot.
    };

    // The slot of the key, or the empty one where it would go.
    size_t slotOf(uint64_t key) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = (key * 0x9E3779B97F4A7C15u) >> 32 & mask;; at = (at + 1) & mask)
            if (m_slots[at].frame < 0 || m_slots[at].key == key)
                return at;
    }

    static size_t slotsFor(size_t count) { return std::bit_ceil(std::max<size_t>(count * 2, 16)); }

    std::vector<eSlot> m_slots; // At most half of them taken.
    size_t m_count = 0;
};

// Where the frames, sub-frames and channels of one frame lie in the three working copies.
class eMergeTarget
{
public:
    // Room for `added` frames more.
    eMergeTarget(eUberItems& items, size_t added)
        : m_frames{items[framesLevel]}, m_subFrames{items[subFramesLevel]},
          m_channels{items[channelsLevel]}, m_frameAt{static_cast<size_t>(m_frames.count()) + added},
          m_subFrameRecord(m_subFrames.recordSize(), 0)
    {
        for (int k = 0; k < m_frames.count(); ++k)
        {
            const eByteSpan record = m_frames.record(k);
            m_frameAt.add(frameKey(loadU32(&record[receiveFrameField::canId]), record[receiveFrameField::bus]), k);
        }
    }

    int frameCount() const { return m_frames.count(); }
    eByteSpan subFrame(int s) const { return m_subFrames.record(s); }

    // The first frame of that identifier on that bus, or -1.
    int findFrame(uint32_t canId, uint8_t bus) const { return m_frameAt.find(frameKey(canId, bus)); }

    int subFrameCount(int k) const { return m_frames.record(k)[receiveFrameField::numSubFrames]; }
    int channelsIn(int s) const { return m_subFrames.record(s)[receiveSubFrameField::numChannels]; }

    void setSubFrameCount(int k, int count, bool compound)
    {
        const eMutableByteSpan record = m_frames.record(k);
        record[receiveFrameField::numSubFrames] = static_cast<uint8_t>(count);
        if (compound)
            record[receiveFrameField::type] = 1;
        m_subFramesBefore.changedAt(k);
    }
    void setChannelCount(int s, int count)
    {
        m_subFrames.record(s)[receiveSubFrameField::numChannels] = static_cast<uint8_t>(count);
        m_channelsBefore.changedAt(s);
    }

    int firstSubFrame(int k)
    {
        const int first = m_subFramesBefore.before(k, [&](int i) { return subFrameCount(i); });
        return std::min(first, m_subFrames.count());
    }

    int firstChannel(int s)
    {
        const int first = m_channelsBefore.before(s, [&](int i) { return channelsIn(i); });
        return std::min(first, m_channels.count());
    }

    bool appendFrame(eByteSpan record, const eUberNameEntry& entry)
    {
        const int k = m_frames.appendChannel(record, entry);
        if (k < 0)
            return false;
        m_frameAt.add(frameKey(loadU32(&record[receiveFrameField::canId]), record[receiveFrameField::bus]), k);
        return true;
    }
    void insertSubFrame(int s, uint16_t indexValue)
    {
        storeU16(&m_subFrameRecord[receiveSubFrameField::index], indexValue);
        m_subFrames.insertChannel(s, m_subFrameRecord, m_noName);
        m_channelsBefore.changedAt(s);
    }
    bool insertChannel(int c, const eReceiveChannel& channel)
    {
        return m_channels.insertChannel(c, channel.record, channel.entry);
    }
    void moveChannel(int from, int to) { m_channels.moveChannel(from, to); }
    eByteSpan channelRecord(int c) const { return m_channels.record(c); }
    const eUberNameEntry& channelEntry(int c) const { return m_channels.entry(c); }

private:
    static uint64_t frameKey(uint32_t canId, uint8_t bus) { return uint64_t{bus} << 32 | canId; }

    eCanbusReceiveChannelList m_frames;
    eCanbusReceiveChannelList m_subFrames;
    eCanbusReceiveChannelList m_channels;
    eFrameTable m_frameAt;   // The first frame of each bus and identifier.
    eBytes m_subFrameRecord; // Zeros, but for the index value.
    const eUberNameEntry m_noName;
    eRunningSums m_subFramesBefore; // By frame.
    eRunningSums m_channelsBefore;  // By sub-frame.
};

// Same bit layout and scaling; names and units are not compared.
bool isEqualChannel(eByteSpan record, const eUberNameEntry& entry, const eReceiveChannel& channel)
{
    return record[bitCountMinus1] == channel.record[bitCountMinus1] && record[startBit] == channel.record[startBit] &&
           (record[isFloat] != 0) == (channel.record[isFloat] != 0) &&
           (record[isLittleEndian] != 0) == (channel.record[isLittleEndian] != 0) &&
           entry.channel.multiplier == channel.entry.channel.multiplier &&
           entry.channel.offset == channel.entry.channel.offset &&
           entry.channel.isSigned == channel.entry.channel.isSigned;
}

// The index in [first, end) of a channel with the same bit layout and scaling, or -1.
int findEqualChannel(const eMergeTarget& target, int first, int end, const eReceiveChannel& channel)
{
    for (int c = first; c < end; ++c)
        if (isEqualChannel(target.channelRecord(c), target.channelEntry(c), channel))
            return c;
    return -1;
}

// Names that an import gives must be free in the project and among the names that the import gave before. They are
// checked in their UTF-8 form, as the image holds them, so that a candidate makes no string of the toolkit.
class eImportNames
{
public:
    // Room for `count` names, so that the names given are not hashed again as they come.
    explicit eImportNames(size_t count) : m_taken{count} {}

    wxString unique(const wxString& name)
    {
        toUtf8(name, m_name);
        m_lowering.lower(m_name, m_lower);
        if (const eHashedText lower{m_lower}; isFree(eHashedText{m_name}, lower))
        {
            m_taken.insert(lower);
            return name;
        }
        auto [base, number] = splitUtf8NameSuffix(m_name, 1);
        std::string prefixed;
        if (base.empty() || base.starts_with('-'))
            base = prefixed = "_" + std::string{base};
        // The base is cut and lower-cased again only when the suffix grows by a digit: "-" and digits are the same in
        // lower case.
        size_t cutFor = 0;
        std::string_view head;
        std::string lowerHead, result, lower;
        do
        {
            char suffix[16] = "-";
            const std::string_view suffixText{suffix, std::to_chars(suffix + 1, std::end(suffix), ++number).ptr};
            if (suffixText.size() != cutFor)
            {
                cutFor = suffixText.size();
                head = utf8Prefix(base, maxElementNameBytes - cutFor);
                m_lowering.lower(head, lowerHead);
            }
            result.assign(head).append(suffixText);
            lower.assign(lowerHead).append(suffixText);
        } while (!isFree(eHashedText{result}, eHashedText{lower}));
        m_taken.insert(lower);
        return fromUtf8({reinterpret_cast<const uint8_t*>(result.data()), result.size()});
    }

private:
    bool isFree(const eHashedText& name, const eHashedText& lower) const
    {
        return !m_taken.contains(lower) && m_project.isFree(name, lower);
    }

    const eFreeNames m_project; // The image is not changed while the names are given.
    const eUtf8Lowering m_lowering;
    eTextSet m_taken; // Lower-cased.
    std::string m_name, m_lower;
};

// Merges one frame; the text of the limit it passes, or nothing.
// `newFrame` holds the defaults of a new frame's record, but for the fields that each new frame sets.
wxString mergeFrame(eMergeTarget& target, const eImportFrame& frame, eImportNames& names, int& lowest, eBytes& newFrame)
{
    int k = target.findFrame(frame.canId, frame.bus);
    if (k < 0)
    {
        storeU32(&newFrame[receiveFrameField::canId], frame.canId);
        newFrame[receiveFrameField::numSubFrames] = 0;
        newFrame[receiveFrameField::bus] = frame.bus;
        eUberNameEntry entry;
        entry.name = names.unique(frame.name);
        if (!target.appendFrame(newFrame, entry))
            return wxString::Format("The name '%s' cannot be stored.", frame.name);
        k = target.frameCount() - 1;
    }
    lowest = lowest < 0 ? k : std::min(lowest, k);

    const int firstSub = target.firstSubFrame(k);
    int subCount = target.subFrameCount(k);
    if (subCount == 0)
    {
        target.insertSubFrame(firstSub, 0);
        subCount = 1;
    }
    for (size_t j = 0; j < frame.subFrames.size(); ++j)
    {
        const eImportSubFrame& sub = frame.subFrames[j];
        int s = firstSub;
        if (j > 0)
        {
            s = -1;
            for (int i = firstSub + 1; i < firstSub + subCount && s < 0; ++i)
                if (loadU16(&target.subFrame(i)[receiveSubFrameField::index]) == sub.indexValue)
                    s = i;
            if (s < 0)
            {
                if (sub.channels.empty())
                    continue;
                if (subCount >= maxNestedCount)
                    return wxString::Format("Frame '%s' would have more than %i indexes.", frame.name,
                                            maxNestedCount - 1);
                s = firstSub + subCount++;
                target.insertSubFrame(s, sub.indexValue);
            }
        }
        const int first = target.firstChannel(s);
        int count = target.channelsIn(s);
        int compared = count;
        for (size_t n = 0; n < sub.channels.size(); ++n)
        {
            const eReceiveChannel& channel = sub.channels[n];
            // The unit selects a compound frame's index by channel 0 of sub-frame 0, whatever the frame had before.
            const bool selector = j == 0 && n == 0 && frame.firstChannelSelects;
            if (const int equal = findEqualChannel(target, first, first + compared, channel); equal >= 0)
            {
                if (selector && equal != first)
                    target.moveChannel(equal, first);
                continue;
            }
            if (count >= maxNestedCount)
                return wxString::Format("Frame '%s' would have more than %i channels in one index.", frame.name,
                                        maxNestedCount);
            eReceiveChannel named = channel;
            named.entry.name = names.unique(channel.entry.name);
            if (!target.insertChannel(selector ? first : first + count, named))
                return wxString::Format("The name '%s' cannot be stored.", channel.entry.name);
            ++count;
            if (frame.compareWithAdded)
                compared = count;
            else if (selector)
                ++compared; // The frame's own channels moved up by one.
        }
        target.setChannelCount(s, count);
    }
    target.setSubFrameCount(k, subCount, subCount > 1);
    return {};
}

// The pools and the free bytes of the image, before anything is changed.
wxString findRoomProblem(const eUberItems& loaded, const eUberItems& merged)
{
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
    {
        const uint8_t region = unifiedRegion(unifiedClass);
        size_t count = theUberBuffer->regionSize(region) / eUnifiedChannel::encodedSize;
        for (size_t level = 0; level < merged.size(); ++level)
            count = count + merged[level].regions[region].size() / eUnifiedChannel::encodedSize -
                    loaded[level].regions[region].size() / eUnifiedChannel::encodedSize;
        if (count > theUberBuffer->pool(unifiedClass).maximum)
            return theUberBuffer->tooManyChannelsText(unifiedClass);
    }
    ptrdiff_t growth = 0;
    for (size_t level = 0; level < merged.size(); ++level)
        for (size_t region = 0; region < merged[level].regions.size(); ++region)
            growth += std::ssize(merged[level].regions[region]) - std::ssize(loaded[level].regions[region]);
    if (growth > std::ssize(theUberBuffer->window()) - std::ssize(theUberBuffer->image()))
        return uberBufferFullText;
    return {};
}
}

wxString nothingToImportText(const wxString& path)
{
    return "The file '" + wxFileName{path}.GetFullName() + "' holds no CAN channels to import.";
}

wxString leftOutText(const std::vector<wxString>& sentences)
{
    wxString text;
    for (size_t i = 0; i < std::min(sentences.size(), maxListedLines); ++i)
        text += (i > 0 ? "\n" : "") + sentences[i];
    if (sentences.size() > maxListedLines)
        text += wxString::Format("\n... and %zu more.", sentences.size() - maxListedLines);
    return text;
}

bool isValidCanId(uint32_t canId)
{
    return canId & canExtendedFlag ? (canId & ~canExtendedFlag) <= maxExtendedCanId : canId <= maxStandardCanId;
}

wxString floatChannelLimitsText(const wxString& what, double factor, double offset)
{
    // The channel's lowest value stands for a float that it cannot carry.
    constexpr double lowest = (INT32_MIN + 1) / floatChannelScale;
    constexpr double highest = INT32_MAX / floatChannelScale;
    const double low = offset + factor * lowest;
    const double high = offset + factor * highest;
    const auto number = [](double value) {
        constexpr int digits = 10;
        char text[32];
        const auto end = std::to_chars(text, std::end(text), value, std::chars_format::general, digits).ptr;
        return wxString::FromAscii(text, static_cast<size_t>(end - text));
    };
    return wxString::Format("%s is a floating-point number: its channel carries it only from %s to %s, in steps of %s.",
                            what, number(std::min(low, high)), number(std::max(low, high)),
                            number(std::abs(factor) / floatChannelScale));
}

bool isImportableField(int startBit, int bitCount)
{
    return bitCount >= 1 && bitCount <= 32 && startBit >= 0 && startBit + bitCount <= 64;
}

eReceiveChannel importedChannel(const wxString& name, int bitCount, int startBitValue, bool littleEndian, bool isSigned,
                                uint16_t unitId, double factor, double offset, bool floating)
{
    eReceiveChannel channel;
    const int width = bitCount <= 8 ? 0 : bitCount <= 16 ? 1 : 2;
    channel.record.fill(0);
    channel.record[valueWidth] = static_cast<uint8_t>(width);
    channel.record[isFloat] = floating;
    channel.record[bitCountMinus1] = static_cast<uint8_t>(bitCount - 1);
    channel.record[isLittleEndian] = littleEndian;
    channel.record[keepOnTimeout] = 0;
    channel.record[startBit] = static_cast<uint8_t>(startBitValue);
    channel.entry.name = name;
    channel.entry.kind = static_cast<uint8_t>(nameKind::x8 + width);
    channel.entry.counts = {};
    channel.entry.counts[static_cast<size_t>(width)] = 1;
    channel.entry.channel = {.isSigned = isSigned || floating,
                             .decimalPlaces = receiveChannelFlags::markerDecimalPlaces,
                             .unitId = unitId,
                             .multiplier = static_cast<float>(floating ? factor / floatChannelScale : factor),
                             .offset = static_cast<float>(offset)};
    return channel;
}

eMergedFrames mergeReceiveFrames(const std::vector<eImportFrame>& frames)
{
    eMergedFrames merged;
    eCanbusReceiveFrameAdapter& adapter = theAdapterRegistry->receiveFrames();
    merged.items = adapter.loadItems(0, adapter.count());
    markUberItemsLoaded(merged.items);
    const eUberItems loaded = merged.items;
    // The record of a new frame, with the defaults of its structure.
    eUberItem prototype = adapter.loadItems(adapter.count(), 0).front();
    prototype.initNew(nameKind::plain, 0, {});
    eBytes newFrame = prototype.data();

    // Room for every frame and channel that the import may add, so that the entries are not moved as they come.
    size_t channelCount = 0;
    for (const eImportFrame& frame : frames)
        for (const eImportSubFrame& sub : frame.subFrames)
            channelCount += sub.channels.size();
    merged.items[framesLevel].names.reserve(merged.items[framesLevel].names.size() + frames.size());
    merged.items[channelsLevel].names.reserve(merged.items[channelsLevel].names.size() + channelCount);

    eMergeTarget target{merged.items, frames.size()};
    eImportNames names{frames.size() + channelCount};
    for (const eImportFrame& frame : frames)
    {
        merged.problem = mergeFrame(target, frame, names, merged.lowest, newFrame);
        if (!merged.problem.empty())
            return merged;
    }
    if (target.frameCount() > adapter.maximumCount())
        merged.problem = wxString::Format("Too many elements of type %s. Max: %i.",
                                          adapter.elementLabel(eAdapter::noElement), adapter.maximumCount());
    else
        merged.problem = findRoomProblem(loaded, merged.items);
    return merged;
}

eImportOutcome importReceiveFrames(const std::vector<eImportFrame>& frames, const wxString& stepName,
                                   std::unique_ptr<eCustomUndo> payload)
{
    return applyMergedFrames(mergeReceiveFrames(frames), stepName, std::move(payload));
}

eImportOutcome applyMergedFrames(eMergedFrames merged, const wxString& stepName, std::unique_ptr<eCustomUndo> payload)
{
    eImportOutcome outcome;
    if (!merged.problem.empty())
    {
        outcome.messages.push_back(merged.problem + "\n\nNothing has been imported.");
        return outcome;
    }
    if (merged.lowest < 0)
        return outcome;

    ePacketBuilder builder;
    const bool applied = theUndoHistory->record(stepName, std::move(payload),
                                                [&] { return theUberBuffer->applyItems(merged.items, builder); });
    if (!applied)
        return outcome; // applyItems has said why.
    outcome.applied = true;
    outcome.lowest = merged.lowest;
    debugTrace("import: %i packets\n", static_cast<int>(builder.packetCount()));
    if (!theUberBuffer->commitEdits(builder) && deviceLink().isConnected())
        outcome.messages.push_back("The device did not take the imported frames. The project holds them: send the "
                                   "configuration again when the device answers.");
    return outcome;
}

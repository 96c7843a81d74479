// Applies working copies to the uberBuffer, whole or not at all, and sends the result to the device.
#include "Model/Image/UberEditor.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Model/DeviceLink.h"
#include "Model/Image/ChannelRemap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberItem.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Model/ModelEvents.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>

namespace
{
// A pending replacement in one region. It only views the new bytes, so their owner, a working copy
// or an earlier image, must stay unchanged until the splice has been applied.
struct eSplice
{
    uint8_t region;
    size_t offset;
    size_t oldLength;
    eByteSpan bytes;

    bool grows() const { return bytes.size() > oldLength; }
};

// The regions are independent, so any order gives the same bytes; this one needs the least room on the way.
bool spliceAll(
    eUberBytes& bytes, std::vector<eSplice> splices, ePacketBuilder& builder,
    const std::function<void()>& beforeGrowing = [] {})
{
    const auto apply = [&](const eSplice& splice) {
        return bytes.spliceAndQueue(splice.region, splice.offset, splice.oldLength, splice.bytes, builder);
    };
    const auto growing = std::ranges::stable_partition(splices, std::not_fn(&eSplice::grows));
    // A refusal here leaves the splices before it applied and queued. applySlice reports it as an
    // error, and applyWhole then puts the whole image back.
    if (!std::all_of(splices.begin(), growing.begin(), apply))
        return false;
    // The room is greatest at this point: whatever shrinks or keeps its size is done, and nothing
    // has grown yet. restoreElements uses the moment to restore the tables.
    beforeGrowing();
    return std::ranges::all_of(growing, apply);
}

// The shortest splice that turns one content of a region into another.
eSplice difference(uint8_t region, eByteSpan from, eByteSpan to)
{
    const size_t head = std::ranges::mismatch(from, to).in1 - from.begin();
    from = from.subspan(head);
    to = to.subspan(head);
    // The tail is sought only in what the head left over, so the two cannot overlap. From ABCD to
    // ABXCD the head is 2, the rests are CD and XCD, and the tail is 2: the result inserts X at
    // offset 2 and removes nothing. Equal contents give an empty splice, which restoreElements
    // drops.
    const size_t tail = std::mismatch(from.rbegin(), from.rend(), to.rbegin(), to.rend()).first - from.rbegin();
    return {region, head, from.size() - tail, to.first(to.size() - tail)};
}

// The client knows nothing of the state on the device, so its bytes cannot show where items came or went. The items at
// either end that both images have keep their state; those in between start afresh.
eSplice stateDifference(size_t arrayIndex, const eUberIndex& from, const eUberIndex& to, eByteSpan toImage)
{
    const eUberArray& a = from.arrays[arrayIndex];
    const eUberArray& b = to.arrays[arrayIndex];
    const uint8_t region = a.runtimeRegion;
    const auto isSame = [&](int i, int j) {
        i += a.firstLayoutIndex;
        j += b.firstLayoutIndex;
        return from.names[i].name == to.names[j].name &&
               from.length(static_cast<size_t>(i), region) == to.length(static_cast<size_t>(j), region);
    };
    const int common = std::min(a.itemCount, b.itemCount);
    int head = 0;
    while (head < common && isSame(head, head))
        ++head;
    // The limit keeps an item of the shorter array from counting at both ends. Going from items A
    // A to A A A, the head takes 2 and the tail 0, so the one new item is the last.
    int tail = 0;
    while (head + tail < common && isSame(a.itemCount - tail - 1, b.itemCount - tail - 1))
        ++tail;

    // When no item is left on one side, these indices reach the array's terminator, whose start is
    // the end of the last item. The items of the head are equally long in both images, so one
    // start serves both.
    const size_t start = from.layout[a.firstLayoutIndex + head].start[region];
    const size_t oldEnd = from.layout[a.firstLayoutIndex + a.itemCount - tail].start[region];
    const size_t newEnd = to.layout[b.firstLayoutIndex + b.itemCount - tail].start[region];
    return {region, start, oldEnd - start, uberRegionBytes(toImage, region).subspan(start, newEnd - start)};
}

eUnifiedCounts channelsBetween(const eUberItemLayout& first, const eUberItemLayout& end)
{
    eUnifiedCounts counts;
    std::ranges::transform(end.channelsBefore, first.channelsBefore, counts.begin(), std::minus{});
    return counts;
}

wxString countsText(const eUnifiedCounts& counts)
{
    return wxString::Format("%zu %zu %zu", counts[0], counts[1], counts[2]);
}

// Frames that were logged under the old numbers must reach the log store before the numbers change.
void drainLogQueue()
{
    const eAdapterLock lock;
    deviceLink().drainLogQueue();
}
}

eUberEditor::eUberEditor(const eUberRegionTable& table, eUberBytes& bytes, const eUnifiedPools& pools,
                         eUberItemIndex& index)
    : m_table{table}, m_bytes{bytes}, m_pools{pools}, m_index{index}
{
}

// Defined here because the header only declares eLogRequestBlock, and the unique_ptr member needs
// the complete type to delete it.
eUberEditor::~eUberEditor() = default;

void eUberEditor::loadItem(eUberItem& copy, const eUberArray& array, int first, int count) const
{
    copy.reset(array, first, count);
    const eUberItemLayout& begin = m_index.itemLayout(array, first);
    // first + count may equal the array's item count: this is then the layout of the terminator. A
    // count of 0 gives empty regions.
    const eUberItemLayout& end = m_index.itemLayout(array, first + count);
    for (uint8_t region = 0; region < m_table.regionCount(); ++region)
    {
        const uint8_t* bytes = m_bytes.regionBytes(region).data();
        copy.regions[region].assign(bytes + begin.start[region], bytes + end.start[region]);
    }
    copy.parseNames(true);
}

// The edit works directly on the working image but queues into a copy of the builder. A refusal
// therefore has to put back only the image, the two flags and the index, and the caller's builder
// keeps what it had.
bool eUberEditor::applyWhole(ePacketBuilder& builder, const eEdit& edit)
{
    drainLogQueue();
    const auto imageBefore = std::make_unique<eConfigImage>(theMemoryMap->workingImage);
    const std::pair flagsBefore{m_bytes.namesChanged(), m_channelsMoved};
    ePacketBuilder queued = builder;
    std::vector<eChannelRemap> remaps;

    wxString problem = edit(queued, remaps);
    // The log request is tried against the image as the edit left it, since its room depends on
    // what the edit took or freed.
    if (problem.empty() && !hasRoomForLogRequest())
        problem = uberBufferFullText;
    if (!problem.empty())
    {
        theMemoryMap->workingImage = *imageBefore;
        m_bytes.restoreNamesChanged(flagsBefore.first);
        m_channelsMoved = flagsBefore.second;
        m_madeLogRequest.reset();
        m_index.rebuildIndex();
        showMessageBox(problem + "\n\nNothing has been changed.", wxOK | wxICON_EXCLAMATION);
        return false;
    }

    builder = std::move(queued);
    // This waits until nothing can refuse the edit any more, because the restoring above does not
    // cover it. The order matters: each renumbering starts from the numbers that the one before it
    // left.
    for (const eChannelRemap& remap : remaps)
        remap.moveChannelData();
    m_pools.refreshUnifiedRanges();
    theLogStore->refreshSampleTypes();
    return true;
}

bool eUberEditor::hasRoomForLogRequest()
{
    // Dropped first, so that commitEdits cannot pick up a request that was built for an earlier
    // state of the image.
    m_madeLogRequest.reset();
    if (!m_channelsMoved)
        return true;
    auto made = std::make_unique<eLogRequestBlock>(workingLogSettings());
    // A request beyond its limits is not stored; commitEdits says so.
    if (!buildLogRequest(*made))
        return true;

    // The profiles are replaced one after the other.
    const eLogRequest& request = made->request;
    const auto growth = [&](uint8_t region, eByteSpan bytes) {
        return std::ssize(bytes) - std::ssize(m_bytes.regionBytes(region));
    };
    // Both steps must fit, not just the sum. If the header grows by 4, the first profile by 20 and
    // the second by -10, the checks ask for 24 and then 14.
    const ptrdiff_t firstGrowth = growth(L_RequestHeader, request.header) + growth(L_ProfileOne, request.profile(0));
    const bool fits = m_bytes.canGrow(L_ProfileOne, firstGrowth) &&
                      m_bytes.canGrow(L_ProfileTwo, firstGrowth + growth(L_ProfileTwo, request.profile(1)));
    if (fits)
        m_madeLogRequest = std::move(made);
    return fits;
}

bool eUberEditor::applyItems(const eUberItems& copies, ePacketBuilder& builder)
{
    return applyWhole(builder, [&](ePacketBuilder& queued, std::vector<eChannelRemap>& remaps) {
        eIndexLag lag;
        wxString problem;
        for (auto copy = copies.begin(); copy != copies.end() && problem.empty(); ++copy)
            problem = applySlice(*copy, queued, remaps, lag);
        return problem.empty() ? catchUpIndex(lag) : problem;
    });
}

wxString eUberEditor::applySlice(const eUberItem& copy, ePacketBuilder& builder, std::vector<eChannelRemap>& remaps,
                                 eIndexLag& lag)
{
    const eUberArray& array = *copy.array;
    // The index still has the old item count and offsets of an array in `lag`. After the new
    // reading, firstItem counts in the array as the earlier slice left it, so the order of the
    // copies matters.
    if (std::ranges::find(lag, &array, &eAppliedSlice::array) != lag.end())
    {
        if (wxString problem = catchUpIndex(lag); !problem.empty())
            return problem;
    }
    // In an array of 10 items, 3 of them loaded, a copy that now holds 5 makes 12.
    const int expectedCount = array.itemCount - copy.loadedCount + copy.itemCount;
    eUberItemLayout begin = m_index.itemLayout(array, copy.firstItem);
    eUberItemLayout end = m_index.itemLayout(array, copy.firstItem + copy.loadedCount);
    // The arrays lie in the same order in every region.
    for (const eAppliedSlice& applied : lag)
    {
        // Comparing addresses relies on the arrays being elements of one sequence. If an earlier
        // array gained 6 bytes in a region, a start of 40 becomes 46; the growth of a later array
        // leaves it at 40.
        if (applied.array > &array)
            continue;
        for (size_t region = 0; region < uber::maxRegionSlots; ++region)
        {
            begin.start[region] = static_cast<uint16_t>(begin.start[region] + applied.growth[region]);
            end.start[region] = static_cast<uint16_t>(end.start[region] + applied.growth[region]);
        }
    }

    std::vector<eSplice> splices;
    // Added after the loop over `lag`, so that a slice does not shift itself. It is recorded even
    // when no byte differs, and its item count is checked all the same. The reference is good only
    // until catchUpIndex clears the list.
    eAppliedSlice& applied = lag.emplace_back(&array, expectedCount, std::array<ptrdiff_t, uber::maxRegionSlots>{});
    for (uint8_t region = N_UnifiedChannels8Bit; region < m_table.regionCount(); ++region)
    {
        const eByteSpan old =
            m_bytes.regionBytes(region).subspan(begin.start[region], end.start[region] - begin.start[region]);
        if (!std::ranges::equal(old, copy.regions[region]))
        {
            splices.push_back({region, begin.start[region], old.size(), copy.regions[region]});
            applied.growth[region] = std::ssize(copy.regions[region]) - std::ssize(old);
        }
    }
    if (!spliceAll(m_bytes, std::move(splices), builder))
        return uberBufferFullText;

    wxString problem = m_pools.findPoolError(m_bytes.window());
    // Equal counts still need a renumbering, since items inside the copy may have changed places.
    // Only a slice without channels both before and after is exempt.
    const eUnifiedCounts oldCounts = channelsBetween(begin, end);
    if (problem.empty() && (oldCounts != eUnifiedCounts{} || copy.channelCounts != eUnifiedCounts{}))
    {
        // The slices since the index was read moved no channel, so the slots before this one are as they were.
        problem = catchUpIndex(lag);
        if (problem.empty())
            remaps.push_back(applyChannels(begin.channelsBefore, oldCounts, copy, builder));
    }
    return problem;
}

wxString eUberEditor::catchUpIndex(eIndexLag& lag)
{
    if (lag.empty())
        return {};
    wxString problem = m_index.rebuildIndex();
    // This relies on rebuildIndex updating the same array objects that `lag` points to. A
    // different count means that the new bytes split into other items than the copy held.
    for (const eAppliedSlice& applied : lag)
    {
        if (problem.empty() && applied.array->itemCount != applied.expectedCount)
            problem = wxString::Format("%s: the items do not match their records.", applied.array->name);
    }
    lag.clear();
    return problem;
}

eChannelRemap eUberEditor::applyChannels(const eUnifiedCounts& before, const eUnifiedCounts& oldCounts,
                                         const eUberItem& copy, ePacketBuilder& builder)
{
    if (isTraceWanted())
        debugTrace("applyChannels(%s) at {%s}:  [%s]  =>  [%s]\n", copy.array->name, countsText(before),
                   countsText(oldCounts), countsText(copy.channelCounts));
    // Classes count from 1 and the count arrays from 0, hence the - 1. Slots in a copy count from
    // its own start: slot 2 of a copy with 10 channels before it is slot 12 of the pool.
    const auto channelId = [&](uint8_t unifiedClass, size_t slot) {
        return m_pools.pool(unifiedClass).channelId(before[unifiedClass - 1] + slot);
    };

    eChannelRemap remap;
    for (size_t c = 0; c < unifiedClassCount; ++c)
    {
        const eUnifiedPool& each = m_pools.pool(static_cast<uint8_t>(c + 1));
        // The lengths are the old one, the new one and what is left up to the pool's maximum. With
        // 10 channels before, a step of 2 and a maximum of 100, going from 3 to 5 channels gives
        // 6, 10 and 180.
        if (oldCounts[c] > 0 || copy.channelCounts[c] > 0)
            remap.shiftRange(each.channelId(before[c]), oldCounts[c] * each.step, copy.channelCounts[c] * each.step,
                             (each.maximum - before[c]) * each.step);
    }

    std::vector<uint16_t> channels;
    for (const eUberNameEntry& entry : copy.names)
    {
        if (!isUnifiedClass(entry.kind))
            continue;
        channels.push_back(channelId(entry.kind, entry.slots[entry.kind - 1]));
        // The range lengths above tell nothing of moves inside the copy, so such an entry is
        // mapped singly. Both ids use `before`, because the channels in front of the slice stay
        // where they are.
        if (entry.pending && isUnifiedClass(entry.loadedClass))
            remap.mapChannel(channelId(entry.loadedClass, entry.loadedSlot), channels.back());
    }
    remap.remapAll(builder);
    eChannelRemap::limitNewChannelLogging(channels);
    return remap;
}

bool eUberEditor::exchangeItems(const eUberItems& first, const eUberItems& second, ePacketBuilder& builder)
{
    return applyWhole(builder, [&](ePacketBuilder& queued, std::vector<eChannelRemap>& remaps) {
        // `second` must have a copy for each one in `first`. Each pair finds its offsets through
        // the index that the pair before it has rebuilt.
        for (size_t level = 0; level < first.size(); ++level)
            remaps.push_back(exchangeChannels(first[level], second.at(level), queued));
        return wxString{};
    });
}

eChannelRemap eUberEditor::exchangeChannels(const eUberItem& first, const eUberItem& second, ePacketBuilder& builder)
{
    // A copy, not a reference, because the old totals are still needed after rebuildIndex.
    const eUberItemLayout begin = m_index.itemLayout(*first.array, first.firstItem);
    for (uint8_t region = 0; region < m_table.regionCount(); ++region)
    {
        // Swapping with an empty neighbour would change nothing, as the two lie side by side. The
        // lengths come from the copies, so these must still be as they were loaded.
        if (!first.regions[region].empty() && !second.regions[region].empty())
            m_bytes.swapAndQueue(region, begin.start[region], first.regions[region].size(),
                                 second.regions[region].size(), builder);
    }
    m_index.rebuildIndex();

    debugTrace("exchangeChannels(%s) at {%s}:  [%s]  vs  [%s]\n", first.array->name, countsText(begin.channelsBefore),
               countsText(first.channelCounts), countsText(second.channelCounts));
    eChannelRemap remap;
    for (size_t c = 0; c < unifiedClassCount; ++c)
    {
        const eUnifiedPool& each = m_pools.pool(static_cast<uint8_t>(c + 1));
        remap.exchangeRanges(each.channelId(begin.channelsBefore[c]), first.channelCounts[c] * each.step,
                             second.channelCounts[c] * each.step);
    }
    remap.remapAll(builder);
    return remap;
}

// `earlier` must not be a view of the working window itself: the splices read from it while the
// window changes.
void eUberEditor::restoreElements(eByteSpan earlier, ePacketBuilder& builder,
                                  const std::function<void()>& restoreTables)
{
    drainLogQueue();
    const eUberIndex from{m_bytes.window(), m_table.arrays()};
    const eUberIndex to{earlier, m_table.arrays()};
    const auto logRequestSize = [](eByteSpan image) {
        return uberRegionStart(image, L_END1) - uberRegionStart(image, L_START8);
    };

    std::vector<eSplice> splices;
    for (uint8_t region = N_UnifiedChannels8Bit; region < m_table.firstRuntimeRegion(); ++region)
    {
        // The log request is built anew by commitEdits. Here it only gives up room that the others may need.
        const bool isLog = region >= L_START8 && region < L_END1;
        // An earlier request that is as large or larger is left alone. A smaller one is taken over
        // for the room it frees, and the flag below makes commitEdits try for a new one.
        if (isLog && logRequestSize(earlier) >= logRequestSize(m_bytes.window()))
            continue;
        m_channelsMoved |= isLog;
        if (m_table.isEditable(region) && region != T_TableBuffer)
            splices.push_back(difference(region, m_bytes.regionBytes(region), uberRegionBytes(earlier, region)));
    }
    for (size_t index = 0; index < m_table.arrays().size(); ++index)
        splices.push_back(stateDifference(index, from, to, earlier));
    std::erase_if(splices, [](const eSplice& splice) { return splice.oldLength == 0 && splice.bytes.empty(); });

    // No renumberings are noted on this path, so the moves of channels are found by comparing the
    // names from before and after the splices.
    const std::vector<eUberNameEntry> namesBefore = m_pools.unifiedNames();
    spliceAll(m_bytes, std::move(splices), builder, restoreTables);
    m_index.rebuildIndex();
    if (m_bytes.namesChanged())
    {
        eChannelRemap::between(namesBefore, m_pools.unifiedNames()).moveChannelData();
        m_pools.refreshUnifiedRanges();
        theLogStore->refreshSampleTypes();
    }
}

bool eUberEditor::commitEdits(ePacketBuilder& builder)
{
    // The flag and the request are both taken out at the start, so they serve one commit only,
    // even when the sending fails.
    const bool channelsMoved = std::exchange(m_channelsMoved, false);
    const std::unique_ptr<eLogRequestBlock> made = std::move(m_madeLogRequest);
    eLogRequestBlock block = workingLogSettings();
    bool hasNewRequest = false;
    if (channelsMoved && made && made->channelFrequencies == block.channelFrequencies &&
        made->groupFrequencies == block.groupFrequencies)
    {
        block = *made;
        hasNewRequest = true;
    }
    else if (channelsMoved)
        hasNewRequest = prepareLogRequestsToQARNO(block);
    const bool sent = hasNewRequest ? sendLogRequestsInPacket(block, builder) : deviceLink().queuePacket(builder);

    if (m_bytes.takeNamesChanged())
        deviceLink().addBaseBufferToLogPackets();
    if (channelsMoved)
        theModelEvents->logFrequenciesChanged.emit();
    // When channels moved but no request could be made, the edit is still queued by itself, and
    // the answer is false.
    return sent && hasNewRequest == channelsMoved;
}

bool eUberEditor::applyItemsAndSend(const eUberItems& copies)
{
    ePacketBuilder builder;
    return applyItems(copies, builder) && commitEdits(builder);
}

bool eUberEditor::exchangeItemsAndSend(const eUberItems& first, const eUberItems& second)
{
    ePacketBuilder builder;
    return exchangeItems(first, second, builder) && commitEdits(builder);
}

#pragma once

#include "Model/Image/UberItemIndex.h"

#include <functional>
#include <memory>
#include <vector>

class eChannelRemap;
class eUberItem;
struct eLogRequestBlock;

using eUberItems = std::vector<eUberItem>;

// Puts the working copies of element items into the uberBuffer, whole or not at all: replaces their bytes in every
// region, renumbers the unified channels that moved wherever they are used, and queues the same changes for the device.
// An edit is loaded into copies, applied, then committed, which sends it.
class eUberEditor
{
public:
    // All four outlive this object.
    eUberEditor(const eUberRegionTable& table, eUberBytes& bytes, const eUnifiedPools& pools, eUberItemIndex& index);
    ~eUberEditor();

    void loadItem(eUberItem& copy, const eUberArray& array, int first, int count) const;

    // Replaces the items that the copies were loaded with, renumbers the channels that moved wherever they are used,
    // and queues it all. An edit that does not fit is refused whole, with a message.
    bool applyItems(const eUberItems& copies, ePacketBuilder& builder);

    // `second` holds the items right after those of `first`.
    bool exchangeItems(const eUberItems& first, const eUberItems& second, ePacketBuilder& builder);

    // Sends what was queued, with a new log request when channels moved. The image keeps the edit if that fails.
    bool commitEdits(ePacketBuilder& builder);

    bool applyItemsAndSend(const eUberItems& copies);
    bool exchangeItemsAndSend(const eUberItems& first, const eUberItems& second);

    // For undo: turns the names and elements into those of an earlier image() and queues the changes. The tables are
    // restored in between, when the rest is at its smallest.
    void restoreElements(eByteSpan earlier, ePacketBuilder& builder, const std::function<void()>& restoreTables);

    // The log rates changed: the next commitEdits sends a new log request.
    void markChannelsMoved() { m_channelsMoved = true; }

private:
    // Changes the image and answers with the reason when it cannot; notes the renumberings it made.
    using eEdit = std::function<wxString(ePacketBuilder&, std::vector<eChannelRemap>&)>;

    // The slices applied since the index was last read. The index is read anew only where it must be: before channels
    // are renumbered, which finds every item through it, before a second slice of the same array, and at the end.
    // Until then the old index still finds the items of any other array: their bytes have only moved by what the
    // slices of the arrays before theirs added or removed in each region.
    struct eAppliedSlice
    {
        const eUberArray* array;
        int expectedCount; // The items that the array must have.
        std::array<ptrdiff_t, uber::maxRegionSlots> growth;
    };
    using eIndexLag = std::vector<eAppliedSlice>;

    bool applyWhole(ePacketBuilder& builder, const eEdit& edit);
    wxString applySlice(const eUberItem& copy, ePacketBuilder& builder, std::vector<eChannelRemap>& remaps,
                        eIndexLag& lag);
    // Reads the index anew if it lags, and checks that the arrays have the items that their slices gave them.
    wxString catchUpIndex(eIndexLag& lag);
    eChannelRemap applyChannels(const eUnifiedCounts& before, const eUnifiedCounts& oldCounts, const eUberItem& copy,
                                ePacketBuilder& builder);
    eChannelRemap exchangeChannels(const eUberItem& first, const eUberItem& second, ePacketBuilder& builder);
    // Makes the new log request, if the rates are within their limits, for commitEdits.
    bool hasRoomForLogRequest();

    const eUberRegionTable& m_table;
    eUberBytes& m_bytes;
    const eUnifiedPools& m_pools;
    eUberItemIndex& m_index;
    bool m_channelsMoved = false;
    // The log settings with the request that the last applyWhole made: the next commitEdits sends it if the rates are
    // still those it was made of.
    std::unique_ptr<eLogRequestBlock> m_madeLogRequest;
};

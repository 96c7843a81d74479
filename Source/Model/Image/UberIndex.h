#pragma once

#include "Model/Image/UberRegionTable.h"

#include <array>
#include <vector>

// Where one item begins in every region. Each array's items are followed by a terminator that marks their end, so an
// item's bytes in a region run to the start of the record after it. An index is read anew after every change: its
// records hold no more than that, so that reading writes as little as it can.
struct eUberItemLayout
{
    std::array<uint16_t, uber::maxRegionSlots> start{};
    eUnifiedCounts channelsBefore{};
};

// What the bytes of an uberBuffer say about its element items. Reading trusts nothing: it stops at the first item that
// does not lie inside its regions, so every item of the index does.
struct eUberIndex
{
    // What reading keeps of the names.
    enum class eNames
    {
        all,        // One entry for each layout record; empty for an item without a name.
        ofChannels, // The entries that define unified channels alone, in image order.
    };

    // The layout records and the names are written into `storage` and `nameStorage`, whose room is kept: an index that
    // is read anew after every change takes the room of the one it replaces, and its names that of the names before.
    eUberIndex(eByteSpan image, std::vector<eUberArray> declaredArrays, std::vector<eUberItemLayout> storage = {},
               eNames which = eNames::all, std::vector<eUberNameEntry> nameStorage = {});

    std::vector<eUberArray> arrays; // With their counts.
    std::vector<eUberItemLayout> layout;
    // The bytes of layout record `index` in the region: none for the last terminator.
    size_t length(size_t index, uint8_t region) const { return lengthIn(layout, index, region); }
    static size_t lengthIn(const std::vector<eUberItemLayout>& layout, size_t index, uint8_t region)
    {
        return index + 1 < layout.size() ? layout[index + 1].start[region] - layout[index].start[region] : 0;
    }
    std::vector<eUberNameEntry> names; // As `which` says.
    wxString error;                    // The first thing that is wrong with the image.

private:
    // At least as many layout records as reading can append: all are reserved at once.
    size_t countRecords() const;
    void readArray(eUberArray& array);
    bool readItem(const eUberArray& array);
    // Where the name of that kind at the front of the unread names is kept; nullptr when `names` keeps none.
    eUberNameEntry* keptEntry(uint8_t kind);
    void appendTerminator();
    eByteSpan unread(uint8_t region) const;
    bool fail(const eUberArray& array, const wxString& problem);

    eByteSpan m_image;
    eNames m_which;
    size_t m_channelNames = 0; // Read into `names`, whose entries beyond are room left from an earlier index.
    eUberNameEntry m_unkept;   // The last name that was not kept.
    std::array<eByteSpan, uber::maxRegionSlots> m_regions;
    eUberItemLayout m_next; // The running totals.
};

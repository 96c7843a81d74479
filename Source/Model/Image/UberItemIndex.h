#pragma once

#include "Model/Image/UberIndex.h"
#include "Model/Image/UnifiedPools.h"

#include <vector>

// Where each element item of the working uberBuffer lies: one layout record for each item, and one after each array's
// items. Read anew from the bytes after every change, so it never disagrees with them.
class eUberItemIndex
{
public:
    // All three outlive this object. The index keeps the arrays' counts in `table` and the used slots in `pools`.
    eUberItemIndex(eUberRegionTable& table, eUberBytes& bytes, eUnifiedPools& pools);

    // Rebuilds the index, the names of the unified channels and their ranges after the image changed as a whole.
    void postOpenProject();

    // Reads the index and the pools' names from the bytes; the first thing wrong with them, or nothing.
    wxString rebuildIndex();

    // Whether the channel is fed by a received CAN channel that carries a float: its lowest raw value (INT32_MIN)
    // stands for a sample that the float held and the channel cannot carry.
    bool hasNoValueMarker(uint32_t channelId) const
    {
        return channelId < m_floatChannels.size() && m_floatChannels[channelId];
    }

    // The arrays are about to be derived anew: no item can be found until the next rebuildIndex.
    void clearIndex() { m_layout.clear(); }

    // Whether an uberBuffer from outside can be taken over: its regions, names and records agree with each other.
    bool validateImage(eByteSpan image, wxString* error = nullptr) const;

    // `item` may be the item count, which gives the array's terminator.
    const eUberItemLayout& itemLayout(const eUberArray& array, int item) const;
    int32_t itemAddress(const eUberArray& array, int item) const;
    eMutableByteSpan itemBytes(const eUberArray& array, int item) const;
    wxString readItemName(int layoutIndex) const;
    eUberNameEntry readItemNameEntry(int layoutIndex) const;

    // For the project reader, which appends items to an array and ends with postOpenProject.
    bool insertItemName(uint8_t kind, uint8_t extra, const wxString& name, const eUberArray& array);
    bool insertUnifiedChannel(uint8_t unifiedClass, const eUnifiedChannel& channel, const eUberArray& array);

    // Lets a reader take back an item that turned out not to fit.
    struct eCheckpoint
    {
        eBytes image;
        std::vector<eUberArray> arrays;
    };
    eCheckpoint checkpoint() const;
    void rollBack(const eCheckpoint& checkpoint);

private:
    eMutableByteSpan bytesOf(int layoutIndex, uint8_t region) const;
    // The arrays up to and including `array`.
    std::span<const eUberArray> arraysUpTo(const eUberArray& array) const;
    void findFloatChannels();

    eUberRegionTable& m_table;
    eUberBytes& m_bytes;
    eUnifiedPools& m_pools;
    std::vector<eUberItemLayout> m_layout;
    std::vector<bool> m_floatChannels; // By channel id.
};

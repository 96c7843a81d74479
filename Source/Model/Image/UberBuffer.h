#pragma once

#include "Common/Single.h"
#include "Model/Image/NameEntry.h"
#include "Model/Image/UberRegions.h"

#include <functional>
#include <optional>
#include <vector>

// The answer to an edit that needs more room than the buffer has left.
constexpr const wchar_t* uberBufferFullText = L"Not enough free memory in the device's configuration.";

class eChannelRemap;
class ePacketBuilder;
class eUberItem;
struct eStructDef;

using eUberItems = std::vector<eUberItem>;

enum class eUberRegionKind : uint8_t
{
    Fixed,
    Records,
    Bytes,
    VariableRecords,
    End,
};

struct eUberRegionInfo
{
    wxString name;
    uint8_t alignment = 1;
    eUberRegionKind kind = eUberRegionKind::End;
    uint16_t elementSize = 0;
    const eStructDef* elementStruct = nullptr;
    uint8_t index = 0;
    uint8_t group = 0;
    uint8_t arrayIndex = 0;
};

struct eUberRegionGroup
{
    wxString name;
    wxString prefix;
    uint8_t firstRegion = 0;
    uint8_t regionCount = 0; // With the end region.
};

// One array of element items: its records lie in a settings region, their state in a run-time region.
struct eUberArray
{
    wxString name;
    wxString structName;
    bool hasNames = false;
    bool isVariableSize = false;
    const eStructDef* elementStruct = nullptr;
    uint8_t settingsRegion = N_ZERO;
    uint8_t runtimeRegion = N_ZERO; // N_ZERO, which is always empty, when the items have no state.
    uint8_t elementSize = 0;
    uint8_t stateSize = 0;

    int firstLayoutIndex = -1;
    int itemCount = 0;
    eUnifiedCounts channelCounts{};
    size_t nameBytes = 0;
};

// Where one item lies in every region. Each array's items are followed by a terminator that marks their end.
struct eUberItemLayout
{
    std::array<uint16_t, uber::maxRegionSlots> start{};
    std::array<uint16_t, uber::maxRegionSlots> length{};
    eUnifiedCounts channelsBefore{};
    eUnifiedCounts channelCounts{};
};

// The channel ids that the log description reserves for the unified channels of one class.
struct eUnifiedPool
{
    uint16_t firstId = 0;
    uint16_t maximum = 0;
    uint16_t step = 1;
    std::vector<wxString> names; // Of the slots in use.

    uint16_t channelId(size_t slot) const { return static_cast<uint16_t>(firstId + slot * step); }
};

// The part of the working image whose size changes while the user works: names, log request, tables and the
// user-defined elements. Keeps the index of the element items in it, and applies edits to the image and the device
// alike.
class eUberBuffer
{
public:
    // `window` is the uberBuffer inside the working image, and outlives this object.
    explicit eUberBuffer(eMutableByteSpan window);

    // --- Regions and arrays ---

    // Derives the regions from the element structures, which must be laid out. False, with the reason in `error`, when
    // a structure is too large for an array.
    bool buildRegions(wxString* error = nullptr);

    // Sets up the pools from the log description, and empties the buffer.
    void resetToDefaults();

    // Rebuilds the index, the names of the unified channels and their ranges after the image changed as a whole.
    void postOpenProject();

    // Whether an uberBuffer from outside can be taken over: its regions, names and records agree with each other.
    bool validateImage(eByteSpan image, wxString* error = nullptr) const;

    const std::vector<eUberRegionInfo>& regions() const { return m_regions; }
    const std::vector<eUberRegionGroup>& groups() const { return m_groups; }
    const std::vector<eUberArray>& arrays() const { return m_arrays; }
    const eUberRegionInfo& findRegion(const wxString& name) const;
    const eUberArray& findUberArray(const wxString& name) const;
    uint8_t uberArrayIndex(const wxString& name) const;

    // The region of the program blocks' records, N_ZERO before buildRegions.
    uint8_t programRegion() const { return m_programRegion; }
    // The first region of group R.
    uint8_t firstRuntimeRegion() const { return m_groups.back().firstRegion; }
    // The number of regions; its slot in the region table holds the end of all data.
    uint8_t regionCount() const { return static_cast<uint8_t>(m_regions.size()); }

    // --- Bytes ---

    eByteSpan image() const { return eByteSpan{m_window}.first(getImageSize()); }
    size_t getImageSize() const;
    size_t regionStart(uint8_t region) const { return uberRegionStart(m_window, region); }
    size_t regionSize(uint8_t region) const { return uberRegionBytes(m_window, region).size(); }
    eMutableByteSpan regionBytes(uint8_t region) const;
    uint8_t* resolveAddress(int32_t address) const;
    wxString formatUsage() const;

    // Copies a region of another uberBuffer and zero-fills the rest; false, with all zeros, when it does not fit.
    static bool copyRegionFrom(eByteSpan image, uint8_t region, eMutableByteSpan buffer);

    // These change the image only, and nothing when they refuse. Null `bytes` stands for zeros.
    bool uberInsert(uint8_t region, size_t offset, size_t length, const uint8_t* bytes = nullptr);
    bool uberDelete(uint8_t region, size_t offset, size_t length);
    bool uberSplice(uint8_t region, size_t offset, size_t oldLength, size_t newLength, const uint8_t* bytes = nullptr);
    bool uberSwap(uint8_t region, size_t offset, size_t lengthA, size_t lengthB);

    // Whether a region, or several of its group together, can take this many more bytes.
    bool canGrow(uint8_t region, ptrdiff_t growth) const;

    // Appends zeros and returns their offset.
    std::optional<size_t> appendRegionSpace(uint8_t region, size_t length);

    // These change the image and queue the same change for the device.
    bool spliceAndQueue(uint8_t region, size_t offset, size_t oldLength, eByteSpan bytes, ePacketBuilder& builder);
    bool replaceRegion(uint8_t region, eByteSpan bytes, ePacketBuilder& builder);

    // Queues bytes that the caller has already written into the image.
    static void queueItemWrite(ePacketBuilder& builder, uint8_t region, size_t offset, eByteSpan bytes);

    // Hands the whole buffer to `send`, a packet at a time, and stops at the first that fails.
    bool sendImage(const std::function<bool(ePacketBuilder&)>& send) const;

    // --- Items ---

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

    // --- Unified channels ---

    const eUnifiedPool& pool(uint8_t unifiedClass) const { return m_pools.at(unifiedClass - 1); }

    bool isPoolFull(uint8_t unifiedClass) const;
    wxString tooManyChannelsText(uint8_t unifiedClass) const;

    // The entries that define a channel, in image order.
    const std::vector<eUberNameEntry>& unifiedNames() const { return m_unifiedNames; }
    uint16_t getUnifiedChannelId(const eUberNameEntry& entry) const;

    // Ignores case; 0xC000 when there is none.
    uint32_t findUnifiedChannel(const wxString& name) const;

    // The class of the pool that an id lies in; nameKind::plain outside the pools.
    uint8_t unifiedClassOf(uint32_t channelId) const;

    // Nothing for an id outside the pools; empty for a slot that is not in use.
    std::optional<wxString> getUnifiedChannelName(uint32_t channelId) const;
    bool isUnifiedChannelDefined(uint32_t channelId) const;

    // These answer with `fallback` for an id that is no unified channel in use.
    std::optional<eUnifiedChannel> getUnifiedChannel(uint32_t channelId) const;
    float getUnifiedMultiplier(uint32_t channelId, float fallback) const;
    float getUnifiedOffset(uint32_t channelId, float fallback) const;
    uint16_t getUnifiedUnit(uint32_t channelId, uint16_t fallback) const;
    uint8_t applyUnifiedSign(uint32_t channelId, uint8_t storageCode) const;

    // --- Edits ---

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

    // --- For developers ---

    void printEditCounters();
    bool writeUberRegionHeader(const wxString& path) const;

private:
    struct eUnifiedSlot
    {
        uint8_t unifiedClass;
        size_t slot;
    };

    // Changes the image and answers with the reason when it cannot; notes the renumberings it made.
    using eEdit = std::function<wxString(ePacketBuilder&, std::vector<eChannelRemap>&)>;

    void setRegions(std::vector<eUberRegionInfo> settings, std::vector<eUberRegionInfo> runtime);
    void addGroup(const wxString& name, const wxString& prefix, std::vector<eUberRegionInfo> regions);

    void resetImage();
    bool isEditable(uint8_t region) const;
    uint8_t nextGroupStart(uint8_t region) const;
    void moveRegionStarts(uint8_t first, uint8_t last, ptrdiff_t distance);
    void moveTail(uint8_t region, size_t offset, ptrdiff_t distance);
    void updateNameBufferHeader();
    void swapAndQueue(uint8_t region, size_t offset, size_t lengthA, size_t lengthB, ePacketBuilder& builder);

    wxString findHeaderError(eByteSpan image) const;
    wxString findPoolError(eByteSpan image) const;
    wxString rebuildIndex();
    eMutableByteSpan bytesOf(const eUberItemLayout& item, uint8_t region) const;

    void rebuildNamePools(std::vector<eUberNameEntry> names);
    void refreshUnifiedRanges() const;
    std::optional<eUnifiedSlot> findSlot(uint32_t channelId) const;
    wxString writeUnifiedConstants() const;

    bool applyWhole(ePacketBuilder& builder, const eEdit& edit);
    wxString applySlice(const eUberItem& copy, ePacketBuilder& builder, std::vector<eChannelRemap>& remaps);
    eChannelRemap applyChannels(const eUnifiedCounts& before, const eUnifiedCounts& oldCounts, const eUberItem& copy,
                                ePacketBuilder& builder);
    eChannelRemap exchangeChannels(const eUberItem& first, const eUberItem& second, ePacketBuilder& builder);
    bool hasRoomForLogRequest() const;

    eMutableByteSpan m_window;
    std::vector<eUberRegionInfo> m_regions;
    std::vector<eUberRegionGroup> m_groups;
    std::vector<eUberArray> m_arrays;
    uint8_t m_programRegion = N_ZERO;
    std::vector<eUberItemLayout> m_layout;
    std::array<eUnifiedPool, unifiedClassCount> m_pools;
    std::vector<eUberNameEntry> m_unifiedNames;
    int m_inserts = 0;
    int m_deletes = 0;
    bool m_namesChanged = false;
    bool m_channelsMoved = false;
};

inline eSingle<eUberBuffer> theUberBuffer;

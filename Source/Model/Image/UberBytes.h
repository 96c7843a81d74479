#pragma once

#include "Model/Image/UberRegionTable.h"

#include <functional>
#include <optional>
#include <utility>

// The answer to an edit that needs more room than the buffer has left.
constexpr const wchar_t* uberBufferFullText = L"Not enough free memory in the device's configuration.";

class ePacketBuilder;

// The bytes of the uberBuffer inside the working image: reading a region, growing, shrinking and swapping bytes inside
// it while every group stays aligned, and the request items that make the device do the same.
class eUberBytes
{
public:
    // `window` is the uberBuffer inside the working image, and outlives this object; so does `table`.
    eUberBytes(eMutableByteSpan window, const eUberRegionTable& table);

    // Empties every region but the header of the name buffer.
    void resetImage();

    // The whole window, of which image() is the part in use.
    eMutableByteSpan window() const { return m_window; }
    eByteSpan image() const { return eByteSpan{m_window}.first(getImageSize()); }
    size_t getImageSize() const;
    size_t regionStart(uint8_t region) const { return uberRegionStart(m_window, region); }
    size_t regionSize(uint8_t region) const { return uberRegionBytes(m_window, region).size(); }
    eMutableByteSpan regionBytes(uint8_t region) const;
    uint8_t* resolveAddress(int32_t address) const;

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
    void swapAndQueue(uint8_t region, size_t offset, size_t lengthA, size_t lengthB, ePacketBuilder& builder);
    bool replaceRegion(uint8_t region, eByteSpan bytes, ePacketBuilder& builder);

    // Queues bytes that the caller has already written into the image.
    static void queueItemWrite(ePacketBuilder& builder, uint8_t region, size_t offset, eByteSpan bytes);

    // Hands the whole buffer to `send`, a packet at a time, and stops at the first that fails.
    bool sendImage(const std::function<bool(ePacketBuilder&)>& send) const;

    // Whether a queued change rewrote the name buffer (group N) since the flag was last taken; the device then needs
    // the names for the log it records.
    bool namesChanged() const { return m_namesChanged; }
    bool takeNamesChanged() { return std::exchange(m_namesChanged, false); }
    void restoreNamesChanged(bool namesChanged) { m_namesChanged = namesChanged; }

    // Puts back an image() taken earlier, and zeros after it.
    void restoreImage(eByteSpan earlier);

    // For developers: the inserts and deletes since the last print.
    void printEditCounters();

private:
    void moveRegionStarts(uint8_t first, uint8_t last, ptrdiff_t distance);
    void moveTail(uint8_t region, size_t offset, ptrdiff_t distance);
    void updateNameBufferHeader();

    eMutableByteSpan m_window;
    const eUberRegionTable& m_table;
    int m_inserts = 0;
    int m_deletes = 0;
    bool m_namesChanged = false;
};

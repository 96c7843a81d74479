#pragma once

#include "Common/Bytes.h"
#include "Common/CanFrame.h"

#include <wx/string.h>

// What opening an adapter came to. The probe keeps the best outcome, so the order matters.
enum class eOpenResult
{
    Failed = 0,
    Busy = 1, // Another program holds the adapter.
    Opened = 2,
};

struct eReadResult
{
    explicit operator bool() const { return complete; }

    bool complete = false; // Every frame that was asked for came in time.
    size_t count = 0;
    bool busError = false;
};

// Is handed every frame that the Brannoc connector reads, on whichever thread holds the adapter lock.
class eICanbusListener
{
public:
    virtual ~eICanbusListener() = default;
    virtual void onCanFrame(const eCanFrame& frame) = 0;
};

// A USB-to-CAN adapter. It has no lock of its own: its callers take turns.
class UsbInterface
{
public:
    static constexpr uint32_t commandId = 0x12;
    static constexpr unsigned bitRateCount = 4;

    virtual ~UsbInterface() = default;

    // Opens the adapter at the stored bit rate. May ask the user questions.
    virtual eOpenResult open() = 0;
    virtual void close() = 0;

    // The most bytes that one buffer request may ask for.
    virtual size_t maxTransferSize() const = 0;

    virtual void setListenOnly(bool on) = 0;

    // 0 = 1 Mbit/s, 1 = 500 kbit/s, 2 = 250 kbit/s, 3 = 125 kbit/s; anything else counts as 0.
    virtual void setSpeed(unsigned bitRateIndex) = 0;

    // Sends the bytes as consecutive frames, at least one; all but the first on `id + 1` when `restOnNextId` is set.
    virtual bool writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId) = 0;

    // Sends `command 00 00 00` on `commandId`.
    virtual bool writeCommand(uint8_t command) = 0;

    virtual bool writeDataN(const eCanFrame& frame) = 0;

    // Fills `frames` with frames of the acceptance range, and unless `anyDlc` only with those of eight bytes. The
    // time-out counts for each frame.
    virtual eReadResult read(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs) = 0;

    // Discards what was received and not read.
    virtual void flush() = 0;

    virtual bool isOpen() const = 0;

    // "OK", or a few words on what is wrong with the bus.
    virtual wxString getStatusText() = 0;

    virtual wxString getName() const = 0;

    // Both identifiers are inside the range.
    virtual void setAcceptanceRange(uint32_t lo, uint32_t hi) = 0;
};

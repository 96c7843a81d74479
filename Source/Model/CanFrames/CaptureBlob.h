// The blobs of the unit's CAN frame capture: while a received frame is edited, the unit appends the latest instance of
// that frame on the bus to each log frame. This reads them and says what the editors show.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"

#include <optional>

namespace captureBlob
{
constexpr uint8_t canFrameKind = 1; // The blob stream's kind for a frame capture.
constexpr size_t size = 14;
constexpr size_t lengthByte = 1; // DLC in the high four bits; above 8 while no frame was seen.
constexpr size_t data = 2;
constexpr size_t counter = 10; // u32 big-endian, restarted by each request
constexpr uint32_t can2Flag = 1u << 31;
}

struct eCaptureBlob
{
    uint8_t length = 0xF; // DLC
    eCanData data{};
    uint32_t counter = 0;

    bool hasFrame() const { return length <= 8; }
    bool operator==(const eCaptureBlob&) const = default;
};

// Nothing unless the blob has exactly 14 bytes.
std::optional<eCaptureBlob> parseCaptureBlob(eByteSpan blob);
eBytes encodeCaptureBlob(const eCaptureBlob& blob);

// The request's parameter for a frame on a bus (0 CAN1, 1 CAN2).
constexpr uint32_t captureParameter(uint32_t canId, int bus)
{
    return canId | (bus != 0 ? captureBlob::can2Flag : 0);
}

// What the frame editor's test data group shows of the latest blob.
struct eCaptureTexts
{
    wxString length;
    std::array<wxString, 8> bytes;
    wxString frequency;

    bool operator==(const eCaptureTexts&) const = default;
};

// The rate is the frames counted since the last request over the time since then, all 32 bits of the counter.
class eCaptureRate
{
public:
    void restart(double nowSeconds) { m_start = nowSeconds; }
    // Empty while no time has passed.
    wxString frequencyText(uint32_t counter, double nowSeconds) const;

private:
    double m_start = 0;
};

eCaptureTexts captureTexts(const eCaptureBlob& blob, const wxString& frequency);

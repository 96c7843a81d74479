// The CAN exchange file (".canx"): frames described for a unit that receives them. The document is a plain model
// that the exports fill and write, and that the import reads into.
#pragma once

#include "Model/CanFrames/TransmitFrame.h"

#include <memory>
#include <optional>
#include <vector>

class wxXmlDocument;

constexpr size_t maxCanxIdLength = 30;

struct eCanxChannel
{
    wxString id;
    wxString type = "u8";
    std::optional<int> byteOffset;
    std::optional<int> bitCount;
    std::optional<int> bitPosition;
    std::optional<int> min; // The range of a keyboard button's states.
    std::optional<int> max;
    std::optional<int> decimalPlaces;
    std::optional<int> multiplier;
    std::optional<int> divider;
    std::optional<int> offset;
    wxString unit;
};

struct eCanxFrame
{
    std::optional<int> frequency;
    std::optional<int> offset;
    wxString id; // Written when not empty.
    std::vector<eCanxChannel> channels;
};

struct eCanxMessage
{
    wxString id;
    uint32_t canId = 0; // Without bit 29; `extended` says which.
    std::optional<int> canbusIF = 1;
    bool extended = false;
    bool prefixedCanId = false; // "0x" and 3 digits, or 8 for an extended id; otherwise as few as it needs.
    std::optional<int> width;   // The number of frame offsets that the message covers.
    std::vector<eCanxFrame> frames;
};

struct eCanxDocument
{
    std::vector<eCanxMessage> messages;
};

std::unique_ptr<wxXmlDocument> canxToXml(const eCanxDocument& document);
// Replaces the file whole or not at all.
[[nodiscard]] bool saveCanxFile(const eCanxDocument& document, const wxString& path);

// The id of a channel written for `name`: "c_" and the name with "/" as "_", at most 30 characters and unlike the
// ids in `taken`.
wxString canxChannelId(const wxString& name, const std::vector<wxString>& taken);

// The layout rule of a transmitted slot of `bits` bits at frame bit `firstBit`.
eCanxChannel canxChannelLayout(int firstBit, int bits, bool isSigned, bool bigEndian);

// Types of a single-precision number of 32 bits that files written by earlier versions hold, beside the format's
// integer types. They are read, never written.
constexpr const char* canxFloatLittleEndian = "f32-le";
constexpr const char* canxFloatBigEndian = "f32-be";

// The received frame that another unit needs for this transmitted one: "tx_" becomes "rx_", each channel where the
// frame's layout puts it, a multiplier as decimal places or, when custom, as divider.
eCanxDocument canxFromTransmitFrame(const eTransmitFrameSettings& settings, const eValidatedFrame& checked);

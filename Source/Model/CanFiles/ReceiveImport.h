// Received frames that a CANX or DBC import brings in: each is merged into the frame of the same bus and identifier,
// or appended, and its channels are added unless the frame has an equal one. The whole import is one undo step,
// applied to the image and sent whole or not at all.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Image/UberItem.h"
#include "Model/Undo/UndoHistory.h"

#include <memory>
#include <vector>

struct eImportSubFrame
{
    uint16_t indexValue = 0; // Of a sub-frame after sub-frame 0.
    std::vector<eReceiveChannel> channels;
};

struct eImportFrame
{
    wxString name;      // For a new frame; made unique.
    uint32_t canId = 0; // Bit 29 for an extended identifier.
    uint8_t bus = 0;    // 0 CAN1, 1 CAN2
    // subFrames[0] is sub-frame 0; the others are indexes of a compound frame, matched by their value.
    std::vector<eImportSubFrame> subFrames{1};
    // A DBC message does not add a channel equal to one that it has just added; a CANX frame does.
    bool compareWithAdded = false;
    // The first channel of subFrames[0] selects the index, and goes first in a frame that has channels already.
    bool firstChannelSelects = false;
};

struct eImportOutcome
{
    int lowest = -1; // The lowest index of a frame that was changed or added; -1 when nothing was imported.
    bool applied = false;
    // For the user, in order: why nothing was changed, or that the device did not take the change.
    std::vector<wxString> messages;
};

// What an import or a conversion left out, as one text for one message box: a sentence a line, the first
// `maxListedLines` of them and then how many more there are.
constexpr size_t maxListedLines = 15;
wxString leftOutText(const std::vector<wxString>& sentences);

// What the user is told of a CAN file whose import would offer nothing to choose from: an empty list would say nothing.
wxString nothingToImportText(const wxString& path);

// Bit 29 marks an extended identifier.
constexpr uint32_t canExtendedFlag = 0x20000000;
constexpr uint32_t maxStandardCanId = 0x7FF;
constexpr uint32_t maxExtendedCanId = 0x1FFFFFFF;

// Whether an identifier with or without bit 29 lies inside its range (no bit above 29 set).
bool isValidCanId(uint32_t canId);

// A channel of `bitCount` bits at `startBit`, as both importers write it: default and timeout 0, the timeout value
// set on timeout, the unit and the scaling in the unified record. The value is raw x factor + offset. A float
// channel reads its 32 bits as a single-precision number, which the device holds as 1000 times that number: its
// stored factor is a thousandth of `factor`, its offset `offset`.
eReceiveChannel importedChannel(const wxString& name, int bitCount, int startBit, bool littleEndian, bool isSigned,
                                uint16_t unitId, double factor, double offset, bool isFloat = false);

// What a float channel carries of a single-precision number whose value is number x factor + offset: the device holds
// 1000 times the number as a 32-bit integer. A sentence about `what`, such as "Signal 'A' of message 'B'".
wxString floatChannelLimitsText(const wxString& what, double factor, double offset);

// Whether the channel fits a received channel: 1 to 32 bits, all inside bits 0 to 63.
bool isImportableField(int startBit, int bitCount);

// Pushes the step `stepName` with `payload`, merges the frames and sends the result. A limit that the merged frames
// pass, or an image that cannot take them, refuses the whole import: the image, the undo history and the device are
// then as they were.
eImportOutcome importReceiveFrames(const std::vector<eImportFrame>& frames, const wxString& stepName,
                                   std::unique_ptr<eCustomUndo> payload);

// The merge alone, which changes no image: the working copies of all received frames (frames, sub-frames, channels)
// with `frames` merged in, loaded to replace all those of the image.
struct eMergedFrames
{
    eUberItems items;
    int lowest = -1;
    wxString problem; // The limit that the merged frames pass; the items are then of no use.
};
eMergedFrames mergeReceiveFrames(const std::vector<eImportFrame>& frames);
// The second half of importReceiveFrames, for a merge made beforehand while the image stayed as it was.
eImportOutcome applyMergedFrames(eMergedFrames merged, const wxString& stepName, std::unique_ptr<eCustomUndo> payload);

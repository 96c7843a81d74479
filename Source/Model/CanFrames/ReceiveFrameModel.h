// One received frame as the frame editor changes it: the working copies of its record, its sub-frames (the indexes of
// a compound frame) and its channels, with the operations of the editor's buttons and the texts of its list. Every
// operation keeps the counts in the records equal to the records there are, and refuses what a one-byte count cannot
// hold.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/CanFrames/ReceiveChannelList.h"

#include <optional>
#include <vector>

// The frame record and the sub-frame record, at fixed offsets; multi-byte fields big-endian.
namespace receiveFrameField
{
constexpr size_t canId = 0;
constexpr size_t timeout = 4; // hundredths of a second
constexpr size_t groupId = 6;
constexpr size_t numSubFrames = 7;
constexpr size_t type = 8; // 0 Normal, 1 Compound
constexpr size_t bus = 9;  // 0 CAN1, other CAN2
constexpr size_t minimumSize = 10;
}

namespace receiveSubFrameField
{
constexpr size_t index = 0;
constexpr size_t numChannels = 2;
constexpr size_t size = 4;
}

constexpr int maxNestedCount = 255; // numSubFrames and numChannels are single bytes.
constexpr uint16_t headerRowChannel = 0xFFFF;

// A list row's value: the sub-frame in the high 16 bits, the channel within the frame (or headerRowChannel) low.
constexpr uint32_t frameRowValue(int subFrame, int channel)
{
    return static_cast<uint32_t>(subFrame) << 16 | static_cast<uint16_t>(channel);
}

struct eFrameRow
{
    uint32_t value = 0;
    bool isHeader = false;
    std::array<wxString, 11> texts; // Name, Type, Endian, Bytes (bits), -, Start bit, Bit count, Format, Factor,
                                    // Offset, Unit
    int subFrame() const { return static_cast<int>(value >> 16); }
    int channel() const { return static_cast<int>(value & 0xFFFF); }
};

class eReceiveFrameModel
{
public:
    // The three copies that the element kind loaded: frame, sub-frames, channels. `elementIndex` is the element's index
    // in the image, -1 for a new one or a copy. A new element gets one empty sub-frame. In a copy of a frame, each
    // channel gets the name of a copy, as projects tell channels by their names. Counts that disagree with the records
    // are cut to the records there are.
    eReceiveFrameModel(eUberItems& items, int elementIndex, bool isNew, const wxString& name);

    // --- The frame record
    uint32_t canId() const;
    void setCanId(uint32_t id);
    double timeoutSeconds() const;
    void setTimeoutSeconds(double seconds);
    bool isCompound() const;
    void setCompound(bool compound);
    int bus() const; // 0 or 1
    void setBus(int bus);
    // The bus and identifier as the capture request wants them: bit 31 for CAN2.
    uint32_t captureParameter() const;

    // --- Structure
    int subFrameCount() const;
    int channelCount() const { return m_channels.count(); }
    int channelsIn(int subFrame) const;
    int firstChannelOf(int subFrame) const;
    int subFrameOf(int channel) const;
    uint16_t indexValue(int subFrame) const;
    void setIndexValue(int subFrame, uint16_t value);

    eReceiveChannel channel(int index) const;

    // --- The editor's operations. A refusal is a message for the user; nothing changed then.
    std::optional<wxString> addChannel(int subFrame, const eReceiveChannel& channel);
    std::optional<wxString> duplicateChannel(int index, const eReceiveChannel& edited);
    // The channel as the editor left it; it stays the channel it was, so its uses follow it.
    std::optional<wxString> replaceChannel(int index, const eReceiveChannel& edited);
    void deleteChannel(int index);
    // False at the frame's ends.
    bool moveUp(int index);
    bool moveDown(int index);
    std::optional<wxString> addIndex(uint16_t value);
    // False for sub-frame 0 and an index with channels.
    bool deleteIndex(int subFrame);

    // --- Names
    // The problem with a name for channel `index` (-1 for a new one): the element rule, and no other channel of this
    // frame by that name in any case. Empty when it is fine.
    wxString channelNameProblem(const wxString& name, int index) const;
    wxString frameNameProblem(const wxString& name) const;
    // A name for a new channel, or a copy of `name`, that passes channelNameProblem.
    wxString newChannelName() const;
    wxString copyName(const wxString& name) const;
    // Stores the frame's name and the timeout; the name must pass frameNameProblem.
    void storeName(const wxString& name);

    // --- The list
    std::vector<eFrameRow> rows() const;
    // The row to select after deleting channel `index` of `subFrame`.
    uint32_t rowAfterDelete(int subFrame, int index) const;

    eCanbusReceiveChannelList& channels() { return m_channels; }

private:
    eMutableByteSpan frameRecord() { return m_frames.record(0); }
    eByteSpan frameRecord() const { return m_frames.record(0); }
    void setChannelsIn(int subFrame, int count);
    void makeCountsAgree();
    void renameCopiedChannels();
    eFrameRow channelRow(int subFrame, int index) const;
    bool isNameTaken(const wxString& name, int exceptChannel) const;

    eUberItems& m_items;
    int m_elementIndex;
    eCanbusReceiveChannelList m_frames;
    eCanbusReceiveChannelList m_subFrames;
    eCanbusReceiveChannelList m_channels;
};

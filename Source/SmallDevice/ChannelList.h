// The channel list of the small-device window as data: one row per stream item of the active bank, and the decoder
// that writes the values the active device streams into those rows. Items are indexed by slot and frame number
// when the list is built, so a frame costs a look at the 16 slots and at the items of its own frame.
#pragma once

#include "SmallDevice/StreamState.h"

#include "Common/CanFrame.h"

#include <string>
#include <vector>

struct eTSChannelRow
{
    size_t item = 0; // Its number in the stream section.
    wxString name;
    std::string value; // UTF-8: converted only for the rows that are drawn.
    wxString unit;
    bool header = false; // An item without a value: shown in bold on a darker background.
    bool valid = true;
};

class eTSChannelList
{
public:
    static constexpr const char* unknownValue = "?";
    static constexpr const char* notAvailable = "N/A";
    static constexpr const char* arraysNotSupported = "Arrays not supported.";

    // Rebuilds the rows for the state's active bank, and the slots' frame counts and compound flags.
    void build(eTSStreamState& state);
    // Every value back to "?" (or "N/A" while its rule fails).
    void refreshValues(const eTSStreamState& state);
    void clear();

    // Decodes a frame of the active device's stream into the rows. Frames with flags (remote frames) and frames of
    // slots without a base id are ignored.
    void decodeStreamFrame(const eTSStreamState& state, const eCanFrame& frame);

    const std::vector<eTSChannelRow>& rows() const { return m_rows; }
    // The row of a stream item, or -1.
    int rowOf(size_t item) const { return item < m_rowOfItem.size() ? m_rowOfItem[item] : -1; }

    // True once after a value changed: the list is repainted once a tick.
    bool takeChanged() { return std::exchange(m_changed, false); }
    // The message that the decoder met an array item, due once a device activation.
    bool takeArrayNotice() { return std::exchange(m_arrayNoticeDue, false); }
    void newActivation() { m_arrayNoticeDue = m_arrayNoticeGiven = false; }

private:
    struct eIndexedItem
    {
        const eTSStreamItem* item;
        size_t row;
    };

    struct eSlotIndex
    {
        std::vector<std::vector<eIndexedItem>> byFrame; // A plain slot: by frame number.
        std::vector<eIndexedItem> inOrder;              // A compound slot: its items in descriptor order.
    };

    void setValue(size_t row, std::string_view text);
    void decodeItem(const eTSStreamState& state, const eIndexedItem& indexed, const eCanFrame& frame);

    std::vector<eTSChannelRow> m_rows;
    std::vector<int> m_rowOfItem;
    std::array<eSlotIndex, SmallDevice::streamSlotCount> m_slots;
    const eTSDescriptor* m_builtFor = nullptr; // The state's descriptor the index points into.
    bool m_changed = false;
    bool m_arrayNoticeDue = false;
    bool m_arrayNoticeGiven = false;
};

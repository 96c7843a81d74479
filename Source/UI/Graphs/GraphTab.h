#pragma once

#include "Model/Channels/LogFrequency.h"
#include "UI/Graphs/GraphRow.h"

#include <compare>
#include <span>

struct eGraphPosition
{
    int row = 0;
    int item = 0;

    auto operator<=>(const eGraphPosition&) const = default;
};

// One tab of the graph log: rows whose height fractions add up to 1, and a selection, which is every channel entry
// from the anchor to the focus. A command that finds nothing to work on, or no room, does nothing.
class eGraphTab
{
public:
    static constexpr int maxRows = 256;

    explicit eGraphTab(const wxString& tabName) : name{tabName} {}

    wxString name;
    std::vector<eGraphRow> rows;

    int rowCount() const { return static_cast<int>(rows.size()); }
    std::vector<eChannelSelection> items() const;
    bool containsChannel(uint32_t reference) const;

    // Rows

    // Leaves the fractions as they are.
    void addRow(eGraphRow row);
    // The new row gets an average share of the height. Returns its index.
    std::optional<int> insertRow(eGraphRow row, int index, bool before);
    void appendChannelRow(uint32_t reference);
    void normalizeRowHeights();

    void layoutRows(int height);
    // Moves the boundary below the row to y, as far as both neighbours keep their least height.
    void resizeRow(int row, int y, int height);
    // The row above the boundary at y.
    std::optional<int> hitTestRowSeparator(int y) const;

    // The selection

    eGraphPosition focus() const { return m_focus; }
    void setFocus(eGraphPosition position);
    std::pair<eGraphPosition, eGraphPosition> selectionRange() const { return std::minmax(m_anchor, m_focus); }
    bool isPositionSelected(eGraphPosition position) const;
    void selectNext(bool extend) { moveFocus(nextPosition(m_focus), extend); }
    void selectPrevious(bool extend) { moveFocus(previousPosition(m_focus), extend); }
    // Of the selected entries that the device can log.
    std::vector<uint16_t> selectedChannelIds() const;

    // Commands

    void moveRowUp() { moveFocusedRow(-1); }
    void moveRowDown() { moveFocusedRow(+1); }
    // A new row beside the focused one; its channels are selected.
    void insertChannelsAsRow(std::span<const uint32_t> references, bool before);
    void insertChannels(std::span<const uint32_t> references);
    void changeChannel(uint32_t reference);
    void deleteSelectedRows();
    void deleteSelectedChannels();
    void groupSelection();
    void ungroupSelection();
    void toggleAutoscale();
    void setLogFrequency(eLogFrequency frequency);

    // Commands that open a dialog: GraphTabDialogs.cpp

    void createGraph() { insertChannelsAsRow(false); }
    void insertChannelsAsRow(bool before);
    void insertChannels();
    void changeChannel();
    void editAxisProperties();
    void editChannelProperties();

private:
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    const eChannelSelection* focusedItem() const;
    // Null unless the focused entry is bound.
    eGraphAxis* focusedAxis();
    eGraphPosition nextPosition(eGraphPosition position) const;
    eGraphPosition previousPosition(eGraphPosition position) const;
    void moveFocus(eGraphPosition position, bool extend);
    void moveFocusedRow(int direction);
    std::vector<eChannelSelection> selectedItems() const;
    void removeSelectedItems();

    eGraphPosition m_anchor;
    eGraphPosition m_focus;
};

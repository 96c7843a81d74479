#pragma once

#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"

#include <vector>

class wxXmlNode;

// A cell's place in the tune display.
struct eTuneCellPosition
{
    int row = 0;
    int column = 0;

    bool operator==(const eTuneCellPosition&) const = default;
};

// The cells of the tune display: rows of one length. It has either no rows, or at least one column.
class eTuneDisplayGrid
{
public:
    // The most rows, and columns, that the user can append. A layout file may hold more.
    static constexpr int editLimit = 4;
    static constexpr int loadLimit = 32;

    int rows() const { return static_cast<int>(m_rows.size()); }
    int columns() const { return empty() ? 0 : static_cast<int>(m_rows.front().size()); }
    bool empty() const { return m_rows.empty(); }

    // Null outside the grid.
    eTuneDisplayCell* find(eTuneCellPosition position);

    void resetToDefault();
    void appendRow();
    void appendColumn();
    void removeRow(int row);
    void removeColumn(int column);
    void rebind();

    // The children "dimensions" and "tiles" of a layout file's element.
    void load(const wxXmlNode& element);
    void save(wxXmlNode& element) const;

private:
    void build(int rows, int columns);
    void setChannels(const std::vector<wxString>& names, int namesPerRow);

    std::vector<std::vector<eTuneDisplayCell>> m_rows;
};

// One table in raw form outside the image. Code that builds or reshapes a table fills one and stores it in one go.
#pragma once

#include "Model/Tables/MapTable.h"

struct eTableContentAxis
{
    int count() const { return static_cast<int>(bins.size()); }
    void setBinValue(int i, double value);
    bool isAscending() const;
    // Ascending, and within the 16 bits of a bin.
    bool isStorable() const;

    uint32_t channel = 0;
    std::vector<int32_t> bins; // Raw values.
};

class eTableContent
{
public:
    // False, and the content is empty, when the table's block is not intact.
    bool loadFromTable(const eMapTable& table);
    // A single row is stored as a table without Y axis. False, and nothing changed, when it does not fit.
    bool storeToTable(eMapTable& table) const;
    // The length of the block that it makes in that table.
    int blockBytesIn(const eMapTable& table) const;

    void clear();
    // Gained bins and cells are 0. At most 32 x 32.
    void resize(int newColumns, int newRows);
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    int32_t& cell(int column, int row) { return m_cells[row][column]; }
    int32_t cell(int column, int row) const { return m_cells[row][column]; }
    void setCellValue(int column, int row, double value);
    eTableContentAxis& axis(eAxis which) { return which == eAxis::x ? xAxis : yAxis; }
    void setXAxisChannel(uint32_t channel) { xAxis.channel = channel; }
    void setYAxisChannel(uint32_t channel) { yAxis.channel = channel; }
    bool isXAxisAscending() const { return xAxis.isAscending(); }
    bool isYAxisAscending() const { return yAxis.isAscending(); }
    void setName(const wxString& text);

    // A new bin continues its neighbours or lies between them, and so do its cells. False for a bad index or size.
    bool insertColumn(int index);
    bool deleteColumn(int index);
    bool insertRow(int index);
    bool deleteRow(int index);
    void swapAxes();

    eTableContentAxis xAxis;
    eTableContentAxis yAxis;
    double multiplier = 1;
    double divider = 1;
    wxString name;

private:
    bool editTransposed(bool (eTableContent::*columnEdit)(int), int index);

    std::array<std::array<int32_t, maxTableBins>, maxTableBins> m_cells{};
    int m_columns = 0;
    int m_rows = 0;
};

// The one object through which every view reads and writes a calibration table: scaled cells and bins, the formats
// to print them with, the range that colours them, and where the engine is running.
#pragma once

#include "Common/Rgb.h"
#include "Model/Tables/MapTable.h"

#include <optional>

enum class eSensorWizardKind : uint8_t;

// What the widest number of a kind looks like. No digits: there are no such numbers.
struct eNumberFormat
{
    bool negative = false;
    int decimals = 0;
    int digits = 0;

    bool operator==(const eNumberFormat&) const = default;
};

struct eAxisInfo
{
    wxString title;
    wxString shortTitle; // Without the name of the channel's log group in front.
    eRgb colour;
    wxString iconName; // Of the channel's log group; empty for none.
    int iconIndex = 0; // In the sequence of that icon.

    bool operator==(const eAxisInfo&) const = default;
};

// The sensor that a table calibrates.
struct eSensorWizardInfo
{
    eSensorWizardKind kind;
    eItemAddress location; // Of the sensor's structure instance.
    const eMapItem* sensorTypeField;
    wxString wizardType;
};

struct eCellRange
{
    // 0 at the minimum and 1 at the maximum; 0 for an empty range.
    float fractionOf(float value) const { return maximum == minimum ? 0 : (value - minimum) / (maximum - minimum); }

    float minimum = 0;
    float maximum = 0;
};

// Callers keep their indexes within getColumns() and getRows(). A damaged table has no columns.
class eTableConfig
{
public:
    virtual ~eTableConfig() = default;

    // The number is the table's index in the memory map; -1 for any other table.
    void setTable(eMapTable* table, int tableNumber);
    eMapTable& table() const { return *m_table; }

    virtual int getColumns() const;
    virtual int getRows() const; // At least 1.
    int getCount(eAxis axis) const { return axis == eAxis::x ? getColumns() : getRows(); }
    bool hasYAxis() const { return getRows() > 1; }
    virtual bool isResizable() const;

    virtual float getCell(int column, int row) const;
    // A value that is not finite is ignored.
    virtual void setCell(int column, int row, float value);
    virtual float getBin(eAxis axis, int i) const;
    // Keeps the bins in order.
    virtual void setBin(eAxis axis, int i, float value);
    float getXBin(int i) const { return getBin(eAxis::x, i); }
    float getYBin(int j) const { return getBin(eAxis::y, j); }
    float getBinFraction(eAxis axis, int i) const;
    // What one raw unit of a cell is worth.
    float getCellUnit() const;

    // The live operating point in cell units: the centre of cell k is k + 0.5.
    float getCursor(eAxis axis) const;
    float getXCursor() const { return getCursor(eAxis::x); }
    float getYCursor() const { return getCursor(eAxis::y); }

    // Takes the range of the cells as they are now. It is never empty.
    void updateValueRange();
    eCellRange getValueRange() const { return m_valueRange; }
    eCellRange getLimitRange() const;
    // The range of the 3D view's heights: wide enough that an almost flat table looks almost flat.
    eCellRange getHeightRange() const;
    float getCellFraction(int column, int row) const { return m_valueRange.fractionOf(getCell(column, row)); }
    float getHeightFraction(int column, int row) const { return getHeightRange().fractionOf(getCell(column, row)); }

    int getPrecision() const;
    // Whether all the cells can hold are whole numbers.
    bool isIntegral() const;
    virtual eNumberFormat getNumberFormat() const;
    eNumberFormat getAxisFormat(eAxis axis) const;
    wxString formatCellValue(float value) const;
    eAxisInfo getAxisInfo(eAxis axis) const;

    std::optional<eSensorWizardInfo> getSensorWizard() const;
    bool hasSensorWizard() const { return getSensorWizard().has_value(); }

    std::optional<int> formatOverride; // Replaces the table's precision.
    int fixedDivisor = 0;              // When set, a cell is its raw value over this.

private:
    int cellDecimals() const;

    eMapTable* m_table = nullptr;
    int m_tableNumber = -1;
    eCellRange m_valueRange{0, 100};
};

// The long-term fuel trims that the device has learned, and their transfer into the volumetric efficiency table.
#pragma once

#include "Common/Single.h"
#include "Model/Tables/TableConfig.h"

#include <array>

class ePacketBuilder;

// The trims as last read: 16 x 16, on breakpoints spread evenly over the bins of the table that they correct.
class eFuelTrims
{
public:
    static constexpr int size = 16;
    static constexpr double rawPerPercent = 1e7;

    // Each is true when the device answered. A failed read keeps the trims as they were.
    bool readLtftData();
    bool clearLtftData();
    void queueLtftClear(ePacketBuilder& builder);

    // Indexes beyond the edge give the edge.
    int32_t getRawTrim(int column, int row) const;

private:
    std::array<uint8_t, size * size * sizeof(int32_t)> m_block{};
};

inline eSingle<eFuelTrims> theFuelTrims;

// Shows the trims, in percent, as a table that cannot be changed. The table bound to it is the one they correct.
class eLtftTableConfig : public eTableConfig
{
public:
    eLtftTableConfig();

    int getColumns() const override;
    int getRows() const override { return eFuelTrims::size; }
    bool isResizable() const override { return false; }
    float getCell(int column, int row) const override;
    void setCell(int, int, float) override {}
    float getBin(eAxis axis, int i) const override;
    void setBin(eAxis, int, float) override {}
    eNumberFormat getNumberFormat() const override;
};

// Tells the user when there is no device.
bool requireConnection();

// Multiplies the table by the trims and clears them, on the device too. It refuses, with a message, while offline and
// for a table that has not two bins on each axis.
bool transferLtftToVe(eMapTable& target);

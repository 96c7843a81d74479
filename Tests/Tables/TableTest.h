// What the table tests share: a device that notes what it is sent, and tables made to order.
#pragma once

#include "Model/Channels/LogMap.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Tables/TableConfig.h"
#include "Model/Tables/TableContent.h"
#include "Support/ConnectedTest.h"
#include "UI/Tables/TableObjects.h"
#include "UI/Tables/Views3D.h"

// Two axes, 16 x 16 cells of 16 bits, in tenths of a percent.
constexpr const char* vePath = "engine/volumetricEff/base";

using eFloats = std::vector<float>;

// Reshapes the table on both sides. Bins and cells are values; the cells come row by row from the bottom, and the
// last is repeated.
inline void fillTable(eMapTable& table, const eFloats& xBins, const eFloats& yBins, const eFloats& cells)
{
    eTableContent content;
    content.loadFromTable(table);
    content.resize(static_cast<int>(xBins.size()), std::max(static_cast<int>(yBins.size()), 1));
    for (size_t i = 0; i < xBins.size(); ++i)
        content.xAxis.setBinValue(static_cast<int>(i), xBins[i]);
    for (size_t i = 0; i < yBins.size(); ++i)
        content.yAxis.setBinValue(static_cast<int>(i), yBins[i]);
    for (int i = 0; i < content.columns() * content.rows(); ++i)
        content.setCellValue(i % content.columns(), i / content.columns(),
                             cells[std::min<size_t>(i, cells.size() - 1)]);
    content.storeToTable(table);
    theCommManager->writeWholeTable(table);
}

// 100, 200, ... for bins that do not matter.
inline eFloats evenBins(int count)
{
    eFloats bins;
    for (int i = 1; i <= count; ++i)
        bins.push_back(100.0F * static_cast<float>(i));
    return bins;
}

inline eFloats cellsOf(const eTableConfig& config)
{
    eFloats cells;
    for (int i = 0; i < config.getColumns() * config.getRows(); ++i)
        cells.push_back(config.getCell(i % config.getColumns(), i / config.getColumns()));
    return cells;
}

inline eFloats binsOf(const eTableConfig& config, eAxis axis)
{
    eFloats bins;
    for (int i = 0; i < config.getCount(axis); ++i)
        bins.push_back(config.getBin(axis, i));
    return bins;
}

// Connected, with a configuration on the volumetric-efficiency table.
class eTableTest : public eConnectedTest
{
protected:
    eTableTest()
    {
        config.setTable(&ve, theMemoryMap->indexOfTable(ve));
        device()->onItem = [this](eItem item, eByteSpan payload) {
            if (item == eItem::writeTables)
                tableWrites.emplace_back(payload.begin(), payload.end());
        };
    }

    ~eTableTest() override { device()->onItem = nullptr; }

    e3DViewObjects views3D; // As the client has them.
    eTableObjects tableObjects;
    eMapTable& ve = tableAt(vePath);
    eTableConfig config;
    std::vector<eBytes> tableWrites; // The payloads that the device has accepted.
};

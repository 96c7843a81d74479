/*
 * Keeps the cells of the tune display as rows of equal length and moves them to and from XML. A
 * grid has at least one row and one column or is empty, which building, growing and removing all
 * preserve. Both load and resetToDefault build the cells first, then name their channels and bind
 * them.
 */
#include "UI/Logs/TuneDisplay/TuneDisplayGrid.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"

namespace
{
constexpr int defaultSide = 3;
constexpr const char* defaultChannels[defaultSide * defaultSide] = {
    "engine/rpm",           "sensors/map",    "sensors/tps1",                //
    "engine/volumetricEff", "ignition/angle", "fuel/rail1/injPulseWidthAvg", //
    "sensors/clt",          "sensors/iat",    "sensors/egtMax",
};
}

eTuneDisplayCell* eTuneDisplayGrid::find(eTuneCellPosition position)
{
    const auto [row, column] = position;
    // The pointer leads into m_rows, so it does not outlast a change of the grid's shape.
    return row >= 0 && row < rows() && column >= 0 && column < columns() ? &m_rows[row][column] : nullptr;
}

void eTuneDisplayGrid::build(int rows, int columns)
{
    m_rows.clear();
    // Sides of zero or less leave the grid empty.
    if (rows > 0 && columns > 0)
        m_rows.assign(std::min(rows, loadLimit), std::vector<eTuneDisplayCell>(std::min(columns, loadLimit)));
}

void eTuneDisplayGrid::setChannels(const std::vector<wxString>& names, int namesPerRow)
{
    // The test for an empty grid also guards the division, as zero names per row come with a grid
    // that build left empty. Index 4 at three per row is row 1, column 1; names beyond the grid
    // are dropped.
    for (int index = 0; index < std::ssize(names) && !empty(); ++index)
    {
        if (eTuneDisplayCell* cell = find({index / namesPerRow, index % namesPerRow}))
            cell->selection.setName(names[index]);
    }
    rebind();
}

void eTuneDisplayGrid::resetToDefault()
{
    build(defaultSide, defaultSide);
    setChannels({std::begin(defaultChannels), std::end(defaultChannels)}, defaultSide);
}

void eTuneDisplayGrid::appendRow()
{
    m_rows.emplace_back(std::max(columns(), 1));
}

void eTuneDisplayGrid::appendColumn()
{
    // The new row has no cells until the loop below gives it its first.
    if (empty())
        m_rows.emplace_back();
    for (auto& row : m_rows)
        row.emplace_back();
}

void eTuneDisplayGrid::removeRow(int row)
{
    if (find({row, 0}))
        m_rows.erase(m_rows.begin() + row);
}

void eTuneDisplayGrid::removeColumn(int column)
{
    if (!find({0, column}))
        return;
    for (auto& row : m_rows)
        row.erase(row.begin() + column);
    // Rows without cells would otherwise remain and still count as rows.
    if (columns() == 0)
        m_rows.clear();
}

void eTuneDisplayGrid::rebind()
{
    for (auto& row : m_rows)
    {
        for (eTuneDisplayCell& cell : row)
            cell.selection.rebind();
    }
}

void eTuneDisplayGrid::load(const wxXmlNode& element)
{
    const wxXmlNode* dimensions = findXmlChild(&element, "dimensions");
    const wxXmlNode* tiles = findXmlChild(&element, "tiles");
    const int storedColumns = parseInt(getXmlAttr(dimensions, "cols"), 0);
    build(tiles ? parseInt(getXmlAttr(dimensions, "rows"), 0) : 0, storedColumns);

    std::vector<wxString> names;
    for (const wxXmlNode* tile : xmlChildren(tiles))
        names.push_back(getXmlAttr(tile, "channel"));
    // Takes the stored column count, not the limited one, so that names keep their rows when build
    // has cut the width.
    setChannels(names, storedColumns);
}

void eTuneDisplayGrid::save(wxXmlNode& element) const
{
    addXmlChild(&element, "dimensions", {{"rows", intToString(rows())}, {"cols", intToString(columns())}});
    wxXmlNode* tiles = addXmlChild(&element, "tiles");
    for (const auto& row : m_rows)
    {
        for (const eTuneDisplayCell& cell : row)
            addXmlChild(tiles, "singleTile", {{"channel", cell.selection.storedName()}});
    }
}

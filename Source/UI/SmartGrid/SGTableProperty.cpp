/*
 * Shows a calibration table as a settings row whose expanded area is an embedded table grid.
 * Measuring, drawing, refreshing and editing all reach that grid through tableGrid(), which makes
 * it on first use, so they share one grid and one m_config. Layout fixes the width and height,
 * drawing then places the grid in the given area, and the editor wraps the same grid to pass it
 * keys and mouse events.
 */
#include "UI/SmartGrid/SGTableProperty.h"

#include "Model/Image/MemoryMap.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/wx/Theme.h"

namespace
{
constexpr int marginAbove = 2;
constexpr int marginBelow = 5;
constexpr int marginRight = 8;
constexpr int minTableWidth = 50;

// Hands the row area's keys and mouse to the table.
class eSGTableEditor : public wxSGEditor
{
public:
    explicit eSGTableEditor(eIEmbeddedTable& table) : m_table(table) {}

    bool keepsValueVisible() const override { return true; }
    bool isEmbedded() const override { return true; }
    void commit() override { m_table.commitEdit(false); }
    void onCharHook(wxKeyEvent& event) override { m_table.onCharHook(event); }
    void onMouse(wxMouseEvent& event) override { m_table.onMouse(event); }

    void onKeyDown(wxKeyEvent& event) override
    {
        // With a modifier held, Escape and Space go to the table like other keys.
        if (!event.HasAnyModifiers() && (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_SPACE))
            accept();
        else
            m_table.onKeyDown(event);
    }

private:
    void begin(int) override {}
    void end() override { m_table.cancelEdit(false); }

    eIEmbeddedTable& m_table;
};
}

eSGTableProperty::eSGTableProperty(const wxString& rowLabel, uint16_t channel, int tableIndex, wxWindow* host)
    : eSGTextLogProperty(rowLabel, channel), m_tableIndex(tableIndex), m_host(host)
{
}

eSGTableProperty::~eSGTableProperty() = default;

wxString eSGTableProperty::getValueText() const
{
    // Before `::` the name is looked up as a scope, so the member and the namespace do not clash.
    return channelRef == channelRef::undefined ? wxString{"#"} : eSGTextLogProperty::getValueText();
}

eRgb eSGTableProperty::getTextColour() const
{
    return drawnColour(eDrawnColour::gridTableRow);
}

eIEmbeddedTable& eSGTableProperty::tableGrid()
{
    if (!m_tableGrid)
    {
        // The config is filled before its address is handed over. It is declared before
        // m_tableGrid, so it also outlives the grid.
        m_config.setTable(&theMemoryMap->tables[m_tableIndex], m_tableIndex);
        m_tableGrid = theEmbeddedTableMaker->make(m_host, &m_config);
    }
    return *m_tableGrid;
}

std::shared_ptr<wxSGEditor> eSGTableProperty::getEditor()
{
    return std::make_shared<eSGTableEditor>(tableGrid());
}

int eSGTableProperty::layOutEmbedded(int width)
{
    // The height is read after the new width is set. A width of 40 is raised to 50, and a grid 100
    // high takes 107.
    tableGrid().relayoutToWidth(std::max(width - marginRight, minTableWidth));
    return marginAbove + tableGrid().embeddedHeight() + marginBelow;
}

void eSGTableProperty::drawEmbedded(wxDC& dc, const wxRect& area, bool isEditing)
{
    tableGrid().setOrigin(area.x, area.y + marginAbove);
    tableGrid().paintGrid(dc, isEditing);
}

void eSGTableProperty::refreshEmbedded()
{
    tableGrid().refreshGrid();
}

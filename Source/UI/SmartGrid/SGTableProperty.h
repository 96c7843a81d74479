#pragma once

#include "Model/Tables/TableConfig.h"
#include "UI/Panes/EmbeddedTable.h"
#include "UI/SmartGrid/SettingRows.h"

class wxWindow;

// A calibration table. Its line shows the table's live output; expanded, the table editor's grid is drawn below it.
class eSGTableProperty : public eSGTextLogProperty
{
public:
    // `host` is the window that the row is drawn in, or null for a row that will never be expanded.
    eSGTableProperty(const wxString& rowLabel, uint16_t channel, int tableIndex, wxWindow* host);
    ~eSGTableProperty() override;

    wxString getValueText() const override;
    eRgb getTextColour() const override;
    bool isExpandable() const override { return true; }
    std::shared_ptr<wxSGEditor> getEditor() override;

    bool hasEmbeddedView() const override { return m_host != nullptr && theEmbeddedTableMaker; }
    int layOutEmbedded(int width) override;
    void drawEmbedded(wxDC& dc, const wxRect& area, bool isEditing) override;
    void refreshEmbedded() override;

    // Made when it is first needed: most tables are never expanded.
    eIEmbeddedTable& tableGrid();

private:
    int m_tableIndex;
    wxWindow* m_host;
    eTableConfig m_config;
    std::unique_ptr<eIEmbeddedTable> m_tableGrid;
};

// The pane "OBD2 Error List": the unit's error memory, one row per error index with its trouble code, counters and
// the engine's state when it was first seen. It reads the memory about every 0.7 s while a unit is connected.
#pragma once

#include "Core/Diagnostics/Obd2Memory.h"
#include "UI/Panes/ContainerPane.h"

#include <array>

class wxListCtrl;
class wxToolBar;

class eOBD2ErrorListWindow : public eContainerPane
{
public:
    static constexpr int downloadTool = 8252;
    static constexpr int clearTool = 8253;
    static constexpr int helpTool = wxID_HELP;
    static constexpr uint8_t ticksPerDownload = 5;

    explicit eOBD2ErrorListWindow(wxWindow* parent);

    void refreshLiveValues() override;
    void rebuild() override { rebuildList(); }

    void rebuildList();
    // The tools: they say why when they cannot read or clear.
    void onDownload();
    void onClear();

    wxListCtrl& list() const { return *m_list; }
    const eObd2Memory& memory() const { return m_memory; }

private:
    // Rewrites only the cells and colours that changed.
    void decodeRecords();
    void setCell(long row, int column, const wxString& text);
    void download(bool quiet);

    wxToolBar* m_toolBar;
    wxListCtrl* m_list;
    eObd2Memory m_memory;
    uint8_t m_ticks = 0;
};

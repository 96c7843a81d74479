// The pane "OBD2 Error List": the unit's error memory, one row per error index with its trouble code, counters and
// the engine's state when it was first seen. It reads the memory about every 0.7 s while a unit is connected, and
// clears it, on a thread of its own: the rows change, and a failed clear is told, at the refresh tick after the
// exchange has ended.
#pragma once

#include "Core/Diagnostics/Obd2Reader.h"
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
    wxString helpTopic() const override;

    void rebuildList();
    // The tools: they say why when they cannot read or clear. The outcome is told when the exchange has ended.
    void onDownload();
    void onClear();
    bool isReading() const { return m_reader.isReading(); }
    bool isBusy() const { return m_reader.isBusy(); }
    // Waits for the exchanges under way and waiting and shows them, as the refresh ticks after them would.
    void finishExchanges();

    wxListCtrl& list() const { return *m_list; }
    const eObd2Memory& memory() const { return m_memory; }

private:
    // Asks before the unit's records are wiped, naming how many errors go.
    bool confirmClear() const;
    // Rewrites only the cells and colours that changed.
    void decodeRecords();
    void fitColumns();
    void setCell(long row, int column, const wxString& text);
    void show(std::optional<eObd2Reader::eOutcome> outcome);

    wxToolBar* m_toolBar;
    wxListCtrl* m_list;
    eObd2Memory m_memory;
    eObd2Reader m_reader;      // Closing the pane does not wait for its exchange.
    bool m_readWanted = false; // The user asked for the read under way: a failure is told.
    uint8_t m_ticks = 0;
};

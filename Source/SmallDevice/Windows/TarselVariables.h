// The small-device window's view of the active row: the grid of its variables with the project's tool bar, the
// device's tools, and the channels that it streams. An edit goes to the session, and the grid redraws the rows that
// it changed.
#pragma once

#include "SmallDevice/Session.h"

#include "SmallDevice/Windows/TarselLists.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class eTSCommandControls;
class wxButton;
class wxSizer;
class wxToolBar;

// What the variables' view asks of the device list.
class eITSActiveRow
{
public:
    virtual ~eITSActiveRow() = default;
    // The active row is a small device, for the project's commands.
    virtual bool deviceChosen() const = 0;
    // An edit changed what the active row's "Info" column says.
    virtual void showActiveRowInfo() = 0;
    // A tool may have changed every row.
    virtual void refillRows() = 0;
};

class eTSVariablesView final : public eIPropertyGridListener
{
public:
    eTSVariablesView(wxWindow& window, eTSDeviceSession& session, eTSCommandControls& controls,
                     eITSActiveRow& activeRow);
    ~eTSVariablesView();

    // The project's commands, the exports of the stream and the device's tools.
    void addCommands();
    // The grid and the channels on `page`; returns their sizer.
    wxSizer* build(wxWindow* page);

    // Empties the grid; its items go with it.
    void clear();
    // Enables the tools and the project's commands for the row, and shows its variables and channels anew.
    void showActivation(const eTSActivation& activation);
    // The grid's rows from the session's, from scratch.
    void rebuild();
    void refreshChannels();
    // Repaints the channels' values in view.
    void refreshChannelValues();
    // Puts the grid's splitter where every name of its rows is read whole.
    void fitNameColumn();

    void onPropertyChanged(ePropertyItem* item) override;

private:
    // The grid's item for row `i`, added to the grid when it shows one.
    std::unique_ptr<ePropertyItem> makeItem(size_t i, eTSVariableRow& row);
    // The grid follows the session's rows, drawing again only the rows that changed.
    void sync();
    void fitChannelColumns();
    void enableProjectTools(bool usable, bool smallDevice);
    void onLoadProject();
    void onRestoreDefaults();
    void onTools();
    void onTool(wxCommandEvent& event);

    wxWindow& m_window;
    eTSDeviceSession& m_session;
    eTSCommandControls& m_controls;
    eITSActiveRow& m_activeRow;
    // The controls, which their page owns.
    eTSPropertyGrid* m_propertyGrid = nullptr;
    wxListCtrl* m_listCtrlLog = nullptr;
    wxToolBar* m_toolBarProject = nullptr;
    wxButton* m_buttonTools = nullptr;
    // Items of the grid's rows; the grid points into them, so the grid is cleared before they go.
    std::vector<std::unique_ptr<ePropertyItem>> m_propertyItems;
    std::vector<double> m_wideValues; // Integer rows whose limits an int cannot hold.
    std::deque<bool> m_flagValues;    // Real bools, which check-box rows point at.
    // Whether each row is drawn as valid; none before its colours were first set.
    std::vector<std::optional<bool>> m_shownValid;
    std::vector<eTSToolRecord> m_tools; // While the tools' menu is shown.
};

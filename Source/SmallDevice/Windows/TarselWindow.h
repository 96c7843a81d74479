// The small-device mode's window: the device list, the variables grid of the active device, the channels it
// streams, every frame seen on the bus and the frames the user transmits. Its 50 ms timer drives the session; the
// window only shows the session's lists and asks the user.
#pragma once

#include "SmallDevice/Session.h"

#include "UI/Panes/Commands.h"
#include "UI/Properties/PropertyGrid.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <deque>

class eTarselSession;
class wxToolBar;
class wxStaticText;
class wxButton;
class wxNotebook;

// A virtual list over one of the session's frame tables.
class eTSHistogramListCtrl : public wxListCtrl
{
public:
    eTSHistogramListCtrl(wxWindow* parent, wxWindowID id, const std::vector<eTSCanFrame>& frames, bool transmit,
                         long style);

    void refreshRows();

    // The width that shows every column whole beside a vertical scroll bar.
    int wholeWidth() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    const std::vector<eTSCanFrame>& m_frames;
    bool m_transmit;
    mutable wxListItemAttr m_attr;
};

// The variables grid: Enter takes over what was typed and closes the row's editor, Escape closes it unchanged. The
// row stays selected; Enter or a click opens its editor again.
class eTSPropertyGrid : public ePropertyGrid
{
public:
    explicit eTSPropertyGrid(wxWindow* parent, eIPropertyGridListener* listener);

private:
    void onCharHook(wxKeyEvent& event);
    void onLeftDown(wxMouseEvent& event);
    bool editorHasFocus() const;
    void closeEditor();
    // The toolkit opens an editor only for a row that becomes selected.
    void openEditor();
};

class eTarselWindow;

class eTarselTimer : public wxTimer
{
public:
    explicit eTarselTimer(eTarselWindow& window) : m_window(window) {}
    void Notify() override;

private:
    eTarselWindow& m_window;
};

class eTarselWindow : public wxDialog, public eIPropertyGridListener
{
public:
    eTarselWindow(eTarselSession& mode, const wxString& versionText);
    ~eTarselWindow() override;

    bool build(bool autodetect, bool offline, int rateIndex);
    void onTimerTick();
    void setSplitter();
    void onPropertyChanged(ePropertyItem* item) override;
    eTSDeviceSession& session() { return m_session; }
    wxTimer& timer() { return *_timer; }

private:
    void buildControls();
    void fillDeviceList();
    void fitDeviceColumns();
    void fitChannelColumns();
    void setDeviceRowTexts(size_t row);
    // The columns of a device's row that an activation or an upgrade changes, from the device model.
    void updateDeviceRowTexts(size_t row);
    void applyActivation(const eTSActivation& activation);
    void buildVariablesGrid();
    void syncGrid();
    void refreshChannels();
    void updateTitles();
    void activateRow(int row);

    // The rows of the command table, and the controls built from them.
    void addCommands();
    void bindCommand(const wxEventType& type, int id);
    wxButton* commandButton(wxWindow* parent, int id);
    wxToolBar* commandToolBar(wxWindow* parent, std::initializer_list<int> ids);

    void onRefresh();
    void onSetComment();
    void onUserManual();
    void onUpgrade();
    void onMore();
    void onTools();
    void onTool(wxCommandEvent& event);
    void onSetBitRate();
    void onClearTrace();
    void onSaveTrace();
    void onLoadProject();
    void onSaveProject();
    void onRestoreDefaults();
    void onMountFile();
    void onMountServer();
    void mountDeviceFile(const wxString& path);
    void onAbout();
    void onDeviceActivated(wxListEvent& event);
    void onTransmitActivated(wxListEvent& event);
    void onTransmitKey(wxListEvent& event);
    void onTransmitSelection(wxListEvent&);
    void onTransmitTool(int id);
    void onClose(wxCloseEvent& event);
    void onCharHook(wxKeyEvent& event);
    void addLabelTarget(const wxString& label, wxWindow* control);

    void newTransmitFrame(int copyIndex);
    void editTransmitFrame(size_t index);
    void deleteSelectedTransmitFrames();
    void syncTransmitSelection();
    void updateTransmitTools();
    void enableProjectTools(bool usable, bool smallDevice);

    eCommandTable m_commands;
    eTarselSession& m_mode;
    eTSCommunicationAdapter m_adapter;
    eTSDeviceSession m_session;
    wxString _versionText;
    wxStaticText* _staticTextBitRate = nullptr;
    wxButton* _buttonSetBitRate = nullptr;
    wxStaticText* _staticTextStatus = nullptr;
    eTSPropertyGrid* _propertyGrid = nullptr;
    wxNotebook* m_pages = nullptr; // Only on a screen too small for the designed window.
    wxListCtrl* _listCtrlDevices = nullptr;
    wxListCtrl* _listCtrlLog = nullptr;
    eTSHistogramListCtrl* _listCtrlFrames = nullptr;
    eTSHistogramListCtrl* _listCtrlTransmit = nullptr;
    wxImageList* _imageList = nullptr;
    wxButton *_buttonRefresh = nullptr, *_buttonSetComment = nullptr, *_buttonUserManual = nullptr,
             *_buttonUpgrade = nullptr, *_buttonMore = nullptr, *_buttonClearTrace = nullptr,
             *_buttonSaveTrace = nullptr, *_buttonTools = nullptr;
    // Items of the grid's rows; the grid points into them, so the grid is cleared before they go.
    std::vector<std::unique_ptr<ePropertyItem>> _propertyItems;
    std::vector<double> m_wideValues; // Integer rows whose limits an int cannot hold.
    std::deque<bool> m_flagValues;    // Real bools, which check-box rows point at.
    std::vector<eTSToolRecord> _tools;
    eTarselTimer* _timer = nullptr;
    wxToolBar *_toolBarTransmit = nullptr, *_toolBarProject = nullptr;
    std::optional<std::array<bool, 4>> m_transmitToolStates; // As last shown; none before the first update.
    // The mnemonic letter of each section's heading, and the control that it names.
    std::vector<std::pair<int, wxWindow*>> m_labelTargets;
};

// The mode's start-up dialog, window and end; returns the exit code.
int runTarselWindow(eTarselSession& mode);

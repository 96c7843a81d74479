// The small-device mode's window: the device list, the variables grid of the active device, the channels it
// streams, every frame seen on the bus and the frames the user transmits. Its 50 ms timer drives the session; the
// window only shows the session's lists and asks the user.
#pragma once

#include "SmallDevice/Session.h"

#include "SmallDevice/Windows/TarselLists.h"
#include "UI/Panes/Commands.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <deque>
#include <span>

class eTarselSession;
class wxToolBar;
class wxStaticText;
class wxButton;
class wxNotebook;
class wxSizer;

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
    wxTimer& timer() { return *m_timer; }

private:
    void buildControls();
    // The devices, their properties and channels; the frames seen and those to transmit. Each returns its sizer.
    wxSizer* buildDevicesPanel(wxWindow* devicesPage);
    wxSizer* buildFramesPanel(wxWindow* framesPage);
    // A section's heading above its control, with the tool bar that acts on it.
    wxSizer* section(wxWindow* control, const char* caption, wxToolBar* bar);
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
    // The transmit list's keys, which no one can change.
    using eTransmitKey = eFixedKey<void (eTarselWindow::*)()>;
    static std::span<const eTransmitKey> transmitKeys();
    void onTransmitKey(wxKeyEvent& event);
    void addTransmitFrame();
    void selectAllTransmitFrames();
    void duplicateTransmitFrame();
    void toggleTransmitFrames();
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
    // Puts the grid's splitter where every name of its rows is read whole.
    void fitNameColumn();

    eCommandTable m_commands;
    eTarselSession& m_mode;
    eTSCommunicationAdapter m_adapter;
    eTSDeviceSession m_session;
    wxString m_versionText;
    wxStaticText* m_staticTextBitRate = nullptr;
    wxButton* m_buttonSetBitRate = nullptr;
    wxStaticText* m_staticTextStatus = nullptr;
    eTSPropertyGrid* m_propertyGrid = nullptr;
    wxNotebook* m_pages = nullptr; // Only on a screen too small for the designed window.
    wxListCtrl* m_listCtrlDevices = nullptr;
    wxListCtrl* m_listCtrlLog = nullptr;
    eTSHistogramListCtrl* m_listCtrlFrames = nullptr;
    eTSHistogramListCtrl* m_listCtrlTransmit = nullptr;
    wxImageList* m_imageList = nullptr;
    wxButton *m_buttonRefresh = nullptr, *m_buttonSetComment = nullptr, *m_buttonUserManual = nullptr,
             *m_buttonUpgrade = nullptr, *m_buttonMore = nullptr, *m_buttonClearTrace = nullptr,
             *m_buttonSaveTrace = nullptr, *m_buttonTools = nullptr;
    // Items of the grid's rows; the grid points into them, so the grid is cleared before they go.
    std::vector<std::unique_ptr<ePropertyItem>> m_propertyItems;
    std::vector<double> m_wideValues; // Integer rows whose limits an int cannot hold.
    std::deque<bool> m_flagValues;    // Real bools, which check-box rows point at.
    // Whether each row is drawn as valid; none before its colours were first set.
    std::vector<std::optional<bool>> m_shownValid;
    std::vector<eTSToolRecord> m_tools;
    eTarselTimer* m_timer = nullptr;
    wxToolBar *m_toolBarTransmit = nullptr, *m_toolBarProject = nullptr;
    std::optional<std::array<bool, 4>> m_transmitToolStates; // As last shown; none before the first update.
    // The mnemonic letter of each section's heading, and the control that it names.
    std::vector<std::pair<int, wxWindow*>> m_labelTargets;
};

// The mode's start-up dialog, window and end; returns the exit code.
int runTarselWindow(eTarselSession& mode);

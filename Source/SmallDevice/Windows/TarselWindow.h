// The small-device mode's window: the device list, the variables grid of the active device, the channels it
// streams, every frame seen on the bus and the frames the user transmits, a view each. Its 50 ms timer drives the
// session; the window lays the views out, keeps the bit rate and the status, and only shows the session's lists and
// asks the user.
#pragma once

#include "SmallDevice/Session.h"

#include "SmallDevice/Windows/TarselControls.h"
#include "SmallDevice/Windows/TarselDeviceList.h"
#include "SmallDevice/Windows/TarselFrames.h"
#include "SmallDevice/Windows/TarselVariables.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class eTarselSession;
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

class eTarselWindow : public wxDialog
{
public:
    eTarselWindow(eTarselSession& mode, const wxString& versionText);
    ~eTarselWindow() override;

    bool build(bool autodetect, bool offline, int rateIndex);
    void onTimerTick();
    void setSplitter();
    eTSDeviceSession& session() { return m_session; }
    wxTimer& timer() { return *m_timer; }

private:
    // The window's own commands; each view adds its own.
    void addCommands();
    void buildControls();
    // The devices and the active row's variables on one page; the frames on the other.
    wxSizer* buildDevicesPage(wxWindow* page);
    // The bit rate and the adapter's status below the pages.
    wxSizer* buildStatusBar();
    void updateTitles();
    void onSetBitRate();
    void onClose(wxCloseEvent& event);
    void onCharHook(wxKeyEvent& event);

    eTarselSession& m_mode;
    eTSCommunicationAdapter m_adapter;
    eTSDeviceSession m_session;
    wxString m_versionText;
    eTSCommandControls m_controls{*this};
    // The device list drives the variables' view, which asks it back through `eITSActiveRow`.
    eTSDeviceListView m_devices;
    eTSVariablesView m_variables{*this, m_session, m_controls, m_devices};
    eTSFramesView m_frames{*this, m_session, m_controls};
    wxStaticText* m_staticTextBitRate = nullptr;
    wxButton* m_buttonSetBitRate = nullptr;
    wxStaticText* m_staticTextStatus = nullptr;
    wxNotebook* m_pages = nullptr; // Only on a screen too small for the designed window.
    eTarselTimer* m_timer = nullptr;
};

// The mode's start-up dialog, window and end; returns the exit code.
int runTarselWindow(eTarselSession& mode);

// The small-device window's frames: every frame seen on the bus with the trace's commands, and the frames that the
// user transmits, with their tool bar, their keys and the dialog that edits one.
#pragma once

#include "SmallDevice/Session.h"

#include "SmallDevice/Windows/TarselLists.h"
#include "UI/Panes/Commands.h"

#include <array>
#include <optional>
#include <span>

class eTSCommandControls;
class wxSizer;
class wxToolBar;

class eTSFramesView
{
public:
    eTSFramesView(wxWindow& window, eTSDeviceSession& session, eTSCommandControls& controls)
        : m_window(window), m_session(session), m_controls(controls)
    {
    }

    // The trace's commands and the transmit list's tools.
    void addCommands();
    // The two lists and their commands on `page`; returns their sizer.
    wxSizer* build(wxWindow* page);
    // The transmit list as the settings keep it.
    void loadTransmitList();
    // Before the session's tick: the frames follow the list's selection.
    void syncTransmitSelection();
    // After it: the lists show what was sent and what arrived.
    void showTick(const eTSDeviceSession::eTickResult& result);

private:
    // The transmit list's keys, which no one can change.
    using eTransmitKey = eFixedKey<void (eTSFramesView::*)()>;
    static std::span<const eTransmitKey> transmitKeys();
    void bindTransmitList();
    void onTransmitKey(wxKeyEvent& event);
    void onTransmitTool(int id);
    void updateTransmitTools();
    // A new frame from the dialog, a copy of the frame at `copyIndex` or an empty one (-1).
    void newTransmitFrame(int copyIndex);
    void editTransmitFrame(size_t index);
    void addTransmitFrame();
    void selectAllTransmitFrames();
    void duplicateTransmitFrame();
    void toggleTransmitFrames();
    void deleteSelectedTransmitFrames();
    // The first selected row of the transmit list, or -1.
    long selectedTransmitRow() const;

    wxWindow& m_window;
    eTSDeviceSession& m_session;
    eTSCommandControls& m_controls;
    // The transmit tools' states as last shown; none before the first update.
    std::optional<std::array<bool, 4>> m_transmitToolStates;
    // The controls, which their page owns.
    eTSHistogramListCtrl* m_listCtrlFrames = nullptr;
    eTSHistogramListCtrl* m_listCtrlTransmit = nullptr;
    wxToolBar* m_toolBarTransmit = nullptr;
};

#pragma once

#include "UI/Panes/PaneSettings.h"
#include "UI/Panes/PaneTypes.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <optional>

class eContainerPaneCaption;
class wxBoxSizer;

// Sent up by a pane whose widths have changed.
wxDECLARE_EVENT(wxEVT_PANE_WIDTHS_CHANGED, wxCommandEvent);

// The base of every window that a desktop tile can show. A derived constructor sets the icon, the
// caption and the focus window, builds its children and calls addCaptionBar. Panes are born hidden, and
// run no refresh timers of their own: the desktop manager drives them through the operations below.
class eContainerPane : public wxPanel
{
public:
    explicit eContainerPane(wxWindow* parent, eWindowType windowType = WT_UNDEFINED);

    // The height of every caption bar in pixels.
    static int captionHeight();

    const ePaneId& paneId() const { return m_id; }
    const wxString& typeName() const { return m_id.type; }
    const wxString& path() const { return m_id.path; }
    void setTypeName(const wxString& typeName) { m_id.type = typeName; }
    void setPath(const wxString& path) { m_id.path = path; }

    eWindowType windowType() const { return m_windowType; }
    bool isActive() const { return m_active; }
    bool updateFlag() const { return m_updateFlag; }

    const wxString& caption() const { return m_caption; }
    void setCaption(const wxString& caption);
    // Beside the caption: where the pane shows the values at the graph log's cursor, when they are not the newest.
    const wxString& captionNote() const { return m_captionNote; }
    void setCaptionNote(const wxString& note);
    const wxString& iconName() const { return m_iconName; }
    // A name of the icon library.
    void setIcon(const wxString& iconName);
    // Null until addCaptionBar.
    wxWindow* captionBar() const;

    // The window that takes the keyboard focus when the pane becomes active; the pane itself at first.
    // Once that window is gone or hidden its parent stands in, and then the pane again.
    void setFocusWindow(wxWindow* window);
    void takeFocus();

    // The pane that Tab and an arrow key lead to; null leaves the choice to the grid's geometry.
    virtual eContainerPane* getNeighbourPane(int /*arrowKey*/) { return nullptr; }
    // Called when the pane's desktop is left or stored, and after it is shown. A pane that the user has
    // just added gets no loadSettings.
    virtual void saveSettings(ePaneSettings&) {}
    virtual void loadSettings(ePaneSettings&) {}
    // The values in the configuration image changed.
    virtual void refreshValues() {}
    // Every refresh tick while the pane is shown if it needs a fast refresh, else every third.
    virtual void refreshLiveValues() {}
    // The configuration changed as a whole. Reaches the panes of hidden desktops too.
    virtual void rebuild() {}
    // Called just before the opened project is applied.
    virtual void onProjectOpened() {}
    // Called just before a step is undone or redone.
    virtual void afterUndoRedo() {}
    virtual bool needsFastRefresh() const { return false; }
    // The pane shows the values at the graph log's cursor, which are the past while the graph is paused.
    virtual bool showsCursorValues() const { return false; }
    // The manual's topic that F1 and the Help tool open. A pane whose caption names it (a table, a group of settings)
    // overrides this; the others name a topic of their kind.
    virtual wxString helpTopic() const { return m_helpTopic; }
    void setHelpTopic(const wxString& topic) { m_helpTopic = topic; }
    // The least width at which the pane's content still reads. Beside other panes it keeps that much while the
    // desktop is wide enough for all of them.
    virtual int leastReadableWidth() const { return 0; }
    // Where the desktop is too narrow for every pane's least width, this one gives up its width first, down to its
    // own least width, before the others shrink.
    virtual bool givesWayFirst() const { return false; }
    // The width at which nothing that the pane shows is cut short, where it has one. Beside panes that have room to
    // spare, or that fill any width, it is given up to that much, unless the user has set the widths.
    virtual int wholeContentWidth() const { return 0; }
    // Tells the desktop that the pane's widths have changed, so that it places its panes again.
    void askForLayout();
    // Draws what the pane's first paint at its present size would, into a DC that nobody sees, so that the fonts and
    // the layouts of its texts are made before the window comes up. Only a pane whose paint makes more than its own
    // font does so.
    virtual void drawAhead(wxDC& /*dc*/) {}
    virtual void setUpdateFlag(bool flag) { m_updateFlag = flag; }
    // Gives the direct children the theme's colours. The pane factory calls it after construction.
    virtual void applyColours();
    virtual void setActive(bool active);
    virtual void onActivate(wxActivateEvent& event);

protected:
    void setWindowType(eWindowType windowType) { m_windowType = windowType; }
    // Puts the caption bar first in the pane's vertical sizer.
    void addCaptionBar(wxBoxSizer* sizer);

private:
    void refreshCaptionBar();

    ePaneId m_id;
    eWindowType m_windowType;
    bool m_updateFlag = false;
    bool m_active = false;
    wxString m_iconName;
    wxString m_caption;
    wxString m_helpTopic;
    wxString m_captionNote;
    eContainerPaneCaption* m_captionBar = nullptr;
    wxWeakRef<wxWindow> m_focusWindow;
    wxWeakRef<wxWindow> m_focusWindowParent;
};

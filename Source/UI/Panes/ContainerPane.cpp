/*
 * Gives every desktop pane its shared behaviour: the caption bar, keyboard focus, activation,
 * theme colours and closing. Setters store their value and repaint the caption bar, which exists
 * only after addCaptionBar. Activation arrives as an event or through setActive, and becoming
 * active moves the focus into the pane. Closing and layout changes are passed outwards, to the
 * container window and the parent windows.
 */
#include "UI/Panes/ContainerPane.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ContainerPaneCaption.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

wxDEFINE_EVENT(wxEVT_PANE_WIDTHS_CHANGED, wxCommandEvent);

namespace
{
constexpr int minimumCaptionWidth = 100;

// The desktop's widgets complain when they are squeezed to nothing, so a smaller pane cuts its content off instead.
void layOutTinyPane(eContainerPane& pane, wxSizeEvent& event)
{
    // A pane of 80 by 300 pixels is laid out as 120 by 300, and its edge cuts off the rest. At 120
    // or more both ways the sizes agree, and Skip leaves the layout to wxWidgets.
    constexpr int leastContentLength = 120;
    wxSize size = pane.GetClientSize();
    size.IncTo({leastContentLength, leastContentLength});
    if (pane.GetSizer() && size != pane.GetClientSize())
        pane.GetSizer()->SetDimension({0, 0}, size);
    else
        event.Skip();
}

// A pane never destroys itself: its tile and the desktop manager still point to it.
void closeThroughContainer(eContainerPane& pane)
{
    // onClosePane is not told which pane is meant, so this one is activated first, and nothing is
    // closed if it did not become the active one.
    theChildrenManager->activatePane(&pane);
    auto* container = dynamic_cast<eContainerWindow*>(wxGetTopLevelParent(&pane));
    if (container && pane.isActive())
        container->onClosePane();
}
} // namespace

eContainerPane::eContainerPane(wxWindow* parent, eWindowType windowType) : m_windowType{windowType}
{
    // The base was default-constructed, so no native window exists yet. Hiding before Create makes
    // it come up hidden, without a flash on the screen.
    Hide();
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE);
    SetOwnBackgroundColour(themeColour(eThemeColour::window));

    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) { layOutTinyPane(*this, event); });
    Bind(wxEVT_ACTIVATE, &eContainerPane::onActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { closeThroughContainer(*this); });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { closeThroughContainer(*this); }, wxID_CLOSE);
    // The Help tool of a pane's tool bar.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { showHelpTopic(this, helpTopic()); }, wxID_HELP);
}

int eContainerPane::captionHeight()
{
    // The two extra pixels do not scale and the cast drops fractions: a scale of 1 gives 22, and
    // 1.25 gives 27.
    return static_cast<int>(uiScale * 20 + 2);
}

void eContainerPane::setCaption(const wxString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    refreshCaptionBar();
}

void eContainerPane::setIcon(const wxString& iconName)
{
    m_iconName = iconName;
    refreshCaptionBar();
}

void eContainerPane::setCaptionNote(const wxString& note)
{
    if (note == m_captionNote)
        return;
    m_captionNote = note;
    refreshCaptionBar();
}

wxWindow* eContainerPane::captionBar() const
{
    return m_captionBar;
}

void eContainerPane::addCaptionBar(wxBoxSizer* sizer)
{
    m_captionBar = new eContainerPaneCaption{*this};
    m_captionBar->SetMinSize({minimumCaptionWidth, captionHeight()});
    // Index 0 puts the bar on top even when the sizer already holds the pane's children.
    sizer->Insert(0, m_captionBar, wxSizerFlags{}.Expand());
}

void eContainerPane::refreshCaptionBar()
{
    // Captions and icons may be set before the bar exists; it is then simply not repainted.
    if (m_captionBar)
        m_captionBar->Refresh();
}

void eContainerPane::setFocusWindow(wxWindow* window)
{
    m_focusWindow = window;
    // The parent is noted now, because a window that has been destroyed can no longer be asked for
    // it. For the pane itself none is kept, since its parent lies outside the pane.
    m_focusWindowParent = window && window != this ? window->GetParent() : nullptr;
}

void eContainerPane::takeFocus()
{
    // The weak references turn null when their windows are destroyed, so a stale pointer is never
    // followed.
    for (wxWindow* candidate : {m_focusWindow.get(), m_focusWindowParent.get()})
    {
        if (candidate && candidate->IsShown() && !candidate->IsBeingDeleted())
        {
            candidate->SetFocus();
            return;
        }
    }
    SetFocus();
}

void eContainerPane::applyColours()
{
    for (wxWindow* child : GetChildren())
    {
        // Buttons and scroll bars follow the theme by themselves, and would lose their hover looks or their thumb.
        if (!child->IsTopLevel() && !dynamic_cast<wxButton*>(child) && !dynamic_cast<wxScrollBar*>(child))
            applyThemeColours(child, dynamic_cast<wxToolBar*>(child) ? eThemeColour::panel : eThemeColour::window);
    }
    refreshCaptionBar();
}

void eContainerPane::setActive(bool active)
{
    // Repeating the current state must not pull the focus back from where the user has put it
    // within the pane.
    if (active == m_active)
        return;
    // Set before takeFocus, so that a setActive(true) set off by the focus change returns at once.
    m_active = active;
    refreshCaptionBar();
    if (active)
        takeFocus();
}

void eContainerPane::onActivate(wxActivateEvent& event)
{
    setActive(event.GetActive());
    event.Skip();
}

void eContainerPane::askForLayout()
{
    wxCommandEvent event{wxEVT_PANE_WIDTHS_CHANGED};
    event.SetEventObject(this);
    // The event is handled before this call returns, and as a command event it climbs to the
    // parent windows until one handles it.
    ProcessWindowEvent(event);
}

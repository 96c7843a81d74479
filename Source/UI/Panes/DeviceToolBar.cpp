/*
 * Draws the row of device buttons and turns the mouse into hover marks and commands. Labels,
 * selection and hover are plain state; each setter compares the new value with the old and
 * repaints only on a difference. A click does not change the selection here: it queues a menu
 * command, and the bold mark moves only when selectDevice is called.
 */
#include "UI/Panes/DeviceToolBar.h"

#include "UI/Panes/Commands.h"
#include "UI/wx/Theme.h"

#include <wx/control.h>
#include <wx/dcclient.h>

#include <utility>

namespace
{
constexpr int designedToolWidth = 180;
constexpr int textMargin = 8;

int toolWidth()
{
    // The fraction is cut off; a scale of 1.5 gives 270. Painting, hit testing and the minimum
    // size all use this width, so they agree.
    return static_cast<int>(uiScaleX * designedToolWidth);
}
} // namespace

eDeviceToolBar::eDeviceToolBar(wxWindow* parent)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "toolbar");
    SetMinSize({slotCount * toolWidth(), GetCharHeight()});
    Bind(wxEVT_PAINT, &eDeviceToolBar::onPaint, this);
    for (const auto& type : {wxEVT_MOTION, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN})
        Bind(type, &eDeviceToolBar::onMouse, this);
}

void eDeviceToolBar::setDeviceButton(int slot, const wxString& label, bool enabled)
{
    const eDeviceTool tool{label, enabled};
    // The exchange stores the new tool and gives back the old one for the comparison. A slot out
    // of range throws.
    if (std::exchange(m_tools.at(slot), tool) != tool)
        Refresh();
}

void eDeviceToolBar::selectDevice(int slot)
{
    if (std::exchange(m_selectedDevice, slot) != slot)
        Refresh();
}

wxRect eDeviceToolBar::toolRect(int slot) const
{
    return {slot * toolWidth(), 0, toolWidth(), GetClientSize().y};
}

void eDeviceToolBar::onPaint(wxPaintEvent&)
{
    wxPaintDC dc{this};
    dc.SetBackground(themeColour(eThemeColour::panel));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(themeColour(eThemeColour::raised));

    for (int slot = 0; slot < slotCount; ++slot)
    {
        const eDeviceTool& tool = m_tools[slot];
        if (slot == m_hoveredSlot)
            dc.DrawRectangle(toolRect(slot));

        dc.SetTextForeground(themeColour(tool.enabled ? eThemeColour::text : eThemeColour::dimText));
        // A disabled slot is not shown in bold even while it is the selected one.
        dc.SetFont(tool.enabled && slot == m_selectedDevice ? GetFont().Bold() : GetFont());
        const wxRect rect = toolRect(slot).Deflate(textMargin, 0);
        dc.DrawLabel(wxControl::Ellipsize(tool.label, dc, wxELLIPSIZE_END, rect.width, wxELLIPSIZE_FLAGS_NONE), rect,
                     wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
    }
}

void eDeviceToolBar::onMouse(wxMouseEvent& event)
{
    int slot = event.GetX() / toolWidth();
    // -1 stands for no button. At a width of 180, x = 200 is slot 1, while x = 400 gives 2 and so
    // none. Disabled buttons count as none too, so they take neither hover nor click.
    if (event.Leaving() || slot < 0 || slot >= slotCount || !m_tools[slot].enabled)
        slot = -1;
    if (std::exchange(m_hoveredSlot, slot) != slot)
        Refresh();
    // The ids of the Set device commands must be consecutive, in slot order. QueueEvent takes
    // ownership of the event, and its handler runs after this one has returned.
    if (event.LeftDown() && slot >= 0)
        GetEventHandler()->QueueEvent(new wxCommandEvent{wxEVT_MENU, command::setDevice1 + slot});
}

#pragma once

#include <wx/window.h>

#include <array>

// What the button of one device slot shows.
struct eDeviceTool
{
    wxString label;
    bool enabled = false;

    bool operator==(const eDeviceTool&) const = default;
};

// One button for each device slot, the selected one in bold. A click raises the slot's Set device command.
class eDeviceToolBar : public wxWindow
{
public:
    static constexpr int slotCount = 2;

    explicit eDeviceToolBar(wxWindow* parent);

    void setDeviceButton(int slot, const wxString& label, bool enabled);
    void selectDevice(int slot);

    const eDeviceTool& tool(int slot) const { return m_tools.at(slot); }
    int selectedDevice() const { return m_selectedDevice; }
    wxRect toolRect(int slot) const;

    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);

    std::array<eDeviceTool, slotCount> m_tools;
    int m_selectedDevice = 0;
    int m_hoveredSlot = -1;
};

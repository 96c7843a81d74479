/*
 * Lists the device's meters that the log map knows, lets the user tick and edit them, and sends
 * the ticked ones. Every row owns three property items bound to its own fields; after each change
 * the rows are gone through again, to show either the current or the new value and to enable the
 * Set button only while a meter is ticked. The packet is built after the dialog has closed but
 * before it is destroyed, as the rows live in it. The connection is tested before and after, since
 * it can drop while the dialog is open.
 */
#include "UI/Dialogs/SetMetersDialog.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Core/BackgroundExchanges.h"
#include "Model/Channels/LogMap.h"
#include "Model/DeviceLink.h"
#include "Model/Log/LogStore.h"
#include "Protocol/PacketBuilder.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>

namespace
{
struct eMeterChannel
{
    const char* name;
    const char* nameBefore81;
};

// In the order of the device's meter numbers.
constexpr eMeterChannel meterChannels[] = {
    {"ecu/metersOdometer", "ecu/odometer"},
    {"ecu/metersDistanceMeter", "ecu/distanceMeter"},
    {"ecu/metersEngWorkingHours", "ecu/engineHours"},
    {"ecu/metersEngHoursAtLoad", "ecu/hoursAtLoad"},
};

constexpr int decimals = 3;

// Cut towards zero, but not by the last bit of a product: 4.35 x 100 is 435.
int64_t toRaw(const eChannelDef& channel, double value)
{
    // The double product of 4.35 and 100 lies just below 435 and would be cut to 434; the
    // tolerance lifts it over. It is far too small to round 435.9 up. It takes the sign of the
    // value, so negative values are cut in the same way.
    constexpr double tolerance = 1e-6;
    const double raw = std::min<double>(value, channel.maxLimit) * channel.getDivider() / channel.getMultiplier();
    return saturate<int64_t>(raw + std::copysign(tolerance, raw));
}
}

eSetMetersDialog::eSetMetersDialog(wxWindow* parent) : ePropertyWindow(parent, "Set meters")
{
    for (uint8_t index = 0; index < std::size(meterChannels); ++index)
    {
        // A meter found under neither name gets no row, but its number stays used. If the second
        // one is missing, the rows carry the numbers 0, 2 and 3, so each value still goes to the
        // right meter.
        uint16_t channel = theLogMap->findChannel(meterChannels[index].name);
        if (channel == noChannel)
            channel = theLogMap->findChannel(meterChannels[index].nameBefore81);
        if (channel != noChannel)
            addMeterRow(channel, index);
    }

    auto* zeroAll = new wxButton{this, wxID_ANY, "&Zero all"};
    // The tab order follows creation, and the base class has already made its buttons; without
    // this, Tab would reach the button last.
    zeroAll->MoveAfterInTabOrder(grid());
    zeroAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onZeroAll(); });
    buttonSizer()->Insert(1, zeroAll, 0, wxALL, 5);
    okButton()->SetLabel("&Set");
    updateRows();
}

// A meter shows its current value or its new one, never both.
int eSetMetersDialog::getContentHeight() const
{
    // Each meter adds three items but shows two, so four meters take off four row heights.
    return ePropertyWindow::getContentHeight() - static_cast<int>(m_meterRows.size()) * grid()->GetRowHeight();
}

void eSetMetersDialog::addMeterRow(uint16_t channel, uint8_t meterIndex)
{
    const eChannelDef& def = theLogMap->getChannelDef(channel);
    const std::optional<double> current = theLogStore->getValueAtCursor(channel);

    // The items point at this row's fields and the grid points at the items, so a row must never
    // move. A deque leaves its elements in place when one is added at the end; a vector would not.
    eMeterRow& row = m_meterRows.emplace_back();
    row.meterIndex = meterIndex;
    row.channel = channel;
    // Without a logged value the new value starts at 0 and the current one reads "?".
    row.newValue = current.value_or(0);
    row.setItem.initBool("Set", &row.set);
    row.currentItem.initText("Current value", current ? formatDecimals(*current, decimals) : wxString{"?"}, true);
    row.newItem.initDouble("New value", &row.newValue, def.minLimit, def.maxLimit, 1, decimals);
    row.currentItem.units = row.newItem.units = def.getUnitName();

    addCategory(def.fullId);
    for (ePropertyItem* item : {&row.setItem, &row.currentItem, &row.newItem})
        addItem(item);
    enableItem(&row.currentItem, false);
}

void eSetMetersDialog::updateRows()
{
    for (eMeterRow& row : m_meterRows)
    {
        showItem(&row.currentItem, !row.set);
        showItem(&row.newItem, row.set);
    }
    okButton()->Enable(std::ranges::any_of(m_meterRows, &eMeterRow::set));
}

void eSetMetersDialog::onPropertyChanged(ePropertyItem*)
{
    updateRows();
}

void eSetMetersDialog::onZeroAll()
{
    grid()->ClearSelection();
    for (eMeterRow& row : m_meterRows)
    {
        row.set = true;
        row.newValue = 0;
        // The values were changed behind the grid's back, so it has to be told to show them.
        // Nothing is sent until the user presses Set.
        refreshItem(&row.setItem);
        refreshItem(&row.newItem);
    }
    updateRows();
}

bool eSetMetersDialog::sendMeters() const
{
    ePacketBuilder packet;
    for (const eMeterRow& row : m_meterRows)
    {
        // Meters without a tick are left out of the packet.
        if (!row.set)
            continue;
        packet.beginItem(eItem::setMeter);
        packet.appendU8(row.meterIndex);
        packet.appendU32(static_cast<uint32_t>(toRaw(theLogMap->getChannelDef(row.channel), row.newValue)));
        packet.endItem();
    }
    // Off the GUI thread and behind a progress: a unit that has stopped answering freezes no window while the
    // transport asks it again.
    eIDeviceLink& link = deviceLink();
    // The lambda borrows the packet and the link from this function, so the call must not return
    // before the sending is over.
    return awaitBehindProgress("Set meters", "Sending the meters to the device...",
                               [&] { return link.sendPacket(packet); });
}

void showSetMetersDialog(wxWindow* parent)
{
    if (!deviceLink().isConnected())
    {
        showMessageBox("Not connected");
        return;
    }
    eSetMetersDialog dialog{parent};
    if (dialog.showModal() != wxID_OK)
        return;
    // Tells a lost connection apart from a device that did not accept the packet.
    if (!deviceLink().isConnected())
        showErrorBox("Connection lost");
    else if (dialog.sendMeters())
        showMessageBox("OK", wxOK | wxICON_INFORMATION);
    else
        showErrorBox("FAILED");
}

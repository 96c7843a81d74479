/*
 * Polls two sources from one ticker, system events and messages from other instances, and turns
 * them into calls on the watched adapter. Events of other USB devices are dropped, and a message
 * counts only when it equals the hand-over text that findAllWindows sends.
 */
#include "Core/UsbNotifications.h"

#include "CAN/BrannocConnector.h"
#include "Common/Trace.h"
#include "Core/CommTimer.h"

namespace
{
// That of the link's timer, which starts the polling again when it starts.
constexpr int periodMs = eCommTimer::periodMs;
constexpr const char* handOverText = "halvorn:detachCanbusAdapter";
}

eUsbNotifications::eUsbNotifications(eIWatchedAdapter& adapter) : m_adapter{adapter}
{
    restartPolling();
    if (!m_systemEvents.watchesUsb())
        debugTrace("WARNING: USB device notifications are not available\n");
}

void eUsbNotifications::restartPolling()
{
    m_ticker.reset();
    // The callback keeps `this`, so the object must stay at its address while the ticker runs.
    m_ticker.emplace(periodMs, [this] { poll(); });
}

void eUsbNotifications::poll()
{
    // Returns before anything is taken, which leaves it for a later poll.
    if (m_adapter.isExchangeUnderWay())
        return;
    for (const eSystemEvent& event : m_systemEvents.take())
        onSystemEvent(event);
    m_instances.dispatch([this](const std::string& text) {
        debugTrace("Message from another instance: '%s'\n", wxString::FromUTF8(text));
        if (text == handOverText)
            m_adapter.releaseAdapterForOtherInstance();
    });
}

void eUsbNotifications::onSystemEvent(const eSystemEvent& event)
{
    using enum eSystemEvent::eKind;
    if (event.kind == UsbArrival || event.kind == UsbRemoval)
    {
        if (event.vendor != BrannocConnector::usbVendor || event.product != BrannocConnector::usbProduct)
            return;
        debugTrace(event.kind == UsbArrival ? "Brannoc: plugged in\n" : "Brannoc: unplugged\n");
    }
    // Every kind but arrival and resume suspends the adapter, and so would a newly added one.
    if (event.kind == UsbArrival || event.kind == Resume)
        m_adapter.resumeAdapter();
    else
        m_adapter.suspendAdapter();
}

void eUsbNotifications::findAllWindows()
{
    debugTrace("findAllWindows\n");
    debugTrace("L halvorn, res=%i\n", m_instances.sendToOthers(handOverText));
}

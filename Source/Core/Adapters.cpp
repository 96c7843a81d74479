/*
 * Owns the connectors and points m_current at the one in use. A failed probe leaves that pointer
 * where it was, so current() is valid even with nothing open.
 */
#include "Core/Adapters.h"

#include "CAN/BrannocConnector.h"
#include "CAN/Kvaser/KvaserConnector.h"
#include "CAN/PCAN/PeakConnector.h"
#include "CAN/SimulatedConnector.h"
#include "Protocol/LinkFrames.h"

static_assert(UsbInterface::commandId == canId::request);

eAdapters::eAdapters()
    : m_brannoc{std::make_unique<BrannocConnector>()}, m_peak{std::make_unique<PeakConnector>()},
      m_kvaser{std::make_unique<KvaserConnector>()},
      m_simulated{std::make_unique<SimulatedConnector>()}, m_current{m_peak.get()}
{
}

eAdapters::~eAdapters() = default;

std::array<UsbInterface*, 3> eAdapters::hardware()
{
    return {m_brannoc.get(), m_peak.get(), m_kvaser.get()};
}

bool eAdapters::isBrannocCurrent() const
{
    return m_current == m_brannoc.get();
}

eOpenResult eAdapters::probe()
{
    close();
    eOpenResult best = eOpenResult::Failed;
    for (UsbInterface* adapter : hardware())
    {
        // Keeps the greatest result, which needs Opened to be the highest value. With Busy above
        // Failed, the results Failed, Busy, Failed give Busy.
        best = std::max(best, adapter->open());
        if (best == eOpenResult::Opened)
        {
            m_current = adapter;
            // Only the adapter that opened gets the range.
            adapter->setAcceptanceRange(canId::reply, canId::logRest);
            break;
        }
    }
    return best;
}

void eAdapters::close()
{
    for (UsbInterface* adapter : hardware())
        adapter->close();
}

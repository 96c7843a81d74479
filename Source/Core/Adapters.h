#pragma once

#include "CAN/UsbInterface.h"
#include "Common/Single.h"

#include <memory>

class BrannocConnector;

// One connector of each kind, and which of them is in use. Its callers hold the adapter lock or have stopped the
// polling.
class eAdapters
{
public:
    eAdapters();
    ~eAdapters();

    // Closes all adapters, then opens the first that works and lets it receive the unit's replies.
    eOpenResult probe();
    void close();

    bool isOpen() const { return m_current->isOpen(); }
    UsbInterface& current() { return *m_current; }
    BrannocConnector& brannoc() { return *m_brannoc; }
    bool isBrannocCurrent() const;

    // The connectors of real adapters, in the order in which they are probed.
    std::array<UsbInterface*, 3> hardware();

private:
    std::unique_ptr<BrannocConnector> m_brannoc;
    std::unique_ptr<UsbInterface> m_peak;
    std::unique_ptr<UsbInterface> m_kvaser;
    std::unique_ptr<UsbInterface> m_simulated; // Never probed.
    UsbInterface* m_current;
};

inline eSingle<eAdapters> theAdapters;

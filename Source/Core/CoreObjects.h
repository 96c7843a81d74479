#pragma once

#include <memory>

// Owns the single objects of the link: `theAdapters`, `theCommThread`, `theTransport`, `theDeviceManager`,
// `theCommManager`, the firmware's and `theBackgroundExchanges`. Built after `eModelObjects`, whose packets it sends
// from then on.
class eCoreObjects
{
public:
    eCoreObjects();
    ~eCoreObjects();

private:
    struct eOwners;
    std::unique_ptr<eOwners> m_owners;
};

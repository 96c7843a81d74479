#include "Core/CoreObjects.h"

#include "Core/Adapters.h"
#include "Core/BackgroundExchanges.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildVersion.h"
#include "Core/Firmware/VersionPrompts.h"
#include "Core/LiveLink.h"
#include "Core/Transport.h"
#include "Protocol/Blowfish.h"

struct eCoreObjects::eOwners
{
    eSingleOwner<eAdapters> adapters{theAdapters};
    eSingleOwner<eTransport> transport{theTransport};
    eSingleOwner<eCommThread> commThread{theCommThread};
    eSingleOwner<eDeviceManager> deviceManager{theDeviceManager};
    eSingleOwner<eBlowfishContext> packageKey{theBlowfishContext};
    eSingleOwner<eBuildVersion> buildVersion{theBuildVersion};
    eSingleOwner<eVersionPrompts> versionPrompts{theVersionPrompts};
    eLiveLink link;
    eSingleOwner<eCommunication> communication{theCommManager};
    // Last: its threads end while the link they use still stands.
    eSingleOwner<eBackgroundExchanges> backgroundExchanges{theBackgroundExchanges};
};

eCoreObjects::eCoreObjects() : m_owners{std::make_unique<eOwners>()}
{
    theBuildVersion->load();
    theBlowfishContext->initFromSettings();
}

eCoreObjects::~eCoreObjects() = default;

#include "Core/CoreObjects.h"

#include "Core/Adapters.h"
#include "Core/BackgroundExchanges.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildVersion.h"
#include "Core/Firmware/VersionPrompts.h"
#include "Core/LiveLink.h"
#include "Core/PacketQueue.h"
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
    // Its thread sends through the transport and ends first.
    eSingleOwner<ePacketQueue> packetQueue{thePacketQueue};
    // Last: its threads end while the link they use still stands.
    eSingleOwner<eBackgroundExchanges> backgroundExchanges{theBackgroundExchanges};
};

eCoreObjects::eCoreObjects() : m_owners{std::make_unique<eOwners>()}
{
    theBuildVersion->load();
    theBlowfishContext->initFromSettings();
}

// The link closes while the queue of edits that it waits for still stands.
eCoreObjects::~eCoreObjects()
{
    theCommManager->shutdown();
}

#include "Model/DeviceLink.h"

#include "Protocol/PacketBuilder.h"

#include <utility>

bool eOfflineLink::sendPacketNoLock(ePacketBuilder& builder)
{
    const bool wasEmpty = builder.empty();
    builder.clear();
    return wasEmpty;
}

eDeviceLinkAttachment::eDeviceLinkAttachment(eIDeviceLink& link)
    : m_previous{std::exchange(theDeviceLinkSlot->link, &link)}
{
}

eDeviceLinkAttachment::~eDeviceLinkAttachment()
{
    theDeviceLinkSlot->link = m_previous;
}

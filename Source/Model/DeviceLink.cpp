/*
 * Offline, a packet is discarded and the result is true only if it was already empty; an
 * attachment swaps the link in use and puts the former one back when it ends.
 */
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
    // Nested attachments must end in reverse order, or this brings back a link already detached.
    theDeviceLinkSlot->link = m_previous;
}

wxString describeUnsent(int unsent)
{
    if (unsent <= 0)
        return {};
    const wxString count = unsent == 1 ? wxString{"1 change made after it was"}
                                       : wxString::Format("%i changes made after it were", unsent);
    return "\n" + count + " not sent either. The project keeps them.";
}

/*
 * Reads and clears the unit's OBD2 records through the transport and keeps a local image in step.
 * download and clear check the link and the adapter's use first, then change the image only after
 * the exchange succeeded.
 */
#include "Core/Diagnostics/Obd2Memory.h"

#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Protocol/ItemCodes.h"
#include "Protocol/PacketBuilder.h"

eObd2Memory::eResult eObd2Memory::download()
{
    if (!deviceLink().isConnected())
        return eResult::notConnected;
    if (theCommThread->isExchangeUnderWay())
        return eResult::busy;
    // Received into a local, so a failed read leaves m_area as it was.
    eObd2Area received{};
    if (!readArea(received))
        return eResult::failed;
    takeOver(received);
    return eResult::done;
}

bool eObd2Memory::readArea(eObd2Area& area)
{
    const eAdapterLock lock;
    return theTransport->requestBuffer(obd2::buffer, area, obd2::offset);
}

eObd2Memory::eResult eObd2Memory::clear()
{
    if (!deviceLink().isConnected())
        return eResult::notConnected;
    if (theCommThread->isExchangeUnderWay())
        return eResult::busy;
    if (!clearArea())
        return eResult::failed;
    cleared();
    return eResult::done;
}

bool eObd2Memory::clearArea()
{
    const eObd2Area zeroes{};
    ePacketBuilder builder;
    builder.beginItem(eItem::writeBuffer);
    // The offset goes ahead of the data, and the zeroes span a whole eObd2Area, the same stretch
    // that readArea requests.
    builder.appendU16(obd2::offset);
    builder.appendBytes(zeroes);
    builder.endItem();
    return theTransport->sendPacket(builder);
}

void eObd2Memory::cleared()
{
    m_area = {};
    // Zeroes are now what the unit holds, so the image counts as known without a read.
    m_known = true;
    ++m_clears;
}

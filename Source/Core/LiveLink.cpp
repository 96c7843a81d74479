/*
 * Hands the model's writes, lock requests and log calls to the comm manager, the comm thread, the
 * transport and the packet queue. A write goes out at once under the adapter lock, or through the
 * queue when there is one. Without a connected unit that holds a configuration, the builder is
 * emptied instead, and the call succeeds only if there was nothing to send.
 */
#include "Core/LiveLink.h"

#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/PacketQueue.h"
#include "Core/Transport.h"
#include "Model/Image/MemoryMap.h"
#include "Protocol/PacketBuilder.h"

// A bootloader holds no configuration.
bool eLiveLink::isConnected() const
{
    return theCommManager->isConnected() && !theCommManager->isInBootloader();
}

void eLiveLink::lockAdapter()
{
    // The wait comes before the lock, so packets queued earlier go out ahead of what is sent under
    // it. When the lock is already held, a nested call goes straight on.
    if (thePacketQueue && !theCommThread->holdsAdapterLock())
        thePacketQueue->waitUntilIdle();
    theCommThread->lockAdapter();
}

void eLiveLink::unlockAdapter()
{
    theCommThread->unlockAdapter();
}

bool eLiveLink::sendPacket(ePacketBuilder& builder)
{
    const eAdapterLock lock;
    return sendPacketNoLock(builder);
}

bool eLiveLink::sendPacketNoLock(ePacketBuilder& builder)
{
    if (!isConnected())
        return std::exchange(builder, {}).empty();
    // Noted before the send, which gets the builder by reference and may change it. The items are
    // counted only when the send succeeds.
    const ePacketBuilder::eItemSet items = builder.heldItems();
    const bool sent = theTransport->sendPacketNoLock(builder);
    if (sent)
        theCommManager->commands().countSent(items);
    return sent;
}

bool eLiveLink::queuePacket(ePacketBuilder& builder, eSendFailure onFailure)
{
    if (!isConnected())
    {
        // Has to see the builder before the next statement empties it.
        if (thePacketQueue)
            thePacketQueue->noteEditAfterLoss(builder);
        return std::exchange(builder, {}).empty();
    }
    // The queue counts what the unit acknowledged.
    return thePacketQueue ? thePacketQueue->send(builder, std::move(onFailure)) : sendPacket(builder);
}

bool eLiveLink::sendPacketAndRefreshLogBase(ePacketBuilder& builder)
{
    const bool sent = sendPacketNoLock(builder);
    // Checked whether or not the send succeeded. As with `sendPacketNoLock`, the adapter lock is
    // left to the caller.
    if (theMemoryMap->takeLayoutChanged())
        addBaseBufferToLogPackets();
    return sent;
}

void eLiveLink::drainLogQueue()
{
    theCommManager->liveLog().drainLogQueue();
}

void eLiveLink::discardPendingLogFrames()
{
    theCommManager->liveLog().discardPendingLogFrames();
}

void eLiveLink::waitForReadQueueEmpty()
{
    theCommManager->adapter().waitForReadQueueEmpty();
}

void eLiveLink::addBaseBufferToLogPackets()
{
    theCommManager->liveLog().addBaseBufferToLogPackets();
}

void eLiveLink::addRequestBufferToLogPackets()
{
    theCommManager->addRequestBufferToLogPackets();
}

void eLiveLink::setPasswordKey(bool enabled, eByteSpan password)
{
    theCommManager->access().setPasswordKey(enabled, password);
}

void eLiveLink::clearPasswordKey()
{
    theCommManager->access().clearPasswordKey();
}

void eLiveLink::goOffline()
{
    theCommManager->adapter().goOffline();
}

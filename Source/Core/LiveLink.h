/*
 * Declares the link through which the model reaches the unit; it keeps no connection state of its
 * own, and its overrides forward to the global link objects.
 */
#pragma once

#include "Model/DeviceLink.h"

// How the model's writes reach the connected unit.
class eLiveLink final : public eIDeviceLink
{
public:
    bool isConnected() const override;
    void lockAdapter() override;
    void unlockAdapter() override;
    bool sendPacket(ePacketBuilder& builder) override;
    bool sendPacketNoLock(ePacketBuilder& builder) override;
    bool queuePacket(ePacketBuilder& builder, eSendFailure onFailure) override;
    bool sendPacketAndRefreshLogBase(ePacketBuilder& builder) override;
    void drainLogQueue() override;
    void discardPendingLogFrames() override;
    void waitForReadQueueEmpty() override;
    void addBaseBufferToLogPackets() override;
    void addRequestBufferToLogPackets() override;
    void setPasswordKey(bool enabled, eByteSpan password) override;
    void clearPasswordKey() override;
    void goOffline() override;

private:
    // Built with a reference to this object and destroyed along with it, so the attachment never
    // outlives the link.
    eDeviceLinkAttachment m_attachment{*this};
};

// A device on the bus that drives a CAN keypad's LEDs: it answers each key state by lighting the LEDs of the key
// that is down, and darkens them all when none is. It answers a CANopen keypad on 0x180 + node with the LED frame
// on 0x200 + node, and a MoTeC/RaceGrade keypad on 0x506 + 16 n with one on 0x507 + 16 n. It is off the bus until
// it is plugged in, so that it acknowledges nobody else's frames.
#pragma once

#include "Simulator/BusNode.h"

class eKeypadPeer : public eBusNode
{
public:
    std::vector<eCanFrame> receive(const eCanFrame& frame) override;
    bool isOnBus() const override { return m_onBus; }
    void setOnBus(bool on) { m_onBus = on; }
    uint32_t bitRate() const override;

    int keyStatesSeen() const { return m_keyStates; }

private:
    bool m_onBus = false;
    int m_keyStates = 0;
};

// The one piece of hardware behind the three stand-in drivers: a socket that exchanges CAN frames. The environment
// variable VELLIX_CAN says which adapters are plugged in and to what, as "<brannoc|peak|kvaser>:<where>", several
// separated by commas. A path is the virtual bus's socket; any other word is a SocketCAN interface.
#pragma once

#include "Platform/Linux/CanWire.h"

class eCanPort
{
public:
    enum class eStatus
    {
        Opened,
        NotPluggedIn,
        Busy, // Another program has opened this adapter.
    };

    eStatus open(std::string_view adapter);
    void close();

    // False also after the other end has gone away.
    bool isOpen() const { return m_socket && !m_reader.isPeerGone(); }

    // Both hold across `close`. The bit rate of a SocketCAN interface is the system's to set.
    void setBitRate(uint32_t bitsPerSecond);
    void setListenOnly(bool on);

    // The identifier has 29 bits when `extended`.
    bool write(uint32_t id, bool extended, bool remote, const uint8_t* data, unsigned length);

    struct eReceived
    {
        bool error;
        bool unacknowledged; // Which error: nobody heard our frame. Otherwise one on the bus was garbled.
        uint32_t id;
        bool extended;
        bool remote;
        uint8_t length;
        std::array<uint8_t, CAN_MAX_DLEN> data;
        uint64_t timestampUs;
    };

    // Nothing when no frame is waiting.
    std::optional<eReceived> read();
    void flush();

private:
    bool send(const can_frame& frame);
    void announceSettings();

    eDescriptor m_claim;
    eDescriptor m_socket;
    eCanWireReader m_reader;
    eCanNodeSettings m_settings;
    bool m_virtualBus = false;
};

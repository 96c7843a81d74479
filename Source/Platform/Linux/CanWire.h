// What travels on the virtual bus's socket: a stream of Linux `can_frame`s. The bus reports errors as a CAN interface
// does, in frames with CAN_ERR_FLAG; towards the bus such a frame carries the node's settings.
#pragma once

#include "Platform/Linux/Socket.h"

#include <linux/can.h>
#include <linux/can/error.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

struct eCanNodeSettings
{
    static constexpr uint32_t defaultBitRate = 1'000'000;

    static eCanNodeSettings fromFrame(const can_frame& frame)
    {
        eCanNodeSettings settings;
        std::memcpy(&settings.bitRate, frame.data, sizeof bitRate);
        settings.listenOnly = frame.data[sizeof bitRate] != 0;
        return settings;
    }

    can_frame toFrame() const
    {
        can_frame frame{};
        frame.can_id = CAN_ERR_FLAG;
        frame.len = CAN_MAX_DLEN;
        std::memcpy(frame.data, &bitRate, sizeof bitRate);
        frame.data[sizeof bitRate] = listenOnly;
        return frame;
    }

    uint32_t bitRate = defaultBitRate;
    bool listenOnly = false;
};

// Takes whole frames from a non-blocking socket, many with one system call.
class eCanWireReader
{
public:
    // Nothing when no frame is waiting.
    std::optional<can_frame> next(const eDescriptor& socket)
    {
        if (m_end - m_begin < sizeof(can_frame))
            refill(socket);
        if (m_end - m_begin < sizeof(can_frame))
            return std::nullopt;
        can_frame frame;
        std::memcpy(&frame, &m_bytes[m_begin], sizeof frame);
        m_begin += sizeof frame;
        return frame;
    }

    bool isPeerGone() const { return m_peerGone; }

private:
    void refill(const eDescriptor& socket)
    {
        std::memmove(m_bytes.data(), m_bytes.data() + m_begin, m_end - m_begin);
        m_end -= std::exchange(m_begin, 0);
        const ssize_t count = ::recv(socket.get(), &m_bytes[m_end], m_bytes.size() - m_end, MSG_DONTWAIT);
        if (count > 0)
            m_end += static_cast<size_t>(count);
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            m_peerGone = true;
    }

    std::array<uint8_t, 256 * sizeof(can_frame)> m_bytes{};
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_peerGone = false;
};

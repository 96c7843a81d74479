#include "CAN/Drivers/CanPort.h"

#include <linux/can/raw.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace
{
// A real queue that stays full has nobody to acknowledge its frames; the virtual bus may only be short of processor
// time.
constexpr auto interfaceTimeout = std::chrono::milliseconds{50};
constexpr auto virtualBusTimeout = std::chrono::milliseconds{1000};

std::optional<std::string> placeOf(std::string_view adapter)
{
    const char* setting = std::getenv("VELLIX_CAN");
    std::istringstream entries{setting ? setting : ""};
    const std::string prefix = std::string{adapter} + ':';
    for (std::string entry; std::getline(entries, entry, ',');)
        if (entry.starts_with(prefix))
            return entry.substr(prefix.size());
    return std::nullopt;
}

eDescriptor openInterface(const std::string& name)
{
    eDescriptor socket{::socket(PF_CAN, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, CAN_RAW)};
    sockaddr_can address{};
    address.can_family = AF_CAN;
    address.can_ifindex = static_cast<int>(if_nametoindex(name.c_str()));
    if (!socket || address.can_ifindex == 0 ||
        bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return eDescriptor{};
    const can_err_mask_t errors = CAN_ERR_ACK | CAN_ERR_PROT | CAN_ERR_BUSOFF;
    setsockopt(socket.get(), SOL_CAN_RAW, CAN_RAW_ERR_FILTER, &errors, sizeof errors);
    return socket;
}
}

eCanPort::eStatus eCanPort::open(std::string_view adapter)
{
    close();
    const std::optional<std::string> place = placeOf(adapter);
    if (!place)
        return eStatus::NotPluggedIn;

    eDescriptor claim =
        openUnixSocket(SOCK_STREAM, abstractSocketName("vellix-adapter", std::string{adapter} + *place), bind);
    if (!claim)
        return eStatus::Busy;

    m_virtualBus = place->find('/') != std::string::npos;
    m_socket = m_virtualBus ? openUnixSocket(SOCK_STREAM, *place, connect) : openInterface(*place);
    if (!m_socket)
        return eStatus::NotPluggedIn;
    m_claim = std::move(claim);
    announceSettings();
    return eStatus::Opened;
}

void eCanPort::close()
{
    m_socket = eDescriptor{};
    m_claim = eDescriptor{};
    m_reader = {};
}

void eCanPort::setBitRate(uint32_t bitsPerSecond)
{
    m_settings.bitRate = bitsPerSecond;
    announceSettings();
}

void eCanPort::setListenOnly(bool on)
{
    m_settings.listenOnly = on;
    announceSettings();
}

void eCanPort::announceSettings()
{
    if (m_virtualBus)
        send(m_settings.toFrame());
}

bool eCanPort::write(uint32_t id, bool extended, bool remote, const uint8_t* data, unsigned length)
{
    if (m_settings.listenOnly || length > CAN_MAX_DLEN || id > (extended ? CAN_EFF_MASK : CAN_SFF_MASK))
        return false;
    can_frame frame{};
    frame.can_id = id | (extended ? CAN_EFF_FLAG : 0) | (remote ? CAN_RTR_FLAG : 0);
    frame.len = static_cast<uint8_t>(length);
    if (!remote)
        std::copy_n(data, length, frame.data);
    return send(frame);
}

bool eCanPort::send(const can_frame& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + (m_virtualBus ? virtualBusTimeout : interfaceTimeout);
    while (isOpen() && std::chrono::steady_clock::now() < deadline)
    {
        const ssize_t sent = ::send(m_socket.get(), &frame, sizeof frame, MSG_NOSIGNAL);
        if (sent >= 0)
            return sent == sizeof frame;
        // A CAN interface whose queue is full says ENOBUFS, and poll() does not wait for it.
        if (errno != EAGAIN && errno != ENOBUFS && errno != EINTR)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds{200});
    }
    return false;
}

std::optional<eCanPort::eReceived> eCanPort::read()
{
    const std::optional<can_frame> frame = isOpen() ? m_reader.next(m_socket) : std::nullopt;
    if (!frame)
        return std::nullopt;

    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const bool error = (frame->can_id & CAN_ERR_FLAG) != 0;
    eReceived received{
        .error = error,
        .unacknowledged = error && (frame->can_id & CAN_ERR_ACK) != 0,
        .id = frame->can_id & CAN_EFF_MASK,
        .extended = (frame->can_id & CAN_EFF_FLAG) != 0,
        .remote = (frame->can_id & CAN_RTR_FLAG) != 0,
        .length = std::min<uint8_t>(frame->len, CAN_MAX_DLEN),
        .data = {},
        .timestampUs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
    };
    std::copy_n(frame->data, received.length, received.data.begin());
    return received;
}

void eCanPort::flush()
{
    while (read())
    {
    }
}

/*
 * Carries CAN frames between simulated nodes and adapters connected through a Unix socket.
 * Whatever is sent, by a node, an adapter or `inject`, goes through `transmit`, which applies at
 * most one fault and queues the frame. `service` does the rest in a fixed order: it follows the
 * plugged-in state, accepts and reads adapters, delivers due frames, writes what is unsent, and
 * drops adapters that hung up. Answers join the same queue, so a whole exchange can finish within
 * one call.
 */
#include "Simulator/VirtualBus.h"

#include "Protocol/LinkFrames.h"

#include <filesystem>
#include <system_error>

namespace
{
// An adapter's receive queue. It holds the longest answer: a log sector that does not compress.
constexpr size_t maxUnsentBytes = 20480 * sizeof(can_frame);

can_frame toWire(const eCanFrame& frame)
{
    can_frame wire{};
    wire.can_id = frame.plainId() | (frame.isExtended() ? CAN_EFF_FLAG : 0) | (frame.remote ? CAN_RTR_FLAG : 0);
    wire.len = frame.dlc;
    std::ranges::copy(frame.data, wire.data);
    return wire;
}

// The flag bits are masked off the identifier, and the length is capped at 8 so that a larger one
// from the socket cannot read past the data.
eCanFrame fromWire(const can_frame& wire)
{
    const uint32_t id = (wire.can_id & CAN_EFF_MASK) | (wire.can_id & CAN_EFF_FLAG ? eCanFrame::extendedFlag : 0);
    eCanFrame frame = eCanFrame::withData(id, {wire.data, std::min<size_t>(wire.len, CAN_MAX_DLEN)});
    frame.remote = (wire.can_id & CAN_RTR_FLAG) != 0;
    return frame;
}

can_frame errorFrame(canid_t error)
{
    can_frame wire{};
    wire.can_id = CAN_ERR_FLAG | error;
    wire.len = CAN_ERR_DLC;
    return wire;
}
}

eVirtualBus::eVirtualBus(std::string socketPath) : m_socketPath{std::move(socketPath)}
{
    // A socket that nobody listens on was left by a simulator that was killed.
    if (std::filesystem::is_socket(m_socketPath) && !openUnixSocket(SOCK_STREAM, m_socketPath, connect))
        unlink(m_socketPath.c_str());
    // If somebody does listen on the path, its file stays and binding fails, so a second simulator
    // throws instead of taking over.
    listen();
    if (!m_listener)
        throw std::system_error(errno, std::generic_category(), m_socketPath);
}

eVirtualBus::~eVirtualBus()
{
    unlink(m_socketPath.c_str());
}

void eVirtualBus::listen()
{
    m_listener = openUnixSocket(SOCK_STREAM, m_socketPath, bind);
    if (m_listener)
        ::listen(m_listener.get(), SOMAXCONN);
}

std::vector<pollfd> eVirtualBus::descriptors() const
{
    // Room to write is asked for only while bytes are unsent; otherwise the poll would return at
    // once, again and again.
    std::vector<pollfd> descriptors{{m_listener.get(), POLLIN, 0}};
    for (const eAdapter& adapter : m_adapters)
        descriptors.push_back(
            {adapter.socket.get(), static_cast<short>(POLLIN | (adapter.unsent.empty() ? 0 : POLLOUT)), 0});
    return descriptors;
}

void eVirtualBus::service()
{
    // `setAdaptersPluggedIn` only sets a flag, which takes effect here. While the listener cannot
    // be opened, each call tries again.
    if (m_adaptersPluggedIn && !m_listener)
        listen();
    else if (!m_adaptersPluggedIn && m_listener)
    {
        unlink(m_socketPath.c_str());
        m_listener = eDescriptor{};
        m_adapters.clear();
    }
    // Non-blocking sockets keep a slow adapter from stalling the bus.
    while (eDescriptor socket{accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)})
        m_adapters.push_back({std::move(socket)});

    for (eAdapter& adapter : m_adapters)
        readFrom(adapter);
    // Only the front is looked at, so a delayed frame holds back those behind it. Without a delay
    // `due` is the clock's epoch, which has passed. Delivery may append answers meanwhile; a deque
    // keeps the reference to its front valid then.
    while (!m_transmissions.empty() && m_transmissions.front().due <= std::chrono::steady_clock::now())
    {
        deliver(m_transmissions.front());
        m_transmissions.pop_front();
    }
    for (eAdapter& adapter : m_adapters)
        writeTo(adapter);
    // Removal comes last, so frames read from an adapter before it hung up are still queued for
    // the others.
    m_adapters.remove_if([](const eAdapter& adapter) { return adapter.reader.isPeerGone(); });
}

void eVirtualBus::readFrom(eAdapter& adapter)
{
    while (const auto wire = adapter.reader.next(adapter.socket))
    {
        // An error frame from an adapter carries its settings. They apply in stream order: frames
        // behind it use the new bit rate, those already queued keep the old one.
        if (wire->can_id & CAN_ERR_FLAG)
            adapter.settings = eCanNodeSettings::fromFrame(*wire);
        else if (!adapter.settings.listenOnly)
            transmit({fromWire(*wire), &adapter, adapter.settings.bitRate});
    }
}

void eVirtualBus::inject(const eCanFrame& frame, uint32_t bitRate)
{
    // Without a sender no node or adapter is left out, and nobody is told of a missing
    // acknowledgement.
    transmit({frame, nullptr, bitRate});
}

void eVirtualBus::dropNextAcknowledgement()
{
    // The fault waits through other frames until an accepting reply comes, and is then used up.
    addFault({eFrameFault::eKind::Drop, [](const eCanFrame& frame) {
                  const auto header = eReplyHeader::decode(frame.data);
                  return frame.id == canId::reply && header && header->status == eReplyStatus::Accepted;
              }});
}

void eVirtualBus::transmit(eTransmission transmission)
{
    if (monitor)
        monitor(transmission.frame);
    // The first matching fault with a count left is the only one applied. One that is used up
    // stays in the list without effect.
    const auto fault = std::ranges::find_if(
        m_faults, [&](const eFrameFault& fault) { return fault.count > 0 && fault.matches(transmission.frame); });
    if (fault != m_faults.end())
    {
        --fault->count;
        switch (fault->kind)
        {
        case eFrameFault::eKind::Drop: return;
        // The second copy is queued below.
        case eFrameFault::eKind::Duplicate: m_transmissions.push_back(transmission); break;
        // A last byte of 0x10 becomes 0x11. The lower bound keeps the index from going negative
        // for a frame without data.
        case eFrameFault::eKind::Corrupt: transmission.frame.data[std::max(transmission.frame.dlc - 1, 0)] ^= 1; break;
        case eFrameFault::eKind::Delay:
            transmission.due = std::chrono::steady_clock::now() + std::chrono::milliseconds{fault->delayMs};
            break;
        }
    }
    m_transmissions.push_back(transmission);
}

void eVirtualBus::deliver(const eTransmission& transmission)
{
    bool acknowledged = false;
    for (eBusNode* node : m_nodes)
    {
        if (node == transmission.sender || !node->isOnBus() || node->bitRate() != transmission.bitRate)
            continue;
        acknowledged = true;
        std::vector<eCanFrame> answer = node->receive(transmission.frame);
        // Not called for a node that stays silent, so it cannot make up an answer there.
        if (forge && !answer.empty())
            answer = forge(transmission.frame, std::move(answer));
        // Queued rather than delivered here, so every receiver gets the request before its answer.
        for (const eCanFrame& frame : answer)
            transmit({frame, node, node->bitRate()});
    }

    eAdapter* sender = nullptr;
    for (eAdapter& adapter : m_adapters)
    {
        const bool sameRate = adapter.settings.bitRate == transmission.bitRate;
        if (&adapter == transmission.sender)
            sender = &adapter;
        else
        {
            // At another bit rate an adapter sees a protocol error in place of the frame.
            queueFor(adapter, sameRate ? toWire(transmission.frame) : errorFrame(CAN_ERR_PROT));
            // A listen-only adapter receives the frame but does not acknowledge it, so a sender
            // with no other partner gets an error.
            acknowledged |= sameRate && !adapter.settings.listenOnly;
        }
    }
    if (sender && !acknowledged)
        queueFor(*sender, errorFrame(CAN_ERR_ACK));
}

void eVirtualBus::queueFor(eAdapter& adapter, const can_frame& frame)
{
    // A frame is queued whole or not at all, which keeps the byte stream aligned to frames.
    if (adapter.unsent.size() < maxUnsentBytes)
        eByteWriter{adapter.unsent}.bytes({reinterpret_cast<const uint8_t*>(&frame), sizeof frame});
}

void eVirtualBus::writeTo(eAdapter& adapter)
{
    if (adapter.unsent.empty())
        return;
    // The flag makes a closed peer an error here instead of a signal that ends the process. What
    // was not sent stays queued, even part of a frame.
    const ssize_t sent = send(adapter.socket.get(), adapter.unsent.data(), adapter.unsent.size(), MSG_NOSIGNAL);
    if (sent > 0)
        adapter.unsent.erase(adapter.unsent.begin(), adapter.unsent.begin() + sent);
}

/*
 * Each instance listens on the first free one of 32 numbered local sockets. To send, an instance
 * tries every slot but its own, passes one text per connection and waits for one byte in answer.
 * The receiver gives that byte from dispatch, so it must call dispatch regularly or senders run
 * into their timeout.
 */
#include "Platform/InstanceMessages.h"

#include "Platform/Linux/Socket.h"

#include <array>
#include <cstdlib>

namespace
{
constexpr int maxInstances = 32;
constexpr size_t maxTextSize = 255;
constexpr int answerTimeoutMs = 3000;
constexpr int textTimeoutMs = 200;

// Instances with homes of their own are strangers to each other.
std::string slotName(int slot)
{
    const char* home = std::getenv("VELLIX_HOME");
    return abstractSocketName("vellix-instance",
                              std::to_string(getuid()) + '/' + std::to_string(slot) + '/' + (home ? home : ""));
}

// The kernel supplies the peer's user, so this does not depend on the user number in the socket's
// name, which any process could use.
bool isSameUser(const eDescriptor& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}
}

struct eInstanceMessages::eState
{
    eDescriptor listener;
    int slot = -1;
};

eInstanceMessages::eInstanceMessages() : m_state{std::make_unique<eState>()}
{
    for (int slot = 0; slot < maxInstances; ++slot)
    {
        // A name that is in use cannot be bound again, which moves this instance on to the next
        // slot. With all 32 taken, the slot stays -1: the instance has no listener but can still
        // send to every slot.
        eDescriptor socket = openUnixSocket(SOCK_SEQPACKET, slotName(slot), bind);
        if (socket && listen(socket.get(), maxInstances) == 0)
        {
            *m_state = {std::move(socket), slot};
            return;
        }
    }
}

eInstanceMessages::~eInstanceMessages() = default;

int eInstanceMessages::sendToOthers(const std::string& text)
{
    int handled = 0;
    for (int slot = 0; slot < maxInstances; ++slot)
    {
        if (slot == m_state->slot)
            continue;
        const eDescriptor other = openUnixSocket(SOCK_SEQPACKET, slotName(slot), connect);
        // The final zero goes along as the mark of a complete text: "open" travels as 5 bytes.
        if (!other || !isSameUser(other) || send(other.get(), text.c_str(), text.size() + 1, MSG_NOSIGNAL) < 0)
            continue;
        char answer = 0;
        if (other.waitFor(POLLIN, answerTimeoutMs) && recv(other.get(), &answer, 1, 0) == 1)
            ++handled;
    }
    return handled;
}

void eInstanceMessages::dispatch(const std::function<void(const std::string&)>& handler)
{
    // Asked first, because an accept that finds nobody waiting still makes and drops a socket in the kernel, and this
    // runs ten times a second.
    while (m_state->listener.waitFor(POLLIN, 0))
    {
        const eDescriptor sender{accept4(m_state->listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)};
        if (!sender)
            break;
        // A peer that connects and stays silent holds up this loop for 200 ms at most.
        if (!isSameUser(sender) || !sender.waitFor(POLLIN, textTimeoutMs))
            continue;
        std::array<char, maxTextSize + 1> text{};
        const ssize_t size = recv(sender.get(), text.data(), text.size(), 0);
        // A text of more than 255 bytes is cut to the buffer, loses its zero and does not reach
        // the handler.
        if (size > 0 && text[size - 1] == '\0')
            handler(std::string(text.data(), size - 1));
        const char answer = 1;
        // Sent after the handler returns, so the sender's wait includes the handler's work. A
        // sender that has gone must not raise SIGPIPE here.
        send(sender.get(), &answer, 1, MSG_NOSIGNAL);
    }
}

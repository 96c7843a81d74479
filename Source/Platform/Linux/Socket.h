// The little that everything with a socket needs. Header only, because the driver libraries link nothing of ours.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class eDescriptor
{
public:
    explicit eDescriptor(int descriptor = -1) : m_descriptor{descriptor} {}
    eDescriptor(eDescriptor&& other) noexcept : m_descriptor{std::exchange(other.m_descriptor, -1)} {}
    eDescriptor& operator=(eDescriptor other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~eDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    explicit operator bool() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }

    // Whether POLLIN or POLLOUT came true in time.
    bool waitFor(short event, int timeoutMs) const
    {
        pollfd request{m_descriptor, event, 0};
        return ::poll(&request, 1, timeoutMs) > 0 && (request.revents & event) != 0;
    }

private:
    int m_descriptor;
};

// A name that exists only while a socket is bound to it, so that a crash leaves nothing behind.
inline std::string abstractSocketName(std::string_view kind, std::string_view key)
{
    return '\0' + std::string{kind} + '-' + std::to_string(std::hash<std::string_view>{}(key));
}

// A non-blocking Unix socket, handed to `bind` or `connect` with the name. None when that fails; errno tells why.
inline eDescriptor openUnixSocket(int type, const std::string& name, int (*attach)(int, const sockaddr*, socklen_t))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path)
    {
        errno = ENAMETOOLONG;
        return eDescriptor{};
    }
    name.copy(address.sun_path, name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());

    eDescriptor socket{::socket(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (socket && attach(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0)
        return socket;
    return eDescriptor{};
}

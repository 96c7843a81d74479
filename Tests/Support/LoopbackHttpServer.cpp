/*
 * One thread takes a connection, reads the request's head, looks up the path, writes the answer
 * and closes the connection before it accepts the next. The responses and the list of requests are
 * shared with the test's thread under one mutex. The stop flag is atomic and is also announced
 * through a condition variable, so that stalls and drips end early. A path must be given to serve
 * before the client asks for it, or the answer is the 404.
 */
#include "Support/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int pollMs = 20;
constexpr int requestTimeoutMs = 2000;
constexpr size_t maxRequestBytes = 16384;

// False when the client went away.
bool sendAll(int connection, std::string_view bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL makes a write to a closed connection fail here instead of raising SIGPIPE,
        // which would end the process. One call may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The client has closed its end: a read would give the end of the stream, or the connection is gone.
bool clientLeft(int connection)
{
    pollfd peer{connection, POLLIN, 0};
    if (::poll(&peer, 1, 0) <= 0)
        return false;
    if (peer.revents & (POLLHUP | POLLERR))
        return true;
    char byte;
    // Peeking leaves waiting bytes in the queue, and a result of 0 means the end of the stream.
    return ::recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

const char* reasonOf(int status)
{
    return status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
}
} // namespace

std::string listingPage(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string page =
        "<html><head><title>Index</title></head><body><table>\n"
        "<tr><th><a href=\"?C=N;O=D\">Name</a></th><th><a href=\"?C=M;O=A\">Last modified</a></th></tr>\n"
        "<tr><td></td><td><a href=\"/\">Parent Directory</a></td><td>&nbsp;</td></tr>\n";
    for (const auto& [name, date] : files)
        page += "<tr><td><img src=\"/icons/file.gif\"></td><td><a href=\"" + name + "\">" + name +
                "</a></td><td align=\"right\">" + date + "  </td><td>1.2K</td></tr>\n";
    return page + "</table></body></html>\n";
}

eLoopbackHttpServer::eLoopbackHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    // The port in the zeroed address is 0, so bind picks a free one and getsockname writes it
    // back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&where), &size) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    m_port = ntohs(where.sin_port);
    m_thread = std::thread([this] { run(); });
}

eLoopbackHttpServer::~eLoopbackHttpServer()
{
    {
        // Setting the flag under the mutex keeps a waiter from testing it, missing the
        // notification and sleeping its full time.
        std::lock_guard lock{m_mutex};
        m_stop = true;
    }
    m_stopped.notify_all();
    // The listener may be closed only after this, as run still polls it.
    m_thread.join();
    ::close(m_listener);
}

void eLoopbackHttpServer::serve(const std::string& path, eResponse response)
{
    std::lock_guard lock{m_mutex};
    m_responses[path] = std::move(response);
}

std::string eLoopbackHttpServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

std::vector<std::string> eLoopbackHttpServer::requests() const
{
    std::lock_guard lock{m_mutex};
    return m_requests;
}

void eLoopbackHttpServer::run()
{
    while (!m_stop)
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, pollMs) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void eLoopbackHttpServer::answer(int connection)
{
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(requestTimeoutMs);
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < maxRequestBytes)
    {
        if (m_stop || std::chrono::steady_clock::now() > deadline)
            return;
        pollfd reading{connection, POLLIN, 0};
        if (::poll(&reading, 1, pollMs) <= 0)
            continue;
        char chunk[1024];
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        request.append(chunk, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t pathStart = request.find(' ') + 1;
    // For "GET /a HTTP/1.1" the start is 4 and the end 6, which gives "/a". Without a space, npos
    // + 1 wraps to 0, no end is found and the path is empty.
    const size_t pathEnd = request.find(' ', pathStart);
    const std::string path =
        pathEnd == std::string::npos ? std::string{} : request.substr(pathStart, pathEnd - pathStart);

    eResponse response{"Not found", 404};
    {
        std::unique_lock lock{m_mutex};
        m_requests.push_back(path);
        if (auto found = m_responses.find(path); found != m_responses.end())
            response = found->second;
        // The wait releases the mutex, so the test can call serve and requests during a stall. It
        // gives true only when the server stops, and then the client gets no answer.
        if (response.stallMs > 0 &&
            m_stopped.wait_for(lock, std::chrono::milliseconds(response.stallMs), [this] { return m_stop.load(); }))
            return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonOf(response.status) + "\r\n";
    head += "Content-Type: text/html\r\nConnection: close\r\n";
    if (response.announceLength)
    {
        // With a body of 10 bytes and an announced length of 100, the client waits for 90 bytes
        // that are not sent.
        const long long length =
            response.announcedLength >= 0 ? response.announcedLength : static_cast<long long>(response.body.size());
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    if (!sendAll(connection, head + "\r\n") || !sendBody(connection, response))
        ++m_abandoned;
}

bool eLoopbackHttpServer::pause(int ms)
{
    std::unique_lock lock{m_mutex};
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

bool eLoopbackHttpServer::sendBody(int connection, const eResponse& response)
{
    const std::string_view body = response.body;
    // A body of 10 bytes with silentAfter 3 gives 3. A value past the end is cut to the body's
    // size, so nothing is held back.
    const size_t loud =
        response.silentAfter < 0 ? body.size() : std::min(body.size(), static_cast<size_t>(response.silentAfter));
    if (response.dripMs <= 0 && !sendAll(connection, body.substr(0, loud)))
        return false;
    // The pause stands between bytes and not before the first: 5 bytes at 10 ms take about 40 ms.
    // Each step looks for a departed client first, since a send can still succeed after the other
    // end has closed.
    for (size_t i = 0; response.dripMs > 0 && i < loud; ++i)
    {
        if ((i > 0 && !pause(response.dripMs)) || clientLeft(connection) || !sendAll(connection, body.substr(i, 1)))
            return m_stop; // Stopping the server is no client leaving.
    }
    if (loud == body.size())
        return true;
    // Silent until the client gives up.
    while (!clientLeft(connection))
        if (!pause(pollMs))
            return true;
    return false;
}

// A small HTTP server on 127.0.0.1 for tests: it serves what the test gives it, one request at a time, from its own
// thread, and stops when it is destroyed. Unknown paths get 404.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A folder listing as file servers write it: a header row, the parent folder's row, then one row per (name, date)
// with the link in the second cell and the date in the third.
std::string listingPage(const std::vector<std::pair<std::string, std::string>>& files);

class eLoopbackHttpServer
{
public:
    struct eResponse
    {
        std::string body;
        int status = 200;
        bool announceLength = true;     // Without it the content ends when the connection closes.
        long long announcedLength = -1; // -1: the body's own length.
        int stallMs = 0;                // Before the answer.
        int dripMs = 0;                 // Between one byte of the body and the next.
        long long silentAfter = -1;     // Bytes of the body sent before the server says nothing more.
    };

    eLoopbackHttpServer();
    ~eLoopbackHttpServer();

    // Path as requested, with its leading "/".
    void serve(const std::string& path, eResponse response);
    void serve(const std::string& path, const std::string& body) { serve(path, eResponse{body}); }

    // "http://127.0.0.1:<port>/"
    std::string address() const;
    // The paths asked for so far, in order.
    std::vector<std::string> requests() const;
    // The answers whose client went away before the server had sent all of the body.
    int abandoned() const { return m_abandoned; }

private:
    void run();
    void answer(int connection);
    // Sends the body as the response says; false when the client went away first.
    bool sendBody(int connection, const eResponse& response);
    // Waits that long, or until the server stops; false when it stopped.
    bool pause(int ms);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_abandoned{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<std::string, eResponse> m_responses;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

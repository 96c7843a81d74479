// Fetches folder listings and files from a device file server into one bounded buffer. Every failure is shown to the
// user at once, with its reason; callers only decide what to show next. A window runs each transfer on a thread of
// its own and shows its progress, with a Cancel that ends it at once; a transfer that falls silent fails.
#pragma once

#include "SmallDevice/LinkParser.h"

#include "Common/Bytes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Why an address could not be opened; the numbers are those the messages have always named.
enum class eUrlError : unsigned
{
    none = 0,
    syntax = 1,
    noProtocol = 2,
    noHost = 3,
    noPath = 4,
    connection = 5,
    protocol = 6,
};

// What the user is told is being fetched: the last part of the path, "dev_1.9.bin" or "device9/".
wxString downloadName(const wxString& address);

// "NOERR" to "PROTOERR", or "ERR_<code>".
wxString urlErrorName(unsigned code);

struct eDownloadOutcome
{
    enum eStatus
    {
        done,
        urlFailed,   // `error` says why.
        noStream,    // The server answered without the file.
        sizeUnknown, // The server did not say how big the file is.
        tooLarge,    // `size` is what the server reported.
        readFailed,  // The transfer broke off, fell silent, or sent more than it announced.
        cancelled,   // By the user.
    };
    eStatus status = done;
    unsigned error = 0;
    uint64_t size = 0;
};

// What a running transfer and the one who waits for it share: how far it got, and the user's Cancel. Any thread.
class eDownloadControl
{
public:
    // Ends the transfer at once.
    void cancel();
    bool cancelled() const { return m_cancelled; }

    uint64_t received() const { return m_received; }
    // What the server announced, once it has.
    std::optional<uint64_t> expected() const;

    // For the downloader.
    void report(uint64_t received, std::optional<uint64_t> expected);
    // Called by `cancel`, from the thread that cancels, to wake a transfer that waits for the network.
    void setWake(std::function<void()> wake);

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<uint64_t> m_received{0};
    std::atomic<int64_t> m_expected{-1};
    std::mutex m_wakeLock; // Held while `m_wake` is set, changed or called.
    std::function<void()> m_wake;
};

// One whole download.
class eIDownloader
{
public:
    virtual ~eIDownloader() = default;

    // Replaces `into` with the content at the address. A content larger than `limit` is not read. Reports its
    // progress to `control` and ends soon after it is cancelled.
    virtual eDownloadOutcome fetch(const wxString& address, eBytes& into, size_t limit, eDownloadControl& control) = 0;
};

// HTTP and HTTPS, certificates checked, redirects followed to HTTP and HTTPS only. A transfer takes as long as it
// needs while bytes keep coming; one that receives nothing for the stall time-out fails.
class eCurlDownloader : public eIDownloader
{
public:
    static constexpr long defaultConnectTimeoutMs = 10000;
    static constexpr long defaultStallTimeoutMs = 5000;

    explicit eCurlDownloader(long connectTimeoutMs = defaultConnectTimeoutMs,
                             long stallTimeoutMs = defaultStallTimeoutMs);

    eDownloadOutcome fetch(const wxString& address, eBytes& into, size_t limit, eDownloadControl& control) override;

private:
    long m_connectTimeoutMs;
    long m_stallTimeoutMs;
};

// Runs a transfer and waits for its end. A window runs it on a thread of its own while its event loop goes on, and
// shows its progress with a Cancel; without one it runs on the calling thread.
class eIDownloadRunner
{
public:
    using eTransfer = std::function<eDownloadOutcome(eDownloadControl&)>;

    virtual ~eIDownloadRunner() = default;

    // `name` is what the user is told is being fetched.
    virtual eDownloadOutcome run(const wxString& name, const eTransfer& transfer) = 0;
};

// The listings and files of the device file server, read into the one download buffer.
class eTSServerDownloads
{
public:
    static constexpr size_t bufferSize = 1052676;

    explicit eTSServerDownloads(eIDownloader& downloader) : m_downloader(downloader) {}

    // Until it is set back (nullptr: on the calling thread); the previous one.
    eIDownloadRunner* setRunner(eIDownloadRunner* runner) { return std::exchange(m_runner, runner); }

    // Empties the list first; false when the listing could not be fetched.
    bool downloadFileList(std::vector<eTSLink>& links, const wxString& address);

    // The save path when the file was written there, the address when no save path was given (the bytes are then in
    // `lastDownload`), or an empty text on failure. The save path's folder is made when it is missing.
    wxString downloadFile(const wxString& savePath, const wxString& address);

    eByteSpan lastDownload() const { return {m_buffer.data(), m_size}; }

private:
    // Shows the failure with the kind of download ("file list", "file") in its text.
    bool fetch(const wxString& address, const char* what);

    eIDownloader& m_downloader;
    eIDownloadRunner* m_runner = nullptr;
    eBytes m_buffer;
    size_t m_size = 0;
};

// Gives the downloads a runner while it lives.
class eScopedDownloadRunner
{
public:
    eScopedDownloadRunner(eTSServerDownloads& downloads, eIDownloadRunner& runner)
        : m_downloads(downloads), m_previous(downloads.setRunner(&runner))
    {
    }
    ~eScopedDownloadRunner() { m_downloads.setRunner(m_previous); }
    eScopedDownloadRunner(const eScopedDownloadRunner&) = delete;
    eScopedDownloadRunner& operator=(const eScopedDownloadRunner&) = delete;

private:
    eTSServerDownloads& m_downloads;
    eIDownloadRunner* m_previous;
};

// The program's downloads, through libcurl; made on first use.
eTSServerDownloads& serverDownloads();

// Text of a listing or a page: UTF-8, or ISO 8859-1 where the bytes are not UTF-8.
wxString decodeServerText(eByteSpan bytes);

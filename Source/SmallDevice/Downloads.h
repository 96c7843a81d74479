// Fetches folder listings and files from a device file server into one bounded buffer. Every failure is shown to the
// user at once, with its reason; callers only decide what to show next. Downloads block the calling thread.
#pragma once

#include "SmallDevice/LinkParser.h"

#include "Common/Bytes.h"

#include <memory>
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
        readFailed,  // The transfer broke off, or sent more than it announced.
    };
    eStatus status = done;
    unsigned error = 0;
    uint64_t size = 0;
};

// One whole download.
class eIDownloader
{
public:
    virtual ~eIDownloader() = default;

    // Replaces `into` with the content at the address. A content larger than `limit` is not read.
    virtual eDownloadOutcome fetch(const wxString& address, eBytes& into, size_t limit) = 0;
};

// HTTP and HTTPS, certificates checked, redirects followed to HTTP and HTTPS only.
class eCurlDownloader : public eIDownloader
{
public:
    static constexpr long defaultConnectTimeoutMs = 10000;
    static constexpr long defaultTimeoutMs = 60000;

    explicit eCurlDownloader(long connectTimeoutMs = defaultConnectTimeoutMs, long timeoutMs = defaultTimeoutMs);

    eDownloadOutcome fetch(const wxString& address, eBytes& into, size_t limit) override;

private:
    long m_connectTimeoutMs;
    long m_timeoutMs;
};

// The listings and files of the device file server, read into the one download buffer.
class eTSServerDownloads
{
public:
    static constexpr size_t bufferSize = 1052676;

    explicit eTSServerDownloads(eIDownloader& downloader) : m_downloader(downloader) {}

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
    eBytes m_buffer;
    size_t m_size = 0;
};

// The program's downloads, through libcurl; made on first use.
eTSServerDownloads& serverDownloads();

// Text of a listing or a page: UTF-8, or ISO 8859-1 where the bytes are not UTF-8.
wxString decodeServerText(eByteSpan bytes);

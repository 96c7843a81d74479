#include "SmallDevice/Downloads.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/SharedLibrary.h"
#include "Common/Trace.h"
#include "Platform/Folders.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <string_view>
#include <wx/filename.h>

namespace
{
using eClock = std::chrono::steady_clock;

constexpr int curlInterfaceVersion = 4;

// libcurl's calls that a download makes, from the library opened on the first download: linked to the program, it and
// the libraries that it needs would load with every start.
struct eCurl
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
};

// Null when the library cannot be opened or lacks a call. Opened and initialised once, and never closed.
const eCurl* curl()
{
    static const std::unique_ptr<const eCurl> loaded = [] {
        const wxString name = systemLibraryName("curl", curlInterfaceVersion);
        static const eSharedLibrary library{name, wxDL_NOW | wxDL_QUIET};
        if (!library.isLoaded())
        {
            debugTrace("%s cannot be opened\n", name);
            return std::unique_ptr<const eCurl>{};
        }
        auto calls = std::make_unique<eCurl>();
        const bool resolved[] = {
            library.resolve(calls->globalInit, "curl_global_init"),
            library.resolve(calls->easyInit, "curl_easy_init"),
            library.resolve(calls->easyCleanup, "curl_easy_cleanup"),
            library.resolve(calls->easySetopt, "curl_easy_setopt"),
            library.resolve(calls->easyGetinfo, "curl_easy_getinfo"),
            library.resolve(calls->multiInit, "curl_multi_init"),
            library.resolve(calls->multiCleanup, "curl_multi_cleanup"),
            library.resolve(calls->multiAddHandle, "curl_multi_add_handle"),
            library.resolve(calls->multiRemoveHandle, "curl_multi_remove_handle"),
            library.resolve(calls->multiPerform, "curl_multi_perform"),
            library.resolve(calls->multiPoll, "curl_multi_poll"),
            library.resolve(calls->multiWakeup, "curl_multi_wakeup"),
            library.resolve(calls->multiInfoRead, "curl_multi_info_read"),
        };
        if (!std::ranges::all_of(resolved, std::identity{}) || calls->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return std::unique_ptr<const eCurl>{};
        return std::unique_ptr<const eCurl>{std::move(calls)};
    }();
    return loaded.get();
}

// How often a transfer that waits for the network looks at its stall time-out, in ms. Cancel wakes it sooner.
constexpr int pollMs = 100;

// What the callbacks know of the transfer.
struct eTransfer
{
    CURL* handle = nullptr;
    eBytes* into = nullptr;
    size_t limit = 0;
    eDownloadControl* control = nullptr;
    bool checked = false;
    eDownloadOutcome outcome;
    eClock::time_point lastByte = eClock::now();
};

// The first bytes of the content: the headers are in, so the status and the announced size are known.
bool checkAnnounced(eTransfer& transfer)
{
    transfer.checked = true;
    long status = 0;
    curl()->easyGetinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl()->easyGetinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (status >= 400)
        transfer.outcome.status = eDownloadOutcome::noStream;
    else if (length < 0)
        transfer.outcome.status = eDownloadOutcome::sizeUnknown;
    else if (static_cast<uint64_t>(length) > transfer.limit)
        transfer.outcome = {eDownloadOutcome::tooLarge, 0, static_cast<uint64_t>(length)};
    else
    {
        transfer.outcome.size = static_cast<uint64_t>(length);
        transfer.into->reserve(static_cast<size_t>(length));
        transfer.control->report(0, transfer.outcome.size);
        return true;
    }
    return false;
}

size_t receive(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<eTransfer*>(user);
    const size_t bytes = size * count;
    transfer.lastByte = eClock::now();
    if (!transfer.checked && !checkAnnounced(transfer))
        return 0; // Ends the transfer.
    // A server that sends more than it announced is not believed.
    if (transfer.into->size() + bytes > transfer.outcome.size)
    {
        transfer.outcome.status = eDownloadOutcome::readFailed;
        return 0;
    }
    transfer.into->insert(transfer.into->end(), data, data + bytes);
    transfer.control->report(transfer.into->size(), transfer.outcome.size);
    return bytes;
}

// Header lines are bytes too: a server that answers slowly is not silent.
size_t receiveHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<eTransfer*>(user)->lastByte = eClock::now();
    return size * count;
}

eUrlError urlErrorOf(CURLcode code)
{
    switch (code)
    {
    case CURLE_URL_MALFORMAT: return eUrlError::syntax;
    case CURLE_UNSUPPORTED_PROTOCOL: return eUrlError::noProtocol;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return eUrlError::noHost;
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: return eUrlError::connection;
    default: return eUrlError::protocol;
    }
}

// Runs the transfer of one easy handle in a multi handle of its own, so that a Cancel from another thread wakes it.
// Ends with the transfer's own result, or with CURLE_ABORTED_BY_CALLBACK when it was cancelled and
// CURLE_OPERATION_TIMEDOUT when it fell silent.
CURLcode perform(eTransfer& transfer, long stallTimeoutMs)
{
    std::unique_ptr<CURLM, decltype(eCurl::multiCleanup)> multi{curl()->multiInit(), curl()->multiCleanup};
    if (!multi || curl()->multiAddHandle(multi.get(), transfer.handle) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLM* m = multi.get();
    transfer.control->setWake([m] { curl()->multiWakeup(m); });
    struct eUnwake
    {
        eTransfer& transfer;
        CURLM* multi;
        ~eUnwake()
        {
            transfer.control->setWake({});
            curl()->multiRemoveHandle(multi, transfer.handle);
        }
    } unwake{transfer, m};

    const auto stallTimeout = std::chrono::milliseconds(stallTimeoutMs);
    bool connected = false;
    for (;;)
    {
        int running = 0;
        if (curl()->multiPerform(m, &running) != CURLM_OK)
            return CURLE_RECV_ERROR;
        if (running == 0)
            break;
        if (transfer.control->cancelled())
            return CURLE_ABORTED_BY_CALLBACK;
        // The connection has its own time-out; silence is counted from the moment it stands.
        if (!connected)
        {
            curl_off_t connectTime = 0;
            curl()->easyGetinfo(transfer.handle, CURLINFO_CONNECT_TIME_T, &connectTime);
            if (connectTime > 0)
            {
                connected = true;
                transfer.lastByte = std::max(transfer.lastByte, eClock::now());
            }
        }
        if (connected && eClock::now() - transfer.lastByte >= stallTimeout)
            return CURLE_OPERATION_TIMEDOUT;
        if (curl()->multiPoll(m, nullptr, 0, pollMs, nullptr) != CURLM_OK)
            return CURLE_RECV_ERROR;
    }
    if (transfer.control->cancelled())
        return CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl()->multiInfoRead(m, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == transfer.handle)
            return message->data.result;
    return CURLE_RECV_ERROR;
}
} // namespace

void eDownloadControl::cancel()
{
    m_cancelled = true;
    std::lock_guard lock{m_wakeLock};
    if (m_wake)
        m_wake();
}

std::optional<uint64_t> eDownloadControl::expected() const
{
    const int64_t expected = m_expected;
    if (expected < 0)
        return std::nullopt;
    return static_cast<uint64_t>(expected);
}

void eDownloadControl::report(uint64_t received, std::optional<uint64_t> expected)
{
    m_received = received;
    m_expected = expected ? static_cast<int64_t>(*expected) : -1;
}

void eDownloadControl::setWake(std::function<void()> wake)
{
    std::lock_guard lock{m_wakeLock};
    m_wake = std::move(wake);
}

wxString downloadName(const wxString& address)
{
    wxString path = address.BeforeFirst('?').BeforeFirst('#');
    const bool folder = path.EndsWith("/");
    if (folder)
        path.RemoveLast();
    const wxString name = path.AfterLast('/');
    if (name.empty() || path.EndsWith(":/"))
        return address;
    return folder ? name + "/" : name;
}

wxString urlErrorName(unsigned code)
{
    static const char* const names[] = {"NOERR", "SNTXERR", "NOPROTO", "NOHOST", "NOPATH", "CONNERR", "PROTOERR"};
    if (code < std::size(names))
        return names[code];
    return wxString::Format("ERR_%u", code);
}

eCurlDownloader::eCurlDownloader(long connectTimeoutMs, long stallTimeoutMs)
    : m_connectTimeoutMs(connectTimeoutMs), m_stallTimeoutMs(stallTimeoutMs)
{
}

eDownloadOutcome eCurlDownloader::fetch(const wxString& address, eBytes& into, size_t limit, eDownloadControl& control)
{
    into.clear();
    if (control.cancelled())
        return {eDownloadOutcome::cancelled};
    if (!curl())
        return {eDownloadOutcome::urlFailed, static_cast<unsigned>(eUrlError::protocol)};
    std::unique_ptr<CURL, decltype(eCurl::easyCleanup)> handle{curl()->easyInit(), curl()->easyCleanup};
    if (!handle)
        return {eDownloadOutcome::urlFailed, static_cast<unsigned>(eUrlError::protocol)};
    eTransfer transfer{handle.get(), &into, limit, &control};
    const std::string url = address.utf8_string();
    CURL* h = handle.get();
    curl()->easySetopt(h, CURLOPT_URL, url.c_str());
    curl()->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl()->easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl()->easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl()->easySetopt(h, CURLOPT_MAXREDIRS, 5L);
    curl()->easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs);
    curl()->easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    curl()->easySetopt(h, CURLOPT_WRITEFUNCTION, receive);
    curl()->easySetopt(h, CURLOPT_WRITEDATA, &transfer);
    curl()->easySetopt(h, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl()->easySetopt(h, CURLOPT_HEADERDATA, &transfer);
    const CURLcode code = perform(transfer, m_stallTimeoutMs);
    if (code == CURLE_ABORTED_BY_CALLBACK)
    {
        into.clear();
        return {eDownloadOutcome::cancelled};
    }
    if (transfer.outcome.status != eDownloadOutcome::done)
    {
        into.clear();
        return transfer.outcome;
    }
    if (code == CURLE_OK && !transfer.checked && !checkAnnounced(transfer)) // An empty content.
        return transfer.outcome;
    if (code != CURLE_OK)
    {
        into.clear();
        // Once the content has begun, a failure is a broken read.
        if (transfer.checked)
            return {eDownloadOutcome::readFailed};
        return {eDownloadOutcome::urlFailed, static_cast<unsigned>(urlErrorOf(code))};
    }
    if (into.size() != transfer.outcome.size)
    {
        into.clear();
        return {eDownloadOutcome::readFailed};
    }
    return transfer.outcome;
}

bool eTSServerDownloads::fetch(const wxString& address, const char* what)
{
    // The transfer fills a buffer of its own, so that a cancelled one leaves the last download as it was.
    eBytes received;
    const eIDownloadRunner::eTransfer transfer = [&](eDownloadControl& control) {
        return m_downloader.fetch(address, received, bufferSize, control);
    };
    const bool listing = std::string_view{what} == "file list";
    eDownloadOutcome outcome;
    if (m_runner)
    {
        const wxString name = downloadName(address);
        outcome = m_runner->run(listing ? "the file list of " + name : name, transfer);
    }
    else
    {
        eDownloadControl control;
        outcome = transfer(control);
    }
    if (outcome.status == eDownloadOutcome::done)
        m_buffer = std::move(received);
    else
        m_buffer.clear();
    wxString reason;
    switch (outcome.status)
    {
    case eDownloadOutcome::done: return true;
    case eDownloadOutcome::cancelled:
        showMessageBox("The download was cancelled.", wxOK | wxICON_INFORMATION);
        return false;
    case eDownloadOutcome::urlFailed: reason = wxString::Format("error: %s", urlErrorName(outcome.error)); break;
    case eDownloadOutcome::noStream: reason = "no stream"; break;
    case eDownloadOutcome::sizeUnknown: reason = "not available on server"; break;
    case eDownloadOutcome::tooLarge:
        reason = wxString::FromCDouble(static_cast<double>(outcome.size) / 1024, 1);
        reason = "content to large, size: " + reason + " kB";
        break;
    case eDownloadOutcome::readFailed: reason = "read failed"; break;
    }
    showErrorBox(wxString::Format("Failed to download %s (%s).", what, reason));
    return false;
}

bool eTSServerDownloads::downloadFileList(std::vector<eTSLink>& links, const wxString& address)
{
    links.clear();
    if (!fetch(address, "file list"))
        return false;
    LinkParser parser{decodeServerText(m_buffer)};
    links = parser.parseLinks();
    return true;
}

wxString eTSServerDownloads::downloadFile(const wxString& savePath, const wxString& address)
{
    m_size = 0;
    if (!fetch(address, "file"))
        return {};
    m_size = m_buffer.size();
    if (savePath.empty())
        return address;
    const wxString folder = wxFileName{savePath}.GetPath();
    if (!folder.empty())
        createFolders(folder);
    return writeWholeFile(savePath, lastDownload()) ? savePath : wxString{};
}

eTSServerDownloads& serverDownloads()
{
    static eCurlDownloader downloader;
    static eTSServerDownloads downloads{downloader};
    return downloads;
}

wxString decodeServerText(eByteSpan bytes)
{
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    wxString text = wxString::FromUTF8(begin, bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(begin, wxConvISO8859_1, bytes.size());
    return text;
}

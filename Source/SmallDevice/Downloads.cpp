#include "SmallDevice/Downloads.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"

#include <curl/curl.h>
#include <mutex>
#include <wx/filename.h>

namespace
{
// What the write callback knows of the transfer.
struct eTransfer
{
    CURL* handle = nullptr;
    eBytes* into = nullptr;
    size_t limit = 0;
    bool checked = false;
    eDownloadOutcome outcome;
};

// The first bytes of the content: the headers are in, so the status and the announced size are known.
bool checkAnnounced(eTransfer& transfer)
{
    transfer.checked = true;
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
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
        return true;
    }
    return false;
}

size_t receive(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<eTransfer*>(user);
    const size_t bytes = size * count;
    if (!transfer.checked && !checkAnnounced(transfer))
        return 0; // Ends the transfer.
    // A server that sends more than it announced is not believed.
    if (transfer.into->size() + bytes > transfer.outcome.size)
    {
        transfer.outcome.status = eDownloadOutcome::readFailed;
        return 0;
    }
    transfer.into->insert(transfer.into->end(), data, data + bytes);
    return bytes;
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

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

wxString urlErrorName(unsigned code)
{
    static const char* const names[] = {"NOERR", "SNTXERR", "NOPROTO", "NOHOST", "NOPATH", "CONNERR", "PROTOERR"};
    if (code < std::size(names))
        return names[code];
    return wxString::Format("ERR_%u", code);
}

eCurlDownloader::eCurlDownloader(long connectTimeoutMs, long timeoutMs)
    : m_connectTimeoutMs(connectTimeoutMs), m_timeoutMs(timeoutMs)
{
    initialiseCurlOnce();
}

eDownloadOutcome eCurlDownloader::fetch(const wxString& address, eBytes& into, size_t limit)
{
    into.clear();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(), curl_easy_cleanup};
    if (!handle)
        return {eDownloadOutcome::urlFailed, static_cast<unsigned>(eUrlError::protocol)};
    eTransfer transfer{handle.get(), &into, limit};
    const std::string url = address.utf8_string();
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, m_timeoutMs);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    const CURLcode code = curl_easy_perform(h);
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
    const eDownloadOutcome outcome = m_downloader.fetch(address, m_buffer, bufferSize);
    wxString reason;
    switch (outcome.status)
    {
    case eDownloadOutcome::done: return true;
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

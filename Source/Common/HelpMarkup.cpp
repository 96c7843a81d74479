#include "Common/HelpMarkup.h"

#include "Common/Files.h"
#include "Common/Html.h"
#include "Common/Text.h"
#include "Common/Trace.h"

#ifdef __SSE2__
#endif

namespace
{
constexpr size_t schemeLength = 7; // "help://"

std::wstring percentEncoded(const wxString& part)
{
    std::wstring out;
    for (const uint8_t byte : toUtf8(part))
    {
        if (std::isalnum(byte) || std::wstring_view{L"-_.~"}.find(byte) != std::wstring_view::npos)
            out += static_cast<wchar_t>(byte);
        else
            out += wxString::Format("%%%02X", byte).ToStdWstring();
    }
    return out;
}
}

void eHelpHtmlSink::write(std::wstring_view text)
{
    output += text;
    // A page of dense markup is many times the size of the processor's caches. Were its lines fetched only when the
    // copy of a piece reaches them, the copy would wait on memory at each line; fetched now, while the converter makes
    // the next piece, they come in alongside that work. Addresses are reckoned as numbers: the room past the end of
    // the text is only ever touched by the hint.
    constexpr size_t cacheLine = 64;
    const size_t ahead = std::min(text.size(), output.capacity() - output.size()) * sizeof(wchar_t);
    const uintptr_t end = reinterpret_cast<uintptr_t>(output.data() + output.size());
    for (size_t offset = 0; offset < ahead; offset += cacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(end + offset), 1);
}

void eHelpHtmlSink::writeWithHeadings(std::wstring_view text, std::span<const eHeadingEdge> edges, bool)
{
    size_t from = 0;
    for (const eHeadingEdge edge : edges)
    {
        if (edge.at > from)
            write(text.substr(from, edge.at - from));
        from = edge.at;
        if (edge.ends)
            endHeading();
        if (edge.begins)
            beginHeading();
    }
    if (from < text.size())
        write(text.substr(from));
}

wxString helpPageFileName(const wxString& name)
{
    wxString flat = name;
    flat.Replace("/", "_");
    return safePathComponent(flat);
}

wxString helpPagePart(const wxString& name)
{
    return percentEncoded(helpPageFileName(name));
}

void eHelpHtmlExporter::setSource(const wxString& text, const wxString& value)
{
    m_source = text.ToStdWstring();
    if (value.empty())
        return;
    // Built anew in one pass: replacing in place would move the rest of the text at every marker.
    const std::wstring replacement = value.ToStdWstring();
    std::wstring replaced;
    size_t from = 0;
    for (size_t at = m_source.find(helpDefaultMarkerText); at != std::wstring::npos;
         at = m_source.find(helpDefaultMarkerText, from))
    {
        replaced.append(m_source, from, at - from);
        replaced += replacement;
        from = at + helpDefaultMarkerText.size();
    }
    if (from == 0)
        return;
    replaced.append(m_source, from);
    m_source = std::move(replaced);
}

void eHelpHtmlExporter::decodeTextBytes(eByteSpan bytes)
{
    constexpr uint8_t byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (bytes.size() > 3 && std::equal(std::begin(byteOrderMark), std::end(byteOrderMark), bytes.begin()))
    {
        m_source = fromUtf8OrLatin1(bytes.subspan(3)).ToStdWstring();
        return;
    }
    widenLatin1(bytes, m_source);
}

bool eHelpHtmlExporter::loadSourceFile(const wxString& path)
{
    m_source.clear();
    m_loadError.clear();
    const std::optional<eBytes> bytes = tryReadFile(path, maxMarkupFileBytes);
    if (!bytes)
    {
        // The same reasons, an oversized file's included, that the client gives for any file it cannot read.
        m_loadError = whyFileCannotBeRead(path, maxMarkupFileBytes);
        debugTrace("%s: %s\n", path, m_loadError);
        return false;
    }
    decodeTextBytes(*bytes);
    return true;
}

wxString eHelpHtmlExporter::toHtml() const
{
    eHelpHtmlSink sink;
    convert(sink);
    return wxString{sink.output};
}

eHelpHtmlExporter::eLinkScan eHelpHtmlExporter::scanLink(size_t start) const
{
    const std::wstring& s = m_source;
    eLinkScan scan{.start = start};
    size_t j = start + 1;
    while (j < s.size() && s[j] != L']' && s[j] != L'\n')
        ++j;
    scan.textEnd = j;
    const bool closed = j < s.size() && s[j] == L']';
    scan.textCutAtLineEnd = j < s.size() && s[j] == L'\n'; // That line feed is left to the line end.
    if (!closed)
    {
        scan.end = j;
        return scan;
    }
    ++j;
    bool quoted = false;
    if (j < s.size() && s[j] == L'(')
    {
        scan.addressStart = ++j;
        while (j < s.size() && s[j] != L')' && s[j] != L'\n')
            ++j;
        scan.addressEnd = j;
        if (j < s.size())
        {
            ++j; // The ")" or the line feed ends the address and goes with it.
            quoted = true;
        }
        // An address cut off by the end of the text is one only when it holds something.
        quoted = quoted || scan.addressEnd > scan.addressStart;
    }
    scan.end = j;
    scan.isLink = quoted && scan.textEnd > start + 1;
    return scan;
}

std::wstring_view eHelpHtmlExporter::linkText(const eLinkScan& scan) const
{
    return std::wstring_view{m_source}.substr(scan.start + 1, scan.textEnd - scan.start - 1);
}

std::wstring_view eHelpHtmlExporter::linkAddress(const eLinkScan& scan) const
{
    return std::wstring_view{m_source}.substr(scan.addressStart, scan.addressEnd - scan.addressStart);
}

std::optional<eHelpLinkTarget> eHelpHtmlExporter::findTarget(std::wstring_view address) const
{
    if (!lookup)
        return std::nullopt;
    address.remove_prefix(std::min(schemeLength, address.size()));
    const size_t slash = address.find(L'/');
    const wxString scope{std::wstring{address.substr(0, slash)}};
    const wxString item =
        slash == std::wstring_view::npos ? wxString{} : wxString{std::wstring{address.substr(slash + 1)}};
    return lookup(scope, item);
}

std::wstring eHelpHtmlExporter::pageAddress(std::wstring_view address) const
{
    const std::optional<eHelpLinkTarget> target = findTarget(address);
    if (!target)
        return {};
    std::wstring page;
    for (int step = 0; step < pageDepth; ++step)
        page += L"../";
    for (const wxString& ancestor : target->ancestorNames)
        page += helpPagePart(ancestor).ToStdWstring() + L"/";
    if (target->hasChildren)
        page += helpPagePart(target->name).ToStdWstring() + L"/";
    page += helpPagePart(target->name).ToStdWstring() + L".htm";
    return page;
}

void eHelpHtmlExporter::findLinks(std::vector<std::pair<size_t, size_t>>& links) const
{
    links.clear();
    for (size_t i = 0; i < m_source.size();)
    {
        if (m_source[i] != L'[')
        {
            ++i;
            continue;
        }
        const eLinkScan scan = scanLink(i);
        if (scan.isLink)
            links.emplace_back(i, scan.end - i);
        i = std::max(scan.end, i + 1);
    }
}

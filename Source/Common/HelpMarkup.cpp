#include "Common/HelpMarkup.h"

#include "Common/Files.h"
#include "Common/Html.h"
#include "Common/Text.h"
#include "Common/Trace.h"

#include <wx/log.h>

namespace
{
constexpr const wchar_t* darkBackground = L"\"#252525\"";
constexpr const wchar_t* darkText = L"\"#DCDCDC\"";
constexpr const wchar_t* tableBackground = L"\"#383838\"";
constexpr const wchar_t* firstRowBackground = L"\"#2e448a\"";
constexpr const wchar_t* rowBackground = L"\"#505050\"";
constexpr const wchar_t* linkStyle = L" style=\"color:#8ab4f5\"";
constexpr const wchar_t* headingOpen = L"<font size=\"+5\"><b>";
constexpr const wchar_t* headingClose = L"</font></b>";
constexpr size_t schemeLength = 7; // "help://"
constexpr size_t shortestWebAddress = 12;
constexpr int columnsForSpaces = 5;

bool isWebAddressCharacter(wchar_t c)
{
    return wxIsalnum(c) || std::wstring_view{L"-_~!*'();:@&=+$/?#[]"}.find(c) != std::wstring_view::npos;
}

bool sameLetter(wchar_t c, wchar_t lower)
{
    return c == lower || c == wxToupper(lower);
}

// A blank after the end, as the markup rules read it.
wchar_t at(const std::wstring& text, size_t index)
{
    return index < text.size() ? text[index] : L' ';
}

// The end of a line, LF or CR LF, starts here; its length, 0 when none.
size_t lineEndAt(const std::wstring& text, size_t index)
{
    if (index < text.size() && text[index] == L'\n')
        return 1;
    if (index + 1 < text.size() && text[index] == L'\r' && text[index + 1] == L'\n')
        return 2;
    return 0;
}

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
    const std::wstring replacement = value.ToStdWstring();
    for (size_t at = m_source.find(helpDefaultMarkerText); at != std::wstring::npos;
         at = m_source.find(helpDefaultMarkerText, at + replacement.size()))
        m_source.replace(at, helpDefaultMarkerText.size(), replacement);
}

void eHelpHtmlExporter::decodeTextBytes(eByteSpan bytes)
{
    constexpr uint8_t byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    if (bytes.size() > 3 && std::equal(std::begin(byteOrderMark), std::end(byteOrderMark), bytes.begin()))
    {
        m_source = fromUtf8OrLatin1(bytes.subspan(3)).ToStdWstring();
        return;
    }
    m_source.assign(bytes.begin(), bytes.end()); // ISO 8859-1: one byte, one character.
}

bool eHelpHtmlExporter::loadSourceFile(const wxString& path)
{
    m_source.clear();
    const std::optional<eBytes> bytes = tryReadFile(path, largestTextFile);
    if (!bytes)
        return false;
    decodeTextBytes(*bytes);
    return true;
}

wxString eHelpHtmlExporter::toHtml() const
{
    eHelpHtmlSink sink;
    convert(sink);
    return wxString{sink.output};
}

// The recognition of "[text](address)" that both the conversion and the link scan use.
struct eHelpHtmlExporter::eLinkScan
{
    std::wstring text;
    std::wstring address;    // With its quotes.
    std::wstring rawEscaped; // The construct as it is written when it is no link.
    size_t end = 0;          // Just after what the scan consumed.
    bool isLink = false;
};

eHelpHtmlExporter::eLinkScan eHelpHtmlExporter::scanLink(size_t start) const
{
    const std::wstring& s = m_source;
    eLinkScan scan;
    const auto raw = [&](wchar_t c) {
        if (m_passHtml)
            scan.rawEscaped += c;
        else
            appendHtmlEscaped(scan.rawEscaped, c);
    };
    raw(L'[');
    size_t j = start + 1;
    bool closed = false;
    while (j < s.size())
    {
        const wchar_t c = s[j];
        if (c == L'\n')
        {
            scan.rawEscaped += L"\r\n<br>"; // The line feed itself is left to the line end.
            break;
        }
        raw(c);
        ++j;
        if (c == L']')
        {
            closed = true;
            break;
        }
        scan.text += c;
    }
    if (closed && j < s.size() && s[j] == L'(')
    {
        raw(L'(');
        scan.address = L"\"";
        bool quoted = false;
        for (++j; j < s.size(); ++j)
        {
            const wchar_t c = s[j];
            if (c == L')' || c == L'\n')
            {
                if (c == L')')
                    raw(c);
                else
                    scan.rawEscaped += L"\r\n<br>";
                scan.address += L'"';
                quoted = true;
                ++j;
                break;
            }
            raw(c);
            scan.address += c;
        }
        // An address cut off by the end of the text still gets its closing quote.
        if (!quoted && scan.address.size() > 1)
            scan.address += L'"';
    }
    scan.end = j;
    scan.isLink = closed && !scan.text.empty() && !scan.address.empty() && scan.address != L"\"";
    return scan;
}

std::optional<eHelpLinkTarget> eHelpHtmlExporter::findTarget(const std::wstring& address) const
{
    if (!lookup)
        return std::nullopt;
    std::wstring path = address.size() >= 2 ? address.substr(1, address.size() - 2) : std::wstring{};
    path.erase(0, std::min(schemeLength, path.size()));
    const size_t slash = path.find(L'/');
    const wxString scope = path.substr(0, slash);
    const wxString item = slash == std::wstring::npos ? std::wstring{} : path.substr(slash + 1);
    return lookup(scope, item);
}

std::wstring eHelpHtmlExporter::pageAddress(const std::wstring& address) const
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

void eHelpHtmlExporter::convert(eHelpHtmlSink& sink) const
{
    const std::wstring& s = m_source;
    std::wstring out;
    const auto flush = [&] {
        if (!out.empty())
            sink.write(out);
        out.clear();
    };
    const auto text = [&](wchar_t c) {
        if (m_passHtml)
            out += c;
        else
            appendHtmlEscaped(out, c);
    };
    const auto texts = [&](std::wstring_view t) {
        for (wchar_t c : t)
            text(c);
    };

    out += L"<html>\r\n";
    if (!title.empty())
    {
        out += L"<head>\r\n<title>";
        texts(title.ToStdWstring());
        out += L"</title>\r\n</head>\r\n";
    }
    if (m_darkColours)
        out += std::wstring{L"<body bgcolor="} + darkBackground + L">\r\n<font color=" + darkText + L">\r\n";
    else
        out += L"<body>\r\n";

    bool lineStart = true, heading = false, bold = false, italic = false, mono = false, red = false;
    bool table = false, firstRow = false, list = false;
    size_t i = 0;
    while (i < s.size())
    {
        const wchar_t c = s[i];
        const wchar_t n = at(s, i + 1);
        if (lineStart)
        {
            if (c == L'#' && n == L'#')
            {
                flush();
                sink.beginHeading();
                out += headingOpen;
                heading = true;
                i += 2;
                continue;
            }
            lineStart = false;
        }

        if (c == L'\\')
        {
            text(n);
            i += 2;
        }
        else if (c == L'!' && n == L'!')
        {
            out += red ? L"</font>" : L"<font color=\"red\">";
            red = !red;
            i += 2;
        }
        else if (c == L'!' && n == L'[')
        {
            size_t j = i + 2;
            while (j < s.size() && s[j] != L']' && s[j] != L'\n')
                ++j;
            if (j >= s.size() || s[j] != L']')
            {
                i = j;
                continue;
            }
            ++j;
            std::wstring source, width, height;
            bool inParenthesis = false, inSize = false, toHeight = false;
            for (; j < s.size(); ++j)
            {
                const wchar_t d = s[j];
                if (d == L'(' && !inParenthesis && !inSize)
                {
                    source += L'"';
                    inParenthesis = true;
                }
                else if (d == L')' || d == L'\n')
                {
                    source += L'"';
                    ++j;
                    break;
                }
                else if (d == L' ' && inParenthesis)
                {
                    inParenthesis = false;
                    inSize = true;
                }
                else if (d == L'x' && inSize)
                    toHeight = true;
                else if (inParenthesis)
                    source += d;
                else if (inSize)
                    (toHeight ? height : width) += d;
            }
            if (!source.empty())
            {
                out += L"<img src=";
                if (m_passHtml)
                    out += source;
                else
                {
                    // The quotes are the attribute's own; what lies between them is escaped.
                    const bool closedQuote = source.size() > 1 && source.back() == L'"';
                    out += L'"';
                    texts(std::wstring_view{source}.substr(1, source.size() - (closedQuote ? 2 : 1)));
                    if (closedQuote)
                        out += L'"';
                }
                if (!width.empty() && !height.empty())
                {
                    out += L" WIDTH=";
                    texts(width);
                    out += L" HEIGHT=";
                    texts(height);
                }
                out += L">";
            }
            i = j;
        }
        else if (c == L'_' && n == L'_')
        {
            out += italic ? L"</i>" : L"<i>";
            italic = !italic;
            i += 2;
        }
        else if (c == L'`')
        {
            out += mono ? L"</code>" : L"<code>";
            mono = !mono;
            i += 1;
        }
        else if (c == L'*' && n == L'*')
        {
            out += bold ? L"</b>" : L"<b>";
            bold = !bold;
            i += 2;
        }
        else if (c == L'*' && n == L' ')
        {
            if (!list)
            {
                out += L"<ul>\n";
                list = true;
            }
            out += L"<li>";
            i += 2;
        }
        else if (c == L'-' && n == L'-')
        {
            out += L"<hr>";
            i += at(s, i + 2) == L'\n' && i + 2 < s.size() ? 3 : 2;
            if (heading)
            {
                // The rule ends the heading's line: its sink hears of that, as at a line end.
                out += headingClose;
                heading = false;
                flush();
                sink.endHeading();
            }
        }
        else if (c == L'[')
        {
            const eLinkScan scan = scanLink(i);
            if (!scan.isLink)
                out += scan.rawEscaped;
            else
            {
                out += L"<a href=";
                if (linksAsPages)
                    out += pageAddress(scan.address);
                else if (m_passHtml)
                    out += scan.address;
                else
                {
                    out += L'"';
                    texts(std::wstring_view{scan.address}.substr(1, scan.address.size() - 2));
                    out += L'"';
                }
                out += linkStyle;
                out += L">";
                std::wstring shown = scan.text;
                if (wxString{shown}.Lower() == "auto")
                {
                    if (const std::optional<eHelpLinkTarget> target = findTarget(scan.address))
                    {
                        shown = target->name.ToStdWstring();
                        if (!shown.empty())
                            shown[0] = scan.text[0] == L'a' ? wxTolower(shown[0]) : wxToupper(shown[0]);
                    }
                }
                texts(shown);
                out += L"</a>";
            }
            i = std::max(scan.end, i + 1);
        }
        else if (c == L'|')
        {
            if (!table)
            {
                table = true;
                firstRow = true;
                out += std::wstring{L"<table cellspacing=\"1\" bgcolor="} + tableBackground + L">" + L"<tr bgcolor=" +
                       firstRowBackground + L">" + L"<th>";
            }
            else
            {
                const wchar_t* opening = firstRow ? L"<th>" : L"<td>";
                const wchar_t* closing = firstRow ? L"</th>" : L"</td>";
                if (i == 0 || s[i - 1] != L'\n')
                    out += closing;
                if (const size_t lineEnd = lineEndAt(s, i + 1))
                {
                    out += L"</tr>";
                    if (at(s, i + 1 + lineEnd) == L'|' && i + 1 + lineEnd < s.size())
                    {
                        firstRow = false;
                        out += std::wstring{L"<tr bgcolor="} + rowBackground + L">";
                    }
                    else
                    {
                        out += L"</table>";
                        table = false;
                    }
                }
                else
                    out += opening;
            }
            i += 1;
        }
        else if (sameLetter(c, L'h') && sameLetter(n, L't'))
        {
            size_t length = 0;
            if (s.size() - i >= shortestWebAddress && sameLetter(s[i + 2], L't') && sameLetter(s[i + 3], L'p'))
            {
                const size_t scheme = sameLetter(s[i + 4], L's') ? 5 : 4;
                if (s.compare(i + scheme, 3, L"://") == 0)
                {
                    size_t j = i + scheme + 3;
                    while (j < s.size())
                    {
                        if (isWebAddressCharacter(s[j]))
                            ++j;
                        else if ((s[j] == L'.' || s[j] == L',') && j + 1 < s.size() && isWebAddressCharacter(s[j + 1]))
                            ++j;
                        else
                            break;
                    }
                    length = j - i;
                }
            }
            if (length == 0)
            {
                text(c);
                i += 1;
            }
            else
            {
                const std::wstring address = s.substr(i, length);
                out += L"<a href=\"" + address + L"\">" + address + L"</a>";
                i += length;
            }
        }
        else if (c == L' ' || c == L'\t')
        {
            int columns = 0;
            size_t j = i;
            for (; j < s.size() && (s[j] == L' ' || s[j] == L'\t'); ++j)
                columns += s[j] == L'\t' ? 2 : 1;
            if (columns < columnsForSpaces)
                out += L' ';
            else
                for (int column = 0; column < columns; ++column)
                    out += L"&nbsp;";
            i = j;
        }
        else if (c == L'\r')
            i += 1;
        else if (c == L'\n')
        {
            bool closedHeading = false;
            if (heading)
            {
                out += headingClose;
                heading = false;
                closedHeading = true;
            }
            if (bold)
                out += L"</b>";
            if (italic)
                out += L"</i>";
            if (mono)
                out += L"</code>";
            if (red)
                out += L"</font>";
            bold = italic = mono = red = false;
            if (!table && !list)
                out += L"<br>\r\n";
            if (closedHeading)
            {
                flush();
                sink.endHeading();
            }
            if (list)
            {
                out += L"</li>";
                if (!(i + 2 < s.size() && s[i + 1] == L'*' && s[i + 2] == L' '))
                {
                    out += L"\n</ul>";
                    list = false;
                }
            }
            lineStart = true;
            i += 1;
        }
        else
        {
            text(c);
            i += 1;
        }
    }
    if (heading)
    {
        // A heading on the last line, without a line feed after it.
        out += headingClose;
        flush();
        sink.endHeading();
    }
    out += L"</body>\r\n</html>\r\n";
    flush();
}

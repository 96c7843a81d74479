// One conversion of help markup into HTML: a scanner that names the construct at each position, and a handler for
// each construct. Every handler consumes what it reads, so the pass is linear in the text; the bounds of
// eHelpMarkupBounds keep what the HTML view must lay out linear in it too.
#include "Common/HelpMarkup.h"

#include <algorithm>
#include <wx/wxcrt.h>

using namespace std::string_view_literals;

namespace
{
constexpr std::wstring_view darkBackground = L"\"#252525\"";
constexpr std::wstring_view darkText = L"\"#DCDCDC\"";
constexpr std::wstring_view tableOpen = L"<table cellspacing=\"1\" bgcolor=\"#383838\"><tr bgcolor=\"#2e448a\"><th>";
constexpr std::wstring_view rowEndAndOpen = L"</tr><tr bgcolor=\"#505050\">";
constexpr std::wstring_view rowEndAndOpenWithCell = L"</tr><tr bgcolor=\"#505050\"><td>";
constexpr std::wstring_view cellAndRowEndAndOpenWithCell = L"</td></tr><tr bgcolor=\"#505050\"><td>";
constexpr std::wstring_view linkStyle = L" style=\"color:#8ab4f5\"";
constexpr std::wstring_view headingOpen = L"<font size=\"+5\"><b>";
constexpr std::wstring_view headingClose = L"</font></b>";
constexpr std::wstring_view lineBreak = L"<br>\r\n";
constexpr std::wstring_view headingCloseAndLineBreak = L"</font></b><br>\r\n";
constexpr std::wstring_view headingCloseLineBreakAndOpen = L"</font></b><br>\r\n<font size=\"+5\"><b>";
static_assert(headingCloseLineBreakAndOpen.starts_with(headingCloseAndLineBreak));
constexpr std::wstring_view boldOpen = L"<b>", boldClose = L"</b>";
constexpr std::wstring_view italicOpen = L"<i>", italicClose = L"</i>";
constexpr std::wstring_view monospaceOpen = L"<code>", monospaceClose = L"</code>";
constexpr std::wstring_view redOpen = L"<font color=\"red\">", fontClose = L"</font>";
constexpr std::wstring_view webAddressCharacters = L"-_~!*'();:@&=+$/?#[]";
constexpr size_t shortestWebAddress = 12;
constexpr int columnsForSpaces = 5;
// Characters of HTML collected before they are handed to the sink: few enough to stay in the processor's first cache,
// and below the 4 KB from which the C library copies with the processor's string move, which runs at a quarter of
// its speed here when the two addresses differ in their alignment.
constexpr size_t bufferSize = 960;
static_assert(bufferSize <= UINT16_MAX, "a heading's edge is a position in the buffer");
// Characters of HTML a character in the densest shapes of markup, and the length of text from which the page reserves
// room for them.
constexpr size_t densest = 12;
constexpr size_t denseFrom = 1 << 16;

bool isWebAddressCharacter(wchar_t c)
{
    return wxIsalnum(c) || webAddressCharacters.find(c) != std::wstring_view::npos;
}

constexpr bool needsEscape(wchar_t c)
{
    return c == L'\'' || c == L'"' || c == L'<' || c == L'>' || c == L'&';
}

std::wstring_view escapeOf(wchar_t c)
{
    switch (c)
    {
    case L'\'': return L"&apos;"sv;
    case L'"': return L"&quot;"sv;
    case L'<': return L"&lt;"sv;
    case L'>': return L"&gt;"sv;
    default: return L"&amp;"sv;
    }
}

// A character that no rule but the last one ever takes, whatever follows it. ("#" is markup only at the start of a
// line, and a run of these never reaches one.)
constexpr bool isPlain(wchar_t c)
{
    switch (c)
    {
    case L'\\':
    case L'!':
    case L'_':
    case L'`':
    case L'*':
    case L'-':
    case L'[':
    case L'|':
    case L'h':
    case L'H':
    case L' ':
    case L'\t':
    case L'\r':
    case L'\n': return false;
    default: return true;
    }
}

// Of the first 128 characters, those that are plain and need no escape, when HTML passes and when it does not: the
// test of a character in a run of plain text is one look-up. Every character above them is plain and needs none.
// Once the page's tables hold all the cells they may, a bar outside a table is written as it stands, and is plain.
struct ePlainTexts
{
    constexpr ePlainTexts()
    {
        for (wchar_t c = 0; c < 128; ++c)
        {
            passingHtml[c] = isPlain(c);
            escapingHtml[c] = isPlain(c) && !needsEscape(c);
        }
        std::copy(std::begin(passingHtml), std::end(passingHtml), passingHtmlPastTables);
        std::copy(std::begin(escapingHtml), std::end(escapingHtml), escapingHtmlPastTables);
        passingHtmlPastTables[L'|'] = escapingHtmlPastTables[L'|'] = true;
    }
    bool passingHtml[128] = {};
    bool escapingHtml[128] = {};
    bool passingHtmlPastTables[128] = {};
    bool escapingHtmlPastTables[128] = {};
};
constexpr ePlainTexts plainTexts;

bool sameLetter(wchar_t c, wchar_t lower)
{
    return c == lower || c == wxToupper(lower);
}

// Whether the markup holds a "-" or "_". A heading's is short, and mostly none of it.
bool holdsNameMark(std::wstring_view markup)
{
    return std::any_of(markup.begin(), markup.end(), [](wchar_t c) { return c == L'-' || c == L'_'; });
}
}

class eHelpHtmlExporter::ePass
{
public:
    ePass(const eHelpHtmlExporter& exporter, eHelpHtmlSink& sink)
        : m_exporter(exporter), m_s(exporter.m_source), m_sink(sink), m_tellHeadings(sink.hearsHeadings())
    {
        // A page of prose comes out a little longer than its markup; the densest shapes (a heading or a table row a
        // line, runs of tabs) give 12 characters of HTML a character. A large text reserves room for those, so that
        // its page is never copied while it grows: room that is reserved and never written takes no memory.
        const size_t room = m_s.size() < denseFrom ? m_s.size() + m_s.size() / 8 : m_s.size() * densest;
        sink.output.reserve(sink.output.size() + room + 1024);
    }

    void run();

private:
    // A blank after the end, as the markup rules read it.
    wchar_t at(size_t index) const { return index < m_s.size() ? m_s[index] : L' '; }
    // The length of the line end, LF or CR LF, that starts here; 0 when none.
    size_t lineEndAt(size_t index) const
    {
        if (index < m_s.size() && m_s[index] == L'\n')
            return 1;
        if (index + 1 < m_s.size() && m_s[index] == L'\r' && m_s[index + 1] == L'\n')
            return 2;
        return 0;
    }

    // A blank that the rule of blanks writes as one space: a space before anything but another blank.
    bool singleSpaceAt(size_t index) const
    {
        return index + 1 < m_s.size() && m_s[index] == L' ' && m_s[index + 1] != L' ' && m_s[index + 1] != L'\t';
    }

    void step();
    void heading();
    void escape();
    void toggle(bool& on, std::wstring_view opening, std::wstring_view closing, size_t length);
    // The style markers here and after, while there is no room for their tags, and the escapes between them: each is
    // written as its text. None of them is a place to break the line, so none of them makes room.
    void rawMarkers();
    void image();
    void listItem();
    void writeFollowedItemMarkers();
    // At the line feed that ends a line of items, with nothing open but the list: the lines of items after it, each
    // taken here rather than in a step an item, while they hold items and plain text alone.
    void listLines();
    void rule();
    void link();
    void tableBar();
    // A bar of an open table, the one before m_at. True when it ended its row and the pass stands on the bar that
    // opens the next.
    bool barInTable();
    bool endsBodyRowThatGoesOn() const;
    // When the page's tables hold as many cells as the view may take: ends the table after the cell that the bar
    // before m_at closed, and is true.
    bool tablesAreFull();
    // The table is closed; when the page's tables are full, every bar after it is plain text.
    void endTable();
    void webAddress();
    void blanks();
    void lineEnd();
    void character();
    // The end of the run of plain characters from there on, and of the single spaces between them, as character()
    // takes it; whether it held such a space.
    size_t plainRunEnd(size_t end, bool& spaced) const
    {
        for (;;)
        {
            while (end < m_s.size() && isPlainText(m_s[end]))
                ++end;
            if (!singleSpaceAt(end))
                return end;
            ++end;
            spaced = true;
        }
    }

    void writeLink(const eLinkScan& scan);
    // The construct as it is written when it is no link.
    void writeRawLink(const eLinkScan& scan);
    void writeImage(const std::wstring& source, const std::wstring& width, const std::wstring& height);
    void endHeadingLine();
    // After a heading of plain text with nothing else open: the lines after it that each hold one, while they fit into
    // the piece, in a loop that keeps its places in registers, as a change log may hold a heading a line. False when
    // none fitted.
    bool plainHeadingLines();

    // HTML as it stands. Inline, so that a fixed tag is copied without a call.
    void write(std::wstring_view html)
    {
        if (html.size() > bufferSize - m_used)
        {
            writeLong(html);
            return;
        }
        wchar_t* to = m_buffer + m_used;
        m_used += html.size();
        // Pieces of the text are often a marker or a letter or two: those are copied here, as a call of the C library
        // would cost more than the copy. (A fixed tag's length is known, and the test vanishes.)
        switch (html.size())
        {
        case 3: to[2] = html[2]; [[fallthrough]];
        case 2: to[1] = html[1]; [[fallthrough]];
        case 1: to[0] = html[0]; [[fallthrough]];
        case 0: return;
        default: std::copy(html.begin(), html.end(), to);
        }
    }
    void writeLong(std::wstring_view html);
    void put(wchar_t c)
    {
        if (m_used == bufferSize)
            flush();
        m_buffer[m_used++] = c;
    }
    // A character that is written as it stands wherever no rule takes it.
    bool isPlainText(wchar_t c) const { return static_cast<uint32_t>(c) >= 128 || m_plainTexts[c]; }
    // A character of the text, escaped unless HTML passes.
    void text(wchar_t c)
    {
        if (m_exporter.m_passHtml || !needsEscape(c))
            put(c);
        else
            write(escapeOf(c));
    }
    void texts(std::wstring_view t);
    void flush()
    {
        if (m_edgeCount > 0)
            m_sink.writeWithHeadings({m_buffer, m_used}, {m_edges, m_edgeCount}, m_plainEdges);
        else if (m_used > 0)
            m_sink.write({m_buffer, m_used});
        m_used = 0;
        m_edgeCount = 0;
        m_plainEdges = true;
    }
    // A heading begins or ends here: its sink learns of that with the piece that holds the place.
    // A heading that begins where the one before it ended, as at a heading a line, shares its edge.
    // An ending heading is told whether it may hold a name's mark: its HTML comes from the characters of its markup,
    // all of them before the place that the pass has reached, and from help links, whose targets are looked up.
    // Where a heading begins, m_heading says whether one was open before it.
    void markHeading(bool begins)
    {
        const bool marked =
            !begins && (m_headingLinked || holdsNameMark(m_s.substr(m_headingFrom, m_at + 1 - m_headingFrom)));
        if (begins)
        {
            m_headingFrom = m_at;
            m_headingLinked = false;
            if (m_edgeCount > 0 && m_edges[m_edgeCount - 1].at == m_used && !m_edges[m_edgeCount - 1].begins)
            {
                m_edges[m_edgeCount - 1].begins = true; // No heading is open after an end.
                return;
            }
        }
        if (m_edgeCount == maxEdges)
            flush();
        m_edges[m_edgeCount++] = {static_cast<uint16_t>(m_used), !begins, begins, marked};
        m_plainEdges = m_plainEdges && !marked && !(begins && m_heading);
    }
    // The end of a heading that holds nothing but its tags and plain text, and the start of the next, in one write
    // that stays in the piece with their edge.
    void writePlainHeadingsMeet()
    {
        constexpr std::wstring_view tags = headingCloseLineBreakAndOpen;
        if (tags.size() > bufferSize - m_used || m_edgeCount == maxEdges)
            flush();
        std::copy(tags.begin(), tags.end(), m_buffer + m_used);
        m_edges[m_edgeCount++] = {static_cast<uint16_t>(m_used + headingCloseAndLineBreak.size()), true, true, false};
        m_used += tags.size();
        m_headingFrom = m_at;
        m_headingLinked = false;
    }
    // The HTML got a place where the view may break the line.
    void breakWord() { m_tagsInWord = 0; }
    // Whether that many more tags fit into the run since that place; counts them when they do.
    bool roomForTags(int tags);

    const eHelpHtmlExporter& m_exporter;
    const std::wstring_view m_s;
    eHelpHtmlSink& m_sink;
    const bool m_tellHeadings;
    const bool* m_plainTexts = m_exporter.m_passHtml ? plainTexts.passingHtml : plainTexts.escapingHtml;
    wchar_t m_buffer[bufferSize];
    size_t m_used = 0;
    size_t m_at = 0;
    // A heading's tags take more than ten characters at each edge, so a piece seldom holds this many edges.
    static constexpr size_t maxEdges = 256;
    eHelpHtmlSink::eHeadingEdge m_edges[maxEdges];
    size_t m_edgeCount = 0;
    size_t m_headingFrom = 0;     // Where the markup of the heading that is open starts.
    bool m_headingLinked = false; // Whether a help link was written since it began.
    bool m_plainEdges = true;     // Whether the edges of the piece are plain, as writeWithHeadings() has it.

    bool m_lineStart = true, m_heading = false, m_bold = false, m_italic = false, m_mono = false, m_red = false;
    bool m_table = false, m_firstRow = false, m_list = false;
    int m_tagsInWord = 0;
    int m_openItems = 0;
    int m_cellsInRow = 0;
    int m_cellsInTables = 0;
};

void eHelpHtmlExporter::ePass::writeLong(std::wstring_view html)
{
    while (!html.empty())
    {
        if (m_used == bufferSize)
            flush();
        const size_t piece = std::min(html.size(), bufferSize - m_used);
        std::copy_n(html.begin(), piece, m_buffer + m_used);
        m_used += piece;
        html.remove_prefix(piece);
    }
}

void eHelpHtmlExporter::ePass::texts(std::wstring_view t)
{
    if (m_exporter.m_passHtml)
    {
        write(t);
        return;
    }
    for (const wchar_t c : t)
        text(c);
}

bool eHelpHtmlExporter::ePass::roomForTags(int tags)
{
    if (m_tagsInWord + tags > eHelpMarkupBounds::tagsInWord)
        return false;
    m_tagsInWord += tags;
    return true;
}

void eHelpHtmlExporter::ePass::run()
{
    write(L"<html>\r\n"sv);
    if (!m_exporter.title.empty())
    {
        write(L"<head>\r\n<title>"sv);
        texts(m_exporter.title.ToStdWstring());
        write(L"</title>\r\n</head>\r\n"sv);
    }
    if (m_exporter.m_darkColours)
    {
        write(L"<body bgcolor="sv);
        write(darkBackground);
        write(L">\r\n<font color="sv);
        write(darkText);
        write(L">\r\n"sv);
    }
    else
        write(L"<body>\r\n"sv);

    while (m_at < m_s.size())
        step();
    if (m_heading)
    {
        // A heading on the last line, without a line feed after it.
        write(headingClose);
        endHeadingLine();
    }
    write(L"</body>\r\n</html>\r\n"sv);
    flush();
}

inline void eHelpHtmlExporter::ePass::step()
{
    const wchar_t c = m_s[m_at];
    const wchar_t n = at(m_at + 1);
    if (m_lineStart)
    {
        if (c == L'#' && n == L'#')
        {
            heading();
            return;
        }
        m_lineStart = false;
    }
    if (isPlainText(c))
    {
        // Words, the most common construct of all, are taken before the table of the others.
        character();
        return;
    }
    if (c == L'\n')
    {
        // And line ends, which follow most of them.
        lineEnd();
        return;
    }
    // One branch on the character names the construct that begins here; the rules are tried in this order: escape,
    // red, image, italic, monospace, bold, list item, rule, link, table bar, web address, blanks, carriage return,
    // line end, and any other character.
    switch (c)
    {
    case L'\\': escape(); return;
    case L'!':
        if (n == L'!')
            toggle(m_red, redOpen, fontClose, 2);
        else if (n == L'[')
            image();
        else
            character();
        return;
    case L'_': n == L'_' ? toggle(m_italic, italicOpen, italicClose, 2) : character(); return;
    case L'`': toggle(m_mono, monospaceOpen, monospaceClose, 1); return;
    case L'*':
        if (n == L'*')
            toggle(m_bold, boldOpen, boldClose, 2);
        else if (n == L' ')
            listItem();
        else
            character();
        return;
    case L'-': n == L'-' ? rule() : character(); return;
    case L'[': link(); return;
    case L'|': tableBar(); return;
    case L'h':
    case L'H': sameLetter(n, L't') ? webAddress() : character(); return;
    case L' ':
    case L'\t': blanks(); return;
    case L'\r': ++m_at; return; // Dropped.
    case L'\n': lineEnd(); return;
    default: character(); return;
    }
}

void eHelpHtmlExporter::ePass::heading()
{
    m_at += 2;
    if (m_tellHeadings)
        markHeading(true);
    else if (m_heading)
        return; // "####": nothing was written since the tags that this heading's would replace.
    write(headingOpen);
    m_heading = true;
    if (m_bold || m_italic || m_mono || m_red || m_table || m_list)
        return;
    // With nothing else open, the heading's text (most often plain), the end of its line and the heading of the next
    // line are taken here rather than a step each, as change logs have one a version. The line stays at its start.
    for (;;)
    {
        if (m_at < m_s.size() && isPlainText(m_s[m_at]) && !(m_s[m_at] == L'#' && at(m_at + 1) == L'#'))
            character();
        if (!(m_at + 2 < m_s.size() && m_s[m_at] == L'\n' && m_s[m_at + 1] == L'#' && m_s[m_at + 2] == L'#'))
            return;
        if (plainHeadingLines())
            continue;
        if (m_tellHeadings)
            writePlainHeadingsMeet();
        else
            write(headingCloseLineBreakAndOpen);
        breakWord();
        m_at += 3;
    }
}

bool eHelpHtmlExporter::ePass::plainHeadingLines()
{
    constexpr std::wstring_view tags = headingCloseLineBreakAndOpen;
    const wchar_t* const s = m_s.data();
    const size_t size = m_s.size();
    const bool* const plainTexts = m_plainTexts;
    const auto isPlain = [plainTexts](wchar_t c) { return static_cast<uint32_t>(c) >= 128 || plainTexts[c]; };
    size_t i = m_at, used = m_used, edges = m_edgeCount, from = m_headingFrom;
    while (i + 2 < size && s[i] == L'\n' && s[i + 1] == L'#' && s[i + 2] == L'#')
    {
        // The text of the heading on the line: plain characters, and single spaces after the first, as character()
        // takes them.
        size_t end = i + 3;
        if (end < size && s[end] != L'\n' && isPlain(s[end]) &&
            !(s[end] == L'#' && end + 1 < size && s[end + 1] == L'#'))
            for (++end;; ++end)
            {
                while (end < size && isPlain(s[end]))
                    ++end;
                if (!singleSpaceAt(end))
                    break;
            }
        const size_t text = end - (i + 3);
        if (tags.size() + text > bufferSize - used || edges == maxEdges)
            break;
        std::copy(tags.begin(), tags.end(), m_buffer + used);
        if (m_tellHeadings)
            m_edges[edges++] = {static_cast<uint16_t>(used + headingCloseAndLineBreak.size()), true, true, false};
        used += tags.size();
        if (text > 0)
            std::copy(s + i + 3, s + end, m_buffer + used);
        used += text;
        from = i;
        i = end;
    }
    if (i == m_at)
        return false;
    m_at = i;
    m_used = used;
    m_edgeCount = edges;
    m_headingFrom = from;
    m_headingLinked = false;
    breakWord();
    return true;
}

void eHelpHtmlExporter::ePass::endHeadingLine()
{
    m_heading = false;
    if (m_tellHeadings)
        markHeading(false);
}

void eHelpHtmlExporter::ePass::escape()
{
    text(at(m_at + 1)); // Never markup, and a line feed written so does not end the line.
    m_at += 2;
}

void eHelpHtmlExporter::ePass::toggle(bool& on, std::wstring_view opening, std::wstring_view closing, size_t length)
{
    const wchar_t marker = m_s[m_at], second = m_s[m_at + length - 1];
    const auto markerAt = [&](size_t index) {
        return index + length <= m_s.size() && m_s[index] == marker && m_s[index + length - 1] == second;
    };
    while (!roomForTags(1))
    {
        // So is every marker of the same kind that follows in this run (none of them is escaped), and the words after
        // them, up to the next marker of this kind while the run goes on; and so are the markers of other kinds that
        // follow at once.
        size_t end = m_at + length;
        while (markerAt(end))
            end += length;
        write(std::wstring_view{m_s}.substr(m_at, end - m_at));
        m_at = end;
        if (m_at < m_s.size() && !isPlainText(m_s[m_at]))
            rawMarkers();
        if (m_at >= m_s.size() || !isPlainText(m_s[m_at]))
            return;
        character();
        if (!markerAt(m_at))
            return;
    }
    write(on ? closing : opening);
    on = !on;
    m_at += length;
}

void eHelpHtmlExporter::ePass::rawMarkers()
{
    // The markers stand as they are in the text: those between two escapes are written in one piece.
    size_t from = m_at;
    while (m_at < m_s.size())
    {
        const wchar_t c = m_s[m_at], n = at(m_at + 1);
        if (c == L'\\')
        {
            write(m_s.substr(from, m_at - from));
            escape();
            from = m_at;
        }
        else if (c == L'`')
            ++m_at;
        else if (n == c && (c == L'*' || c == L'_' || c == L'!'))
            m_at += 2;
        else
            break;
    }
    if (m_at > from)
        write(m_s.substr(from, m_at - from));
}

void eHelpHtmlExporter::ePass::character()
{
    // The run of plain characters that follows is written at once, and so is each single space between words, as the
    // rule of blanks writes it: as the space it is, and a place to break the line.
    text(m_s[m_at]);
    const size_t from = m_at + 1;
    bool spaced = false;
    const size_t end = plainRunEnd(from, spaced);
    write(m_s.substr(from, end - from));
    if (spaced)
        breakWord();
    m_at = end;
}

void eHelpHtmlExporter::ePass::image()
{
    size_t j = m_at + 2;
    while (j < m_s.size() && m_s[j] != L']' && m_s[j] != L'\n')
        ++j;
    if (j >= m_s.size() || m_s[j] != L']')
    {
        m_at = j; // No image: the line end, if any, is left to its rule.
        return;
    }
    ++j;
    std::wstring source, width, height;
    bool inParenthesis = false, inSize = false, toHeight = false;
    for (; j < m_s.size(); ++j)
    {
        const wchar_t d = m_s[j];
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
        writeImage(source, width, height);
    m_at = j;
}

void eHelpHtmlExporter::ePass::writeImage(const std::wstring& source, const std::wstring& width,
                                          const std::wstring& height)
{
    write(L"<img src="sv);
    if (m_exporter.m_passHtml)
        write(source);
    else
    {
        // The quotes are the attribute's own; what lies between them is escaped.
        const bool closedQuote = source.size() > 1 && source.back() == L'"';
        write(L"\""sv);
        texts(std::wstring_view{source}.substr(1, source.size() - (closedQuote ? 2 : 1)));
        if (closedQuote)
            write(L"\""sv);
    }
    if (!width.empty() && !height.empty())
    {
        write(L" WIDTH="sv);
        texts(width);
        write(L" HEIGHT="sv);
        texts(height);
    }
    write(L">"sv);
}

// Past the bound of open items: each item marker that another follows at once is written as it stands, with the
// single space after it, in one piece with the others so.
void eHelpHtmlExporter::ePass::writeFollowedItemMarkers()
{
    size_t end = m_at;
    while (end + 3 < m_s.size() && m_s[end + 2] == L'*' && m_s[end + 3] == L' ')
        end += 2;
    if (end > m_at)
    {
        write(m_s.substr(m_at, end - m_at));
        breakWord();
        m_at = end;
    }
}

void eHelpHtmlExporter::ePass::listItem()
{
    if (m_openItems >= eHelpMarkupBounds::openItems)
    {
        // So is every item marker that follows in this run; the last is taken as any other character.
        writeFollowedItemMarkers();
        do
            character();
        while (m_at + 1 < m_s.size() && m_s[m_at] == L'*' && m_s[m_at + 1] == L' ');
        return;
    }
    if (!m_list)
    {
        write(L"<ul>\n"sv);
        m_list = true;
    }
    write(L"<li>"sv);
    ++m_openItems;
    breakWord();
    m_at += 2;
    // The text of the item, most often plain, is taken here rather than in a step of its own, and so is an item that
    // follows it on the line.
    if (m_at < m_s.size() && isPlainText(m_s[m_at]))
        character();
    if (m_at + 1 < m_s.size() && m_s[m_at] == L'*' && m_s[m_at + 1] == L' ')
        listItem();
}

void eHelpHtmlExporter::ePass::listLines()
{
    for (;;)
    {
        // As lineEnd() ends the item, and listItem() takes the items of the next line, when it has them.
        m_openItems = std::max(0, m_openItems - 1);
        if (!(m_at + 2 < m_s.size() && m_s[m_at + 1] == L'*' && m_s[m_at + 2] == L' '))
        {
            write(L"</li>\n</ul>"sv);
            m_list = false;
            m_openItems = 0;
            breakWord();
            m_lineStart = true;
            ++m_at;
            return;
        }
        ++m_at;
        m_lineStart = false;
        if (m_openItems >= eHelpMarkupBounds::openItems)
        {
            write(L"</li>"sv);
            listItem();
            return;
        }
        write(L"</li><li>"sv);
        for (;;)
        {
            // An item that opens: "<li>" is written, and its plain text, which needs no escape.
            ++m_openItems;
            breakWord();
            m_at += 2;
            if (m_at < m_s.size() && isPlainText(m_s[m_at]))
            {
                bool spaced = false;
                const size_t end = plainRunEnd(m_at + 1, spaced);
                write(m_s.substr(m_at, end - m_at));
                if (spaced)
                    breakWord();
                m_at = end;
            }
            if (!(m_at + 1 < m_s.size() && m_s[m_at] == L'*' && m_s[m_at + 1] == L' '))
                break;
            if (m_openItems < eHelpMarkupBounds::openItems)
            {
                write(L"<li>"sv);
                continue;
            }
            // Past the bound, the markers and the text between them are written as they stand, as listItem() does.
            writeFollowedItemMarkers();
            do
            {
                // A marker that needs no escape, and the run after it, as character() takes them.
                bool spaced = false;
                const size_t runEnd = plainRunEnd(m_at + 1, spaced);
                write(m_s.substr(m_at, runEnd - m_at));
                if (spaced)
                    breakWord();
                m_at = runEnd;
            } while (m_at + 1 < m_s.size() && m_s[m_at] == L'*' && m_s[m_at + 1] == L' ');
            break;
        }
        if (m_at == m_s.size() || m_s[m_at] != L'\n')
            return;
    }
}

void eHelpHtmlExporter::ePass::rule()
{
    write(L"<hr>"sv);
    breakWord();
    m_at += at(m_at + 2) == L'\n' && m_at + 2 < m_s.size() ? 3 : 2;
    if (m_heading)
    {
        // The rule ends the heading's line: its sink hears of that, as at a line end.
        write(headingClose);
        endHeadingLine();
    }
}

void eHelpHtmlExporter::ePass::link()
{
    const eLinkScan scan = m_exporter.scanLink(m_at);
    if (scan.isLink && roomForTags(2))
        writeLink(scan);
    else
        writeRawLink(scan);
    m_at = std::max(scan.end, m_at + 1);
}

void eHelpHtmlExporter::ePass::writeRawLink(const eLinkScan& scan)
{
    constexpr std::wstring_view rawLineBreak = L"\r\n<br>"sv;
    size_t i = scan.start;
    if (scan.end - i <= bufferSize - m_used)
    {
        // A construct is short, and its characters are mostly written as they stand: those are copied while they are,
        // without a test of the room each.
        wchar_t* to = m_buffer + m_used;
        for (; i < scan.end && m_s[i] != L'\n' && (m_exporter.m_passHtml || !needsEscape(m_s[i])); ++i)
            *to++ = m_s[i];
        m_used = to - m_buffer;
    }
    for (; i < scan.end; ++i)
    {
        const wchar_t c = m_s[i];
        if (c == L'\n')
            write(rawLineBreak);
        else
            text(c);
    }
    if (scan.textCutAtLineEnd)
        write(rawLineBreak);
}

void eHelpHtmlExporter::ePass::writeLink(const eLinkScan& scan)
{
    const std::wstring_view address = m_exporter.linkAddress(scan);
    m_headingLinked = true; // A target's name, or its page's address, may hold any character.
    write(L"<a href="sv);
    if (m_exporter.linksAsPages)
        write(m_exporter.pageAddress(address));
    else
    {
        write(L"\""sv);
        texts(address);
        write(L"\""sv);
    }
    write(linkStyle);
    write(L">"sv);
    const std::wstring_view text = m_exporter.linkText(scan);
    std::optional<eHelpLinkTarget> target;
    if (text.size() == 4 && wxString{std::wstring{text}}.Lower() == "auto")
        target = m_exporter.findTarget(address);
    if (target)
    {
        std::wstring shown = target->name.ToStdWstring();
        if (!shown.empty())
            shown[0] = text[0] == L'a' ? wxTolower(shown[0]) : wxToupper(shown[0]);
        texts(shown);
    }
    else
        texts(text);
    write(L"</a>"sv);
}

void eHelpHtmlExporter::ePass::tableBar()
{
    if (!m_table)
    {
        if (m_cellsInTables >= eHelpMarkupBounds::cellsInTables)
        {
            character(); // The bar, and the plain text after it.
            return;
        }
        ++m_at;
        m_table = true;
        m_firstRow = true;
        m_cellsInRow = 1;
        ++m_cellsInTables;
        write(tableOpen);
        breakWord();
        return;
    }
    ++m_at;
    for (;;)
    {
        if (!m_firstRow && !(m_heading || m_bold || m_italic || m_mono || m_red || m_list))
        {
            // The rows of a body with nothing else open, each a cell of plain text on a line of its own: as
            // barInTable() would close and open them, in one write each and one loop.
            while (m_at + 2 < m_s.size() && m_s[m_at] == L'\n' && m_s[m_at + 1] == L'|' &&
                   (m_at < 2 || m_s[m_at - 2] != L'\n') && !lineEndAt(m_at + 2))
            {
                if (tablesAreFull())
                    return;
                write(cellAndRowEndAndOpenWithCell);
                breakWord();
                m_cellsInRow = 1;
                ++m_cellsInTables;
                m_at += 2;
                while (m_at < m_s.size() && isPlainText(m_s[m_at]))
                    put(m_s[m_at++]);
                if (m_at == m_s.size() || m_s[m_at] != L'|')
                    return;
                ++m_at;
            }
        }
        if (endsBodyRowThatGoesOn())
        {
            if (tablesAreFull())
                return;
            // The common row of a table's body: as barInTable() would close and open it, in one write.
            write(cellAndRowEndAndOpenWithCell);
            breakWord();
            m_cellsInRow = 1;
            ++m_cellsInTables;
            m_at += 2;
        }
        else
            while (barInTable())
                ++m_at;
        // The plain text of the cell that follows, and the bar after it, are taken here rather than a step each: no
        // rule but the last takes them, and none of them stands at the start of a line.
        if (!m_table)
            return;
        while (m_at < m_s.size() && isPlainText(m_s[m_at]))
            put(m_s[m_at++]);
        if (m_at == m_s.size() || m_s[m_at] != L'|')
            return;
        ++m_at;
    }
}

bool eHelpHtmlExporter::ePass::tablesAreFull()
{
    // The bar before m_at closes a cell of the body and ends its line.
    if (m_cellsInTables < eHelpMarkupBounds::cellsInTables)
        return false;
    write(L"</td></tr></table>"sv);
    endTable();
    return true;
}

void eHelpHtmlExporter::ePass::endTable()
{
    m_table = false;
    if (m_cellsInTables >= eHelpMarkupBounds::cellsInTables)
        m_plainTexts = m_exporter.m_passHtml ? plainTexts.passingHtmlPastTables : plainTexts.escapingHtmlPastTables;
}

bool eHelpHtmlExporter::ePass::endsBodyRowThatGoesOn() const
{
    // The bar before m_at closes a cell of the body and ends its line; the next line goes on with a bar and a cell.
    return m_at + 2 < m_s.size() && m_s[m_at] == L'\n' && m_s[m_at + 1] == L'|' && !m_firstRow &&
           (m_at < 2 || m_s[m_at - 2] != L'\n') && !lineEndAt(m_at + 2) &&
           !(m_heading || m_bold || m_italic || m_mono || m_red || m_list);
}

bool eHelpHtmlExporter::ePass::barInTable()
{
    const size_t bar = m_at - 1;
    const size_t lineEnd = lineEndAt(m_at);
    if (!lineEnd && m_cellsInRow >= eHelpMarkupBounds::cellsInRow)
    {
        // Part of the row's last cell, with the bars after it that do not end the row.
        put(L'|');
        for (; m_at < m_s.size() && m_s[m_at] == L'|' && !lineEndAt(m_at + 1); ++m_at)
            put(L'|');
        return false;
    }
    if (bar == 0 || m_s[bar - 1] != L'\n')
        write(m_firstRow ? L"</th>"sv : L"</td>"sv);
    breakWord();
    if (!lineEnd)
    {
        write(m_firstRow ? L"<th>"sv : L"<td>"sv);
        ++m_cellsInRow;
        ++m_cellsInTables;
        return false;
    }
    m_cellsInRow = 0;
    if (m_at + lineEnd < m_s.size() && m_s[m_at + lineEnd] == L'|' &&
        m_cellsInTables < eHelpMarkupBounds::cellsInTables)
    {
        m_firstRow = false;
        // With nothing open but the table, the line feed writes nothing and the bar after it opens no heading: that
        // bar is taken at once, and so is the cell it opens when the line goes on.
        if (lineEnd == 1 && !(m_heading || m_bold || m_italic || m_mono || m_red || m_list))
        {
            if (!lineEndAt(m_at + 2))
            {
                write(rowEndAndOpenWithCell);
                m_cellsInRow = 1;
                ++m_cellsInTables;
                m_at += 2;
                return false;
            }
            write(rowEndAndOpen);
            ++m_at;
            return true;
        }
        write(rowEndAndOpen);
        return false;
    }
    write(L"</tr></table>"sv);
    endTable();
    return false;
}

void eHelpHtmlExporter::ePass::webAddress()
{
    size_t length = 0;
    if (m_s.size() - m_at >= shortestWebAddress && sameLetter(m_s[m_at + 2], L't') && sameLetter(m_s[m_at + 3], L'p'))
    {
        const size_t scheme = sameLetter(m_s[m_at + 4], L's') ? 5 : 4;
        if (m_s.compare(m_at + scheme, 3, L"://"sv) == 0)
        {
            size_t j = m_at + scheme + 3;
            while (j < m_s.size())
            {
                if (isWebAddressCharacter(m_s[j]))
                    ++j;
                else if ((m_s[j] == L'.' || m_s[j] == L',') && j + 1 < m_s.size() && isWebAddressCharacter(m_s[j + 1]))
                    ++j;
                else
                    break;
            }
            length = j - m_at;
        }
    }
    if (length == 0)
    {
        character();
        return;
    }
    if (!roomForTags(2))
    {
        texts(std::wstring_view{m_s}.substr(m_at, length));
        m_at += length;
        return;
    }
    const std::wstring_view address{m_s.data() + m_at, length};
    write(L"<a href=\""sv);
    write(address);
    write(L"\">"sv);
    write(address);
    write(L"</a>"sv);
    m_at += length;
}

void eHelpHtmlExporter::ePass::blanks()
{
    int columns = 0;
    size_t j = m_at;
    for (; j < m_s.size() && (m_s[j] == L' ' || m_s[j] == L'\t'); ++j)
        columns += m_s[j] == L'\t' ? 2 : 1;
    if (columns < columnsForSpaces)
    {
        write(L" "sv);
        breakWord();
    }
    else
        for (int column = 0; column < columns; ++column)
            write(L"&nbsp;"sv);
    m_at = j;
}

void eHelpHtmlExporter::ePass::lineEnd()
{
    if (!(m_heading || m_bold || m_italic || m_mono || m_red || m_table || m_list))
    {
        // A line of text with nothing open at its end; and the lines of plain words after it, each taken here rather
        // than in two steps while it ends so too.
        for (;;)
        {
            write(lineBreak);
            breakWord();
            m_lineStart = true;
            ++m_at;
            if (m_at == m_s.size() || !isPlainText(m_s[m_at]) || (m_s[m_at] == L'#' && at(m_at + 1) == L'#'))
                return;
            m_lineStart = false;
            character();
            if (m_at == m_s.size() || m_s[m_at] != L'\n')
                return;
        }
    }
    if (m_heading && !(m_bold || m_italic || m_mono || m_red || m_table || m_list))
    {
        // The line of a heading with nothing else open, as most change logs have one a version.
        write(headingCloseAndLineBreak);
        breakWord();
        endHeadingLine();
        m_lineStart = true;
        ++m_at;
        return;
    }
    const bool closedHeading = m_heading;
    if (m_heading)
        write(headingClose);
    if (m_bold)
        write(boldClose);
    if (m_italic)
        write(italicClose);
    if (m_mono)
        write(monospaceClose);
    if (m_red)
        write(fontClose);
    m_bold = m_italic = m_mono = m_red = false;
    if (!m_table && !m_list)
    {
        write(lineBreak);
        breakWord();
    }
    if (closedHeading)
        endHeadingLine();
    if (m_list && !m_table)
    {
        listLines();
        return;
    }
    if (m_list)
    {
        write(L"</li>"sv);
        m_openItems = std::max(0, m_openItems - 1);
        if (m_at + 2 < m_s.size() && m_s[m_at + 1] == L'*' && m_s[m_at + 2] == L' ')
        {
            // The list goes on with the item that starts the next line, taken here rather than in a step of its own.
            ++m_at;
            m_lineStart = false;
            listItem();
            return;
        }
        write(L"\n</ul>"sv);
        m_list = false;
        m_openItems = 0;
        breakWord();
    }
    m_lineStart = true;
    ++m_at;
}

void eHelpHtmlExporter::convert(eHelpHtmlSink& sink) const
{
    ePass{*this, sink}.run();
}

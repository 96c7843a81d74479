/*
 * Checks how help markup becomes HTML and how the exporter limits what the HTML view must lay out.
 * Text enters an exporter as a string, as bytes or from a file, and leaves it as a whole page or
 * through a sink that can also record headings. The first tests compare exact output. The later
 * ones repeat short pieces of markup up to and past the bounds of eHelpMarkupBounds, and measure
 * or count the tags that result. An exporter keeps its settings between conversions, and some
 * tests reuse one on purpose.
 */
#include "Common/HelpMarkup.h"
#include "Support/Test.h"

#include <cstring>

namespace
{
// The page between the frame's opening and closing tags.
wxString body(const wxString& markup, bool passHtml = true)
{
    // The first argument is false to get the frame without colours; with true the body tag carries
    // a background, and the check of the opening below would not match.
    eHelpHtmlExporter exporter{false, passHtml};
    exporter.setSource(markup);
    wxString page = exporter.toHtml();
    EXPECT_TRUE(page.StartsWith("<html>\r\n<body>\r\n")) << page;
    EXPECT_TRUE(page.EndsWith("</body>\r\n</html>\r\n")) << page;
    // 16 characters are the opening frame, two tags of 6 and two line ends of 2. 18 are the
    // closing one, two tags of 7 and two line ends of 2.
    return page.Mid(16, page.length() - 16 - 18);
}

// Writes its marks into the same output as the HTML, so that the test sees where in the page a
// heading is reported, not just that it is.
class eRecordingSink : public eHelpHtmlSink
{
public:
    void beginHeading() override { output += L"{begin}"; }
    void endHeading() override { output += L"{end}"; }
};
}

TEST(HelpMarkup, convertsEachConstruct)
{
    struct eCase
    {
        const char* markup;
        const char* html;
    };
    // Most cases fix an edge. Five blanks are kept as five hard blanks, but four shrink to one. A
    // style left open is closed at the line end. "##" is a heading only where it opens a line, and
    // not right after a rule. A link without its closing bracket is taken up to the line end, but
    // "[t](" with nothing behind it stays text. A bare web address becomes a link without the full
    // stop that ends the sentence.
    const eCase cases[] = {
        {"a**b**c", "a<b>b</b>c"},
        {"__i__ ``m", "<i>i</i> <code></code>m"},
        {"`x` !!r!!", "<code>x</code> <font color=\"red\">r</font>"},
        {"##  no\n", "<font size=\"+5\"><b> no</font></b><br>\r\n"},
        {"x ## y", "x ## y"},
        {"--\n##x", "<hr>##x"},
        {"a     b", "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"a    b", "a b"},
        {"a\t\t b", "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"**open\nnext", "<b>open</b><br>\r\nnext"},
        {"* one\n* two\nafter", "<ul>\n<li>one</li><li>two</li>\n</ul>after"},
        {"\\*\\*", "**"},
        {"a\r\nb", "a<br>\r\nb"},
        {"[text](help://s/i)", "<a href=\"help://s/i\" style=\"color:#8ab4f5\">text</a>"},
        {"[text]", "[text]"},
        {"[](x)", "[](x)"},
        {"[t]()", "<a href=\"\" style=\"color:#8ab4f5\">t</a>"},
        {"[t](", "[t]("},
        {"[open\nx", "[open\r\n<br><br>\r\nx"},
        {"[t](help://a\nx", "<a href=\"help://a\" style=\"color:#8ab4f5\">t</a>x"},
        {"![](pic.png 200x100)", "<img src=\"pic.png\" WIDTH=200 HEIGHT=100>"},
        {"![](pic.png 20 x 10)", "<img src=\"pic.png\" WIDTH=20  HEIGHT= 10>"},
        {"![] rest\nnext", "<img src=\">next"},
        {"![no\nnext", "<br>\r\nnext"},
        {"see http://a.example/x. Done", "see <a href=\"http://a.example/x\">http://a.example/x</a>. Done"},
        {"http://a.b", "http://a.b"},
        {"HTTPS://example.org/", "<a href=\"HTTPS://example.org/\">HTTPS://example.org/</a>"},
        {"|a|b|\n|1|2|\nend",
         "<table cellspacing=\"1\" bgcolor=\"#383838\"><tr bgcolor=\"#2e448a\"><th>a</th><th>b</th></tr>"
         "<tr bgcolor=\"#505050\"><td>1</td><td>2</td></tr></table><br>\r\nend"},
    };
    for (const eCase& test : cases)
        EXPECT_EQ(body(test.markup), test.html) << test.markup;
}

// The carriage return before the line end must neither open a further cell nor keep the table from
// ending before "end".
TEST(HelpMarkup, aTableOfCrLfLinesCloses)
{
    EXPECT_EQ(body("|a|\r\n|1|\r\nend"),
              "<table cellspacing=\"1\" bgcolor=\"#383838\"><tr bgcolor=\"#2e448a\"><th>a</th>"
              "</tr><tr bgcolor=\"#505050\"><td>1</td></tr></table><br>\r\nend");
}

// Covers each place where text from the page enters the HTML: plain text, the address and the text
// of a link, the name and size of an image, an escaped character and the title. A quote in an
// address becomes &quot;, as it would otherwise end the attribute.
TEST(HelpMarkup, withoutPassThroughEveryOutsideTextIsEscaped)
{
    EXPECT_EQ(body("<b>&", false), "&lt;b&gt;&amp;");
    EXPECT_EQ(body("<b>&", true), "<b>&");
    EXPECT_EQ(body("[<x>](help://a/\"b)", false), "<a href=\"help://a/&quot;b\" style=\"color:#8ab4f5\">&lt;x&gt;</a>");
    EXPECT_EQ(body("[<x>]", false), "[&lt;x&gt;]");
    EXPECT_EQ(body("![](<x>.png 1x2\")", false), "<img src=\"&lt;x&gt;.png\" WIDTH=1 HEIGHT=2&quot;>");
    EXPECT_EQ(body("\\<", false), "&lt;");

    eHelpHtmlExporter exporter{false, false};
    exporter.title = "<T>";
    EXPECT_TRUE(exporter.toHtml().Contains("<title>&lt;T&gt;</title>"));
}

// The sink hears of the heading before its first tag and after its line end, so both marks enclose
// the whole heading. The true passed first also gives the page its colours.
TEST(HelpMarkup, headingsTellTheSink)
{
    eHelpHtmlExporter exporter{true, true};
    exporter.setSource("##Title\nbody");
    eRecordingSink sink;
    exporter.convert(sink);
    EXPECT_EQ(sink.output,
              L"<html>\r\n<body bgcolor=\"#252525\">\r\n<font color=\"#DCDCDC\">\r\n{begin}<font size=\"+5\"><b>"
              L"Title</font></b><br>\r\n{end}body</body>\r\n</html>\r\n");
}

// Runs in two modes. First the links keep their help address and an automatic text is replaced by
// the target's name; then they lead to exported files, whose paths are built from the names of the
// ancestors.
TEST(HelpMarkup, autoLinksShowTheTargetsNameAndPagesLeadToExportedFiles)
{
    eHelpHtmlExporter exporter{false, false};
    exporter.lookup = [](const wxString& scope, const wxString& item) -> std::optional<eHelpLinkTarget> {
        // The address is split at its first slash after the scope, so "engine/rpm limit/max" gives
        // the item "rpm limit/max", with a slash of its own.
        if (scope == "engine" && item == "rpm limit/max")
            return eHelpLinkTarget{.name = "Max rpm", .ancestorNames = {"Engine", "RPM limiter"}};
        if (scope == "engine" && item == "evil")
            return eHelpLinkTarget{.name = "../a b", .ancestorNames = {"x/y"}, .hasChildren = true};
        return std::nullopt;
    };
    // The case of the word decides the case of the name: "auto" gives "max rpm" and "AUTO" gives
    // "Max rpm". The third target is not found, so its text stays "Auto".
    exporter.setSource("[auto](help://engine/rpm limit/max) [AUTO](help://engine/rpm limit/max) [Auto](help://x/y)");
    EXPECT_TRUE(
        exporter.toHtml().Contains(">max rpm</a> <a href=\"help://engine/rpm limit/max\" style=\"color:#8ab4f5\">"
                                   "Max rpm</a> <a href=\"help://x/y\" style=\"color:#8ab4f5\">Auto</a>"));

    exporter.linksAsPages = true;
    // Each level of depth puts one "../" before the path, here two.
    exporter.pageDepth = 2;
    exporter.setSource("[a](help://engine/rpm limit/max)[b](help://engine/evil)[c](help://no/such)");
    const wxString page = exporter.toHtml();
    EXPECT_TRUE(page.Contains("<a href=../../Engine/RPM%20limiter/Max%20rpm.htm style")) << page;
    // Every part stays one name: "/" and a leading "." cannot lead elsewhere.
    EXPECT_TRUE(page.Contains("<a href=../../x_y/_._a%20b/_._a%20b.htm style")) << page;
    // A target that the lookup does not know gets an empty address.
    EXPECT_TRUE(page.Contains("<a href= style=\"color:#8ab4f5\">c</a>")) << page;
}

// Each pair is a start and a length. The first link starts at 2 and runs to its bracket at 16,
// which makes 15 characters. The link "[b](u" is ended by the line end, which counts as its sixth
// character. "[no]" is left out, having no address.
TEST(HelpMarkup, findsTheSpansOfWellFormedLinks)
{
    eHelpHtmlExporter exporter{false, false};
    exporter.setSource("x [a](help://s/i) [no] [b](u\nz");
    std::vector<std::pair<size_t, size_t>> links;
    exporter.findLinks(links);
    EXPECT_EQ(links, (std::vector<std::pair<size_t, size_t>>{{2, 15}, {23, 6}}));
}

// A default text replaces each marker, but an empty one leaves the marker in place. Bytes are read
// as UTF-8 when they are valid, and otherwise one character to a byte.
TEST(HelpMarkup, defaultMarkerAndDecoding)
{
    eHelpHtmlExporter exporter{false, false};
    exporter.setSource("a{#1}b{#1}", "V");
    EXPECT_EQ(exporter.source(), L"aVbV");
    exporter.setSource("a{#1}", "");
    EXPECT_EQ(exporter.source(), L"a{#1}");

    // The byte order mark is dropped when text follows it. On its own, as in the next block, it is
    // kept as three characters.
    const uint8_t utf8[] = {0xEF, 0xBB, 0xBF, 0xC3, 0xA9};
    exporter.decodeTextBytes(utf8);
    EXPECT_EQ(exporter.source(), L"\u00e9");
    const uint8_t onlyMark[] = {0xEF, 0xBB, 0xBF};
    exporter.decodeTextBytes(onlyMark);
    EXPECT_EQ(exporter.source(), L"\u00ef\u00bb\u00bf");
    // A lone 0xE9 is not valid UTF-8, so it is taken as the character of that number.
    const uint8_t latin[] = {0xE9};
    exporter.decodeTextBytes(latin);
    EXPECT_EQ(exporter.source(), L"\u00e9");

    // Every byte value, in long blocks and the odd bytes after them, is the character of the same number.
    eBytes everyByte;
    // Starting with 255, which UTF-8 does not use, makes the whole block be read byte by byte.
    // Three rounds are 768 bytes, and without the last five 763 remain, an odd number that leaves
    // a rest after blocks of any even size.
    for (int round = 0; round < 3; ++round)
        for (int value = 255; value >= 0; --value)
            everyByte.push_back(static_cast<uint8_t>(value));
    everyByte.resize(everyByte.size() - 5);
    exporter.decodeTextBytes(everyByte);
    ASSERT_EQ(exporter.source().size(), everyByte.size());
    for (size_t i = 0; i < everyByte.size(); ++i)
        ASSERT_EQ(static_cast<uint32_t>(exporter.source()[i]), everyByte[i]) << i;
}

namespace
{
// What the HTML view must lay out: the longest run of tags in which it may not break the line (each tag splits the
// run into one more piece), the most list items open at once (each open one nests the next inside it), and the most
// cells in a row and in all tables.
struct eLayoutLoad
{
    int tagsInWord = 0;
    int openItems = 0;
    int cellsInRow = 0;
    int cellsInTables = 0;
};

// Walks the tags once; now holds the running counts and most their highest values. The cells of
// all tables are counted in most alone, since that number does not fall again.
eLayoutLoad layoutLoad(std::wstring_view html)
{
    eLayoutLoad most;
    eLayoutLoad now;
    const auto tagIs = [](std::wstring_view tag, std::initializer_list<std::wstring_view> names) {
        return std::ranges::any_of(names, [&](std::wstring_view name) { return tag.starts_with(name); });
    };
    for (size_t i = 0; i < html.size(); ++i)
    {
        // Only blanks and line ends between tags are seen here, because a tag is skipped as a
        // whole below. Each "<" must therefore have its ">".
        if (html[i] == L' ' || html[i] == L'\n')
            now.tagsInWord = 0;
        if (html[i] != L'<')
            continue;
        const size_t end = html.find(L'>', i);
        const std::wstring_view tag = html.substr(i, end - i + 1);
        i = end;
        // At these tags the view can break the line, so the run starts again; any other tag makes
        // it longer.
        if (tagIs(tag, {L"<br>", L"<hr>", L"<li>", L"</ul>", L"<td>", L"<th>", L"</td>", L"</th>", L"</tr>", L"<tr "}))
            now.tagsInWord = 0;
        else
            most.tagsInWord = std::max(most.tagsInWord, ++now.tagsInWord);
        if (tagIs(tag, {L"<li>"}))
            most.openItems = std::max(most.openItems, ++now.openItems);
        else if (tagIs(tag, {L"</li>"}))
            --now.openItems;
        else if (tagIs(tag, {L"</ul>"}))
            now.openItems = 0;
        if (tagIs(tag, {L"<td>", L"<th>"}))
        {
            most.cellsInRow = std::max(most.cellsInRow, ++now.cellsInRow);
            ++most.cellsInTables;
        }
        else if (tagIs(tag, {L"</tr>"}))
            now.cellsInRow = 0;
    }
    return most;
}

std::string repeated(std::string_view unit, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}
}

// Each of these shapes, a few hundred kilobytes of it, once took the view minutes or gigabytes.
TEST(HelpMarkup, anyTextGivesHtmlThatTheViewLaysOutInLinearTime)
{
    // Divided by the length of the shape, so that each text has about the same size however short
    // its unit is.
    constexpr size_t size = 200'000;
    const char* shapes[] = {
        "**",        "**x", "__", "`",     "!!",   "[a](b)", "http://a.example\"", "!!__`**\\\n", "* ",
        "* a * b\n", "|",   "|x", "|a|\n", "##\n", "--",     "text of a page\n"};
    for (const char* unit : shapes)
    {
        for (const bool passHtml : {false, true})
        {
            eHelpHtmlExporter exporter{passHtml, passHtml};
            exporter.setSource(wxString::FromUTF8(repeated(unit, size / std::strlen(unit))));
            eHelpHtmlSink sink;
            exporter.convert(sink);
            const eLayoutLoad load = layoutLoad(sink.output);
            // A line end closes up to four styles and a heading past the bound.
            EXPECT_LE(load.tagsInWord, eHelpMarkupBounds::tagsInWord + 6) << unit << passHtml;
            EXPECT_LE(load.openItems, eHelpMarkupBounds::openItems) << unit;
            EXPECT_LE(load.cellsInRow, eHelpMarkupBounds::cellsInRow) << unit;
            EXPECT_LE(load.cellsInTables, eHelpMarkupBounds::cellsInTables) << unit;
            // The output may grow only in proportion to the text, here to at most 3,200,000
            // characters.
            EXPECT_LE(sink.output.size(), 16 * size) << unit;
        }
    }
}

// Goes to each bound and past it. In each case the markup up to the bound must work, the rest must
// show as written, and what was opened must still be closed.
TEST(HelpMarkup, pastItsBoundAMarkerIsWrittenAsItsText)
{
    // Counts places where the given text starts, so a beginning such as "<table" also matches a
    // tag with attributes.
    const auto tags = [](const wxString& html, const wxString& tag) {
        size_t count = 0;
        for (size_t at = html.find(tag); at != wxString::npos; at = html.find(tag, at + 1))
            ++count;
        return count;
    };
    constexpr int word = eHelpMarkupBounds::tagsInWord;
    const std::string toggles = repeated("**", word + 3);
    // Within the bound everything is markup; past it the rest of the word shows as written, and the next word and
    // the next line are markup again.
    const wxString html = body(toggles + " **b** c\n**d**");
    // Of the word + 3 toggles the last three stay text, which gives the six asterisks below.
    // "**b**" and "**d**" add two tags each, hence word + 4.
    EXPECT_EQ(tags(html, "<b>") + tags(html, "</b>"), static_cast<size_t>(word + 4)) << html;
    EXPECT_TRUE(html.Contains(std::string(6, '*') + " <b>b</b> c<br>\r\n<b>d</b>")) << html;
    // Exactly at the bound nothing is text yet. The bound must be even, so that each <b> has its
    // </b>.
    EXPECT_EQ(body(repeated("**", word) + "\n"), repeated("<b></b>", word / 2) + "<br>\r\n");

    // The items of one list that are open at once.
    const wxString items = body(repeated("* a ", 2 * eHelpMarkupBounds::openItems));
    EXPECT_EQ(tags(items, "<li>"), static_cast<size_t>(eHelpMarkupBounds::openItems));
    EXPECT_TRUE(items.Contains("<li>a * a * a ")) << items.Right(40);
    // A list whose lines each open two items and close one: once the bound is reached, each line opens the one item
    // that its line end closed, and its second marker is text; the last line end closes the list.
    constexpr int lines = 2 * eHelpMarkupBounds::openItems;
    // Each line leaves one more item open, and while it runs it has one beyond that. With a bound
    // of 4, the third line would reach it; of 8 lines the first 3 open two items each and the
    // other 5 one each, 11 in all.
    constexpr int linesToBound = eHelpMarkupBounds::openItems - 1;
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        const wxString growing = body(repeated(std::string{"* a * b"} + lineEnd, lines) + "end");
        EXPECT_EQ(tags(growing, "<li>"), static_cast<size_t>(2 * linesToBound + (lines - linesToBound))) << lineEnd;
        EXPECT_EQ(tags(growing, "</li>"), static_cast<size_t>(lines)) << lineEnd;
        EXPECT_TRUE(growing.Contains("<li>a <li>b</li><li>a <li>b</li>")) << lineEnd;
        EXPECT_TRUE(growing.EndsWith("</li><li>a * b</li><li>a * b</li>\n</ul>end")) << growing.Right(60).utf8_string();
    }

    // The cells of a row: the rest of the row is its last cell's text, and the row still ends.
    const wxString row = body(repeated("|a", 2 * eHelpMarkupBounds::cellsInRow) + "|\nnext");
    EXPECT_EQ(tags(row, "<th>"), static_cast<size_t>(eHelpMarkupBounds::cellsInRow));
    EXPECT_TRUE(row.Contains("<th>a|a|a")) << row;
    EXPECT_TRUE(row.EndsWith("a|a|a</th></tr></table><br>\r\nnext")) << row.Right(60).utf8_string();
    // A row of exactly the allowed number of cells keeps them all: the closing bar does not count
    // as another cell.
    EXPECT_EQ(tags(body(repeated("|a", eHelpMarkupBounds::cellsInRow) + "|\n"), "<th>"),
              static_cast<size_t>(eHelpMarkupBounds::cellsInRow));

    // The cells of all the page's tables, whichever way their rows are written: the table ends with the row that
    // reaches the bound, and the rows and tables after it are text.
    const struct
    {
        // The line that is repeated, and below it the HTML that the same line gives once the bound
        // is reached. Styles still work there, and only the bars become text. The last line has an
        // empty line after it, so each row is a table of its own and the count has to run across
        // tables.
        const char* line;
        const char* asText;
    } tableLines[] = {
        {"|a|\n", "|a|<br>\r\n"},
        {"| a | b |\n", "| a | b |<br>\r\n"},
        {"| **a** |\n", "| <b>a</b> |<br>\r\n"},
        {"|a|\n\n", "|a|<br>\r\n<br>\r\n"},
    };
    for (const auto& [line, asText] : tableLines)
    {
        const wxString tables = body(repeated(line, 2 * eHelpMarkupBounds::cellsInTables) + "end");
        // Both kinds of cell are added up, because the first row of each table is written with
        // <th>.
        EXPECT_EQ(tags(tables, "<td>") + tags(tables, "<th>"), static_cast<size_t>(eHelpMarkupBounds::cellsInTables))
            << line;
        EXPECT_TRUE(tables.EndsWith(wxString::FromUTF8(repeated(asText, 3)) + "end"))
            << line << tables.Right(80).utf8_string();
        // The table in which the bound is reached must be closed as well, or the text after it
        // would be laid out inside it.
        EXPECT_EQ(tags(tables, "<table"), tags(tables, "</table>")) << line;
    }
}

using HelpMarkupFiles = eTest;

// Tries the limit from both sides: a file of exactly maxMarkupFileBytes loads in full, and one
// byte more is refused with a message.
TEST_F(HelpMarkupFiles, aFileLargerThanAnyChangeLogIsRefused)
{
    eHelpHtmlExporter exporter{false, false};
    ASSERT_TRUE(exporter.loadSourceFile(writeFile("largest.td", std::string(maxMarkupFileBytes, 'a'))));
    EXPECT_EQ(exporter.source().size(), maxMarkupFileBytes);

    // Gives the exporter a text first, so that the check shows a refused load clearing the source
    // and not leaving the earlier text to be shown as the file's.
    exporter.setSource("kept");
    EXPECT_FALSE(exporter.loadSourceFile(writeFile("larger.td", std::string(maxMarkupFileBytes + 1, 'a'))));
    EXPECT_TRUE(exporter.source().empty());
    EXPECT_EQ(exporter.loadError(),
              "Opened file is too large to be loaded (1.0 MB): no file of this kind reaches 1 MB!");

    EXPECT_FALSE(exporter.loadSourceFile(tempPath("missing.td")));
    EXPECT_EQ(exporter.loadError(), "File not found!");
}

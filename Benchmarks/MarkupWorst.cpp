// A change-log file of 1 MB in each of the shapes that cost a converter most (long runs of one marker, deep lists,
// wide and long tables, a heading a line), read and converted as the change-log view does it, against reading the
// same file, decoding it as the converter must and looking at each of its characters once, flatly: what the bytes in
// cost at the least. The page is not written on that side, though some shapes give ten characters of HTML a byte. Each
// shape is converted both with the experimental and beta sections and without them, as the view shows it unless the
// reader asks for them, when each heading is looked at. The figure is the worst shape's in the worse way.
#include "Bench.h"
#include "Common/ChangelogHtml.h"
#include "Common/Files.h"
#include "Common/HelpMarkup.h"
#include "Common/Text.h"
#include "Support/Sandbox.h"

#include <algorithm>
#include <array>
#include <malloc.h>
#include <stdexcept>

namespace
{
constexpr size_t fileBytes = 1'000'000;

constexpr const char* shapes[] = {
    "**",          // bold on and off
    "**x",         // style changes between letters
    "`",           // monospace on and off, one character each
    "[a](b)",      // links without a blank between them
    "* ",          // list items on one line
    "* a * b\n",   // a list whose open items grow a line
    "|",           // one row of ever more cells
    "|a|\n",       // a table of many rows
    "##\n",        // a heading a line
    "!!__`**\\\n", // every style, the lines joined by escaped line feeds
};

std::string fileOf(std::string_view unit)
{
    std::string text;
    text.reserve(fileBytes);
    while (text.size() + unit.size() <= fileBytes)
        text += unit;
    return text;
}

// The characters that start or end the converter's markup; any other counts as the last, which is none.
constexpr wchar_t noMarker = 127;
constexpr std::array<uint8_t, noMarker + 1> isMarker = [] {
    std::array<uint8_t, noMarker + 1> table{};
    for (const char c : std::string_view{"*_`![|#\\\n"})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

// The least that any converter does: read the bytes, decode them as the converter must (UTF-8 after a byte-order
// mark, falling back to ISO 8859-1, else ISO 8859-1) and look at each character once. It writes nothing.
size_t readDecodeAndScan(const wxString& path)
{
    const std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes)
        throw std::runtime_error{"The file could not be read."};
    constexpr uint8_t byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    const bool marked =
        bytes->size() > 3 && std::equal(std::begin(byteOrderMark), std::end(byteOrderMark), bytes->begin());
    std::wstring text;
    if (marked)
        text = fromUtf8OrLatin1(eByteSpan{*bytes}.subspan(3)).ToStdWstring();
    else
        widenLatin1(*bytes, text);
    // A flat scan: a table lookup a character, with no branch that the shape of the text could make the processor
    // guess wrong, so that each shape costs the same.
    size_t markers = 0;
    for (const wchar_t c : text)
        markers += isMarker[std::min<wchar_t>(c, noMarker)];
    return markers;
}

size_t readAndConvert(const wxString& path, bool showPreRelease)
{
    eHelpHtmlExporter converter{false, false};
    if (!converter.loadSourceFile(path))
        throw std::runtime_error{"The change log could not be read."};
    eTSChangelogHtmlExporter sink{showPreRelease};
    converter.convert(sink);
    return sink.output.size();
}

double measure()
{
    // Freed blocks stay with the process, so that neither side pays for pages that the kernel must hand it anew: which
    // side met fresh pages changed from run to run by more than their difference.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const eSandbox sandbox;
    const bool verbose = std::getenv("VELLIX_BENCH_VERBOSE") != nullptr;
    double worst = 0;
    for (const char* unit : shapes)
    {
        const std::string text = fileOf(unit);
        const wxString path = sandbox.writeFile("Changelog.td", text);
        for (const bool showPreRelease : {false, true})
        {
            const size_t html = readAndConvert(path, showPreRelease);
            size_t markers = 0;
            const eBestPair best = bestSecondsInTurn([&] { readAndConvert(path, showPreRelease); },
                                                     [&] { markers = readDecodeAndScan(path); });
            if (html < text.size() / 2 || markers == 0)
                throw std::runtime_error{"The change log was not converted whole."};
            if (verbose)
                std::fprintf(stderr, "%-12s %-8s ours %7.2f ms, yardstick %6.2f ms, %5.2f, %zu characters of HTML\n",
                             wxString{unit}.Trim().utf8_str().data(), showPreRelease ? "all" : "released",
                             best.ours * 1e3, best.yardstick * 1e3, best.ratio(), html);
            worst = std::max(worst, best.ratio());
        }
    }
    return worst;
}

const eBenchmark benchmark{"markup-worst", 5.0, measure};
}

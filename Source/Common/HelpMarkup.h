// The help markup ("## heading", "**bold**", "[text](help://scope/item)", "| table |", "* list", "--") and its
// converter into one HTML page. Help pages, their preview and export, and change logs all go through it. The converter
// knows nothing of the project structure: help links are resolved through a lookup that the caller gives it.
#pragma once

#include "Common/Bytes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <wx/string.h>

// Collects the HTML of one conversion. A derived sink may filter what it is given.
class eHelpHtmlSink
{
public:
    eHelpHtmlSink() { output.reserve(16384); }
    virtual ~eHelpHtmlSink() = default;

    // Just before a heading's opening tags, and after the line that holds it has been closed.
    virtual void beginHeading() {}
    virtual void endHeading() {}
    // False when this sink keeps a heading's HTML as it comes, save that a heading which begins again before anything
    // else was written ("####") replaces the one before: the converter then tells it of no heading, and need not hand
    // over what it holds at each edge. Asked once a conversion.
    virtual bool hearsHeadings() const { return true; }
    // Appends the text, and fetches the lines of memory that as much again will fill: the converter hands its HTML
    // over in pieces of one size, so that they are in the cache when the next piece comes.
    virtual void write(std::wstring_view text);

    // Where a heading ends, or begins, or both (the one before it ending first) within a piece of HTML: before the
    // character at that position.
    struct eHeadingEdge
    {
        uint16_t at;
        bool ends;
        bool begins;
        // Where a heading ends: false only when its HTML holds no "-" and no "_", for no character of its markup is one
        // and no help link in it was written. A sink that looks for names with those marks need not look at it.
        bool marked = true;
    };
    // A piece of HTML with the edges of the headings within it, in order, to a sink that hears headings: a change log
    // can hold a heading a line, and a piece for each would cost more than the rest of its conversion. `plain` when no
    // heading that ends in the piece is marked, and none begins before the one before it ended. By default the parts
    // between the edges are written, and each edge told, in turn.
    virtual void writeWithHeadings(std::wstring_view text, std::span<const eHeadingEdge> edges, bool plain);

    std::wstring output;
};

// What a help link leads to.
struct eHelpLinkTarget
{
    wxString name;
    std::vector<wxString> ancestorNames; // From the scope down to the target's parent.
    bool hasChildren = false;
};

// (scope, item) -> the target, or none when there is no such item.
using eHelpLinkLookup = std::function<std::optional<eHelpLinkTarget>(const wxString&, const wxString&)>;

// A name as one file or folder of an exported page, and as one part of a link's address to it.
wxString helpPageFileName(const wxString& name);
wxString helpPagePart(const wxString& name);

// The default marker that stands for an entry's default values in a stored body.
inline constexpr std::wstring_view helpDefaultMarkerText = L"{#1}";

// No change log or help page comes near this; a file above it is refused rather than read.
inline constexpr size_t maxMarkupFileBytes = 1052676;

// What the converter lets the HTML hold, so that the view lays out any text in time linear in its size. No page that
// is written by hand comes near them; beyond them a marker is written as the text it is.
struct eHelpMarkupBounds
{
    // Style tags, links and web addresses in one run without a place to break the line.
    static constexpr int tagsInWord = 64;
    // Items of a list that are open at once: a line end closes one, and the view nests each open one inside the one
    // before, so every further "* " on a line adds a level.
    static constexpr int openItems = 64;
    // Cells of one table row.
    static constexpr int cellsInRow = 128;
    // Cells of all the page's tables: the view takes some 1.5 kB for a cell, a hundred times what it takes for the same
    // text outside a table. A table ends at the end of the row that reaches it; the rows after it are text.
    static constexpr int cellsInTables = 4096;
};

class eHelpHtmlExporter
{
public:
    eHelpHtmlExporter(bool darkColours, bool passHtml) : m_darkColours(darkColours), m_passHtml(passHtml) {}

    // Every default marker becomes the value, unless that is empty.
    void setSource(const wxString& text, const wxString& value = {});
    // UTF-8 after a byte-order mark, ISO 8859-1 without one.
    void decodeTextBytes(eByteSpan bytes);
    // False, with `source` empty, when the file cannot be read or is too large; `loadError` then says why.
    bool loadSourceFile(const wxString& path);
    const wxString& loadError() const { return m_loadError; }
    const std::wstring& source() const { return m_source; }

    void convert(eHelpHtmlSink& sink) const;
    wxString toHtml() const;

    // (position, length) of every well-formed link, in characters, in text order.
    void findLinks(std::vector<std::pair<size_t, size_t>>& links) const;

    bool linksAsPages = false; // Help links lead to exported pages.
    uint8_t pageDepth = 0;     // Folders between the page and the root of the export.
    wxString title;
    eHelpLinkLookup lookup;

private:
    class ePass;

    // The recognition of "[text](address)" that both the conversion and the link scan use. Positions in the source.
    struct eLinkScan
    {
        size_t start = 0;
        size_t textEnd = 0;      // The "]", or the line feed or end that cut the text off.
        size_t addressStart = 0; // After the "(".
        size_t addressEnd = 0;   // The ")", or the line feed or end that cut the address off.
        size_t end = 0;          // Just after what the scan consumed.
        bool textCutAtLineEnd = false;
        bool isLink = false;
    };
    eLinkScan scanLink(size_t start) const;
    std::wstring_view linkText(const eLinkScan& scan) const;
    std::wstring_view linkAddress(const eLinkScan& scan) const;
    // Of an address without its quotes.
    std::wstring pageAddress(std::wstring_view address) const;
    std::optional<eHelpLinkTarget> findTarget(std::wstring_view address) const;

    std::wstring m_source;
    wxString m_loadError;
    bool m_darkColours;
    bool m_passHtml;
};

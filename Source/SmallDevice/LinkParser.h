// Reads the links of a file server's folder listing: an HTML table with one row per file, the file's link in a cell
// and its modification time in the third.
#pragma once

#include <vector>
#include <wx/html/htmlpars.h>

struct eTSLink
{
    wxString address;  // The anchor's target, as written.
    wxString date;     // The third cell's text up to its first blank; empty when it has none.
    wxString dateTime; // The third cell's whole text, trimmed.
};

class LinkParser;

// Watches the rows, cells and anchors of the page for its parser.
class LinkTagHandler : public wxHtmlTagHandler
{
public:
    explicit LinkTagHandler(LinkParser& owner) : m_owner(owner) {}

    wxString GetSupportedTags() override { return "TR,TD,A"; }
    bool HandleTag(const wxHtmlTag& tag) override;

    int cellCount() const { return m_cellCount; }
    void setCellText(const wxString& text) { m_cellText = text; }

private:
    LinkParser& m_owner;
    int m_cellCount = 0;
    wxString m_address;
    wxString m_cellText;
};

class LinkParser : public wxHtmlParser
{
public:
    explicit LinkParser(const wxString& page);

    // Every row whose link does not start with "/" (the parent folder) or "?" (a sort order), in page order.
    std::vector<eTSLink> parseLinks();

    void addLink(const wxString& address, const wxString& cellText);

protected:
    wxObject* GetProduct() override { return nullptr; }
    void AddText(const wxString& text) override;

private:
    std::vector<eTSLink> m_links;
    wxString m_source;
    LinkTagHandler* m_handler; // Owned by the toolkit's parser, which deletes its handlers.
};

/*
 * Collects one link per table row while the wxWidgets parser walks the page. The handler clears
 * its state at each row, parses the row's contents, and hands the result to the parser. The
 * handler's cell count tells AddText which text is the date.
 */
#include "SmallDevice/LinkParser.h"

#include "Common/Trace.h"

namespace
{
constexpr int dateCell = 3; // Counted from 1: the cell count while the parser is inside the third cell.
}

bool LinkTagHandler::HandleTag(const wxHtmlTag& tag)
{
    const wxString name = tag.GetName();
    if (name == "TR")
    {
        m_cellCount = 0;
        m_address.clear();
        m_cellText.clear();
        ParseInner(tag);
        if (!m_address.empty() && !m_address.StartsWith("/") && !m_address.StartsWith("?"))
            m_owner.addLink(m_address, m_cellText);
        return true;
    }
    if (name == "TD")
    {
        ++m_cellCount;
        if (m_cellCount == 2 || m_cellCount == dateCell)
        {
            ParseInner(tag);
            return true;
        }
        // False leaves the cell's contents to the toolkit's own walk, so an anchor in any cell
        // still reaches this handler.
        return false;
    }
    if (name == "A" && tag.HasParam("HREF"))
        m_address = tag.GetParam("HREF");
    return false;
}

LinkParser::LinkParser(const wxString& page) : m_source(page), m_handler(new LinkTagHandler(*this))
{
    AddTagHandler(m_handler);
}

std::vector<eTSLink> LinkParser::parseLinks()
{
    m_links.clear();
    Parse(m_source);
    return m_links;
}

void LinkParser::addLink(const wxString& address, const wxString& cellText)
{
    wxString text = cellText;
    text.Trim(true).Trim(false);
    const int blank = text.Find(' ');
    m_links.push_back({address, blank == wxNOT_FOUND ? wxString{} : text.Left(blank), text});
}

void LinkParser::AddText(const wxString& text)
{
    // Each piece of text replaces the one before, so the cell's last piece is kept.
    if (m_handler->cellCount() == dateCell)
        m_handler->setCellText(text);
    debugTrace("AddText: %s\n", text);
}

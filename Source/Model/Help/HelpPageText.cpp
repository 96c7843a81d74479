// The texts of one entry: markers, links, the default header, a table's axes, the enumerations' help, and their
// expansion when an entry is read and collapse when an old document is converted.

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MemoryMap.h"

namespace
{
constexpr const char* nameValueHeading = "| Name | Value |";

// Depth first: each child is tested before its own subtree, and the first match wins. The parent
// itself is not tested; null means that nothing below it shows the channel.
const ePChannel* findChannelItem(const ePItem& parent, uint16_t channel)
{
    for (const auto& child : parent.children)
    {
        if (const auto* item = dynamic_cast<const ePChannel*>(child.get()); item && item->channel == channel)
            return item;
        if (const ePChannel* found = findChannelItem(*child, channel))
            return found;
    }
    return nullptr;
}

wxString valueNameOrInvalid(const eParamListEntry& entry)
{
    return entry.name.empty() ? wxString{"Invalid"} : entry.name;
}
}

wxString eHelpDatabase::helpDefaultMarker(int number)
{
    // The "#" keeps this marker apart from a link's: replacing "{1}" leaves "{#1}" alone.
    return wxString::Format("{#%d}", number);
}

wxString eHelpDatabase::helpLinkMarker(int number)
{
    return wxString::Format("{%d}", number);
}

wxString eHelpDatabase::makeHelpLink(const wxString& text, const wxString& scope, const wxString& item)
{
    // The blank at the end matters: with a unit behind it the text reads ") [", and
    // collapseAxesText looks for that "[" two places after the ")".
    return "[" + text + "](help://" + scope + "/" + item + ") ";
}

wxString eHelpDatabase::makeBreadcrumb() const
{
    wxString crumbs;
    // Every crumb links into the scope at the front of the path. An empty path gives no crumbs,
    // and front() is then not reached.
    for (const auto& [id, name] : m_scopePath)
        crumbs += makeHelpLink("Auto", m_scopePath.front().first, id);
    return crumbs;
}

wxString eHelpDatabase::makeDefaultHeader(const wxString& name) const
{
    return "\n" + makeBreadcrumb() + "\n##" + name;
}

wxXmlNode* eHelpDatabase::makeHeaderNode(const wxString& name) const
{
    auto* header = addXmlChild(nullptr, "headerTD");
    setElementText(header, makeDefaultHeader(name), "headerEnglish");
    return header;
}

wxString eHelpDatabase::makeAxisChannelText(uint32_t reference) const
{
    // The mask drops the bit number and the flags, so a reference to one bit is labelled with its
    // whole channel.
    const uint16_t channel = static_cast<uint16_t>(reference & channelRef::idMask);
    const eChannelDef& def = theLogMap->getChannelDef(channel);
    wxString text;
    // A channel shown in the project tree becomes a link, whose scope is the part of its name
    // before the first "/", or the whole name without one. Other channels get their plain display
    // name.
    if (const ePChannel* item = findChannelItem(theProjectStructure->root, channel))
        text = makeHelpLink("Auto", def.channelName.BeforeFirst('/'), item->helpKey);
    else
        text = def.getDisplayName();
    return text + "[" + def.getUnitName() + "]";
}

wxString eHelpDatabase::makeAxesText(const ePTable& item) const
{
    // An index outside the table list gives an empty text instead of a read past its ends.
    if (item.table < 0 || item.table >= std::ssize(theMemoryMap->tables))
        return {};
    const eMapTable& table = theMemoryMap->tables[item.table];
    wxString text = "X axis: " + makeAxisChannelText(table.xAxis().channelId()) + "\n";
    if (!table.yAxisRef.channelName.empty())
        text += "Y axis: " + makeAxisChannelText(table.yAxis().channelId()) + "\n";
    return text;
}

wxString eHelpDatabase::variableEnumText(const eParamList& list)
{
    wxString text;
    for (const eParamListEntry& entry : list.entries)
        text += "* " + valueNameOrInvalid(entry) + "\n";
    return text;
}

wxString eHelpDatabase::channelEnumText(const eParamList& list)
{
    wxString text = "| Value | Name |\n";
    for (const eParamListEntry& entry : list.entries)
    {
        // In a bit field the entry's value is a bit number and is shown as its mask: 3 gives 0x08,
        // 10 gives 0x400. The range check keeps the shift defined; a value such as -1 is printed
        // in decimal.
        const wxString value = list.bitfield && entry.value >= 0 && entry.value < 32
                                   ? wxString::Format("0x%02X", 1U << entry.value)
                                   : wxString::Format("%i", entry.value);
        text += "| " + value + " | " + valueNameOrInvalid(entry) + " |\n";
    }
    return text;
}

// Changes the body in place and also returns the expansions strung together, whether or not the
// body held a marker. Without a "defaults" node the body stays as it is.
wxString eHelpDatabase::expandDefaults(wxString& body, const wxXmlNode* entry) const
{
    wxString joined;
    const wxXmlNode* defaults = findXmlChild(entry, "defaults");
    if (!defaults)
        return joined;
    for (const wxXmlNode* value : xmlChildren(defaults))
    {
        const wxString text = value->GetAttribute("text");
        wxString expanded;
        if (!text.empty())
        {
            // Types 0 and 1 hold the name of an enumeration whose help is looked up; type 2 holds
            // the text itself. Any other type expands to nothing, which still takes the marker
            // out.
            switch (parseInt(value->GetAttribute("type"), 0))
            {
            case 0: expanded = variableEnumHelp(text); break;
            case 1: expanded = channelEnumHelp(text); break;
            case 2: expanded = text; break;
            default: break;
            }
        }
        joined += expanded;
        body.Replace(helpDefaultMarker(1), expanded);
    }
    return joined;
}

void eHelpDatabase::expandLinks(wxString& body, const wxXmlNode* entry)
{
    const wxXmlNode* links = findXmlChild(entry, "links");
    if (!links)
        return;
    // Counts from 1, as extractLinks does when it numbers the links.
    int number = 1;
    for (const wxXmlNode* link : xmlChildren(links))
    {
        body.Replace(helpLinkMarker(parseInt(link->GetAttribute("id"), number)), link->GetAttribute("linkText"));
        ++number;
    }
}

// Swaps each link in the body for a numbered marker and returns the "links" node that expandLinks
// reads to put them back. The node is made without a parent, so the caller has to place it.
wxXmlNode* eHelpDatabase::extractLinks(wxString& body)
{
    eHelpHtmlExporter exporter{false, false};
    exporter.setSource(body);
    std::vector<std::pair<size_t, size_t>> spans;
    exporter.findLinks(spans);
    // The spans are positions in the exporter's source, so the cutting is done on that text and
    // not on the body.
    std::wstring text = exporter.source();
    auto* links = addXmlChild(nullptr, "links");
    // How much the text has shrunk so far; the spans must come in ascending order for it to hold.
    // If a link of 20 characters at 10 becomes "{1}", shift is 17, and a span that started at 40
    // is now found at 23.
    size_t shift = 0;
    for (size_t i = 0; i < spans.size(); ++i)
    {
        const auto [start, length] = spans[i];
        const int number = static_cast<int>(i + 1);
        const std::wstring marker = helpLinkMarker(number).ToStdWstring();
        // The link's text has to be copied before the next step overwrites it with the marker.
        addXmlChild(links, "link", {{"id", intToString(number)}, {"linkText", text.substr(start - shift, length)}});
        text.replace(start - shift, length, marker);
        shift += length - marker.size();
    }
    body = text;
    return links;
}

bool eHelpDatabase::collapseNameValueTable(wxString& body)
{
    const size_t start = body.find(nameValueHeading);
    if (start == wxString::npos)
        return false;
    // The heading itself holds a "|", so this search cannot fail. Everything from the heading to
    // the last "|" or line feed of the whole body goes: "Intro\n| Name | Value |\n| a | 1 |\nend"
    // becomes "Intro\n{#1}\nend".
    const size_t last = body.find_last_of("|\n");
    body.replace(start, last + 1 - start, helpDefaultMarker(1) + "\n");
    return true;
}

void eHelpDatabase::collapseAxesText(wxString& body, eAxis axis)
{
    const wxString label = axis == eAxis::x ? "X axis:" : "Y axis:";
    const size_t start = body.find(label);
    if (start == wxString::npos)
        return;
    size_t end = start + label.length();
    while (end < body.length())
    {
        const wxUniChar c = body[end];
        if (c == '\n')
        {
            ++end;
            break;
        }
        // At least three characters must follow the ")", so the look two places ahead stays inside
        // the body. Nearer the end, the scan just runs on.
        if (c == ')' && end + 3 < body.length())
        {
            if (body[end + 2] != '[')
            {
                ++end;
                break;
            }
            // A unit after a blank: up to its "]", or to the end of the body when it has none.
            const size_t close = body.find(']', end);
            end = close == wxString::npos ? body.length() : close + 1;
            break;
        }
        ++end;
    }
    body.erase(start, end - start);
    // Only the X axis leaves a marker, since makeAxesText writes both lines in one text.
    if (axis == eAxis::x)
        body.insert(start, helpDefaultMarker(1) + "\n");
}

wxString eHelpDatabase::readEntryName(const wxString& scope, const wxString& id) const
{
    const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(scopeDocumentPath(scope));
    // The name is empty when the scope's document cannot be loaded.
    return document ? getXmlAttr(findEntryById(document->GetRoot(), id), "name") : wxString{};
}

wxString eHelpDatabase::channelEnumHelp(const wxString& name) const
{
    const std::map<wxString, wxXmlNode*>& enums = m_channelEnumDocument.enums();
    // An unknown name gives an empty text, and expandDefaults then puts nothing in the marker's
    // place.
    const auto found = enums.find(name);
    return found == enums.end() ? wxString{} : elementText(found->second);
}

wxString eHelpDatabase::variableEnumHelp(const wxString& name) const
{
    const std::map<wxString, wxXmlNode*>& enums = m_variableEnumDocument.enums();
    const auto found = enums.find(name);
    return found == enums.end() ? wxString{} : elementText(found->second);
}

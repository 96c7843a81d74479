/*
 * Builds an HTML page that documents the CAN stream of a descriptor, saves it and opens it in the
 * browser. streamHtmlPage makes two passes: the first filters and groups the items and counts
 * their names, the second writes one table of frames and then a table of values for each
 * enumerated channel. It shows no messages itself but hands back what it left out, which
 * eTSDevice::exportHtml reports around the writing of the file. exportStreamHtmlAs asks for the
 * path first.
 */
#include "SmallDevice/StreamHtml.h"

#include "SmallDevice/Descriptor.h"
#include "SmallDevice/Device.h"

#include "Common/Files.h"
#include "Common/Html.h"
#include "Common/Prompter.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Platform/Desktop.h"

#include <map>
#include <wx/filename.h>

using namespace SmallDevice;

namespace
{
constexpr const char* tableOpen =
    "<TABLE BORDER=1 BORDERCOLOR=\"#000000\" CELLPADDING=4 CELLSPACING=0 STYLE=\"page-break-after: auto; "
    "page-break-inside: auto; border-collapse: collapse\">\n";
constexpr int frameColumns[] = {80, 200, 150, 60, 150, 68, 53, 45, 37};
constexpr const char* frameHeadings[] = {"Byte (bit)", "Channel", "Data type", "Endian", "Range",
                                         "Multiplier", "Divider", "Offset",    "Unit"};
constexpr int valueColumns[] = {80, 200};
constexpr const char* valueHeadings[] = {"Value", "Description"};
// The bit just above a 29-bit identifier, used to mark it as extended.
constexpr uint32_t extendedIdBit = 1u << 29;

wxString headerCell(const wxString& text)
{
    return "<TD BGCOLOR=\"#CCCCCC\"><P><FONT size=\"2\"><B>" + text + "</B></FONT></P></TD>\n";
}

wxString plainCell(const wxString& text)
{
    return "<TD><P><FONT size=\"2\">" + text + "</FONT></P></TD>\n";
}

// Both arrays share the size n, so a table whose widths and headings differ in number does not
// compile.
template <size_t n>
wxString tableHead(const int (&widths)[n], const char* const (&headings)[n])
{
    wxString out = tableOpen;
    for (int width : widths)
        out += wxString::Format("<COL WIDTH=%i>\n", width);
    out += "<TR VALIGN=TOP>\n";
    for (const char* heading : headings)
        out += headerCell(heading);
    return out + "</TR>\n";
}

// The divider in its scaled encoding as a whole number; 0 and 1 both mean no division.
uint64_t decodedDivider(uint16_t field)
{
    return static_cast<uint64_t>(streamDivider(field));
}

// The even types are unsigned and the odd ones signed, as typeIsSigned has it. Any other type has
// width 0 and is shown with a single byte position.
int typeWidth(uint8_t plainType)
{
    switch (plainType)
    {
    case 0:
    case 1: return 8;
    case 2:
    case 3: return 16;
    case 4:
    case 5: return 32;
    default: return 0;
    }
}

bool typeIsSigned(uint8_t plainType)
{
    return plainType == 1 || plainType == 3 || plainType == 5;
}

// Applies multiplier, divider and offset to the lowest and highest raw value. A signed 8-bit item
// with multiplier 2, offset 5 and no divider runs from -128 * 2 + 5 = -251 to 127 * 2 + 5 = 259.
wxString rangeText(const eTSStreamItem& item, int width, bool isSigned)
{
    width = std::min(width, 32);
    // Held in 64 bits, since a 32-bit raw value times the multiplier can exceed 32 bits.
    const int64_t m = item.multiplier;
    const int64_t o = item.offset;
    const uint64_t d = decodedDivider(item.dividerField);
    int64_t lowest = 0, highest = 0;
    // The test of the width keeps the shift count from going negative; a width of 0 takes the
    // other branch and gives 0 for both ends.
    if (isSigned && width > 0)
    {
        lowest = -(int64_t{1} << (width - 1));
        highest = (int64_t{1} << (width - 1)) - 1;
    }
    else
        highest = static_cast<int64_t>((uint64_t{1} << width) - 1);
    // Without a division the ends are whole numbers and are printed exactly, not by way of
    // floating point.
    if (d <= 1)
        return wxString::Format("%lld &ndash; %lld", static_cast<long long>(lowest * m + o),
                                static_cast<long long>(highest * m + o));
    const auto scaled = [&](int64_t raw) { return static_cast<double>(raw) * m / static_cast<double>(d) + o; };
    return formatHtmlRange(scaled(lowest), scaled(highest));
}

struct eEnumeratedChannel
{
    wxString name;
    size_t table = 0;
};
} // namespace

wxString formatHtmlRange(double lowest, double highest)
{
    // Formatted with a decimal point whatever the locale is. Zeros are then removed from both
    // texts together, so that both ends show the same number of decimals: 0 and 25.5 start as
    // "0.000" and "25.500" and end as "0.0" and "25.5".
    wxString a = wxString::FromCDouble(lowest, 3), b = wxString::FromCDouble(highest, 3);
    while (a.EndsWith("0") && b.EndsWith("0"))
    {
        a.RemoveLast();
        b.RemoveLast();
    }
    // The point stops the loop above, so the zeros of a whole number such as 100 stay.
    if (a.EndsWith(".") && b.EndsWith("."))
    {
        a.RemoveLast();
        b.RemoveLast();
    }
    return a + " &ndash; " + b;
}

eTSStreamHtml streamHtmlPage(const eTSDescriptor& descriptor, const eTSStreamHtmlLayout& layout)
{
    eTSStreamHtml result;
    // Slot -> frame offset -> its items in descriptor order.
    std::array<std::map<int, std::vector<const eTSStreamItem*>>, streamSlotCount> frames;
    // Counts only the items that reach the page. The count must be complete before the first row
    // is written, because the first of several equal names already carries a number.
    std::map<wxString, int> occurrences;
    for (size_t slot = 0; slot < streamSlotCount; ++slot)
        for (const eTSStreamItem& item : descriptor.streamItems())
        {
            if (item.bank != layout.bank || item.slot() != slot || !item.hasValue())
                continue;
            // Comes before the rule, so a compound item is noted even if its rule does not hold;
            // arrays are counted only when theirs does.
            if (item.isCompound())
            {
                result.compoundItem = true;
                continue;
            }
            // The layout must hold a result for every rule number that these items use.
            if (!layout.ruleResults[item.rule])
                continue;
            if (item.isArray())
            {
                ++result.arrayItems;
                continue;
            }
            // A slot whose id is not set sends nothing that could be documented.
            if (layout.slots[slot].baseId < 0)
                continue;
            frames[slot][item.frameNumber()].push_back(&item);
            ++occurrences[item.name];
        }

    wxString& out = result.page;
    out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<HTML>\n<HEAD>\n"
          "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=utf-8\">\n\t<TITLE></TITLE>\n</HEAD>\n"
          "<BODY LANG=\"en-US\" LINK=\"#000080\" VLINK=\"#800000\" DIR=\"LTR\">\n\n";
    out += tableHead(frameColumns, frameHeadings);

    std::vector<eEnumeratedChannel> enumerated;
    std::map<wxString, int> written;
    for (size_t slot = 0; slot < streamSlotCount; ++slot)
        for (const auto& [frameOffset, items] : frames[slot])
        {
            const eTSStreamHtmlLayout::eSlot& place = layout.slots[slot];
            // The first pass let no item of a slot with a negative id through, so the conversion
            // meets only ids that are set.
            const uint32_t base = static_cast<uint32_t>(place.baseId);
            // The offsets are added to the identifier without its mark, which is then put back. An
            // extended base of 0x100 with a slot offset of 2 and frame 1 gives 0x103, still marked
            // as extended.
            const uint32_t id = ((base & ~extendedIdBit) + place.idOffset + frameOffset) | (base & extendedIdBit);
            out += "<TR VALIGN=TOP>\n<TD COLSPAN=9 VALIGN=TOP BGCOLOR=\"#CCCCCC\"><P><FONT size=\"2\"><B>" +
                   wxString::Format("%s+%i (default: %s)", escapeHtml(place.name), frameOffset, formatCanId(id)) +
                   "</B></FONT></P></TD>\n</TR>\n";
            for (const eTSStreamItem* item : items)
            {
                wxString name = item->name;
                // Repeated names are numbered from 1 in the order of the page; a name that occurs
                // once stays as it is.
                if (occurrences[item->name] > 1)
                    name += wxString::Format("%u", static_cast<unsigned>(++written[item->name]));
                const uint8_t type = item->plainType();
                const int typeBits = typeWidth(type);
                const bool isSigned = typeIsSigned(type);
                const int b = item->byteInFrame();
                int width = typeBits;
                // The bytes that the type spans: a 16-bit item at byte 2 shows "2..3", a 32-bit
                // one at byte 4 shows "4..7".
                wxString bytes = typeBits == 16   ? wxString::Format("%i..%i", b, b + 1)
                                 : typeBits == 32 ? wxString::Format("%i..%i", b, b + 3)
                                                  : wxString::Format("%i", b);
                // A bit field changes the width shown but not typeBits, so the byte and endian
                // columns still describe the value that carries it. Three bits from position 4 of
                // that 16-bit item show "2..3 (4)" and "3bit".
                if (item->bitCount != 0 && item->bitCount != width)
                {
                    width = item->bitCount;
                    bytes += wxString::Format(" (%i)", item->bitPosition);
                }
                const wxString dataType = width == 1
                                              ? wxString{"1bit flag"}
                                              : wxString::Format("%ibit ", width) + (isSigned ? "signed" : "unsigned");
                const wxString endian =
                    typeBits == 16 || typeBits == 32 ? (item->isLittleEndian() ? "little" : "big") : "";
                wxString channel = escapeHtml(name);
                wxString range = rangeText(*item, width, isSigned);
                if (item->isEnumerated())
                {
                    // Added before the footnote is written, so the new size is the channel's
                    // number, counted from 1. The loop after the main table arrives at the same
                    // number with place + 1. The name is kept unescaped and escaped where it is
                    // written.
                    enumerated.push_back({name, item->detail});
                    channel += wxString::Format("<SUP>%u)</SUP>", static_cast<unsigned>(enumerated.size()));
                    range = "enumeration";
                }
                out += "<TR VALIGN=TOP>\n";
                out += plainCell(bytes) + plainCell(channel) + plainCell(dataType) + plainCell(endian) +
                       plainCell(range) + plainCell(wxString::Format("%u", static_cast<unsigned>(item->multiplier))) +
                       plainCell(wxString::Format(
                           "%llu", static_cast<unsigned long long>(decodedDivider(item->dividerField)))) +
                       plainCell(wxString::Format("%i", static_cast<int>(item->offset))) +
                       plainCell(escapeHtml(eUnitRegistry::exchangeUnitName(item->unit)));
                out += "</TR>\n";
            }
        }
    out += "</TABLE>\n";

    for (size_t place = 0; place < enumerated.size(); ++place)
    {
        out += "<BR>\n<BR>\n" + wxString::Format("<SUP>%u)</SUP>", static_cast<unsigned>(place + 1)) +
               " Values for channel: <B>" + escapeHtml(enumerated[place].name) + "</B>\n";
        out += tableHead(valueColumns, valueHeadings);
        const auto& tables = descriptor.enumTables();
        // An index beyond the descriptor's tables leaves the heading row without values.
        if (enumerated[place].table < tables.size())
            for (const eTSEnumItem& entry : tables[enumerated[place].table])
                out += "<TR VALIGN=TOP>\n" + plainCell(wxString::Format("%i", static_cast<int>(entry.value))) +
                       plainCell(escapeHtml(entry.text)) + "</TR>\n";
        out += "</TABLE>\n";
    }
    out += "</BODY>\n</HTML>\n";
    return result;
}

// Returns whether the file was written. Without a descriptor it returns false and shows nothing.
bool eTSDevice::exportHtml(const eTSStreamHtmlLayout& layout, const wxString& path) const
{
    if (!m_descriptor)
        return false;
    const eTSStreamHtml html = streamHtmlPage(*m_descriptor, layout);
    // One message for each array item left out, before the file is written.
    for (size_t i = 0; i < html.arrayItems; ++i)
        showMessageBox("Arrays not supported.", wxOK);
    wxString text = html.page;
    // The page is built with bare line feeds, which become Windows line ends here.
    text.Replace("\n", "\r\n");
    // The bytes have to be UTF-8, as the page's head declares that charset. The string must live
    // until the write is over, because the span only points into it.
    const std::string bytes = text.utf8_string();
    const bool written = tryWriteFile(path, eByteSpan{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (!written)
        showMessageBox(wxString::Format("Failed to create file '%s'.", path), wxOK | wxICON_ERROR);
    else
        openInBrowser(wxFileName::FileNameToURL(wxFileName{path}));
    if (html.compoundItem)
        showMessageBox("Compound Index not supported.\n", wxOK | wxICON_EXCLAMATION);
    return written;
}

// Returns the path that the user chose, whether or not the file could be written; exportHtml has
// told of a failure by then. The result is empty when there is no prompter or the user cancels.
wxString exportStreamHtmlAs(const eTSDevice& device, const eTSStreamHtmlLayout& layout, const wxString& folder)
{
    if (!thePrompter)
        return {};
    eFileRequest request;
    request.title = "Save .HTML file";
    request.wildcard = "HTML file (*.html)|*.html";
    request.folder = folder;
    const std::optional<wxString> path = thePrompter->askFileToSave(request);
    if (!path)
        return {};
    device.exportHtml(layout, *path);
    return *path;
}

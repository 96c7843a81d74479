/*
 * Shows channels as rows of name, value and unit in a virtual list, and keeps the repainting of
 * live values cheap. setRows() sets the rows and must come first; refreshLiveValues() then has
 * updateLook() compare each row with what it last showed, and marks only what changed. When the
 * paint event arrives, ePaintScope decides whether just value cells are affected. If so,
 * paintValues() draws them, and if it declines, the list paints and fetches its texts through the
 * OnGetItem methods. The rows, looks and value sources are parallel vectors with one index.
 */
#include "UI/Logs/LogGroupList.h"

#include "Common/ClientSettings.h"
#include "Common/ScopeExit.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "Platform/GlyphText.h"
#include "UI/wx/DistinctNames.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/tooltip.h>

namespace
{
// The images kept for each icon. addIcon() adds this many and OnGetItemImage() takes the colour
// modulo it, so both must use the same number.
constexpr unsigned iconColours = 8;
constexpr int iconAndMargins = 36;
// Where the list puts a cell's text: from the cell's left edge, and short of its right edge.
constexpr int cellTextIndent = 2;
constexpr int cellTextMargin = 8;

wxString iconOf(const eChannelDef& channel)
{
    // A group index beyond the log map's groups gives an empty name instead of reading outside the
    // vector.
    const std::vector<eLogGroupDef>& groups = theLogMap->logGroups;
    return channel.groupIndex < groups.size() ? groups[channel.groupIndex].icon : wxString{};
}
}

// Sees each paint of the rows' window before the list does, and after it.
class eLogGroupList::ePaintScope : public wxEvtHandler
{
public:
    explicit ePaintScope(eLogGroupList& list) : m_list{list} {}

    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return wxEvtHandler::ProcessEvent(event);
        const wxRegion& update = m_list.m_rowWindow->GetUpdateRegion();
        // Has to be set before the list paints, because the OnGetItem methods read it to leave out
        // names, units and icons.
        m_list.m_valuesOnly = m_list.paintsValuesOnly(update);
        // Resets the flag on both ways out, so that the next full paint gets its names and icons
        // again.
        const eScopeExit done{[this] { m_list.m_valuesOnly = false; }};
        // If paintValues() declines, the list paints instead, with the flag still set.
        if (m_list.m_valuesOnly && m_list.paintValues(update))
            return true;
        return GetNextHandler()->ProcessEvent(event);
    }

private:
    eLogGroupList& m_list;
};

eLogGroupList::eLogGroupList(wxWindow* parent)
    : wxListCtrl{parent,
                 wxID_ANY,
                 wxDefaultPosition,
                 wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_NONE,
                 wxDefaultValidator,
                 "listCtrl"}
{
    const wxSize iconSize = theIconLibrary->getBitmap("logGraph").GetLogicalSize();
    AssignImageList(new wxImageList{iconSize.x, iconSize.y}, wxIMAGE_LIST_SMALL);
    AppendColumn("Name");
    AppendColumn("Value", wxLIST_FORMAT_RIGHT);
    AppendColumn("Unit");
    ownInheritedFontAndColour(*this); // The rows whose values changed are repainted several times a second.
    // The last child is taken for the window that paints the rows. Without a child m_rowWindow
    // stays null, and the list does all painting itself, with no tool tips for cut names.
    if (!GetChildren().IsEmpty())
    {
        m_rowWindow = GetChildren().GetLast()->GetData();
        m_rowWindow->PushEventHandler(new ePaintScope{*this});
        m_rowWindow->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            showCutNameInToolTip(event.GetPosition());
            event.Skip();
        });
    }
}

eLogGroupList::~eLogGroupList()
{
    // The pushed handler must come off before the base class destroys the window it sits on. The
    // argument has it deleted as well.
    if (m_rowWindow)
        m_rowWindow->PopEventHandler(true);
}

bool eLogGroupList::paintsValuesOnly(const wxRegion& update) const
{
    wxRect cell;
    // Row 0 stands for all rows, since only the horizontal extent of the column matters below.
    if (m_rows.empty() || update.IsEmpty() || !GetSubItemRect(0, valueColumn, cell))
        return false;
    for (wxRegionIterator area{update}; area; ++area)
    {
        const wxRect rect = area.GetRect();
        // Each rectangle of the region must lie within the column. With a cell from 100 to 149,
        // one that starts at 99 leaves the whole paint to the list.
        if (rect.x < cell.x || rect.GetRight() > cell.GetRight())
            return false;
    }
    return true;
}

bool eLogGroupList::paintValues(const wxRegion& update)
{
    if (GetSelectedItemCount() > 0 || m_rowWindow->HasFocus() || HasFocus())
        return false;
    // The list frames its current row, with or without the focus.
    const long current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (wxRect line; current >= 0 && GetItemRect(current, line) && update.Contains(line) != wxOutRegion)
        return false;

    struct eValueText
    {
        // Points into m_looks, which does not change until the texts are drawn.
        const wxString* text;
        wxPoint at;
        wxRect clip;
        wxColour colour;
        bool fromGlyphs;
    };
    // All texts are measured before the first is drawn, so that a value that does not fit can
    // still hand the whole paint to the list with nothing drawn yet.
    std::vector<eValueText> texts;
    wxPaintDC dc{m_rowWindow};
    dc.SetFont(GetFont());
    const long first = std::max(GetTopItem(), 0L);
    // The page count covers whole rows only. The extra rows take in one cut off at the bottom
    // edge, and those outside the update region are skipped below.
    const long end = std::min<long>(first + GetCountPerPage() + 2, std::ssize(m_rows));
    for (long row = first; row < end; ++row)
    {
        wxRect cell;
        if (!GetSubItemRect(row, valueColumn, cell) || update.Contains(cell) == wxOutRegion)
            continue;
        const wxString& text = m_looks[row].value;
        const std::optional<wxSize> glyphs = glyphTextSize(dc, text);
        const wxSize size = glyphs ? *glyphs : dc.GetTextExtent(text);
        const int room = cell.width - cellTextMargin;
        if (size.x > room || text.Contains("\n"))
            return false; // The list cuts it short with an ellipsis.
        // The text is aligned to the right within the room. In a cell at 100 that is 60 wide, the
        // room is 52 and starts at 102, so a text of 30 begins at 102 + 52 - 30 = 124 and ends 6
        // pixels short of the cell's edge.
        const int left = cell.x + cellTextIndent;
        // Centred, with an odd height rounded up: a text 15 high in a cell 20 high starts at 10 -
        // 8 = 2.
        const int top = cell.y + cell.height / 2 - (size.y + 1) / 2;
        const wxRect clip = wxRect{left, cell.y, room, cell.height}.Intersect({left, top, room, size.y});
        // The colour is copied at once, because OnGetItemAttr() returns the same object for each
        // row.
        texts.push_back(
            {&text, {left + room - size.x, top}, clip, OnGetItemAttr(row)->GetTextColour(), glyphs.has_value()});
    }
    for (const eValueText& value : texts)
    {
        dc.SetTextForeground(value.colour);
        // Values without glyph pictures, and those whose pictures could not be drawn, go through
        // DrawText() with the same clipping.
        if (value.fromGlyphs && drawGlyphText(dc, *value.text, value.at, value.clip))
            continue;
        const wxDCClipper clipper{dc, value.clip};
        dc.DrawText(*value.text, value.at);
    }
    ++m_ownValuePaints;
    return true;
}

void eLogGroupList::addIcon(const eChannelDef& channel)
{
    wxImageList& images = *GetImageList(wxIMAGE_LIST_SMALL);
    const wxString icon = iconOf(channel);
    // Stores the index that the icon's first image is about to get, so this must come before the
    // images are added. The first icon starts at 0 and the second at 8, which puts colour 3 of the
    // second at 11. An icon already known adds nothing.
    if (!m_firstImages.try_emplace(icon, images.GetImageCount()).second)
        return;

    // An unknown icon gets its own run of the "logGraph" pictures, filed under its own name, so
    // the lookup works the same for it.
    const std::vector<wxBitmap> sequence =
        theIconLibrary->getSequence(theIconLibrary->hasIcon(icon) ? icon : "logGraph");
    for (unsigned colour = 0; colour < iconColours; ++colour)
        images.Add(sequence.at(colour));
}

void eLogGroupList::setRows(std::vector<eLogGroupEntry> rows)
{
    // The measured widths survive when equal rows are set again, so the widest value so far is not
    // forgotten.
    if (rows != m_rows)
    {
        m_rows = std::move(rows);
        // No longer matches the column's room, which makes shownName() shorten the new labels.
        m_shownNamesRoom = -1;
        m_widestName = 0;
        m_widestValue = 0;
        m_valueWidths.clear(); // Also for a new font.
        m_widestDigit = 0;
        for (const eLogGroupEntry& row : m_rows)
            m_widestName = std::max(m_widestName, GetTextExtent(row.label).x + dpiScaleX(iconAndMargins));
    }

    // Cleared even if the rows are equal. The null channel of a fresh source matches no real
    // channel, so updateLook() formats each value anew.
    m_looks.assign(m_rows.size(), {});
    m_valueSources.assign(m_rows.size(), {});
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        addIcon(theLogMap->getChannelDef(m_rows[row].channel));
        bool sameColour = true;
        updateLook(row, sameColour);
    }
    if (GetItemCount() != std::ssize(m_rows))
        SetItemCount(std::ssize(m_rows));
    Refresh();
}

bool eLogGroupList::updateLook(size_t row, bool& sameColour)
{
    const uint32_t reference = m_rows[row].reference();
    const eChannelDef& channel = theLogMap->getChannelDef(m_rows[row].channel);
    eLook& look = m_looks[row];
    // Reported apart from the result, because a new colour affects the whole row and a new value
    // just one cell.
    sameColour = look.colour == channel.color;
    look.colour = channel.color;

    // Gathers the raw value and the channel's scaling and format settings. Comparing these is
    // enough to tell that the text would come out the same, without formatting it.
    const eValueSource source{&channel,
                              theLogStore->getRawValueAtCursor(channelRef::id(reference)),
                              channel.getMultiplier(),
                              channel.getOffset(),
                              channel.divider,
                              channel.precision,
                              channel.radix,
                              channel.storage,
                              channel.unitRef};
    // An enumeration's texts can be edited under the same unit: its values are named again each time.
    if (source == m_valueSources[row] && !source.unit.isEnumeration())
        return !sameColour;
    m_valueSources[row] = source;
    // A channel with no value at the cursor shows a question mark.
    wxString value = formatValueAtCursor(reference).value_or("  ?");
    const bool sameValue = value == look.value;
    look.value = std::move(value);
    // Adds the margin that paintValues() takes off again, so a column of this width has room for
    // the whole text.
    if (!sameValue)
        m_widestValue = std::max(m_widestValue, valueWidth(look.value) + cellTextMargin);
    return !sameValue || !sameColour;
}

int eLogGroupList::valueWidth(const wxString& value)
{
    wxString shape = value;
    if (isGlyphText(value))
    {
        // Zero means not measured yet; setRows() resets it along with the widths.
        if (m_widestDigit == 0)
        {
            m_widestDigit = '0';
            for (char digit = '1'; digit <= '9'; ++digit)
            {
                if (GetTextExtent(wxString{digit}).x > GetTextExtent(wxString{m_widestDigit}).x)
                    m_widestDigit = digit;
            }
        }
        // Values of one shape share one entry: if 8 is the widest digit, "-12.5" and "-98.7" are
        // both measured as "-88.8". If all digits are equally wide, 0 is used.
        for (auto character = shape.begin(); character != shape.end(); ++character)
        {
            if (wxIsdigit(*character))
                *character = m_widestDigit;
        }
    }
    // Named values and numbers that are not made of digits alone (in hexadecimal) are few, but not bounded.
    constexpr size_t mostShapes = 256;
    // Dropping all widths costs no more than measuring them again, and m_widestValue keeps its
    // maximum.
    if (m_valueWidths.size() >= mostShapes)
        m_valueWidths.clear();
    const auto [width, isNew] = m_valueWidths.try_emplace(shape, 0);
    if (isNew)
        width->second = GetTextExtent(shape).x;
    return width->second;
}

void eLogGroupList::refreshLiveValues()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        bool sameColour = true;
        if (!updateLook(row, sameColour))
            continue;
        // A new value alone: the list draws every cell of a row that it repaints, so only the value's cell is shown
        // as changed, and the name and unit are left as they are on the screen.
        wxRect cell;
        // A new colour also changes the name, unit and icon, so the whole row is repainted. The
        // same happens if the cell's place is not known.
        if (sameColour && GetSubItemRect(static_cast<long>(row), valueColumn, cell))
            Refresh(false, &cell);
        else
            RefreshItem(static_cast<long>(row));
    }
}

wxString eLogGroupList::OnGetItemText(long row, long column) const
{
    // setRows() replaces the rows before it tells the list their number, so a row beyond the end
    // gets an empty text. Requests answered here are not counted.
    if (row >= std::ssize(m_rows) || (m_valuesOnly && column != valueColumn))
        return {};
    ++m_textRequests.at(static_cast<size_t>(column));
    if (column == unitColumn)
        return theLogMap->getChannelDef(m_rows[row].channel).getUnitName();
    return column == nameColumn ? shownName(row) : m_looks[row].value;
}

const wxString& eLogGroupList::shownName(long row) const
{
    const int room = GetColumnWidth(nameColumn) - dpiScaleX(iconAndMargins);
    // The names are shortened again when the column's width or the rows change. All are done
    // together, since each label is shortened with regard to the others.
    if (room != m_shownNamesRoom || m_shownNames.size() != m_rows.size())
    {
        std::vector<wxString> labels;
        for (const eLogGroupEntry& entry : m_rows)
            labels.push_back(entry.label);
        m_shownNames.clear();
        for (const wxString& label : labels)
            m_shownNames.push_back(
                shortenDistinctly(label, labels, room, [this](const wxString& text) { return GetTextExtent(text).x; }));
        m_shownNamesRoom = room;
    }
    return m_shownNames[static_cast<size_t>(row)];
}

// A name cut short is read whole in the tool tip of its row.
void eLogGroupList::showCutNameInToolTip(wxPoint point)
{
    int flags = 0;
    const long row = HitTest(point, flags);
    const bool cut = row >= 0 && row < std::ssize(m_rows) && shownName(row) != m_rows[row].label;
    // Runs at each mouse move, so a tip that already shows the right label is left alone.
    if (!cut)
        m_rowWindow->UnsetToolTip();
    else if (!m_rowWindow->GetToolTip() || m_rowWindow->GetToolTip()->GetTip() != m_rows[row].label)
        m_rowWindow->SetToolTip(m_rows[row].label);
}

int eLogGroupList::OnGetItemImage(long row) const
{
    // -1 tells the list to draw no icon.
    if (row >= std::ssize(m_rows) || m_valuesOnly)
        return -1;
    const auto first = m_firstImages.find(iconOf(theLogMap->getChannelDef(m_rows[row].channel)));
    return first == m_firstImages.end() ? -1 : first->second + static_cast<int>(m_looks[row].colour % iconColours);
}

wxItemAttr* eLogGroupList::OnGetItemAttr(long row) const
{
    if (row >= std::ssize(m_rows))
        return nullptr;
    const bool isGone = m_rows[row].channel == channelRef::deleted;
    // One object serves all rows, so the returned pointer holds a row's colour only until the next
    // call. A deleted channel gets its own colour instead of the graph colour.
    m_attributes.SetTextColour(isGone ? drawnColour(eDrawnColour::deletedChannel)
                                      : theSettings->getGraphColour(m_looks[row].colour));
    return &m_attributes;
}

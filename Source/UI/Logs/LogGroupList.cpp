#include "UI/Logs/LogGroupList.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogValueText.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <wx/imaglist.h>

namespace
{
constexpr unsigned iconColours = 8;
constexpr int iconAndMargins = 36;

wxString iconOf(const eChannelDef& channel)
{
    const std::vector<eLogGroupDef>& groups = theLogMap->logGroups;
    return channel.groupIndex < groups.size() ? groups[channel.groupIndex].icon : wxString{};
}
}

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
}

void eLogGroupList::addIcon(const eChannelDef& channel)
{
    wxImageList& images = *GetImageList(wxIMAGE_LIST_SMALL);
    const wxString icon = iconOf(channel);
    if (!m_firstImages.try_emplace(icon, images.GetImageCount()).second)
        return;

    const std::vector<wxBitmap> sequence =
        theIconLibrary->getSequence(theIconLibrary->hasIcon(icon) ? icon : "logGraph");
    for (unsigned colour = 0; colour < iconColours; ++colour)
        images.Add(sequence.at(colour));
}

void eLogGroupList::setRows(std::vector<eLogGroupEntry> rows)
{
    if (rows != m_rows)
    {
        m_rows = std::move(rows);
        m_widestName = 0;
        for (const eLogGroupEntry& row : m_rows)
            m_widestName = std::max(m_widestName, GetTextExtent(row.label).x + dpiScaleX(iconAndMargins));
    }

    m_looks.clear();
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        addIcon(theLogMap->getChannelDef(m_rows[row].channel));
        m_looks.push_back(currentLook(row));
    }
    if (GetItemCount() != std::ssize(m_rows))
        SetItemCount(std::ssize(m_rows));
    Refresh();
}

eLogGroupList::eLook eLogGroupList::currentLook(size_t row) const
{
    return {formatValueAtCursor(m_rows[row].reference()).value_or("  ?"),
            theLogMap->getChannelDef(m_rows[row].channel).color};
}

void eLogGroupList::refreshLiveValues()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        eLook look = currentLook(row);
        if (look == m_looks[row])
            continue;
        const bool sameColour = look.colour == m_looks[row].colour;
        m_looks[row] = std::move(look);
        // A new value alone: the list draws every cell of a row that it repaints, so only the value's cell is shown
        // as changed, and the name and unit are left as they are on the screen.
        wxRect cell;
        if (sameColour && GetSubItemRect(static_cast<long>(row), valueColumn, cell))
            Refresh(false, &cell);
        else
            RefreshItem(static_cast<long>(row));
    }
}

wxString eLogGroupList::OnGetItemText(long row, long column) const
{
    if (row >= std::ssize(m_rows))
        return {};
    if (column == unitColumn)
        return theLogMap->getChannelDef(m_rows[row].channel).getUnitName();
    return column == nameColumn ? m_rows[row].label : m_looks[row].value;
}

int eLogGroupList::OnGetItemImage(long row) const
{
    if (row >= std::ssize(m_rows))
        return -1;
    const auto first = m_firstImages.find(iconOf(theLogMap->getChannelDef(m_rows[row].channel)));
    return first == m_firstImages.end() ? -1 : first->second + static_cast<int>(m_looks[row].colour % iconColours);
}

wxItemAttr* eLogGroupList::OnGetItemAttr(long row) const
{
    if (row >= std::ssize(m_rows))
        return nullptr;
    const bool isGone = m_rows[row].channel == channelRef::deleted;
    m_attributes.SetTextColour(isGone ? drawnColour(eDrawnColour::deletedChannel)
                                      : theSettings->getGraphColour(m_looks[row].colour));
    return &m_attributes;
}

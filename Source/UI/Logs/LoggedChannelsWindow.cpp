/*
 * Shows the log groups and their channels in a tree, with one column per profile for the logging
 * frequency and a footer and summary for the load. Group rows are made once, in the constructor,
 * while refreshGroup adds, updates and deletes channel rows as the working log settings change.
 * Two vectors map group indexes and channel ids to tree items, and each row carries its target for
 * the way back. Keys, activation and the menu read that target and end in setLogFrequency, which
 * flags the change so that a rebuild during it keeps the user's place.
 */
#include "UI/Logs/LoggedChannelsWindow.h"

#include "Common/ScopeExit.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogFrequencyChange.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Logs/LogGroupRows.h"
#include "UI/Panes/LogFrequencyMenu.h"
#include "UI/Panes/LogObjects.h"
#include "UI/wx/Theme.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* profileTitles[logProfileCount] = {"Base profile", "Custom profile"};
constexpr int leastNameWidth = 150;
constexpr int ampleNameWidth = 400;
constexpr int border = 2;

// Column 0 holds the names, so profile 0 is in column 1 and profile 1 in column 2.
constexpr int columnOf(int profile)
{
    return profile + 1;
}

wxString bracketed(const wxString& title)
{
    return "[" + title + "]";
}

// A free slot of the user's pools has no name, but stays in sight for as long as it takes room in the frames.
bool isListed(const eChannelDef& channel)
{
    if (channel.hidden || channel.fullId.StartsWith("placeholder"))
        return false;
    if (theMemoryMap->isChannelLogged(channel.channelId))
        return true;
    const wxString name = channelRefToName(channel.channelId, false);
    return !name.empty() && name != ".";
}

wxString summaryOf(const eLogRequestUsage& usage)
{
    // The number of parts is tested before the general limits, so that too many parts get the
    // message that names the count and its maximum.
    if (usage.parts > maxLogParts)
        return wxString::Format("Too many logged parts (%i, max %i).", usage.parts, maxLogParts);
    if (!usage.fits())
        return describeExceededLogLimit(usage);
    return wxString::Format("%i logged part(s), %i B.", usage.parts, usage.bytesPerFrame);
}
}

// Ties a tree row to its channel or group. The tree owns these objects and deletes each with its
// item.
class eLoggedChannelsWindow::ChannelIdData : public wxTreeItemData
{
public:
    explicit ChannelIdData(eTarget rowTarget) : target{rowTarget} {}

    const eTarget target;
};

eLoggedChannelsWindow::eLoggedChannelsWindow(wxWindow* parent) : eContainerPane{parent, WT_LOGGED_CHANNELS}
{
    setIcon("loggedChannels");
    setCaption("Logged Channels");
    setHelpTopic(helpTopicName(eHelpTopic::loggedChannels));

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    m_tree = new wxTreeListCtrl2{this, wxTR_HIDE_ROOT | wxTR_ROW_LINES | wxTR_FOOTER};
    m_summary = new wxStaticText{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END};
    sizer->Add(m_tree, 1, wxEXPAND | wxALL, border);
    sizer->Add(m_summary, 0, wxEXPAND | wxALL, border);
    SetSizer(sizer);
    setFocusWindow(m_tree);

    // The same width goes to the column and the member, which is how OnTreeSize later knows that
    // the user has not changed it.
    m_fittedNameWidth = dpiScaleX(leastNameWidth);
    m_tree->AddColumn("Name", m_fittedNameWidth);
    m_tree->SetFooterColumnText(0, "Usage");
    for (int profile = 0; profile < logProfileCount; ++profile)
    {
        // As wide as the title is while its profile is in use.
        m_tree->AddColumn(bracketed(profileTitles[profile]), 0, wxALIGN_RIGHT);
        m_tree->SetColumnText(columnOf(profile), profileTitles[profile]);
    }
    // The group rows must exist before refreshValues, which hangs the channels under them. The
    // handlers are bound last, so none of them runs for events raised while the tree is filled.
    fillGroups();
    eLoggedChannelsWindow::refreshValues();
    selectFirstGroup();

    m_tree->Bind(wxEVT_SIZE, &eLoggedChannelsWindow::OnTreeSize, this);
    m_tree->Bind(wxEVT_TREE_KEY_DOWN, &eLoggedChannelsWindow::OnKeyDown, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &eLoggedChannelsWindow::OnItemActivated, this);
    m_tree->Bind(wxEVT_TREE_ITEM_MENU, &eLoggedChannelsWindow::OnItemMenu, this);
}

void eLoggedChannelsWindow::fillGroups()
{
    const wxTreeItemId root = m_tree->AddRoot("All Channels");
    // Indexed by channel id. Entries start out invalid, which means that the channel has no row
    // yet.
    m_channelItems.resize(theLogMap->channels.size());
    for (const eLogGroupDef& group : theLogMap->logGroups)
    {
        // Taken before the vector grows, so the size is the index of the entry about to be added.
        // Skipped groups also get an entry, left invalid; without it all later indexes would be
        // off.
        const eTarget target{static_cast<int>(m_groupItems.size()), true};
        wxTreeItemId& item = m_groupItems.emplace_back();
        if (!group.name.empty() && !group.name.StartsWith("placeholder"))
            item = m_tree->AppendItem(root, group.name, wxTreeListCtrl2::noImage, new ChannelIdData{target});
    }
}

void eLoggedChannelsWindow::selectFirstGroup()
{
    if (const auto first = std::ranges::find_if(m_groupItems, &wxTreeItemId::IsOk); first != m_groupItems.end())
        m_tree->SelectItem(*first);
    // Column 0 makes the frequency keys apply to both profiles until the user moves to another
    // column.
    m_tree->SetCurrentColumn(0);
}

void eLoggedChannelsWindow::refreshValues()
{
    for (int index = 0; index < std::ssize(m_groupItems); ++index)
    {
        if (m_groupItems[index].IsOk())
            refreshGroup(index);
    }
    refreshUsage();
    eLoggedChannelsWindow::refreshLiveValues();
}

void eLoggedChannelsWindow::refreshGroup(int groupIndex)
{
    const eLogGroupDef& group = theLogMap->logGroups[groupIndex];
    const eLogRequestBlock& settings = workingLogSettings();
    const wxTreeItemId groupItem = m_groupItems[groupIndex];
    // A negative slot means the group has no frequencies of its own, and its profile columns are
    // left untouched.
    for (int profile = 0; group.groupSlot >= 0 && profile < logProfileCount; ++profile)
    {
        const wxString text = getLogFrequencyText(settings.groupFrequencies[group.groupSlot][profile]);
        m_tree->SetItemText(groupItem, columnOf(profile), text.empty() ? text : "(" + text + ")");
    }

    size_t position = 0;
    bool anyLogged = false;
    for (const eChannelDef& channel : theLogMap->channels)
    {
        if (channel.groupIndex != groupIndex)
            continue;
        // A reference, so that creating or deleting the row below updates the stored item.
        wxTreeItemId& item = m_channelItems[channel.channelId];
        if (!isListed(channel))
        {
            // Clears the stored item along with the row, so no id of a deleted row stays behind
            // and the channel can be listed again later.
            if (item.IsOk())
                m_tree->Delete(std::exchange(item, {}));
            continue;
        }

        // The position counts listed channels only. If A and C are shown and B between them
        // becomes listed, A has moved the position to 1, so B goes in before C.
        if (!item.IsOk())
            item = m_tree->InsertItem(groupItem, position, {}, wxTreeListCtrl2::noImage,
                                      new ChannelIdData{{channel.channelId, false}});
        ++position;
        const eLogFrequencyPair frequencies = settings.channelFrequencies[channel.channelId];
        m_tree->SetItemText(item, 0, labelInsideGroup(channel));
        for (int profile = 0; profile < logProfileCount; ++profile)
            m_tree->SetItemText(item, columnOf(profile), getLogFrequencyText(frequencies[profile]));
        // Bold marks a channel logged in at least one profile. The group's own bold below sums
        // this up, and rebuild reads it to choose which groups to expand.
        m_tree->SetItemBold(item, frequencies != notLogged);
        anyLogged |= frequencies != notLogged;
    }
    m_tree->SetItemBold(groupItem, anyLogged);
}

void eLoggedChannelsWindow::refreshUsage()
{
    const eLogRequestUsage& usage = workingLogSettings().usage;
    for (int profile = 0; profile < logProfileCount; ++profile)
    {
        const int percent = usage.profileBytesPerFrame[profile] * 100 / maxLogFrameBytes;
        m_tree->SetFooterColumnText(columnOf(profile), wxString::Format("%i%%", std::max(percent, 1)));
    }
    // Set only when it differs, to spare a redraw. Both calls deal in plain text, so an ampersand
    // is not taken for a keyboard shortcut.
    if (const wxString summary = summaryOf(usage); summary != m_summary->GetLabelText())
        m_summary->SetLabelText(summary);
}

void eLoggedChannelsWindow::refreshLiveValues()
{
    // The channel counts the profiles from 1.
    const int active = theLogStore->getRawValueAtCursor(theLogMap->conditionId).value_or(0) - 1;
    // A raw value of 2 gives profile 1, whose title is put in brackets. Without a value the result
    // is -1, which matches neither profile and leaves both titles plain. An unchanged profile ends
    // the call here, as this runs with every live refresh.
    if (std::exchange(m_activeProfile, active) == active)
        return;
    for (int profile = 0; profile < logProfileCount; ++profile)
    {
        const wxString title = profileTitles[profile];
        m_tree->SetColumnText(columnOf(profile), profile == active ? bracketed(title) : title);
    }
}

int eLoggedChannelsWindow::leastReadableWidth() const
{
    // Measuring goes through the tree's rows, so the result is kept until rebuild drops it.
    if (!m_widestName)
        m_widestName = m_tree->GetColumnBestWidth(0);
    // Before scaling, names needing 90 still get 150, and names needing 600 get no more than 400.
    int width = std::clamp(*m_widestName, dpiScaleX(leastNameWidth), dpiScaleX(ampleNameWidth));
    for (int profile = 0; profile < logProfileCount; ++profile)
        width += m_tree->GetColumnWidth(columnOf(profile));
    return width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_tree) + 2 * dpiScaleX(border);
}

void eLoggedChannelsWindow::rebuild()
{
    // The names may have changed, so the width has to be measured again when next asked for.
    m_widestName.reset();
    refreshValues();

    // The user's own change in this pane leaves them where they are.
    if (m_changingFrequency)
        return;
    // Depends on the bold state that refreshValues has just set. Groups that are already open stay
    // open, even with nothing logged.
    for (const wxTreeItemId item : m_groupItems)
    {
        if (item.IsOk() && m_tree->IsBold(item))
            m_tree->Expand(item);
    }
    selectFirstGroup();
}

std::optional<eLoggedChannelsWindow::eTarget> eLoggedChannelsWindow::selectedTarget() const
{
    // The cast holds because each row added under the root carries a ChannelIdData. The root
    // itself has none and gives no target.
    const auto* data = static_cast<const ChannelIdData*>(m_tree->GetItemData(m_tree->GetSelection()));
    return data ? std::optional{data->target} : std::nullopt;
}

void eLoggedChannelsWindow::setLogFrequency(eTarget target, int column, eLogFrequency frequency)
{
    // Set for the length of the call and restored on every way out. A rebuild set off by the
    // change then keeps the selection and the expanded groups.
    const eScopedValue changing{m_changingFrequency, true};
    // Column 2 gives profile 1. The name column gives no profile, which stands for both.
    const eLogProfileChoice profile = column > 0 ? eLogProfileChoice{column - columnOf(0)} : std::nullopt;
    if (target.isGroup)
        setGroupLogFrequency(target.id, frequency, profile);
    else
        setChannelLogFrequency(static_cast<uint16_t>(target.id), frequency, profile);
}

// Until the user gives it a width, the name column takes what the profiles leave.
void eLoggedChannelsWindow::OnTreeSize(wxSizeEvent& event)
{
    event.Skip();
    // A width other than the one last fitted is the user's and is kept.
    if (m_tree->GetColumnWidth(0) != m_fittedNameWidth)
        return;
    int room = m_tree->GetClientSize().x;
    for (int profile = 0; profile < logProfileCount; ++profile)
        room -= m_tree->GetColumnWidth(columnOf(profile));
    // With 180 taken by the profiles, a client width of 500 leaves the names 320. At 300 they
    // would get 120 and are held at 150; at 700 they stop at 400. These figures are before
    // scaling.
    m_fittedNameWidth = std::clamp(room, dpiScaleX(leastNameWidth), dpiScaleX(ampleNameWidth));
    m_tree->SetColumnWidth(0, m_fittedNameWidth);
}

void eLoggedChannelsWindow::OnKeyDown(wxTreeEvent& event)
{
    const std::optional<eTarget> target = selectedTarget();
    const std::optional<eLogFrequency> frequency = logFrequencyOfKey(event.GetKeyEvent());
    // The current column decides whether one profile or both are changed. Group rows take the
    // frequency keys too, but not the graph key below.
    if (target && frequency)
    {
        setLogFrequency(*target, m_tree->GetCurrentColumn(), *frequency);
    }
    else if (target && !target->isGroup && isShowInGraphLogKey(event.GetKeyEvent()))
    {
        theGraphLogRequests->showChannelInGraphLog.emit(target->id);
        if (!theMemoryMap->isChannelLogged(target->id))
            setLogFrequency(*target, 0, eLogFrequency::hz25);
    }
    else
    {
        // Other keys go back to the tree, which needs them for moving about.
        event.Skip();
    }
}

void eLoggedChannelsWindow::OnItemActivated(wxTreeEvent& event)
{
    const std::optional<eTarget> target = selectedTarget();
    if (!target || target->isGroup)
        return event.Skip();
    // Switches between off and 10 Hz, for both profiles whichever column is current. Group rows
    // never get here and leave the event to the tree.
    setLogFrequency(*target, 0, theMemoryMap->isChannelLogged(target->id) ? eLogFrequency::off : eLogFrequency::hz10);
}

void eLoggedChannelsWindow::OnItemMenu(wxTreeEvent& event)
{
    const std::optional<eTarget> target = selectedTarget();
    if (!target)
        return;

    // Read before the menu opens, so that the choice applies to the column its wording was made
    // for, even if the current column changes meanwhile.
    const int column = m_tree->GetCurrentColumn();
    wxMenu menu;
    appendLogFrequencyItems(menu, place, column > 0 ? " one" : " row");

    // Timers run under the menu, and a connection may close the pane.
    const wxWeakRef<wxWindow> alive{this};
    const auto frequency = logFrequencyOfCommand(m_tree->GetPopupMenuSelectionFromUser(menu, event.GetPoint()));
    // The target is a copied id, not a tree item, so it still holds if the rows were rebuilt under
    // the menu. Closing the menu without a choice changes nothing.
    if (alive && frequency)
        setLogFrequency(*target, column, *frequency);
}

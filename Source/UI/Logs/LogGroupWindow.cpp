/*
 * Runs a pane with a header over a list of channels, whose rows come from one of three builders
 * chosen by the window type and the custom list's number. A rebuild replaces the rows, then fits
 * the columns and states the width the content needs; a live refresh updates the values and refits
 * only if a value has outgrown its column. Whether the user has dragged a column is not stored but
 * found by comparing its width with the one last fitted, so each fit must record what it set. Keys
 * and menu commands act on a row number and meet in the same helpers for moving rows and setting
 * frequencies.
 */
#include "UI/Logs/LogGroupWindow.h"

#include "UI/Panes/Commands.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogFrequencyChange.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Logs/LogGroupList.h"
#include "UI/Panes/LogFrequencyMenu.h"
#include "UI/Panes/LogObjects.h"
#include "UI/wx/DarkModeHeader.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/MenuItems.h"
#include "UI/wx/Theme.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace
{
// The ids of the custom lists must stay consecutive and clear of those below, since runMenuCommand
// gets the list's number back by subtraction.
constexpr int addToFirstCustomCommand = 25208; // The other two follow.
constexpr int removeCommand = 25211;
constexpr const char* removeLabel = "Remove from Custom";
constexpr const char* moveUpLabel = "Move up";
constexpr const char* moveDownLabel = "Move down";
constexpr int moveUpCommand = 25212;
constexpr int moveDownCommand = 25213;

struct eColumnSetting
{
    const char* key;
    int defaultWidth;
};

constexpr int leastNameWidth = 120;
// In a pane too narrow for that, as at twice the scale, the names give up room before the values and units do.
constexpr int narrowPaneNameWidth = 50;
// In the order of the list's columns: loading and saving count the column up along with the
// entries. Widths are stored unscaled, so they hold at another display scale.
constexpr eColumnSetting columnSettings[] = {{"cw.name", leastNameWidth}, {"cw.value", 100}, {"cw.unit", 50}};
}

eLogGroupWindow::eLogGroupWindow(wxWindow* parent, const wxString& groupName)
    : eContainerPane{parent, groupName == variablesInspectorName ? WT_VARIABLES_INSPECTOR : WT_RTLOG},
      m_groupName{groupName}, m_customGroup{eCustomLogGroups::numberOf(groupName)}
{
    // The base class has already been given the type, chosen by comparing the group's name with
    // the inspector's. From here on the type decides, not the name.
    const bool isInspector = windowType() == WT_VARIABLES_INSPECTOR;
    setIcon(isInspector ? "strell_variables" : "textLog");
    setCaption(isInspector     ? groupName
               : m_customGroup ? wxString::Format("Custom Text Log %i", m_customGroup)
                               : groupName + " Text Log");
    setHelpTopic(helpTopicName(isInspector ? eHelpTopic::variablesInspector : eHelpTopic::textLog));

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    m_list = new eLogGroupList{this};
    m_header = new eDarkModeHeader{this, m_list};
    sizer->Add(m_header, 0, wxEXPAND);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_list);

    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& event) {
        // The event also comes for a click below the last row.
        if (event.GetIndex() >= 0)
            showContextMenu(event.GetIndex(), wxDefaultPosition);
    });
    m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int row = getSelectedListItem(m_list);
        // Without a selected row, or when the row has no use for the key, the event goes on to the
        // list for its own navigation.
        event.Skip(row < 0 || !onRowKey(event, row));
    });
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        fitNameColumn();
    });
    // The signal tells of every custom list, so others are filtered out. A pane that is not a
    // custom list holds 0 here.
    m_customGroupChanged = theCustomLogGroups->changed.subscribe([this](int number) {
        if (number == m_customGroup)
            rebuild();
    });

    // Empty settings give the default widths. They are set before the rows are filled, because
    // fitting compares the columns with the widths remembered here. The calls name the class since
    // virtual dispatch in a constructor goes no further than this class anyway.
    ePaneSettings defaults;
    eLogGroupWindow::loadSettings(defaults);
    eLogGroupWindow::rebuild();
}

void eLogGroupWindow::saveSettings(ePaneSettings& settings)
{
    for (int column = 0; const eColumnSetting& setting : columnSettings)
        settings.setInt(setting.key, dpiUnscaleX(m_list->GetColumnWidth(column++)));
    // A fitted width depends on the pane's size, so the default is stored in its place, over what
    // the loop wrote. On loading, that value marks the column as still fitted.
    if (isNameColumnFitted())
        settings.setInt(columnSettings[eLogGroupList::nameColumn].key, leastNameWidth);
    // Likewise the width as set replaces the one shown, which may have been narrowed for the
    // names.
    settings.setInt(columnSettings[eLogGroupList::valueColumn].key, dpiUnscaleX(valueColumnWidth()));
}

void eLogGroupWindow::loadSettings(ePaneSettings& settings)
{
    for (int column = 0; const eColumnSetting& setting : columnSettings)
        m_header->setColumnWidth(column++, dpiScaleX(settings.getInt(setting.key, setting.defaultWidth)));
    // Only a stored width equal to the default counts as fitted. Any other is the user's, and
    // fitNameColumn then leaves it alone.
    m_fittedNameWidth = dpiScaleX(leastNameWidth);
    m_valueWidth = m_shownValueWidth = m_list->GetColumnWidth(eLogGroupList::valueColumn);
    fitNameColumn();
}

bool eLogGroupWindow::isNameColumnFitted() const
{
    return m_list->GetColumnWidth(eLogGroupList::nameColumn) == m_fittedNameWidth;
}

int eLogGroupWindow::valueColumnWidth() const
{
    // With 100 set and 80 shown after fitting, the result is 100. If the user then drags the
    // column to 90, it no longer matches the fitted width and 90 is the answer.
    const int shown = m_list->GetColumnWidth(eLogGroupList::valueColumn);
    return shown == m_shownValueWidth ? m_valueWidth : shown;
}

int eLogGroupWindow::leastValueWidth() const
{
    const int title = m_header->GetTextExtent(m_header->columns()[eLogGroupList::valueColumn].title).x +
                      2 * eDarkModeHeader::cellPadding;
    // The cap at the set width also keeps the lower bound of the clamp in fitNameColumn from
    // exceeding its upper one, which std::clamp requires.
    return std::min(valueColumnWidth(), std::max(m_list->widestValue(), title));
}

// Until the user gives it a width, the column is as wide as the names need and the pane allows. The values give up
// room for them first, down to what they need.
void eLogGroupWindow::fitNameColumn()
{
    if (!isNameColumnFitted())
        return;
    m_valueWidth = valueColumnWidth(); // The user may have dragged it.
    const int shownValue = m_list->GetColumnWidth(eLogGroupList::valueColumn);
    // Beside the scroll bar, which takes room of its own.
    const int namesAndValues = m_list->GetClientSize().x - m_header->totalWidth() + m_fittedNameWidth + shownValue;
    // Say 250 pixels are left beside the units, the widest name needs 180, the values are set to
    // 100 and need 60. The values get 250 - 180 = 70 and the names 180. With only 150 left, the
    // values stop at 60 and the names get 90.
    const int value = std::clamp(namesAndValues - m_list->widestName(), leastValueWidth(), m_valueWidth);
    const int room = namesAndValues - value;
    // The lower bound for the names is 120 where there is room, else the room itself, but not
    // below 50. Below that the columns outgrow the pane and the list scrolls sideways.
    const int least = std::max(dpiScaleX(narrowPaneNameWidth), std::min(dpiScaleX(leastNameWidth), room));
    m_fittedNameWidth = std::max(least, std::min(m_list->widestName(), room));
    m_header->setColumnWidth(eLogGroupList::valueColumn, value);
    m_header->setColumnWidth(eLogGroupList::nameColumn, m_fittedNameWidth);
    // Reads both widths back, so that the later tests for equality use what the list really holds.
    // A width remembered differently would pass for one the user had dragged.
    m_fittedNameWidth = m_list->GetColumnWidth(eLogGroupList::nameColumn);
    m_shownValueWidth = m_list->GetColumnWidth(eLogGroupList::valueColumn);
}

int eLogGroupWindow::frameWidth() const
{
    const int frame = m_list->GetSize().x - m_list->GetClientSize().x;
    // Reserves the scroll bar's width even while none is shown, so that one appearing later does
    // not cover the units.
    return std::max(frame, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list));
}

int eLogGroupWindow::leastReadableWidth() const
{
    // A widest name of 90 counts as 90, one of 200 as 120, before scaling. The values count at
    // their set width, even if they are now shown narrower.
    const int names = std::min(m_list->widestName(), dpiScaleX(leastNameWidth));
    const int valuesAndUnits = valueColumnWidth() + m_list->GetColumnWidth(eLogGroupList::unitColumn);
    return names + valuesAndUnits + frameWidth();
}

int eLogGroupWindow::wholeContentWidth() const
{
    const int units = m_list->GetColumnWidth(eLogGroupList::unitColumn);
    if (!isNameColumnFitted())
        return m_list->GetColumnWidth(eLogGroupList::nameColumn) + valueColumnWidth() + units + frameWidth();
    // Uses the same limits as fitNameColumn. Names of 180, values needing 60 and units of 50 give
    // 290 plus the frame, at which the fit can show every name whole.
    return std::max(m_list->widestName(), dpiScaleX(narrowPaneNameWidth)) + leastValueWidth() + units + frameWidth();
}

void eLogGroupWindow::restateWholeWidth()
{
    // This runs at every live refresh, so the layout is asked for only when the figure differs
    // from the last one stated.
    if (const int whole = wholeContentWidth(); whole != m_statedWholeWidth)
    {
        m_statedWholeWidth = whole;
        askForLayout();
    }
}

void eLogGroupWindow::refreshLiveValues()
{
    m_list->refreshLiveValues();
    // A value wider than any before takes back room that the values gave the names.
    if (const int shown = m_list->GetColumnWidth(eLogGroupList::valueColumn);
        shown == m_shownValueWidth && shown < m_valueWidth && m_list->widestValue() > shown)
        fitNameColumn();
    restateWholeWidth();

    // The list sends no event when it scrolls sideways.
    wxRect firstRow;
    // A list scrolled 40 pixels to the right reports its first row at x = -40, so the header moves
    // by 40. Without rows there is no position to read and the header goes back to 0.
    m_header->setOffset(m_list->GetItemCount() > 0 && m_list->GetItemRect(0, firstRow) ? -firstRow.x : 0);
}

void eLogGroupWindow::rebuild()
{
    m_list->setRows(windowType() == WT_VARIABLES_INSPECTOR ? listVariablesInspectorRows()
                    : m_customGroup                        ? listCustomGroupRows(m_customGroup)
                                                           : listLogGroupRows(m_groupName));
    // Follows setRows because the widest name may have changed, and precedes the stated width,
    // which is worked out from the columns.
    fitNameColumn();
    restateWholeWidth();
}

void eLogGroupWindow::showContextMenu(int row, wxPoint position)
{
    // A copy, not a reference: the rows may be replaced while the menu is open, and the copy is
    // what the row is compared with afterwards.
    const eLogGroupEntry entry = m_list->rows().at(row);
    const bool exists = entry.channel != channelRef::deleted;

    wxMenu menu;
    auto* customMenu = new wxMenu;
    menu.AppendSubMenu(customMenu, "Add to Custom");
    // A channel cannot be added to the list it is being shown in, nor can an entry whose channel
    // is gone be added anywhere.
    for (int number = 1; number <= eCustomLogGroups::count; ++number)
        customMenu->Append(addToFirstCustomCommand + number - 1, eCustomLogGroups::nameOf(number))
            ->Enable(exists && number != m_customGroup);

    if (m_customGroup)
    {
        menu.AppendSeparator();
        appendCommandItem(menu, removeCommand, theCommands->find(place, removeLabel));
        appendCommandItem(menu, moveUpCommand, theCommands->find(place, moveUpLabel), row > 0);
        appendCommandItem(menu, moveDownCommand, theCommands->find(place, moveDownLabel),
                          row + 1 < m_list->GetItemCount());
    }
    menu.AppendSeparator();
    appendLogFrequencyMenu(menu, exists, place);

    // Timers run under the menu, and a connection may replace the rows or close the pane.
    const wxWeakRef<wxWindow> alive{this};
    // Acts only if the same entry is still at this row. Otherwise the command would hit whichever
    // channel had moved there.
    const int commandId = m_list->GetPopupMenuSelectionFromUser(menu, position);
    if (alive && row < m_list->GetItemCount() && m_list->rows()[row] == entry)
        runMenuCommand(commandId, row);
}

void eLogGroupWindow::runMenuCommand(int commandId, int row)
{
    const uint16_t channel = m_list->rows()[row].channel;
    // Command 25209 gives list 2. Ids outside the range give a number below 1 or above the count
    // and fall through to the row commands.
    const int customNumber = commandId - addToFirstCustomCommand + 1;
    if (const std::optional<eLogFrequency> frequency = logFrequencyOfCommand(commandId))
        setChannelLogFrequency(channel, *frequency);
    else if (customNumber >= 1 && customNumber <= eCustomLogGroups::count)
        theCustomLogGroups->add(customNumber, channel);
    else if (commandId == moveUpCommand || commandId == moveDownCommand)
        moveRow(row, commandId == moveUpCommand ? -1 : 1);
    else if (commandId == removeCommand)
    {
        theCustomLogGroups->remove(m_customGroup, row);
        // When the last of five rows goes, row 4 is limited to row 3. An emptied list gives -1,
        // which selectRow ignores.
        selectRow(std::min(row, m_list->GetItemCount() - 1));
    }
}

void eLogGroupWindow::addCommands(eCommandTable& commands)
{
    // The context menu finds its commands by these same labels and this place, so the two must be
    // changed together. Moving up and down come in with the fixed keys.
    addLogFrequencyCommands(commands, place);
    commands.add({.label = removeLabel, .place = place});
    addFixedKeys(commands, place, rowKeys());
}

std::span<const eLogGroupWindow::eRowKey> eLogGroupWindow::rowKeys()
{
    // Static, so that the returned span stays valid after the call. The labels of the two moves
    // are shared with the context menu.
    static constexpr eRowKey keys[] = {
        {{WXK_UP, false, true}, moveUpLabel, &eLogGroupWindow::moveRowUp, "Move up (own groups)"},
        {{WXK_DOWN, false, true}, moveDownLabel, &eLogGroupWindow::moveRowDown, "Move down (own groups)"},
        {{WXK_MENU}, "The row's menu", &eLogGroupWindow::showRowMenu},
    };
    return keys;
}

bool eLogGroupWindow::showRowMenu(int row)
{
    wxRect cell;
    m_list->GetItemRect(row, cell);
    // Opened from the keyboard, the menu belongs under the row. The right click passes the default
    // position instead, which means the mouse pointer.
    showContextMenu(row, cell.GetBottomLeft());
    return true;
}

// Only the user's own lists have an order of their own.
bool eLogGroupWindow::moveRowUp(int row)
{
    if (m_customGroup)
        moveRow(row, -1);
    return m_customGroup != 0;
}

bool eLogGroupWindow::moveRowDown(int row)
{
    if (m_customGroup)
        moveRow(row, 1);
    return m_customGroup != 0;
}

bool eLogGroupWindow::onRowKey(const wxKeyEvent& event, int row)
{
    // The pane's own row keys come first; a handler that returns false lets the key be tried as a
    // shared one below.
    if (runFixedKey(rowKeys(), event, *this, row))
        return true;

    // The keys that every list of channels shares, which the logging commands' rows list.
    const eLogGroupEntry entry = m_list->rows().at(row);
    const bool exists = entry.channel != channelRef::deleted;
    if (isShowInGraphLogKey(event) && exists)
    {
        // A graph needs logged data, so a channel not yet logged is switched on first. Logging
        // applies to the whole channel, while the request below keeps the bit of a bit row.
        if (!theMemoryMap->isChannelLogged(entry.channel))
            setChannelLogFrequency(entry.channel, eLogFrequency::hz25);
        theGraphLogRequests->showChannelInGraphLog.emit(entry.reference());
    }
    else if (const std::optional<eLogFrequency> frequency = logFrequencyOfKey(event); frequency && exists)
    {
        setChannelLogFrequency(entry.channel, *frequency);
    }
    else
    {
        return false;
    }
    return true;
}

void eLogGroupWindow::moveRow(int row, int direction)
{
    const int target = row + direction;
    // Moving the first row up or the last one down does nothing, though the key still counts as
    // used.
    if (target < 0 || target >= m_list->GetItemCount())
        return;
    theCustomLogGroups->swap(m_customGroup, row, target);
    // The selection follows the moved entry, so pressing the key again carries the same entry
    // further.
    selectRow(target);
}

void eLogGroupWindow::selectRow(int row)
{
    if (row >= 0)
        selectListItem(m_list, row, true);
}

eContainerPane* createTextLogPane(wxWindow* parent, const wxString& name)
{
    // Checked here because the constructor accepts any name and would take an unknown one for a
    // log group.
    const bool exists = theLogMap->findLogGroup(name) || eCustomLogGroups::numberOf(name) != 0;
    return exists ? new eLogGroupWindow{parent, name} : nullptr;
}

eContainerPane* createVariablesInspectorPane(wxWindow* parent)
{
    return new eLogGroupWindow{parent, eLogGroupWindow::variablesInspectorName};
}

/*
 * Fills a report list from server entries and keeps its columns fitted to it. Each row stores its
 * entry's index, which leads from the selection back to the caller's vector. addListingColumns has
 * to run before the first fill, and both need the same eListingColumns, because columns are
 * addressed by position and the hidden number column shifts them. The wizard helpers find the
 * forward button and press it through a posted event.
 */
#include "SmallDevice/Windows/ListingPage.h"

#include <algorithm>
#include <numeric>
#include <wx/button.h>
#include <wx/wizard.h>

namespace
{
constexpr int nameWidth = 350;
constexpr int nameMargin = 16; // Beside the text, within its column.
constexpr int dateWidth = 140; // Room for a date and a time.

// The last column takes the room that the others leave.
void fillWidthWithLastColumn(wxListCtrl& list)
{
    const int last = list.GetColumnCount() - 1;
    if (last < 0)
        return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += list.GetColumnWidth(column);
    const int room = list.GetClientSize().x;
    // At 100% scaling, a client width of 640 beside a name column of 350 gives the date 290. A
    // client width of 400 would leave 50, so the date keeps its minimum of 140 and the list
    // scrolls sideways.
    const int width = std::max(list.FromDIP(dateWidth), room - others);
    if (list.GetColumnWidth(last) != width)
        list.SetColumnWidth(last, width);
}
} // namespace

void addListingColumns(wxListCtrl& list, const eListingColumns& columns)
{
    if (columns.numbered)
        list.AppendColumn("Id", wxLIST_FORMAT_LEFT, 0);
    list.AppendColumn("Name", wxLIST_FORMAT_LEFT, list.FromDIP(nameWidth));
    list.AppendColumn(columns.dateTitle, columns.dateRightAligned ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                      list.FromDIP(dateWidth));
    // After the list has placed its rows and scroll bar at the new size, or the user has moved a column's edge.
    const auto fitLater = [&list](wxEvent& event) {
        event.Skip();
        list.CallAfter([&list] { fillWidthWithLastColumn(list); });
    };
    // The list is captured by reference: the handlers and the pending calls belong to the list
    // itself and go when it does.
    list.Bind(wxEVT_SIZE, fitLater);
    list.Bind(wxEVT_LIST_COL_END_DRAG, fitLater);
}

void fillListingControl(wxListCtrl& list, const eListingColumns& columns, const std::vector<eTSServerEntry>& entries,
                        const std::vector<size_t>& shown)
{
    list.DeleteAllItems();
    // The name's column: 1 behind the hidden number, otherwise 0. The date follows it.
    const int first = columns.numbered ? 1 : 0;
    long row = 0;
    for (size_t index : shown)
    {
        // Skipped indexes leave no empty row, as `row` advances only after an insertion: with 3
        // entries, a `shown` of 0, 9, 2 gives two rows with the item data 0 and 2.
        if (index >= entries.size())
            continue;
        const eTSServerEntry& entry = entries[index];
        list.InsertItem(row, columns.numbered ? wxString::Format("%i", static_cast<int>(row + 1)) : entry.name);
        if (columns.numbered)
            list.SetItem(row, first, entry.name);
        list.SetItem(row, first + 1, entry.date);
        list.SetItemData(row, static_cast<long>(index));
        ++row;
    }
    // A name longer than its column widens it.
    const int nameColumn = first;
    // Starting from the present width means that the column only grows here; a later folder with
    // shorter names keeps the wider column.
    int widestName = list.GetColumnWidth(nameColumn);
    for (size_t index : shown)
        if (index < entries.size())
            widestName = std::max(widestName, list.GetTextExtent(entries[index].name).x + list.FromDIP(nameMargin));
    list.SetColumnWidth(nameColumn, widestName);
    fillWidthWithLastColumn(list);
    if (row > 0)
    {
        list.SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list.EnsureVisible(0);
    }
}

void fillListingControl(wxListCtrl& list, const eListingColumns& columns, const std::vector<eTSServerEntry>& entries)
{
    std::vector<size_t> all(entries.size());
    std::iota(all.begin(), all.end(), size_t{0});
    fillListingControl(list, columns, entries, all);
}

std::optional<size_t> selectedListingEntry(const wxListCtrl& list)
{
    const long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return std::nullopt;
    // The entry's index, which differs from the row number when `shown` reorders or leaves out
    // entries.
    return static_cast<size_t>(list.GetItemData(row));
}

wxButton* wizardForwardButton(const wxWizard& wizard)
{
    return dynamic_cast<wxButton*>(wizard.FindWindow(wxID_FORWARD));
}

void pressWizardForward(const wxWizard& wizard)
{
    // The enabled state is checked here because a posted event would reach the button's handlers
    // even while it is disabled.
    if (wxButton* forward = wizardForwardButton(wizard); forward && forward->IsEnabled())
    {
        // Posted, so that the row's own event has ended before the page changes.
        wxCommandEvent click{wxEVT_BUTTON, wxID_FORWARD};
        click.SetEventObject(forward);
        forward->GetEventHandler()->AddPendingEvent(click);
    }
}

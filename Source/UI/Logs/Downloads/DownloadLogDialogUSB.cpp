/*
 * Fills a table with the logs found on a flash drive and passes the user's choice on to be loaded.
 * The six fixed columns come first, then one for each counter and one for each header variable of
 * the log map, and the cells of a row are put together in that same order. The constructor has to
 * add the columns before it fills the rows, because refreshList() then narrows some of them by
 * their index.
 */
#include "UI/Logs/Downloads/DownloadLogDialogUSB.h"

#include "Common/Numbers.h"
#include "Core/Communication.h"
#include "Model/Channels/LogMap.h"
#include "UI/wx/Theme.h"

#include <wx/filename.h>
#include <wx/listctrl.h>

namespace
{
// The number of fixed columns that addColumns() puts before the counters; it has to change with
// them.
constexpr int firstCounterColumn = 6;
constexpr int unusedCounterWidth = 10;
}

eDownloadLogDialogUSB::eDownloadLogDialogUSB(wxWindow* parent) : eDownloadLogDialogBase{parent, "Logs on USB Memory"}
{
    addColumns();
    refreshList();
}

void eDownloadLogDialogUSB::addColumns()
{
    addColumn("ID", 60);
    addColumn("File", 100, wxLIST_FORMAT_LEFT);
    addColumn("Date", 100);
    addColumn("Duration", 70);
    addColumn("Firmware", 70);
    addColumn("Size", 70);
    for (const eLogCounterDef& counter : theLogMap->counters)
        addColumn(counter.name, counter.bitNames.empty() ? 50 : 100, wxLIST_FORMAT_LEFT);
    for (const eLogHeaderVariable& variable : theLogMap->headerVariables)
        addColumn(variable.name, 50);
}

void eDownloadLogDialogUSB::refreshList()
{
    m_logs = listDriveLogs();
    std::vector<std::vector<wxString>> rows;
    for (const eDriveLog& log : m_logs)
    {
        std::vector<wxString> cells{
            intToString(log.id), wxFileName{log.path}.GetName(), log.date, log.duration, log.firmware, log.size};
        cells.insert(cells.end(), log.counters.begin(), log.counters.end());
        cells.insert(cells.end(), log.variables.begin(), log.variables.end());
        rows.push_back(std::move(cells));
    }
    setRows(rows);

    // A counter that no log has a text for shrinks to a sliver. With no logs at all the test holds
    // for each counter, so all counter columns shrink.
    for (int counter = 0; counter < std::ssize(theLogMap->counters); ++counter)
    {
        if (std::ranges::all_of(m_logs, [&](const eDriveLog& log) { return log.counters[counter].empty(); }))
            m_list->SetColumnWidth(firstCounterColumn + counter, dpiScaleX(unusedCounterWidth));
    }
}

void showUsbLogDownloadDialog(wxWindow* parent)
{
    // Named, so that it lives until the function returns and spans both the choice and the
    // loading.
    const eAutoConnectPause pause{theCommManager->state()};
    loadChosenLog(eDownloadLogDialogUSB{parent}.chooseLog());
}

// The firmware memory map window: the loaded description as a table of variables, tables, structures or log
// channels, with their layout and their current, default and limit values. It only reads.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <map>
#include <vector>

class wxListCtrl;
class wxToolBar;

enum class eMemoryDumpView
{
    variables,
    tables,
    structures,
    channels
};

struct eMemoryDumpColumn
{
    const char* heading;
    int width; // 0: present, and hidden.
};

struct eMemoryDumpRow
{
    std::vector<wxString> cells;
    bool structureHeading = false;
};

std::vector<eMemoryDumpColumn> memoryDumpColumns(eMemoryDumpView view);
size_t memoryDumpRowCount(eMemoryDumpView view);
// Made when it is asked for, so that the window draws only the rows in sight.
eMemoryDumpRow memoryDumpRow(eMemoryDumpView view, size_t index);
std::vector<eMemoryDumpRow> memoryDumpRows(eMemoryDumpView view);

// "%.2f" for a divider with a fractional part, else its whole number.
wxString dividerText(double divider);

class eMemoryDumpList;

class eMemoryDumpWindow : public wxDialog
{
public:
    // `build` writes the firmware's generated sources; the window asks first when the description is not the
    // client's own version.
    eMemoryDumpWindow(wxWindow* parent, std::function<void()> build);

    void showView(eMemoryDumpView view);
    wxListCtrl* list() const;
    wxToolBar* toolBar() const { return m_toolBar; }

    enum
    {
        idVariables = 8199,
        idTables = 8200,
        idBuild = 8201,
        idStructures = 8202,
        idChannels = 8209
    };

private:
    void onBuild();

    wxToolBar* m_toolBar = nullptr;
    eMemoryDumpList* m_list = nullptr;
    std::function<void()> m_build;
    std::map<int, std::vector<int>> m_widths; // Of each view's columns, once measured.
};

// Asks, when the loaded description is not of the client's own version, and then runs `build`.
void buildFirmwareSymbols(const std::function<void()>& build);

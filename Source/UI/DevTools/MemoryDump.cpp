#include "UI/DevTools/MemoryDump.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/ListRowsPainter.h"

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace
{
// A structure's heading row is light yellow in both themes, so that the rows of its members read as a block under it;
// its text is black to read on it.
const wxColour structureHeadingColour{255, 255, 128};

// As "%d" writes it; a view makes thousands of these as it is scrolled.
wxString number(int value)
{
    char digits[std::numeric_limits<int>::digits10 + 3];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return wxString::FromAscii(digits, size_t(end - digits));
}

bool isTextStorage(eStorageType type)
{
    using enum eStorageType;
    return type == string8 || type == string16 || type == string32 || type == name;
}

std::vector<wxString> layoutCells(const eMapItem& item)
{
    return {item.id,
            item.typeName,
            item.unit,
            number(item.getStorageSize()),
            number(item.offset),
            dividerText(item.getDivider())};
}

eMemoryDumpRow variableRow(const eMapItem& item)
{
    std::vector<wxString> cells = layoutCells(item);
    if (item.storage == eStorageType::structure)
        cells.insert(cells.end(), {"struct", "struct"});
    else if (isTextStorage(item.storage))
        cells.insert(cells.end(), {item.getStringValueAt(), "-"});
    else
    {
        const uint8_t* image = theMemoryMap->workingImage.data();
        cells.insert(cells.end(),
                     {number(item.getRawValue(image)), wxString::Format("%.2f", item.getScaledValue(image))});
    }
    cells.insert(cells.end(), {number(item.defaultRaw), number(item.min), number(item.max)});
    return {cells};
}

eMemoryDumpRow tableRow(const eMapTable& table)
{
    std::vector<wxString> cells = layoutCells(table);
    const uint8_t* block = table.block();
    cells.insert(cells.end(), {"", "", number(table.defaultRaw), number(table.min), number(table.max),
                               number(block ? block[1] : 0), number(block ? block[2] : 0)});
    return {cells};
}

// The structures view: each structure's heading row, then a row per field. -1 for the heading.
std::vector<std::pair<size_t, int>> structureRowIndex()
{
    std::vector<std::pair<size_t, int>> rows;
    for (size_t s = 0; s < theMemoryMap->structures.size(); ++s)
    {
        rows.emplace_back(s, -1);
        for (size_t f = 0; f < theMemoryMap->structures[s]->fields.size(); ++f)
            rows.emplace_back(s, int(f));
    }
    return rows;
}

eMemoryDumpRow structureRow(const eStructDef& structure, int fieldIndex)
{
    if (fieldIndex < 0)
        return {{structure.name, "", "", number(structure.size), "", "", "", "", "", "", ""}, true};
    const eMapItem& field = structure.fields[size_t(fieldIndex)];
    return {{"  " + field.id, field.typeName, field.unit, number(field.getStorageSize()), "-",
             dividerText(field.getDivider()), "-", "-", number(field.defaultRaw), number(field.min),
             number(field.max)}};
}

eMemoryDumpRow channelRow(const eChannelDef& channel)
{
    return {{channel.fullId, channel.typeName, channel.getUnitName(), number(channel.getStorageSize()),
             number(channel.offset), dividerText(channel.getDivider()), channel.groupName, "", "", "", ""}};
}

// The columns of the values that the image holds, which change while the window is open.
constexpr size_t valueColumns[] = {6, 7};

// The designed widths are the least: a column is widened to its heading, and a value's to the widest number it can
// hold. The other columns are widened to their texts.
std::vector<int> fittedWidths(const wxListCtrl& list, const std::vector<eMemoryDumpColumn>& columns)
{
    const int padding = list.FromDIP(12);
    const int number = list.GetTextExtent("-2147483648").x + padding;
    std::vector<int> widths;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        int width = list.FromDIP(columns[i].width);
        if (width != 0)
        {
            width = std::max(width, list.GetTextExtent(columns[i].heading).x + padding);
            if (std::ranges::find(valueColumns, i) != std::end(valueColumns))
                width = std::max(width, number);
        }
        widths.push_back(width);
    }
    return widths;
}

// The widest name, type and unit of a view, measured once: the columns of texts are widened to them. A view holds
// thousands of texts: each is estimated from the widths of its characters, and only the widest few are measured whole,
// which differ from the estimate by their kerning alone.
void widenTextColumns(const wxListCtrl& list, eMemoryDumpView view, std::vector<int>& widths)
{
    constexpr size_t measuredWhole = 8;
    const int padding = list.FromDIP(12);
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    dc.SetFont(list.GetFont());
    std::unordered_map<wxUniChar::value_type, int> characterWidths;
    const auto estimate = [&](const wxString& text) {
        int width = 0;
        for (const wxUniChar character : text)
        {
            auto [known, added] = characterWidths.try_emplace(character.GetValue(), 0);
            if (added)
                known->second = dc.GetTextExtent(wxString(character)).x;
            width += known->second;
        }
        return width;
    };
    std::vector<std::vector<std::pair<int, wxString>>> candidates(widths.size());
    std::vector<std::set<wxString>> seen(widths.size());
    const auto fit = [&](size_t column, const wxString& text) {
        if (column < widths.size() && widths[column] != 0 && !text.empty() &&
            (column == 0 || seen[column].insert(text).second))
            candidates[column].emplace_back(estimate(text), text);
    };
    const auto fitItem = [&](const eMapItem& item, const wxString& name) {
        fit(0, name);
        fit(1, item.typeName);
        fit(2, item.unit);
        fit(3, number(item.getStorageSize()));
        if (view != eMemoryDumpView::structures)
            fit(4, number(item.offset));
        fit(5, dividerText(item.getDivider()));
        fit(8, number(item.defaultRaw));
        fit(9, number(item.min));
        fit(10, number(item.max));
    };
    switch (view)
    {
    case eMemoryDumpView::variables:
        for (const eMapVariable& variable : theMemoryMap->variables)
            fitItem(variable, variable.id);
        break;
    case eMemoryDumpView::tables:
        for (const eMapTable& table : theMemoryMap->tables)
        {
            fitItem(table, table.id);
            const uint8_t* block = table.block();
            fit(11, number(block ? block[1] : 0));
            fit(12, number(block ? block[2] : 0));
        }
        break;
    case eMemoryDumpView::structures:
        for (const std::unique_ptr<eStructDef>& structure : theMemoryMap->structures)
        {
            fit(0, structure->name);
            fit(3, number(structure->size));
            for (const eMapItem& field : structure->fields)
                fitItem(field, "  " + field.id);
        }
        break;
    case eMemoryDumpView::channels:
        for (const eChannelDef& channel : theLogMap->channels)
        {
            fit(0, channel.fullId);
            fit(1, channel.typeName);
            fit(2, channel.getUnitName());
            fit(3, number(channel.getStorageSize()));
            fit(4, number(channel.offset));
            fit(5, dividerText(channel.getDivider()));
            fit(6, channel.groupName);
        }
        break;
    }
    for (size_t column = 0; column < widths.size(); ++column)
    {
        std::vector<std::pair<int, wxString>>& texts = candidates[column];
        const auto widest = texts.begin() + long(std::min(measuredWhole, texts.size()));
        std::partial_sort(texts.begin(), widest, texts.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto text = texts.begin(); text != widest; ++text)
            widths[column] = std::max(widths[column], dc.GetTextExtent(text->second).x + padding);
    }
}

} // namespace

// Asks for the texts of a row as it draws it, so that a view of thousands of rows switches at once.
class eMemoryDumpList : public wxListCtrl
{
public:
    explicit eMemoryDumpList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES, wxDefaultValidator,
                     "listCtrl")
    {
        m_heading.SetBackgroundColour(structureHeadingColour);
        m_heading.SetTextColour(*wxBLACK);
    }

    wxWindow* rows() const { return m_painter.rows(); }

    // Repaints the rows, and the headings if `headings`.
    void refreshView(bool headings)
    {
        wxWindow* rows = m_painter.rows();
        wxWindow* headingsWindow = m_painter.headings();
        if (!rows || !headingsWindow)
            return Refresh();
        rows->Refresh();
        if (headings)
            headingsWindow->Refresh();
    }

    void setView(eMemoryDumpView view)
    {
        m_view = view;
        m_structureRows =
            view == eMemoryDumpView::structures ? structureRowIndex() : std::vector<std::pair<size_t, int>>{};
        m_cachedItem = -1;
        SetItemCount(view == eMemoryDumpView::structures ? long(m_structureRows.size())
                                                         : long(memoryDumpRowCount(view)));
    }

private:
    eMemoryDumpRow makeRow(long item) const
    {
        if (m_view != eMemoryDumpView::structures)
            return memoryDumpRow(m_view, size_t(item));
        const auto [structure, field] = m_structureRows.at(size_t(item));
        return structureRow(*theMemoryMap->structures[structure], field);
    }

    const eMemoryDumpRow& rowAt(long item) const
    {
        if (item != m_cachedItem)
        {
            m_cached = makeRow(item);
            m_cachedItem = item;
        }
        return m_cached;
    }

    wxString OnGetItemText(long item, long column) const override
    {
        if (item < 0 || item >= GetItemCount())
            return {};
        const std::vector<wxString>& cells = rowAt(item).cells;
        return column >= 0 && size_t(column) < cells.size() ? cells[size_t(column)] : wxString{};
    }

    wxItemAttr* OnGetItemAttr(long item) const override
    {
        const bool heading = item >= 0 && item < GetItemCount() && rowAt(item).structureHeading;
        return heading ? &m_heading : nullptr;
    }

    eMemoryDumpView m_view = eMemoryDumpView::variables;
    std::vector<std::pair<size_t, int>> m_structureRows;
    mutable long m_cachedItem = -1;
    mutable eMemoryDumpRow m_cached;
    mutable wxItemAttr m_heading;
    // Draws the rows and headings of a view in a screen frame, where the list's own painting takes two.
    // The painter is given each row's texts as they are made.
    eListRowsPainter m_painter{*this, [this](long item) {
                                   eMemoryDumpRow row = makeRow(item);
                                   return eListRowsPainter::eRow{
                                       row.structureHeading
                                           ? eListRowsPainter::eRowColours{structureHeadingColour, *wxBLACK}
                                           : eListRowsPainter::eRowColours{},
                                       std::move(row.cells)};
                               }};
};

wxString dividerText(double divider)
{
    if (divider != std::trunc(divider))
        return wxString::Format("%.2f", divider);
    return number(int(divider));
}

std::vector<eMemoryDumpColumn> memoryDumpColumns(eMemoryDumpView view)
{
    const bool tables = view == eMemoryDumpView::tables;
    const bool structures = view == eMemoryDumpView::structures;
    std::vector<eMemoryDumpColumn> columns = {
        {"name", 150},
        {"type", 150},
        {"unit", 45},
        {"size", tables ? 40 : 30},
        {"offset", structures ? 0 : 45},
        {"divider", tables ? 40 : 30},
        {tables ? "" : "value i", tables || structures ? 0 : 50},
        {tables ? "" : "value f", tables || structures ? 0 : 50},
        {"default", tables ? 0 : 50},
        {"min", 50},
        {"max", 50},
    };
    if (tables)
        columns.insert(columns.end(), {{"width", 45}, {"height", 50}});
    return columns;
}

size_t memoryDumpRowCount(eMemoryDumpView view)
{
    switch (view)
    {
    case eMemoryDumpView::variables: return theMemoryMap->variables.size();
    case eMemoryDumpView::tables: return theMemoryMap->tables.size();
    case eMemoryDumpView::structures: return structureRowIndex().size();
    case eMemoryDumpView::channels: return theLogMap->channels.size();
    }
    return 0;
}

eMemoryDumpRow memoryDumpRow(eMemoryDumpView view, size_t index)
{
    switch (view)
    {
    case eMemoryDumpView::variables: return variableRow(theMemoryMap->variables.at(index));
    case eMemoryDumpView::tables: return tableRow(theMemoryMap->tables.at(index));
    case eMemoryDumpView::structures:
    {
        const auto [structure, field] = structureRowIndex().at(index);
        return structureRow(*theMemoryMap->structures[structure], field);
    }
    case eMemoryDumpView::channels: return channelRow(theLogMap->channels.at(index));
    }
    return {};
}

std::vector<eMemoryDumpRow> memoryDumpRows(eMemoryDumpView view)
{
    std::vector<eMemoryDumpRow> rows;
    const size_t count = memoryDumpRowCount(view);
    for (size_t i = 0; i < count; ++i)
        rows.push_back(memoryDumpRow(view, i));
    return rows;
}

void buildFirmwareSymbols(const std::function<void()>& build)
{
    const int version = theMemoryMap->configurationVersion;
    if (version != newestFirmwareConfiguration &&
        showMessageBox(wxString::Format("Do you want to generate the symbols for version %i?\n"
                                        "The VERSION of the Client is now %i.",
                                        version, newestFirmwareConfiguration),
                       wxOK | wxCANCEL | wxICON_EXCLAMATION) != wxOK)
        return;
    build();
}

eMemoryDumpWindow::eMemoryDumpWindow(wxWindow* parent, std::function<void()> build)
    : wxDialog(parent, wxID_ANY, "Firmware memory map", wxDefaultPosition, wxSize(800, 950),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER, "dialog"),
      m_build(std::move(build))
{
    SetIcon(theIconLibrary->getIcon("table"));
    // The theme draws the background, where the toolkit would first make a device context for an erase handler that
    // the dialog does not have, and ask the theme for its font and colours each time the list paints.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT,
                              "toolbar");
    struct eTool
    {
        int id;
        const char* label;
        const char* help;
        const char* icon;
    };
    const eTool tools[] = {
        {idVariables, "Variables", "View variables", "variableView"},
        {idTables, "Tables", "View tables", "tableView"},
        {idStructures, "Structures", "View structures", "structure"},
        {idChannels, "Log structures", "View log structures", "logCategory"},
        {idBuild, "Build", "Build memory map", "build"},
    };
    for (const eTool& tool : tools)
        m_toolBar->AddTool(tool.id, tool.label, theIconLibrary->getBundle(tool.icon), tool.help);
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxEXPAND);
    m_list = new eMemoryDumpList(this);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    scaleDialogLayout(this);
    Centre(wxBOTH);

    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showView(eMemoryDumpView::variables); }, idVariables);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showView(eMemoryDumpView::tables); }, idTables);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showView(eMemoryDumpView::structures); }, idStructures);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showView(eMemoryDumpView::channels); }, idChannels);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { onBuild(); }, idBuild);
    showView(eMemoryDumpView::variables);
    // As wide as the first view's columns, as far as the screen allows.
    int columnsWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) + m_list->GetWindowBorderSize().x;
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        columnsWidth += m_list->GetColumnWidth(column);
    if (columnsWidth > GetClientSize().x)
        setClampedSizeCentred(this, columnsWidth, GetClientSize().y);
}

void eMemoryDumpWindow::showView(eMemoryDumpView view)
{
    // A view is shown without a selection.
    m_list->SetItemCount(0);
    // The views share most columns: those are given their heading and width where they differ, the others added or
    // removed.
    const std::vector<eMemoryDumpColumn> columns = memoryDumpColumns(view);
    std::vector<int>& widths = m_widths[int(view)];
    if (widths.empty())
    {
        widths = fittedWidths(*m_list, columns);
        widenTextColumns(*m_list, view, widths);
    }
    bool headingsChanged = false;
    while (m_list->GetColumnCount() > int(columns.size()))
    {
        m_list->DeleteColumn(m_list->GetColumnCount() - 1);
        headingsChanged = true;
    }
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (int(i) >= m_list->GetColumnCount())
        {
            m_list->InsertColumn(long(i), columns[i].heading, wxLIST_FORMAT_LEFT, widths[i]);
            headingsChanged = true;
            continue;
        }
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT);
        m_list->GetColumn(long(i), column);
        if (column.GetText() == columns[i].heading && column.GetWidth() == widths[i] &&
            column.GetAlign() == wxLIST_FORMAT_LEFT)
            continue;
        column.SetText(columns[i].heading);
        column.SetWidth(widths[i]);
        column.SetAlign(wxLIST_FORMAT_LEFT);
        m_list->SetColumn(long(i), column);
        headingsChanged = true;
    }
    m_list->setView(view);
    // Only the rows show the view, and the headings where they changed: the tool bar, the list's frame and its scroll
    // bars stay as they are.
    m_list->refreshView(headingsChanged);
    // The list would lay its rows out when next idle, and paint them all a second time then.
    m_list->Update();
}

void eMemoryDumpWindow::onBuild()
{
    if (m_build)
        buildFirmwareSymbols(m_build);
}

wxListCtrl* eMemoryDumpWindow::list() const
{
    return m_list;
}

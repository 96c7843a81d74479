/*
 * Ties the session's variable rows to a property grid and its channel rows to a list. rebuild()
 * makes one item for each variable row, so an item's index is also its row's index, and gives the
 * grid pointers to the values to edit. An edit is written through such a pointer;
 * onPropertyChanged() then passes the index to the session, and sync() brings the grid in line
 * with the rows that result. build() has to run before any method that shows rows, since these use
 * the controls that it creates.
 */
#include "SmallDevice/Windows/TarselVariables.h"

#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselControls.h"

#include "UI/Properties/PropertyRows.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

using namespace SmallDevice;
using namespace tarselView;

eTSVariablesView::eTSVariablesView(wxWindow& window, eTSDeviceSession& session, eTSCommandControls& controls,
                                   eITSActiveRow& activeRow)
    : m_window(window), m_session(session), m_controls(controls), m_activeRow(activeRow)
{
}

eTSVariablesView::~eTSVariablesView()
{
    // Runs before the members are destroyed, while the items that the grid points into still
    // exist. The view must therefore go before the page that owns the grid. Without build() there
    // is no grid to clear.
    if (m_propertyGrid)
        m_propertyGrid->clear();
}

void eTSVariablesView::addCommands()
{
    using namespace tarselCommand;
    // The entries of "More..." that need a device chosen.
    const auto deviceChosen = [this] { return m_activeRow.deviceChosen(); };
    m_controls.add({.id = tools, .label = "Tools..."}, [this] { onTools(); });
    m_controls.add({.id = loadProject, .label = "&Load project...", .icon = "open", .isEnabled = deviceChosen},
                   [this] { onLoadProject(); });
    m_controls.add({.id = saveProject, .label = "&Save project...", .icon = "save", .isEnabled = deviceChosen},
                   [this] { m_session.files.saveProject(); });
    m_controls.add(
        {.id = restoreDefaults, .label = "&Restore project to default...", .icon = "new", .isEnabled = deviceChosen},
        [this] { onRestoreDefaults(); });
    const std::pair<int, eTSStreamFormat> exports[] = {
        {exportCanx, eTSStreamFormat::canx}, {exportDbc, eTSStreamFormat::dbc}, {exportHtml, eTSStreamFormat::html}};
    for (const auto& [id, format] : exports)
    {
        const char* const name = format == eTSStreamFormat::canx  ? "CANX"
                                 : format == eTSStreamFormat::dbc ? "DBC"
                                                                  : "HTML";
        m_controls.add(
            {.id = id, .label = wxString::Format("Export CAN definition .%s...", name), .isEnabled = deviceChosen},
            [this, format] { m_session.files.exportStream(format); });
    }
    // The tools' menu entries get their ids when the menu is opened, so the whole range of ids is
    // bound once here and onTool() works out which entry was meant.
    m_window.Bind(wxEVT_MENU, &eTSVariablesView::onTool, this, tarselCommand::firstTool, tarselCommand::lastTool);
}

wxSizer* eTSVariablesView::build(wxWindow* page)
{
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_propertyGrid = new eTSPropertyGrid(page, this);
    m_toolBarProject = m_controls.toolBar(
        page, {tarselCommand::loadProject, tarselCommand::saveProject, tarselCommand::restoreDefaults});
    auto* properties = m_controls.section(m_propertyGrid, "&Properties", m_toolBarProject);
    m_buttonTools = m_controls.button(page, tarselCommand::tools);
    properties->Add(m_buttonTools, 0, wxTOP, 5);
    // The proportions 71 and 65 give the grid about 52 percent of the width that can be shared
    // out, and the channels the rest.
    middle->Add(properties, 71, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_listCtrlLog = new eChannelListCtrl(page, m_session.channels);
    m_listCtrlLog->SetMinSize(wxSize(100, -1));
    addColumns(
        m_listCtrlLog,
        {{"Name", 140, wxLIST_FORMAT_LEFT}, {"Value", 90, wxLIST_FORMAT_RIGHT}, {"Unit", 60, wxLIST_FORMAT_LEFT}});
    middle->Add(m_controls.section(m_listCtrlLog, "C&hannels", nullptr), 65, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    return middle;
}

void eTSVariablesView::clear()
{
    // The order matters: the grid's rows point into the items, so the rows go first.
    m_propertyGrid->clear();
    m_propertyItems.clear();
}

void eTSVariablesView::showActivation(const eTSActivation& activation)
{
    m_buttonTools->Enable(activation.ok && activation.hasTools);
    // Restoring needs only a usable row; loading and saving also need it to be a small device.
    enableProjectTools(activation.ok && activation.ready, activation.smallDevice);
    rebuild();
    refreshChannels();
}

void eTSVariablesView::enableProjectTools(bool usable, bool smallDevice)
{
    m_toolBarProject->EnableTool(wxID_RESET, usable);
    m_toolBarProject->EnableTool(wxID_OPEN, usable && smallDevice);
    m_toolBarProject->EnableTool(wxID_SAVE, usable && smallDevice);
    m_toolBarProject->Realize();
}

void eTSVariablesView::fitNameColumn()
{
    // The designed width is the least; a longer name widens the column so that it is read whole, while the values
    // keep a third of the grid.
    constexpr int designedNameWidth = 130;
    int fitted = designedNameWidth;
    if (m_propertyGrid->GetRoot()->GetChildCount() > 0)
    {
        // Moves the splitter as far left as the names allow, and its position is then read back as
        // the width that they need.
        m_propertyGrid->SetSplitterLeft(true);
        fitted = std::max(fitted, m_propertyGrid->GetSplitterPosition());
    }
    const int widest = m_propertyGrid->GetClientSize().x * 2 / 3;
    // The designed width wins over the share of two thirds. In a grid 480 wide the limit is 320:
    // names that need 400 get 320, and names that need 90 get 130. In a grid 150 wide the limit
    // would be 100, yet the names keep 130.
    m_propertyGrid->SetSplitterPosition(std::max(designedNameWidth, std::min(fitted, widest)));
}

// Must follow whatever replaces the session's rows, because the items point at values inside them.
// Those rows have to stay in place until the next clear().
void eTSVariablesView::rebuild()
{
    // The grid draws each row as it is added, and again for each of its attributes: it is drawn once at the end.
    const wxWindowUpdateLocker frozen{m_propertyGrid};
    clear();
    // With no remembered state, sync() sets the colours of every new row that the grid shows.
    m_shownValid.clear();
    std::vector<eTSVariableRow>& rows = m_session.variableRows.rows();
    // Both containers get their full size before makeItem() hands out addresses of their elements;
    // growing them later could leave the grid with dangling pointers.
    m_wideValues.assign(rows.size(), 0);
    m_flagValues.assign(rows.size(), false);
    // A row that makes no grid item still gets its place in m_propertyItems, which keeps the
    // indices equal.
    for (size_t i = 0; i < rows.size(); ++i)
        m_propertyItems.push_back(makeItem(i, rows[i]));
    fitNameColumn();
    sync();
}

std::unique_ptr<ePropertyItem> eTSVariablesView::makeItem(size_t i, eTSVariableRow& row)
{
    auto item = std::make_unique<ePropertyItem>();
    switch (row.kind)
    {
    case eTSRowKind::none: break;
    case eTSRowKind::category: m_propertyGrid->addCategory(row.label); break;
    case eTSRowKind::integer:
        // The integer editor takes its limits as int. Limits beyond that go to the double editor,
        // with no decimals, and a double holds every 32-bit value exactly.
        if (row.minimum >= INT32_MIN && row.maximum <= INT32_MAX && row.minimum <= row.maximum)
            item->initInt(row.label, &row.raw, static_cast<int>(row.minimum), static_cast<int>(row.maximum), 1,
                          m_session.currentKeypad() != nullptr);
        else
        {
            // The raw bits are read as unsigned: a raw value of -1 is shown as 4294967295. The
            // editor works on this copy, not on the row.
            m_wideValues[i] = static_cast<double>(static_cast<uint32_t>(row.raw));
            item->initDouble(row.label, &m_wideValues[i], static_cast<double>(row.minimum),
                             static_cast<double>(row.maximum), 1, 0);
        }
        break;
    case eTSRowKind::number:
        item->initFloat(row.label, &row.scaled, row.scaledMinimum, row.scaledMaximum, row.step,
                        static_cast<uint8_t>(row.decimals), true);
        break;
    // The extended flag inside the raw value decides which form of identifier the editor starts
    // with.
    case eTSRowKind::canId: item->initCanId(row.label, &row.raw, (row.raw & eCanFrame::extendedFlag) != 0); break;
    case eTSRowKind::check:
        // The check box needs the address of a bool, while the row keeps a number, so it edits
        // this copy. onPropertyChanged() writes it back as 1 or 0.
        m_flagValues[i] = row.raw != 0;
        item->initBool(row.label, &m_flagValues[i]);
        break;
    case eTSRowKind::choice:
    {
        std::vector<ePropertyChoice> choices;
        for (const eTSChoice& choice : row.choices)
            choices.push_back({choice.label, choice.value});
        item->initEnum(row.label, std::move(choices), &row.raw);
        break;
    }
    }
    // Categories and rows without a kind leave the item empty. It is returned all the same, and
    // sync() passes over it because it has no grid row.
    if (item->kind != ePropertyKind::none)
    {
        item->units = row.units;
        m_propertyGrid->addItem(item.get());
    }
    return item;
}

// Carries the rows' values, visibility and validity into the existing items. It neither adds nor
// removes rows; that takes rebuild().
void eTSVariablesView::sync()
{
    const std::vector<eTSVariableRow>& rows = m_session.variableRows.rows();
    // New entries are empty and equal neither true nor false, so the first comparison below always
    // counts as a change.
    m_shownValid.resize(m_propertyItems.size());
    for (size_t i = 0; i < m_propertyItems.size() && i < rows.size(); ++i)
    {
        ePropertyItem& item = *m_propertyItems[i];
        if (!item.row)
            continue;
        // The rows may have gone back to what the device holds; the values that the grid edits follow them.
        if (rows[i].kind == eTSRowKind::check)
            m_flagValues[i] = rows[i].raw != 0;
        else if (item.kind == ePropertyKind::doubleNumber && rows[i].kind == eTSRowKind::integer)
            m_wideValues[i] = static_cast<double>(static_cast<uint32_t>(rows[i].raw));
        // Visibility is changed only where it differs, so a row that is already right costs
        // nothing.
        if (item.row->IsVisible() != rows[i].shown)
            m_propertyGrid->HideProperty(item.row, !rows[i].shown);
        // Only the rows that change are drawn again: each row that the grid redraws costs milliseconds.
        bool changed = false;
        if (m_shownValid[i] != rows[i].valid)
        {
            // An invalid value is marked pink with black text in both themes, so that it stands out from every
            // valid row, which keeps the theme's colours.
            if (rows[i].valid)
            {
                // Valid rows are given the grid's present cell colours, which also takes away an
                // earlier pink.
                item.row->SetBackgroundColour(m_propertyGrid->GetCellBackgroundColour());
                item.row->SetTextColour(m_propertyGrid->GetCellTextColour());
            }
            else
            {
                item.row->SetBackgroundColour(wxColour(255, 176, 176));
                item.row->SetTextColour(wxColour(0, 0, 0));
            }
            m_shownValid[i] = rows[i].valid;
            changed = true;
        }
        // The text is taken before and after the value is loaded, and the row is drawn again only
        // if the two differ or its colours changed. The copies for check boxes and wide integers
        // must be up to date by now, since loading reads them.
        const wxString shown = item.row->GetValueAsString();
        loadPropertyRow(item);
        if (changed || item.row->GetValueAsString() != shown)
            m_propertyGrid->RefreshProperty(item.row);
    }
}

// For a changed set of channels: the count comes first, so that the list asks for the right rows,
// then the widths, then a full repaint.
void eTSVariablesView::refreshChannels()
{
    m_listCtrlLog->SetItemCount(static_cast<long>(m_session.channels.rows().size()));
    fitChannelColumns();
    m_listCtrlLog->Refresh(false);
}

// Enough only while the set of channels is unchanged, as neither the item count nor the widths are
// touched.
void eTSVariablesView::refreshChannelValues()
{
    refreshRowsInView(*m_listCtrlLog);
}

// Fits the names and the units. The value column keeps its width, so that it does not jump as
// values stream in.
void eTSVariablesView::fitChannelColumns()
{
    // The designed widths are the least; a header row's name is bold, and measured so.
    constexpr int nameWidth = 140, unitWidth = 60;
    std::vector<wxString> names, units;
    int boldExtra = 0;
    const wxFont bold = m_listCtrlLog->GetFont().Bold();
    for (const eTSChannelRow& row : m_session.channels.rows())
    {
        names.push_back(row.name);
        units.push_back(row.unit);
        if (row.header)
        {
            int boldWidth = 0, height = 0;
            m_listCtrlLog->GetTextExtent(row.name, &boldWidth, &height, nullptr, nullptr, &bold);
            // The largest surplus of bold over plain is added to every name's width. If a header
            // measures 110 in bold and 100 in plain, a plain name of 150 gives 150 + 12 + 10 =
            // 172. This may be wider than needed but cuts no name.
            boldExtra = std::max(boldExtra, boldWidth - m_listCtrlLog->GetTextExtent(row.name).x);
        }
    }
    fitColumn(m_listCtrlLog, 0, nameWidth, names, boldExtra);
    fitColumn(m_listCtrlLog, 2, unitWidth, units);
}

// Takes an edit from the grid to the session. By now the grid has written the new value to where
// the item points: the row itself, or a copy for check boxes and wide integers.
void eTSVariablesView::onPropertyChanged(ePropertyItem* item)
{
    const auto found = std::find_if(m_propertyItems.begin(), m_propertyItems.end(),
                                    [&](const auto& owned) { return owned.get() == item; });
    // An item that the view does not own has no row to change.
    if (found == m_propertyItems.end())
        return;
    const size_t index = static_cast<size_t>(found - m_propertyItems.begin());
    eTSVariableRow& row = m_session.variableRows.rows()[index];
    if (row.kind == eTSRowKind::check)
        row.raw = m_flagValues[index] ? 1 : 0;
    else if (item->kind == ePropertyKind::doubleNumber && row.kind == eTSRowKind::integer)
        row.raw = static_cast<int32_t>(static_cast<uint32_t>(m_wideValues[index]));
    // Read before the session handles the edit, so that the answer does not depend on what that
    // does to the row.
    const bool bank = row.entry.semanticKind() == bankSelectorSemantic;
    m_session.variables.onPropertyChanged(index);
    m_activeRow.showActiveRowInfo();
    // Shows the rows as the session left them, which may differ from what was typed, and may
    // include other rows than the edited one.
    sync();
    // A new bank can change which channels are listed, so the list is counted and fitted again.
    // For other edits repainting the values is enough.
    if (bank)
        refreshChannels();
    else
        refreshChannelValues();
}

void eTSVariablesView::onLoadProject()
{
    // On false the grid and the channels stay as they are.
    if (!m_session.files.loadProject())
        return;
    rebuild();
    refreshChannels();
}

void eTSVariablesView::onRestoreDefaults()
{
    if (!m_session.files.restoreDefaults())
        return;
    // For a keypad the row's information is updated and the variables are rebuilt, but the
    // channels are left alone.
    if (m_session.currentKeypad())
    {
        m_activeRow.showActiveRowInfo();
        rebuild();
        return;
    }
    rebuild();
    refreshChannels();
}

void eTSVariablesView::onTools()
{
    // The tools need a live device; with none, or with an empty list of tools, no menu appears.
    const eTSDevice* device = m_session.currentDevice();
    if (!device || !device->isLive())
        return;
    m_tools = m_session.tools.toolList();
    if (m_tools.empty())
        return;
    wxMenu menu;
    // An entry's id is firstTool plus its index, so the third entry has firstTool + 2 and onTool()
    // gets index 2 back.
    for (size_t i = 0; i < m_tools.size(); ++i)
        menu.Append(tarselCommand::firstTool + static_cast<int>(i), m_tools[i].name)->Enable(m_tools[i].enabled);
    m_window.PopupMenu(&menu);
    // Cleared only once the menu has closed, because onTool() looks the chosen entry up in this
    // list.
    m_tools.clear();
}

void eTSVariablesView::onTool(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - tarselCommand::firstTool);
    // Outside the menu the list is empty, so a stray command with one of these ids does nothing.
    if (index >= m_tools.size())
        return;
    // A copy, so that the record stays valid while the tool runs, whatever happens to m_tools
    // meanwhile.
    const eTSToolRecord tool = m_tools[index];
    m_session.tools.startTool(tool);
    m_activeRow.refillRows();
}

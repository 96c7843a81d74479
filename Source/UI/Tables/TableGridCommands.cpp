// The table grid's menu, and those of its commands that need the window system: the clipboard and the wizards.
#include "Model/Tables/SensorWizards.h"
#include "Model/Tables/TableMemory.h"
#include "UI/Panes/Commands.h"
#include "UI/Tables/AxisChannelWindow.h"
#include "UI/Tables/PasteBlock.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/MenuItems.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/menu.h>

namespace
{
// Copying and pasting both go through this name, and instances can exchange blocks only while they
// agree on it.
wxDataFormat pasteBlockFormat()
{
    return {"application/x-vellix-table-cells"};
}

// A block that another running instance has copied replaces this one's.
void takeClipboardBlock()
{
    // Silences the toolkit's messages until the function returns, since a clipboard that is busy
    // or holds something else is an ordinary case here.
    const wxLogNull noComplaints;
    const wxClipboardLocker opened;
    wxCustomDataObject data{pasteBlockFormat()};
    if (!opened || !wxTheClipboard->IsSupported(data.GetFormat()) || !wxTheClipboard->GetData(data))
        return;
    // Bytes that do not decode leave the paste buffer as it was, as does each failure above.
    if (const auto block = ePasteBlock::decode({static_cast<const uint8_t*>(data.GetData()), data.GetSize()}))
        *thePasteBuffer = *block;
}

namespace label
{
// These texts are also keys: commands without a key id are registered and looked up by them, so
// both places must use the same constant.
constexpr const char* swapAxes = "Swap axes";
constexpr const char* insertRowAbove = "Insert row above";
constexpr const char* insertRowBelow = "Insert row below";
constexpr const char* insertColumnBefore = "Insert column before";
constexpr const char* insertColumnAfter = "Insert column after";
constexpr const char* insertCellBefore = "Insert cell before";
constexpr const char* insertCellAfter = "Insert cell after";
constexpr const char* deleteCell = "Delete cell";
constexpr const char* xAxisWizard = "X Axis wizard...";
constexpr const char* yAxisWizard = "Y Axis wizard...";
} // namespace label

const eCommand* tableCommand(eKey action)
{
    return theCommands->find(commandPlace::table, action);
}

const eCommand* tableCommand(const wxString& label)
{
    return theCommands->find(commandPlace::table, label);
}

// Builds the menu for where the cursor is, and remembers what each item does.
class eGridMenu
{
public:
    explicit eGridMenu(eTableGridCtrl& grid) : m_grid{grid}, m_editor{grid.editor()}
    {
        // A cell gets the full menu. A header gets only the wizard of its axis, and the corner,
        // where row and column are both negative, gets both. Without the right to reshape, a
        // header's menu stays empty and popUp() shows nothing.
        const eCellPosition cursor = m_editor.selection().cursor();
        if (cursor.isCell())
            addCellItems();
        else if (m_editor.canReshape())
        {
            if (cursor.row < 0)
                addBinsWizard(m_menu, eAxis::x);
            if (cursor.column < 0)
                addBinsWizard(m_menu, eAxis::y);
        }
    }

    void popUp(wxWindow& window, const wxPoint& position)
    {
        if (m_actions.empty())
            return;
        // The call waits for the user's choice, and the action runs after the menu has closed. An
        // id of 30002 runs m_actions[2]; dismissing the menu gives wxID_NONE and runs nothing.
        if (const int id = window.GetPopupMenuSelectionFromUser(m_menu, position); id != wxID_NONE)
            m_actions.at(id - firstId)();
    }

private:
    // Apart from the main frame's commands, whose enabled state would otherwise be applied to these.
    static constexpr int firstId = 30000;

    void add(wxMenu& menu, const eCommand* row, bool enabled, std::function<void()> action)
    {
        // The next id follows from the number of actions, so an action is stored only if its item
        // was appended. Otherwise every later item would run its neighbour's action.
        if (appendCommandItem(menu, firstId + static_cast<int>(m_actions.size()), row, enabled))
            m_actions.push_back(std::move(action));
    }

    void separate()
    {
        // Keeps a separator from opening the menu or following another one, so callers may ask for
        // one without knowing which items came before.
        if (m_menu.GetMenuItemCount() > 0 && !m_menu.GetMenuItems().back()->IsSeparator())
            m_menu.AppendSeparator();
    }

    void addCellItems()
    {
        if (!m_editor.readOnly)
            addValueItems();
        separate();
        if (m_editor.canReshape())
        {
            // Named after the sensor, it is one command for each kind of sensor.
            if (theSensorWizards->findFor(m_editor.config(), m_editor.deviceBacked))
            {
                // This item bypasses add() and so has to keep to its rule: the id is taken from
                // the count first, and exactly one action is stored after it.
                appendMenuItem(m_menu, firstId + static_cast<int>(m_actions.size()),
                               "Run &" + m_editor.config().getSensorWizard()->wizardType + " sensor wizard", "wizard");
                m_actions.emplace_back([this] { m_grid.runSensorWizard(); });
            }
            separate();
            // The menu takes ownership of the submenu. Its items draw their ids from the same
            // sequence, so popUp() handles them like the rest.
            m_menu.AppendSubMenu(createAxesMenu(), "&Modify axes");
        }
        separate();
        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_COPY")), true, [this] { m_grid.copyCells(); });
        if (m_editor.readOnly)
            return;
        // Fetched before the paste item is made, because that command's isEnabled asks whether the
        // paste buffer is empty. A block copied in another instance can then count.
        takeClipboardBlock();
        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_PASTE")), true, [this] { m_grid.pasteCells(); });
    }

    void addValueItems()
    {
        const bool wide = m_editor.canInterpolate(eAxis::x);
        const bool high = m_editor.canInterpolate(eAxis::y);
        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_INTERPOLATE_HORIZONATALLY")), wide,
            [this] { m_editor.interpolate(eAxis::x); });
        // A table of one row ends here: the remaining items need a second axis.
        if (!m_editor.config().hasYAxis())
            return;

        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_INTERPOLATE_VERTICALLY")), high,
            [this] { m_editor.interpolate(eAxis::y); });
        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_INTERPOLATE_DIAGONALLY")), wide && high,
            [this] { m_editor.interpolateDiagonally(); });
        add(m_menu, tableCommand(theKeyBindings->find("eKEY_TABLE_EQUALIZE_SELECTION")), true,
            [this] { m_editor.equalizeSelection(); });
        if (!m_editor.canReshape())
            return;
        separate();
        add(m_menu, tableCommand(label::swapAxes), true, [this] { m_editor.swapAxes(); });
    }

    wxMenu* createAxesMenu()
    {
        auto* menu = new wxMenu;
        // The outer lambda may capture by reference, as it is called only while the menu is built.
        // The stored action runs later, so it copies axis and side.
        const auto addInsert = [&](const char* label, eAxis axis, eSide side) {
            add(*menu, tableCommand(label), m_editor.canInsertLine(axis, side),
                [=, this] { m_editor.insertLine(axis, side); });
        };
        const auto addDelete = [&](const eCommand* row, eAxis axis) {
            add(*menu, row, m_editor.canDeleteLine(axis), [=, this] { m_editor.deleteLine(axis); });
        };

        const bool hasRows = m_editor.config().hasYAxis();
        if (hasRows)
        {
            // Rows are numbered from the bottom, so the row above has the higher number and comes
            // after.
            addInsert(label::insertRowAbove, eAxis::y, eSide::after);
            addInsert(label::insertRowBelow, eAxis::y, eSide::before);
        }
        addInsert(hasRows ? label::insertColumnBefore : label::insertCellBefore, eAxis::x, eSide::before);
        addInsert(hasRows ? label::insertColumnAfter : label::insertCellAfter, eAxis::x, eSide::after);
        menu->AppendSeparator();
        if (hasRows)
            addDelete(tableCommand(theKeyBindings->find("eKEY_TABLE_DELETE_ROW")), eAxis::y);
        // Deleting a cell shares its key id with deleting a column, so it is looked up by its
        // label to get its own wording.
        addDelete(hasRows ? tableCommand(theKeyBindings->find("eKEY_TABLE_DELETE_COL"))
                          : tableCommand(label::deleteCell),
                  eAxis::x);
        menu->AppendSeparator();
        addBinsWizard(*menu, eAxis::x);
        addBinsWizard(*menu, eAxis::y);
        return menu;
    }

    void addBinsWizard(wxMenu& menu, eAxis axis)
    {
        add(menu, tableCommand(axis == eAxis::x ? label::xAxisWizard : label::yAxisWizard), true,
            [=, this] { m_grid.runBinsWizard(axis); });
    }

    eTableGridCtrl& m_grid;
    eTableEditor& m_editor;
    wxMenu m_menu;
    // Indexed by item id less firstId, across the main menu and its submenu.
    std::vector<std::function<void()>> m_actions;
};
} // namespace

void eTableGridCtrl::addMenuCommands(eCommandTable& commands)
{
    // The place is set here for all rows, since tableCommand() searches only under
    // commandPlace::table.
    const auto add = [&commands](eCommand row) {
        row.place = commandPlace::table;
        commands.add(std::move(row));
    };
    add({.label = "Interpolate &horizontally", .icon = "horizontal", .keyId = "eKEY_TABLE_INTERPOLATE_HORIZONATALLY"});
    add({.label = "Interpolate &vertically", .icon = "vertical", .keyId = "eKEY_TABLE_INTERPOLATE_VERTICALLY"});
    add({.label = "Interpolate &diagonally", .icon = "diagonal", .keyId = "eKEY_TABLE_INTERPOLATE_DIAGONALLY"});
    add({.label = "&Equalize selection", .icon = "equalize", .keyId = "eKEY_TABLE_EQUALIZE_SELECTION"});
    add({.label = label::swapAxes});
    add({.label = "Copy cells", .icon = "copyIcon", .keyId = "eKEY_TABLE_COPY"});
    // The condition reads the buffer each time it is asked, so it follows later copies.
    add({.label = "Paste cells", .icon = "pasteIcon", .keyId = "eKEY_TABLE_PASTE", .isEnabled = [] {
             return !thePasteBuffer->empty();
         }});
    // Rows lie along the vertical axis, and their icon says that they are horizontal; columns the other way round.
    for (const char* each : {label::insertRowAbove, label::insertRowBelow})
        add({.label = each, .icon = "horizontal"});
    for (const char* each : {label::insertColumnBefore, label::insertColumnAfter})
        add({.label = each, .icon = "vertical"});
    // The title sets these apart from the column commands where they are listed by title, while
    // the menu keeps the short label.
    for (const char* each : {label::insertCellBefore, label::insertCellAfter})
        add({.label = each, .icon = "vertical", .title = wxString{each} + " (1D tables)"});
    add({.label = "Delete row", .icon = "horizontal", .keyId = "eKEY_TABLE_DELETE_ROW"});
    add({.label = "Delete column", .icon = "vertical", .keyId = "eKEY_TABLE_DELETE_COL"});
    add({.label = label::deleteCell,
         .icon = "vertical",
         .keyId = "eKEY_TABLE_DELETE_COL",
         .title = "Delete cell (1D tables)"});
    add({.label = label::xAxisWizard, .icon = "wizard"});
    add({.label = label::yAxisWizard, .icon = "wizard"});
}

void eTableGridCtrl::showMenu(const wxPoint& position)
{
    // The temporary lives until popUp() returns, which the actions need because they hold a
    // pointer to it. The position is relative to the surface window.
    eGridMenu{*this}.popUp(*surface(), position);
}

void eTableGridCtrl::copyCells()
{
    // The paste buffer is filled before the clipboard is opened, so the cells are kept in this
    // instance even if the clipboard cannot be had.
    const eCellBlock cells = m_editor.selection().cells();
    *thePasteBuffer = {m_editor.config(), cells};
    const wxClipboardLocker opened;
    if (!opened)
        return;

    const eBytes bytes = thePasteBuffer->encode();
    auto* block = new wxCustomDataObject{pasteBlockFormat()};
    // The data object makes its own copy of the bytes, so the local buffer may go when the
    // function returns.
    block->SetData(bytes.size(), bytes.data());
    auto* both = new wxDataObjectComposite;
    // Text is the preferred format, for programs that do not know the cell block. The composite
    // owns both parts, and the clipboard takes over the composite.
    both->Add(new wxTextDataObject{formatCellsAsText(m_editor.config(), cells)}, true);
    both->Add(block);
    wxTheClipboard->SetData(both);
}

void eTableGridCtrl::pasteCells()
{
    // Asked for again here, as the clipboard may have changed since the menu was built.
    takeClipboardBlock();
    m_editor.pasteCells(*thePasteBuffer);
}

void eTableGridCtrl::runBinsWizard(eAxis axis)
{
    if (!m_editor.canReshape())
        return;

    // The wizard only collects a recipe, within the number of lines the editor allows. The bins
    // change when it is closed with OK; after a cancel the refresh below finds whatever else has
    // changed.
    eAxisChannelWindow wizard{wxGetTopLevelParent(this), m_editor.config().table(), axis, m_editor.maxLines(axis)};
    if (wizard.showModal() == wxID_OK)
        m_editor.generateBins(axis, wizard.recipe());
    refreshGrid();
}

void eTableGridCtrl::runSensorWizard()
{
    eTableConfig& config = m_editor.config();
    // Each condition relies on those before it: a wizard must exist before its columns can be
    // checked for memory, and it runs only once the table may be reshaped and that check has
    // passed. The change is finished only if the wizard reports success, with false passed for one
    // that sends its result itself.
    const eSensorWizard* wizard = theSensorWizards->findFor(config, m_editor.deviceBacked);
    if (wizard && m_editor.canReshape() &&
        checkFreeTableMemory(config.table(), wizard->columns(), 0, {}, "Create table") &&
        wizard->run(surface(), config.table(), *config.getSensorWizard()))
        m_editor.finishStructuralChange(!wizard->sendsItself);
    refreshGrid();
}

/*
 * Hosts one table's views in a pane with a caption and a tool bar, either as an editable table or
 * as the read-only view of long term fuel trims. Tool clicks and shortcut keys both lead to
 * setSplit(), which rearranges the tab, then brings the pressed tools and the keyboard focus into
 * line with it. Refreshes pass through refreshValues(), which also rebuilds the tool bar when the
 * table has gained or lost its Y axis. The two functions at the end look a table up by its path
 * and create the pane, or return null when there is none.
 */
#include "UI/Tables/TableWindow.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/Commands.h"

#include "Common/Trace.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/SensorWizards.h"
#include "UI/Tables/FuelTrims.h"
#include "UI/Tables/SurfaceView.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
constexpr const char* trimmedTablePath = "engine/volumetricEff/base";
constexpr int refreshesPerTrimRead = 5;
// A stored width or height below this is not used to work out where the sash lies.
constexpr int minStoredPaneLength = 11;

enum eTool
{
    // Entries without a number continue from the one before, so inserting one shifts those after
    // it; the ids must stay distinct, as onTool() tells the tools apart by them.
    toolGridOnly = 8194,
    toolGraphOnly,
    toolSplitVertically,
    toolSplitHorizontally,
    toolWizard = 8238,
    toolGetTrims = 8252,
    toolClearTrims,
    toolTransferTrims,
    toolFollowCursor = 8260,
};

struct eSplitCommand
{
    eSplitType type;
    eTool tool;
    eShortcut key;
    const char* label;
    const char* icon;
};

// The command list, the tool bar, the pressed states and the key lookup all read this array, so a
// new way to split needs an entry here and a value in eSplitType.
constexpr eSplitCommand splitCommands[] = {
    {eSplitType::gridOnly, toolGridOnly, {'T'}, "Only 3D table", "tableView"},
    {eSplitType::graphOnly, toolGraphOnly, {'G'}, "Only 3D graph", "3dGraphView"},
    {eSplitType::vertical, toolSplitVertically, {'V'}, "Split vertically", "splitVertical"},
    {eSplitType::horizontal, toolSplitHorizontally, {'H'}, "Split horizontally", "splitHorizontal"},
};
} // namespace

void eTableWindow::addCommands(eCommandTable& commands)
{
    eTableGridCtrl::addKeyActions();
    eTableGridCtrl::addMenuCommands(commands);
    eTableGridCtrl::addKeyRows(commands);
    // This lists the split keys; onCharHook() acts on them.
    for (const eSplitCommand& split : splitCommands)
        commands.add(
            {.label = wxString{split.label} + " (3D tables)", .fixedKey = split.key, .place = commandPlace::table});
    commands.add({.label = "Type a new value", .fixedKeyText = "0 to 9, -", .place = commandPlace::table});
    eTableGridCtrl::addFixedKeyCommands(commands);
}

eTableWindow::eTableWindow(wxWindow* parent, int tableIndex, const wxString& caption, bool showsFuelTrims)
    : eContainerPane{parent, WT_TABLE}, m_showsFuelTrims{showsFuelTrims}
{
    setCaption(caption);
    setIcon("table3d");
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    m_toolBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    sizer->Add(m_toolBar, 0, wxEXPAND);

    auto config = showsFuelTrims ? std::make_unique<eLtftTableConfig>() : std::make_unique<eTableConfig>();
    config->setTable(&theMemoryMap->tables[tableIndex], tableIndex);
    m_tab = new eTableTab{this, std::move(config)};
    sizer->Add(m_tab, 1, wxEXPAND);
    SetSizer(sizer);

    eTableGridCtrl& grid = m_tab->grid();
    grid.setHost(this);
    grid.editor().readOnly = showsFuelTrims;
    // A change of size made in the editor can add or remove the Y axis, so it takes the full
    // refresh and not just a repaint of the grid.
    m_tableResized = grid.editor().resized.subscribe([this] { refreshValues(); });
    fillToolBar();
    // Sixteen columns of seven decimals need the whole width.
    if (showsFuelTrims)
        setSplit(eSplitType::gridOnly);
    // Needed for ordinary tables too, which have not been through setSplit() at this point.
    updateFocusWindow();

    m_toolBar->Bind(wxEVT_TOOL, &eTableWindow::onTool, this);
    Bind(wxEVT_CHAR_HOOK, &eTableWindow::onCharHook, this);
}

eTableWindow::~eTableWindow()
{
    // The grid is a child window and outlives this destructor's body, as the base class destroys
    // it later. An open edit is dropped and the host cleared while this object is still whole, so
    // the grid keeps no pointer to a pane that is gone.
    m_tab->grid().cancelEdit(false);
    m_tab->grid().setHost(nullptr);
}

void eTableWindow::fillToolBar()
{
    const auto add = [&](eTool tool, const wxString& label, const wxString& icon, wxItemKind kind = wxITEM_NORMAL) {
        return m_toolBar->AddTool(tool, label, theIconLibrary->getBundle(icon), label, kind);
    };

    // Runs again whenever the table's shape changes, so it starts from an empty bar.
    m_toolBar->ClearTools();
    if (m_showsFuelTrims)
    {
        add(toolGetTrims, "Get LTFT data", "blueArrowDown");
        add(toolClearTrims, "Clear LTFT data", "clearLog");
        add(toolTransferTrims, "Transfer ALL to VE", "applyVe100");
        m_toolBar->AddSeparator();
    }
    if (m_tab->config().hasYAxis())
    {
        for (const eSplitCommand& command : splitCommands)
            add(command.tool, command.label, command.icon, wxITEM_CHECK);
        m_toolBar->AddSeparator();
    }
    add(toolFollowCursor, "Follow cursor", "followCursor", wxITEM_CHECK);
    if (!m_showsFuelTrims && theSensorWizards->findFor(m_tab->config()))
    {
        m_toolBar->AddSeparator();
        add(toolWizard, "Table wizard", "wizard")->SetShortHelp("Run Table Wizard");
    }
    appendHelpTool(m_toolBar);
    m_toolBar->Realize();
    // The tools have just been created unpressed, whatever the split and the follow mode are.
    updateToolStates();
}

void eTableWindow::updateToolStates()
{
    // A check tool flips by itself when clicked, so a click on the split already in use would
    // release it. Setting all four from the tab's state makes them act as one group with a single
    // tool pressed.
    for (const eSplitCommand& command : splitCommands)
        m_toolBar->ToggleTool(command.tool, command.type == m_tab->splitType());
    m_toolBar->ToggleTool(toolFollowCursor, m_followCursor);
}

void eTableWindow::updateFocusWindow()
{
    // With only the graph shown the grid is hidden and cannot hold the focus, so the target is
    // asked for anew after each change of layout. An inactive pane just records it and does not
    // take the focus from another.
    setFocusWindow(m_tab->keyboardWindow());
    if (isActive())
        m_tab->keyboardWindow()->SetFocus();
}

void eTableWindow::setSplit(eSplitType type, double sashFraction)
{
    // The edit is committed while the grid is still laid out as it was when the cell was opened.
    // The focus comes last, since the window that takes the keys depends on the new layout.
    m_tab->grid().commitEdit(false);
    m_tab->setSplit(type, sashFraction);
    updateToolStates();
    updateFocusWindow();
}

void eTableWindow::toggleFollowCursor()
{
    m_followCursor = !m_followCursor;
    m_tab->grid().setFollowLive(m_followCursor);
    updateToolStates();
}

void eTableWindow::rotateView(int deltaYaw, int deltaPitch)
{
    // Null until the surface has first been shown, and without OpenGL; the rotation is then
    // ignored.
    if (eISurfaceView* graph = m_tab->graph3D())
        graph->rotate(deltaYaw, deltaPitch);
}

void eTableWindow::onTool(wxCommandEvent& event)
{
    const int tool = event.GetId();
    // Split tools are found in the array itself; the end pointer means that another tool was
    // clicked.
    if (const auto* split = std::ranges::find(splitCommands, tool, &eSplitCommand::tool);
        split != std::end(splitCommands))
        setSplit(split->type);
    else if (tool == toolFollowCursor)
        toggleFollowCursor();
    else if (tool == toolWizard)
        m_tab->grid().runSensorWizard();
    else if (tool == toolGetTrims && requireConnection())
        theFuelTrims->readLtftData();
    else if (tool == toolClearTrims && requireConnection())
        theFuelTrims->clearLtftData();
    else if (tool == toolTransferTrims)
        transferLtftToVe(m_tab->config().table());
    else
        return event.Skip(); // The Help tool is the pane's.
    refreshValues();
}

void eTableWindow::onCharHook(wxKeyEvent& event)
{
    // A table of one row has no 3D graph to split with.
    const eSplitCommand* split = findFixedKey(splitCommands, event);
    if (split && m_tab->config().hasYAxis())
        setSplit(split->type);
    else
        event.Skip();
}

void eTableWindow::saveSettings(ePaneSettings& settings)
{
    settings.setInt("splitType", static_cast<int>(m_tab->splitType()));
    // The two unsplit types come before vertical in the enum and have no sash to store.
    if (m_tab->splitType() < eSplitType::vertical)
        return;
    // Stored in pixels along with the pane's size, as loadSettings() divides one by the other: a
    // sash at 300 in a width of 1200 comes back as 0.25, whatever the width is by then.
    settings.setInt("sashPosition", m_tab->sashPosition());
    settings.setInt("width", GetClientSize().x);
    settings.setInt("height", GetClientSize().y);
}

void eTableWindow::loadSettings(ePaneSettings& settings)
{
    // As unsigned, a negative number becomes a huge one, so a single upper bound catches both
    // ends: -1 and 7 both end as horizontal, and the cast below yields a declared value.
    const auto stored = static_cast<unsigned>(settings.getInt("splitType", 0));
    const auto type = static_cast<eSplitType>(std::min(stored, static_cast<unsigned>(eSplitType::horizontal)));
    const int length = settings.getInt(type == eSplitType::vertical ? "width" : "height", 0);
    setSplit(type,
             length < minStoredPaneLength ? 0.5 : static_cast<double>(settings.getInt("sashPosition", 0)) / length);
}

void eTableWindow::refreshValues()
{
    // The tab has already rearranged its views when this is true; the split tools and the focus
    // window must then follow.
    if (m_tab->followTableShape())
    {
        fillToolBar();
        updateFocusWindow();
    }
    m_tab->grid().refreshGrid();
}

void eTableWindow::refreshLiveValues()
{
    // The read runs on a thread of its own, and what it brought shows at a later refresh.
    if (m_showsFuelTrims)
    {
        theFuelTrims->collectRead();
        // Counts of 5, 10 and 15 start a read; the refreshes between them only collect.
        if (++m_liveRefreshes % refreshesPerTrimRead == 0)
            theFuelTrims->startRead();
    }
    refreshValues();
}

void eTableWindow::applyColours()
{
    applyThemeColours(m_toolBar, eThemeColour::panel);
}

void eTableWindow::setActive(bool active)
{
    eContainerPane::setActive(active);
    m_tab->grid().refreshGrid();
}

eContainerPane* createTablePane(wxWindow* parent, const wxString& path)
{
    // The node supplies both the index and the caption; a path without a table leads to null,
    // which the caller must expect.
    const eConfigTablePath found = theConfigTree->findNodeByPath(path);
    if (found.table)
        return new eTableWindow{parent, found.tableIndex(), found.text, false};
    debugTrace("Could not find firmware table '%ls'.\n", path);
    return nullptr;
}

eContainerPane* createFuelTrimPane(wxWindow* parent)
{
    const eConfigTablePath found = theConfigTree->findNodeByPath(trimmedTablePath);
    // The same table as the one edited under this path, but the last argument selects the trim
    // configuration, a read-only grid and the trim tools.
    if (found.table)
        return new eTableWindow{parent, found.tableIndex(), "Long term fuel trim table", true};
    debugWarning("Could not find firmware table '%ls'.", trimmedTablePath);
    return nullptr;
}

/*
 * Shows the project's elements as rows of a tree, with groups as parents, beside a tool bar and a
 * column of buttons that act on them. Each row carries a reference to its element, so the current
 * row and the selection are read back from the tree as element references. Every refill runs
 * through rebuildTree, which lists the elements again, restores expansion and selection, and then
 * brings the buttons and the wanted width up to date.
 */
#include "UI/Elements/ProjectTreeWindow.h"

#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Elements/ProgramAdapter.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Dialogs/ListEditorLayout.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/FunctionUndoObj.h"
#include "UI/Panes/PaneSettings.h"
#include "UI/Panes/Shell.h"
#include "UI/wx/DarkModeHeader.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

namespace
{
struct eColumn
{
    const char* title;
    const char* settingsKey;
    int width;
};

// The order here is the order of the tree's columns, and saving and loading pair widths with
// columns by position. Widths are unscaled; they also serve as defaults when no setting is stored.
constexpr eColumn columns[] = {
    {"Name", "cw.name", 150}, {"Formula", "cw.formula", 300}, {"Details", "cw.details", 200}};
// These two are positions in the table above and must change with its order.
constexpr int formulaColumn = 1;
constexpr int detailsColumn = 2;

// The tree's images: one for each kind, then one for each block type.
int imageOf(const eElementRef& element)
{
    if (element.kind != elementKind::program)
        return element.kind;
    // Block images start after the kinds: with 6 kinds, block type 2 has image 8. A type at or
    // past blockType::count falls back to the kind's own image, which keeps the index inside the
    // list.
    const int type = theAdapterRegistry->program().blockType(element.index);
    return type < blockType::count ? theAdapterRegistry->kindCount() + type : element.kind;
}

// The order must match the arithmetic in imageOf, or rows show the wrong icons.
std::vector<wxBitmapBundle> makeImages()
{
    std::vector<wxBitmapBundle> images;
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
        images.push_back(theIconLibrary->getBundle(theAdapterRegistry->kind(kind).iconName()));
    for (int type = 0; type < blockType::count; ++type)
        images.push_back(theIconLibrary->getBundle(theAdapterRegistry->program().handler(type)->info().iconName));
    return images;
}
}

// Ties a tree row to its element. The reference is an index, not a pointer, so it goes out of date
// when elements are added, moved or deleted; the refill after each command replaces it.
struct eProjectTreeWindow::ChannelIdData : wxTreeItemData
{
    explicit ChannelIdData(const eElementRef& shown) : element{shown} {}

    eElementRef element;
};

eProjectTreeWindow::eProjectTreeWindow(wxWindow* parent)
    : eContainerPane{parent}, m_commands{[] { return std::make_unique<eFunctionUndoObj>(); }}
{
    setIcon("function");
    setCaption("Project Tree");
    buildToolBar();
    buildTree();

    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(m_tree, wxSizerFlags(1).Expand());
    row->Add(buildButtons(), wxSizerFlags().Expand());
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(m_toolBar, wxSizerFlags().Expand());
    sizer->Add(row, wxSizerFlags(1).Expand());
    addCaptionBar(sizer);
    SetSizer(sizer);
    setFocusWindow(m_tree);

    bindCommands();
    // Comes last because it fills the tree, enables the buttons and measures the button column,
    // all of which must exist by then.
    rebuild();
}

// Builds the entries in the order of the kinds. The ids encode the choice: with 6 kinds, kind 3
// gets 25031 and block type 2 gets 25028 + 6 + 2 = 25036. onNewElement reverses this, so both must
// change together.
std::vector<eProjectTreeWindow::eNewEntry> eProjectTreeWindow::listNewEntries()
{
    std::vector<eNewEntry> entries;
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
    {
        const eAdapter& adapter = theAdapterRegistry->kind(kind);
        // The condition also tests the kind, so the body runs for the program kind alone. That
        // kind is offered as one entry for each block type with an editor, not as an entry of its
        // own.
        for (int type = 0; type < blockType::count && kind == elementKind::program; ++type)
        {
            const eBlockTypeInfo& block = theAdapterRegistry->program().handler(type)->info();
            if (adapter.hasEditor(type))
                entries.push_back(
                    {firstNewElementId + theAdapterRegistry->kindCount() + type, block.menuLabel, block.iconName});
        }
        if (kind != elementKind::program && adapter.hasEditor(0))
            entries.push_back({firstNewElementId + kind, adapter.label(), adapter.iconName()});
        // A separator is added only after a real entry, so a group without editors leaves neither
        // a leading nor a doubled one. The default entry already has the separator id.
        if (eAdapterRegistry::endsGroup(kind) && !entries.empty() && entries.back().id != wxID_SEPARATOR)
            entries.emplace_back();
    }
    // The import entry goes below the separator left by the last group. Without importers the last
    // entry is taken off again; that is the separator as long as the last kind ends a group.
    if (!theAdapterRegistry->importers.empty())
        entries.push_back({importId, "Import &.CANX/.DBC file", "strell_canxFile"});
    else if (!entries.empty())
        entries.pop_back();
    return entries;
}

void eProjectTreeWindow::buildToolBar()
{
    m_toolBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    for (const eNewEntry& entry : listNewEntries())
    {
        // Tool bars don't use the & that marks a menu's access key, so it is removed. The plain
        // label also serves as the tool tip.
        const wxString label = wxControl::RemoveMnemonics(entry.menuLabel);
        if (entry.id == wxID_SEPARATOR)
            m_toolBar->AddSeparator();
        else
            m_toolBar->AddTool(entry.id, label, theIconLibrary->getBundle(entry.iconName), label);
    }
    appendHelpTool(m_toolBar);
    // Must follow the last added tool, or the tools would not be laid out.
    m_toolBar->Realize();
}

void eProjectTreeWindow::buildTree()
{
    m_tree = new wxTreeListCtrl2{this, wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_ROW_LINES};
    for (const eColumn& column : columns)
        m_tree->AddColumn(column.title, dpiScaleX(column.width));
    m_tree->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the tree handle its own resizing as well; without it the handler would swallow the
        // event.
        event.Skip();
        fitNameColumn();
    });
    m_tree->SetImages(makeImages());
}

wxSizer* eProjectTreeWindow::buildButtons()
{
    // The column scrolls in a tile that is too low for it.
    auto* panel = new wxScrolledWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL};
    auto* column = new wxBoxSizer{wxVERTICAL};
    // The outer lambda is used only inside this method, but the inner one lives as long as its
    // button, so it copies this and the command pointer.
    const auto add = [&](const wxString& label, void (eProjectTreeWindow::*command)()) {
        return addColumnButton(panel, column, label, [this, command] { (this->*command)(); });
    };
    // Added separately because showAddMenu takes a position. wxDefaultPosition opens the menu at
    // the mouse pointer.
    addColumnButton(panel, column, "Add", [this] { showAddMenu(wxDefaultPosition); });
    m_duplicate = add("Duplicate", &eProjectTreeWindow::onDuplicateElement);
    m_delete = add("Delete", &eProjectTreeWindow::onDeleteElements);
    m_edit = add("&Edit", &eProjectTreeWindow::onEditElement);
    m_moveUp = add("Move up", &eProjectTreeWindow::onMoveUp);
    m_moveDown = add("Move down", &eProjectTreeWindow::onMoveDown);
    m_group = add("&Group", &eProjectTreeWindow::onGroup);
    m_ungroup = add("Ungroup", &eProjectTreeWindow::onUngroup);

    constexpr int margin = 3;
    constexpr int scrollStep = 10;
    panel->SetSizer(new wxBoxSizer{wxVERTICAL});
    panel->GetSizer()->Add(column, wxSizerFlags().Expand().Border(wxALL, margin));
    // A horizontal rate of 0 turns off sideways scrolling, so the minimum width below has to fit
    // the whole column.
    panel->SetScrollRate(0, scrollStep);
    constexpr int leastHeight = 60; // GTK warns of a scroll bar that is shorter than its slider.
    panel->SetMinSize({panel->GetSizer()->GetMinSize().x, leastHeight});
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    // Takes the full height but not the width: in a vertical sizer the proportion stretches the
    // height only.
    sizer->Add(panel, wxSizerFlags(1));
    m_buttons = panel;
    return sizer;
}

// Keeps the current row when its element still exists, and otherwise falls back to index 0 of any
// kind.
void eProjectTreeWindow::rebuild()
{
    const eElementRef current = currentElement();
    rebuildTree(current.exists() ? current : eElementRef{-1, 0});
}

// A kind of -1 matches any kind.
void eProjectTreeWindow::rebuildTree(const eElementRef& toSelect)
{
    // Expanding items below raises the same events as a click on a group. While this flag is set,
    // onGroupToggled ignores them, so a refill sends nothing to the device.
    const eScopedValue rebuilding{m_rebuilding, true};
    m_tree->DeleteRoot();
    const wxTreeItemId root = m_tree->AddRoot("Setup");
    wxTreeItemId group;
    wxTreeItemId selected;
    std::vector<wxTreeItemId> expanded;
    // A member goes under the group row met last, so the listing must give each group before its
    // members.
    for (const auto& [element, isMember] : listProjectTreeRows(m_viewMode))
    {
        const wxTreeItemId item = addElementItem(isMember ? group : root, element);
        if (element.isGroup())
        {
            group = item;
            if (theAdapterRegistry->groups().isExpanded(element.index))
                expanded.push_back(item);
        }
        else if (element.index == toSelect.index && (toSelect.kind == -1 || element.kind == toSelect.kind))
            selected = item;
    }
    // Done after the loop, when the groups have got their member rows.
    for (const wxTreeItemId item : expanded)
        m_tree->Expand(item);
    // A row inside a closed group is left alone: selecting it would open the group.
    const wxTreeItemId parent = selected.IsOk() ? m_tree->GetItemParent(selected) : wxTreeItemId{};
    // With no match, selected and its parent are both invalid; neither test passes and nothing is
    // selected.
    if (parent == root || (parent.IsOk() && m_tree->IsExpanded(parent)))
        m_tree->SelectItem(selected);
    fitNameColumn();
    updateButtons();
    measureWholeWidth();
}

// Adds up the width each column needs for its widest text or its title, then the scroll bar and
// the buttons. A column whose texts need 120 pixels and whose title needs 60 counts as 120.
void eProjectTreeWindow::measureWholeWidth()
{
    int columnsWidth = 0;
    for (int column = 0; column < std::ssize(columns); ++column)
    {
        const int title = m_tree->GetTextExtent(m_tree->GetColumnText(column)).x + 2 * eDarkModeHeader::cellPadding + 1;
        columnsWidth += std::max(m_tree->GetColumnBestWidth(column), title);
    }
    const int whole = columnsWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_tree) + m_buttons->GetMinSize().x;
    // std::exchange stores the new width and returns the old one, so a layout is requested only
    // when the width differs.
    if (std::exchange(m_wholeWidth, whole) != whole)
        askForLayout();
}

// The names show whole, where the pane has room for them beside the formulas.
void eProjectTreeWindow::fitNameColumn()
{
    // The name column gets at most half the pane. If the names need 260 pixels, a pane of 800
    // allows all 260, but one of 400 allows only 200. The column is only ever widened here, so a
    // larger width set by the user stays.
    const int nameWidth = std::min(m_tree->GetColumnBestWidth(0), m_tree->GetClientSize().x / 2);
    if (nameWidth > m_tree->GetColumnWidth(0))
        m_tree->SetColumnWidth(0, nameWidth);
}

wxTreeItemId eProjectTreeWindow::addElementItem(wxTreeItemId parent, const eElementRef& element)
{
    const eAdapter& adapter = element.adapter();
    const wxTreeItemId item =
        m_tree->AppendItem(parent, adapter.name(element.index), imageOf(element), new ChannelIdData{element});
    m_tree->SetItemText(item, formulaColumn, adapter.describeFormula(element.index));
    m_tree->SetItemText(item, detailsColumn, adapter.describeDetails(element.index));
    return item;
}

// Duplicating, editing and moving depend on the current row, while deleting and grouping depend on
// the whole selection. Moves stay among elements of one kind: with 3 of them, index 2 cannot move
// down because 2 + 1 is not below 3.
void eProjectTreeWindow::updateButtons()
{
    const eElementRef current = currentElement();
    const eElementSelection selected = selection();
    m_duplicate->Enable(current.exists() && current.adapter().canAdd());
    m_edit->Enable(current.exists() && current.adapter().canEdit(current.index));
    m_moveUp->Enable(current.exists() && current.index > 0);
    m_moveDown->Enable(current.exists() && current.index + 1 < current.adapter().count());
    m_delete->Enable(!selected.empty());
    m_group->Enable(eProjectTreeCommands::canGroup(selected));
    m_ungroup->Enable(eProjectTreeCommands::canUngroup(selected));
}

eElementRef eProjectTreeWindow::elementAt(wxTreeItemId item) const
{
    const auto* data = static_cast<const ChannelIdData*>(m_tree->GetItemData(item));
    // A row without data, such as the hidden root, gives a default reference.
    return data ? data->element : eElementRef{};
}

eElementRef eProjectTreeWindow::currentElement() const
{
    return elementAt(m_tree->GetSelection());
}

eElementSelection eProjectTreeWindow::selection() const
{
    eElementSelection elements;
    for (const wxTreeItemId item : m_tree->GetSelections())
    {
        // Leaves out rows whose element is gone, so the commands get only references that can be
        // used.
        if (elementAt(item).exists())
            elements.push_back(elementAt(item));
    }
    return elements;
}

// Static, because a change of elements concerns more than one pane. Channels are bound again
// before the panes are rebuilt, so the panes don't draw from old bindings.
void eProjectTreeWindow::refreshLogGroupWindows()
{
    const wxStopWatch watch;
    // Settings and table axes name the elements' channels too, so no pane is spared.
    theChildrenManager->rebindChannels();
    theChildrenManager->rebuildAllPanes();
    if (theShell)
        theShell->updateUberBufferUsage();
    // The stop watch counts milliseconds: 250 is printed as 0.250 s.
    debugTrace("eProjectTreeWindow::refreshLogGroupWindows() took %.3f s\n", watch.Time() / 1000.0);
}

void eProjectTreeWindow::saveSettings(ePaneSettings& settings)
{
    // Widths are stored without the display scaling, so they suit a screen of another density: a
    // column 300 pixels wide at 200% is saved as 150, and loadSettings scales it up again.
    for (int index = 0; const eColumn& column : columns)
        settings.setInt(column.settingsKey, dpiUnscaleX(m_tree->GetColumnWidth(index++)));
}

void eProjectTreeWindow::loadSettings(ePaneSettings& settings)
{
    for (int index = 0; const eColumn& column : columns)
        m_tree->SetColumnWidth(index++, dpiScaleX(settings.getInt(column.settingsKey, column.width)));
}

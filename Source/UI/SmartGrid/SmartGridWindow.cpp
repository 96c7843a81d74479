/*
 * Hosts the settings grid in a pane and links it to the settings tree, which makes the rows, and
 * to the help pane. An edit arrives as a grid event, goes through applyEdit(), and comes back as
 * an item's notification that makes the tree ask for a rebuild. When the project description
 * closes, the tree is dropped while the pane and its grid stay, so later calls must allow for a
 * null m_tree.
 */
#include "UI/SmartGrid/SmartGridWindow.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Log/LogFrequencyChange.h"
#include "Model/ModelEvents.h"
#include "UI/Panes/LogFrequencyMenu.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/SettingHelp.h"
#include "UI/SmartGrid/SGProperty.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SettingEdit.h"
#include "UI/SmartGrid/SettingRows.h"
#include "UI/SmartGrid/SettingsTree.h"

#include <wx/sizer.h>

namespace
{
// The help pane, when there is one, shows the row's help. Without a pane the row's help is not asked for, so that its
// document is not parsed for nothing.
void showSettingHelp(const wxSGProperty& row)
{
    // The callback refers to the row and may be called only while the row lives.
    if (theSettingHelp)
        theSettingHelp->selected([&row] { return row.helpTopic(); });
}

constexpr const char* expandedKey = "expanded";
}

eSmartGridWindow::eSmartGridWindow(wxWindow* parent, ePItem* scope) : eContainerPane(parent, WT_VARIABLES)
{
    setCaption(scope ? scope->name : wxString{"All Settings"});
    setIcon(scope ? scope->icon : wxString{"smartGrid"});
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    m_grid = new wxSGSmartGrid{this};
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_grid);

    // The tree fills the grid's own root, so the grid must exist by now. Filling it emits no
    // signal; resetRows() below shows the first rows.
    m_tree =
        std::make_unique<eSettingsTree>(m_grid->root(), scope ? *scope : theProjectStructure->root, m_grid->rowArea());
    m_rowsChanged = m_tree->rowsChanged.subscribe([this] { m_grid->rebuildRows(); });
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] { dropRows(); });
    m_grid->resetRows();

    Bind(wxEVT_SG_SELECTION_CHANGED, &eSmartGridWindow::onSelectionChanged, this);
    Bind(wxEVT_SG_VALUE_CHANGED, &eSmartGridWindow::onValueChanged, this);
    Bind(wxEVT_SG_KEY, &eSmartGridWindow::onKey, this);
    if (theSettingHelp)
        m_settingHelp = theSettingHelp->offer([this] { return selectedSettingHelp(); });
}

eSmartGridWindow::~eSmartGridWindow()
{
    // The grid still exists here, as wxWidgets destroys child windows in the base class's
    // destructor, after this body.
    dropRows();
}

void eSmartGridWindow::dropRows()
{
    // The editor goes first because it works on a row, and perhaps on that row's table. The tree
    // then removes the rows, and the grid is cleared last. A second call, from the destructor
    // after the description has closed, finds m_tree already null.
    m_grid->dropEditor();
    m_tree.reset();
    m_grid->clear();
}

wxSGProperty* eSmartGridWindow::getSelectedProperty() const
{
    return m_grid->getCurrentProperty();
}

// The grid fills the pane's width.
int eSmartGridWindow::leastReadableWidth() const
{
    return m_grid->leastReadableWidth();
}

int eSmartGridWindow::wholeContentWidth() const
{
    return m_grid->wholeContentWidth();
}

std::optional<wxString> eSmartGridWindow::selectedSettingHelp() const
{
    if (const wxSGProperty* selected = getSelectedProperty())
        return selected->helpTopic();
    return std::nullopt;
}

void eSmartGridWindow::saveSettings(ePaneSettings& settings)
{
    // Without a tree nothing is written, so closing the description does not replace the paths
    // with an empty list.
    if (m_tree)
        settings.set(expandedKey, m_tree->getExpandedPaths());
}

void eSmartGridWindow::loadSettings(ePaneSettings& settings)
{
    // A missing key reads as empty text and collapses the rows.
    if (m_tree)
        m_tree->setExpandedPaths(settings.getString(expandedKey, {}));
    m_grid->resetRows();
    if (const wxSGProperty* selected = getSelectedProperty())
        showSettingHelp(*selected);
}

void eSmartGridWindow::refreshLiveValues()
{
    m_grid->refreshLiveRows();
}

void eSmartGridWindow::rebuild()
{
    // Reloading emits no rowsChanged, so the grid is told separately, once for all rows.
    if (m_tree)
        m_tree->reload();
    m_grid->rebuildRows();
}

// An open editor would go on showing, and then store, a value that is about to be replaced.
void eSmartGridWindow::onProjectOpened()
{
    m_grid->onEditorCancel();
}

void eSmartGridWindow::afterUndoRedo()
{
    // A table edited in place stays open through an undo step. Another editor could still hold the
    // value from before the step.
    if (!m_grid->isEditingEmbedded())
        m_grid->onEditorCancel();
}

void eSmartGridWindow::onSelectionChanged(wxSGEvent& event)
{
    if (event.property)
        showSettingHelp(*event.property);
    debugTrace("SELECTED: %ls\n", event.property ? event.property->label : wxString{"null"});
}

void eSmartGridWindow::onValueChanged(wxSGEvent& event)
{
    // Null for a row whose item has gone or is no setting; such an event is ignored below.
    auto* setting = dynamic_cast<ePProperty*>(event.property->userData);
    // The name is copied, because a failure may be reported after the row and its setting are
    // gone.
    const auto tell = [name = setting ? setting->name : wxString{}](int unsent) {
        showErrorBox(wxString::Format("The device did not confirm the new value of '%s'.", name) +
                     describeUnsent(unsent));
    };
    // A failure known at once is reported below with 0; one found later calls `tell` itself with
    // its own number.
    if (!setting || applyEdit(*setting, event.property->value(), tell))
        return;
    // Later: the editor that has stored the value is still at work.
    CallAfter([tell] { tell(0); });
}

void eSmartGridWindow::onKey(wxSGEvent& event)
{
    // Table rows and bit rows derive from this type too, so the keys work on them as well.
    const auto* row = dynamic_cast<eSGTextLogProperty*>(event.property);
    const std::optional<eLogFrequency> frequency = logFrequencyOfKey(event.key, false);
    // Keys that are not used here are skipped, so that other handlers get them. A log frequency
    // belongs to a whole channel, so for a bit row the bit is stripped before it is set.
    if (!row || row->channelRef == channelRef::undefined)
        event.Skip();
    else if (isShowInGraphLogKey(event.key))
        theGraphLogRequests->showChannelInGraphLog.emit(row->channelRef);
    else if (frequency)
        setChannelLogFrequency(channelRef::id(row->channelRef), *frequency);
    else
        event.Skip();
}

eContainerPane* createSmartGridPane(wxWindow* parent, const wxString& path)
{
    ePItem* scope = path.empty() ? nullptr : theProjectStructure->findScope(path);
    // A null scope alone is ambiguous: it means all settings for an empty path, but an unknown
    // name for any other.
    return scope || path.empty() ? new eSmartGridWindow{parent, scope} : nullptr;
}

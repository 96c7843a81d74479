/*
 * Puts the row model in a window, with a filter box above it and at most one open editor. change()
 * wraps an action on the rows: afterwards it measures the rows in view, moves or closes the
 * editor, sets the scroll bar, repaints and reports a new current property. Accepting, cancelling
 * or moving the focus elsewhere in the window ends an edit through closeEditor(). A stored value
 * is announced before the rows are rebuilt, and m_rowsHaveFocus remembers which half of the grid
 * the focus returns to.
 */
#include "UI/SmartGrid/SGSmartGrid.h"

#include "Common/Trace.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

wxDEFINE_EVENT(wxEVT_SG_SELECTION_CHANGED, wxSGEvent);
wxDEFINE_EVENT(wxEVT_SG_VALUE_CHANGED, wxSGEvent);
wxDEFINE_EVENT(wxEVT_SG_EDITOR_CLOSED, wxSGEvent);
wxDEFINE_EVENT(wxEVT_SG_KEY, wxSGEvent);

namespace
{
constexpr int minValueColumnWidth = 120;
constexpr int maxValueColumnWidth = 260;
constexpr int unitsColumnWidth = 64;
// In a narrow grid, as beside the help pane at twice the scale, the units and then the values give up room, down to
// these widths, so that the names keep this much beside them.
constexpr int leastUnitsWidth = 40;
constexpr int leastValueWidth = 56;
constexpr int leastLabelRoom = 150;
constexpr int rowPadding = 4;
}

wxSGEvent::wxSGEvent(wxEventType type, wxSGSmartGrid& sender, wxSGProperty* subject, eShortcut pressed)
    : wxCommandEvent(type, sender.GetId()), property(subject), grid(&sender), key(pressed)
{
    SetEventObject(&sender);
}

wxSGSmartGrid::wxSGSmartGrid(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_filterBox(new wxTextCtrl{this, wxID_ANY}),
      m_container(new wxWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxWANTS_CHARS | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE})
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{this, m_filterBox, m_container})
    {
        window->SetBackgroundColour(drawnColour(eDrawnColour::gridBackground));
        window->SetForegroundColour(drawnColour(eDrawnColour::gridText));
    }
    m_filterBox->SetHint("Filter");
    // With this style the background is not erased before a paint event, so the paint handler has
    // to cover the whole area.
    m_container->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Without a font of its own, a window asks the toolkit's style for it each time, and each paint would.
    SetOwnFont(GetFont());
    m_container->SetOwnFont(GetFont());

    auto* filterLine = new wxBoxSizer{wxHORIZONTAL};
    filterLine->Add(new wxStaticBitmap{this, wxID_ANY, theIconLibrary->getBundle("filter")},
                    wxSizerFlags{}.Centre().Border(wxLEFT | wxRIGHT));
    filterLine->Add(m_filterBox, wxSizerFlags{1});
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(filterLine, wxSizerFlags{}.Expand());
    sizer->Add(m_container, wxSizerFlags{1}.Expand());
    SetSizer(sizer);

    m_container->Bind(wxEVT_PAINT, &wxSGSmartGrid::onPaint, this);
    m_container->Bind(wxEVT_SIZE, &wxSGSmartGrid::onSize, this);
    watchFocus(m_filterBox);
    watchFocus(m_container);
    bindInput();
}

wxSGSmartGrid::~wxSGSmartGrid()
{
    clear();
    // While this is still a grid: they send it focus events as they go.
    DestroyChildren();
}

void wxSGSmartGrid::dropEditor()
{
    // m_editor is emptied before finishEditing() runs, so a call that comes back here finds no
    // editor. Unlike closeEditor(), this sends no event and rebuilds no rows.
    if (const auto editor = std::exchange(m_editor, nullptr))
        editor->finishEditing();
}

void wxSGSmartGrid::clear()
{
    // The editor goes before the properties, one of which it edits, and the rows right after them,
    // as they point to what has just been destroyed.
    dropEditor();
    m_model.root.children.clear();
    m_model.resetRows();
    m_container->Refresh();
}

void wxSGSmartGrid::resetRows()
{
    closeEditor();
    m_columnNeeds = {};
    change([this] { m_model.resetRows(); });
}

void wxSGSmartGrid::rebuildRows()
{
    m_columnNeeds = {};
    change([this] { m_model.rebuildRows(); });
}

void wxSGSmartGrid::change(const std::function<void()>& action)
{
    wxSGProperty* before = getCurrentProperty();
    const size_t listed = m_model.rows().size();
    action();
    if (m_model.rows().size() != listed)
        m_columnNeeds = {};
    measureRowsInView();

    const bool moved = getCurrentProperty() != before;
    // closeEditor() rebuilds the rows and so enters change() again, but m_editor is empty by then
    // and the inner call has nothing to close.
    if (m_editor && moved)
        closeEditor();
    else if (m_editor)
        m_editor->place(getEditorRect());

    updateScrollBar();
    m_container->Refresh();
    // Sent last, so that a handler finds the editor and the scroll bar up to date.
    if (moved)
        sendEvent(wxEVT_SG_SELECTION_CHANGED, getCurrentProperty());
}

// Left alone while it is right: setting it would stop the glide that follows a click beside the thumb.
void wxSGSmartGrid::updateScrollBar()
{
    const int position = static_cast<int>(m_model.firstRow());
    const int range = static_cast<int>(m_model.rows().size());
    // A scroll bar ends at range minus thumb, so this thumb makes the end fall on the largest
    // first row, even where rows differ in height: 50 rows with a largest first row of 40 give 10.
    const int thumb = range - static_cast<int>(m_model.getMaxFirstRow());
    if (position != m_container->GetScrollPos(wxVERTICAL) || thumb != m_container->GetScrollThumb(wxVERTICAL) ||
        range != m_container->GetScrollRange(wxVERTICAL))
        m_container->SetScrollbar(wxVERTICAL, position, thumb, range);
}

bool wxSGSmartGrid::sendEvent(wxEventType type, wxSGProperty* property, eShortcut key)
{
    wxSGEvent event{type, *this, property, key};
    return ProcessWindowEvent(event);
}

void wxSGSmartGrid::refreshLiveRows()
{
    const size_t end = m_model.getEndOfView();
    for (size_t index = m_model.firstRow(); index < end; ++index)
    {
        const wxSGRow& row = m_model.rows()[index];
        if (row.embedded)
            row.property->refreshEmbedded();
        if (row.property->updateText())
            m_container->RefreshRect(getValueCell(index));
    }
    if (measureRowsInView())
        m_container->Refresh();
}

int wxSGSmartGrid::leastReadableWidth() const
{
    return leastLabelRoom + leastValueWidth + leastUnitsWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

int wxSGSmartGrid::wholeContentWidth() const
{
    if (m_columnNeeds == eColumnNeeds{})
        return 0;
    const int rows = m_columnNeeds.labelEnd + std::max(m_columnNeeds.value, leastValueWidth) +
                     std::max(m_columnNeeds.units, leastUnitsWidth);
    // The scroll bar may be hidden at the moment, so at least its width is counted.
    const int frame =
        std::max(GetSize().x - m_container->GetClientSize().x, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    return std::max(rows, m_columnNeeds.headerEnd) + frame;
}

wxSGSmartGrid::eColumnWidths wxSGSmartGrid::columnWidths() const
{
    const int width = m_container->GetClientSize().x;
    // Three tenths of the width, within limits: 600 gives values 180 and units 64. At 300 the
    // values start at 120 and 34 are lacking; the units give up 24, down to 40, and the values
    // drop to 110, which leaves the names 150.
    int valueWidth = std::clamp(width * 3 / 10, minValueColumnWidth, maxValueColumnWidth);
    int unitsWidth = unitsColumnWidth;
    if (const int lacking = leastLabelRoom + valueWidth + unitsWidth - width; lacking > 0)
    {
        unitsWidth -= std::min(lacking, unitsColumnWidth - leastUnitsWidth);
        valueWidth = std::max(leastValueWidth, width - leastLabelRoom - unitsWidth);
    }
    // A column wider than what it shows gives way to names that would be cut, the values first.
    if (int lacking = m_columnNeeds.labelEnd - (width - valueWidth - unitsWidth); lacking > 0)
    {
        // Names that need 400 of 600 lack 44 beside columns of 180 and 64. If the values need 150
        // they give 30, and units that need no more than 50 give the other 14.
        const int valueGives = std::clamp(valueWidth - std::max(m_columnNeeds.value, leastValueWidth), 0, lacking);
        valueWidth -= valueGives;
        lacking -= valueGives;
        unitsWidth -= std::clamp(unitsWidth - std::max(m_columnNeeds.units, leastUnitsWidth), 0, lacking);
    }
    return {valueWidth, unitsWidth};
}

wxRect wxSGSmartGrid::getValueCell(size_t row) const
{
    const eColumnWidths columns = columnWidths();
    const int width = m_container->GetClientSize().x;
    return {width - columns.units - columns.value, m_model.getRowTop(row), columns.value, m_model.rowHeight()};
}

void wxSGSmartGrid::onSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = m_container->GetClientSize();
    // The row height follows the font, and the model lists its rows anew, which also discards
    // embedded heights laid out for the old width.
    change([&] { m_model.setMetrics(GetCharHeight() + rowPadding, size.x, size.y); });
}

void wxSGSmartGrid::SetFocus()
{
    // With an edit open and the focus already inside, a move to the filter box would end the edit.
    if (!m_editor || !IsDescendant(FindFocus()))
        focusRows(m_rowsHaveFocus);
}

void wxSGSmartGrid::focusRows(bool rows)
{
    m_rowsHaveFocus = rows;
    (rows ? m_container : m_filterBox)->SetFocus();
    m_container->Refresh();
}

void wxSGSmartGrid::watchFocus(wxWindow* window)
{
    for (const auto& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    {
        window->Bind(type, [this](wxFocusEvent& event) {
            event.Skip();
            // During a focus event the focus may not have arrived yet, so the question of where it
            // went waits until the event is over.
            CallAfter(&wxSGSmartGrid::onFocusMoved);
        });
    }
}

// An edit survives a visit to another program or to a dialog, but not a move to another control of this window.
void wxSGSmartGrid::onFocusMoved()
{
    m_container->Refresh();
    wxWindow* focus = FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != wxGetTopLevelParent(this))
        return;
    if (IsDescendant(focus))
        m_rowsHaveFocus = focus != m_filterBox;
    // The filter box lies outside m_container, so going there accepts the edit as well, while a
    // control inside the container leaves it open.
    if (m_editor && !m_container->IsDescendant(focus))
        onEditorAccept();
}

void wxSGSmartGrid::openEditor(int initialKey)
{
    wxSGProperty* property = getCurrentProperty();
    if (m_editor || !property)
        return;
    // A group is opened or closed instead of edited, unless its embedded view is already showing:
    // the first call opens such a group and the next one edits it.
    if (property->isExpandable() && !(property->hasEmbeddedView() && m_model.isExpanded(*property)))
        return change([this] { m_model.toggleExpanded(m_model.currentRow()); });

    m_editor = property->readOnly ? nullptr : property->getEditor();
    m_container->Refresh();
    // The local copy keeps the editor alive even if startEditing() leads to closeEditor().
    if (const auto editor = m_editor)
        editor->startEditing(*this, *property, initialKey);
}

void wxSGSmartGrid::closeEditor()
{
    // Emptied first: the event handlers and the focus change below can lead back here, and the
    // inner call must find nothing to close.
    const auto editor = std::exchange(m_editor, nullptr);
    if (!editor)
        return;
    debugTrace("wxSGSmartGrid::closeEditor: has editor\n");
    sendEvent(wxEVT_SG_EDITOR_CLOSED, getCurrentProperty());
    // The focus leaves the editor's control before finishEditing(), so that it stays in the grid
    // should the control go.
    if (m_container->IsDescendant(FindFocus()))
        focusRows(true);
    editor->finishEditing();
    // One of its control's handlers may be what has brought us here.
    CallAfter([editor] {});
    rebuildRows();
}

void wxSGSmartGrid::onEditorAccept()
{
    // Should commit() lead to closeEditor(), the copy keeps the editor alive until it returns, and
    // the second close does nothing.
    if (const auto editor = m_editor)
    {
        debugTrace("wxSGSmartGrid::onEditorAccept\n");
        editor->commit();
        closeEditor();
    }
}

void wxSGSmartGrid::onEditorCancel()
{
    debugTrace("wxSGSmartGrid::onEditorCancel\n");
    closeEditor();
}

void wxSGSmartGrid::onValueStored(wxSGProperty& property)
{
    // Handlers have finished before the rows are rebuilt, so limits or visibility they change show
    // at once.
    sendEvent(wxEVT_SG_VALUE_CHANGED, &property);
    rebuildRows();
}

void wxSGSmartGrid::quickChange(bool backwards)
{
    wxSGProperty* property = getCurrentProperty();
    // An open editor blocks the quick change, and a value that stayed sends no event.
    if (!m_editor && property && !property->readOnly && property->quickChange(backwards))
        onValueStored(*property);
}

std::shared_ptr<wxSGEditor> wxSGSmartGrid::embeddedEditor() const
{
    // The caller gets a share in the editor, and can go on using it if it is closed meanwhile.
    return m_editor && m_editor->isEmbedded() ? m_editor : nullptr;
}

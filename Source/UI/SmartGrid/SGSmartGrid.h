#pragma once

#include "UI/Panes/Commands.h"
#include "UI/SmartGrid/SGRowModel.h"
#include "UI/wx/TextDrawing.h"

#include <wx/panel.h>

#include <span>
#include <unordered_map>

class wxSGSmartGrid;
class wxTextCtrl;

// What a smart grid tells its owner: the current row's property and, for wxEVT_SG_KEY, the key.
class wxSGEvent : public wxCommandEvent
{
public:
    wxSGEvent(wxEventType type, wxSGSmartGrid& sender, wxSGProperty* subject, eShortcut pressed = {});
    wxEvent* Clone() const override { return new wxSGEvent{*this}; }

    wxSGProperty* property; // Null when there is no current row.
    wxSGSmartGrid* grid;
    eShortcut key; // With its modifiers.
};

wxDECLARE_EVENT(wxEVT_SG_SELECTION_CHANGED, wxSGEvent);
// The user has stored a new value in the property.
wxDECLARE_EVENT(wxEVT_SG_VALUE_CHANGED, wxSGEvent);
wxDECLARE_EVENT(wxEVT_SG_EDITOR_CLOSED, wxSGEvent);
// Insert, or a character with Alt, with whatever modifiers. A handler skips the keys that it has no use for.
wxDECLARE_EVENT(wxEVT_SG_KEY, wxSGEvent);

// An owner-drawn tree of settings under a filter box: label, value and units on one line each, edited in place. It
// knows nothing of the device; its owner hangs properties below root() and reacts to the events.
class wxSGSmartGrid : public wxPanel
{
public:
    explicit wxSGSmartGrid(wxWindow* parent);
    ~wxSGSmartGrid() override;

    wxSGProperty& root() { return m_model.root; }
    const wxSGRowModel& model() const { return m_model; }
    wxWindow* rowArea() const { return m_container; }
    wxTextCtrl* filterBox() const { return m_filterBox; }
    wxSGProperty* getCurrentProperty() const { return m_model.getCurrentProperty(); }

    // After filling the tree: lists it and goes to the top.
    void resetRows();
    // After values, listing flags or child sources have changed. An open editor stays on its row.
    void rebuildRows();
    // Ends an edit without storing anything or telling anyone.
    void dropEditor();
    bool isEditingEmbedded() const { return embeddedEditor() != nullptr; }
    // Destroys the properties.
    void clear();
    // Repaints what has changed by itself among the rows in view.
    void refreshLiveRows();

    // The focus goes to the filter box or to the rows, whichever had it last.
    void SetFocus() override;

    // The least width at which the names keep their room beside the narrowed values and units, with the scroll bar.
    int leastReadableWidth() const;
    // The width at which no name, value or units in the rows shown since they were listed is cut short; 0 before any
    // were. A change of it is sent up as wxEVT_PANE_WIDTHS_CHANGED.
    int wholeContentWidth() const;

    // For the editors.
    wxRect getEditorRect() const { return getValueCell(m_model.currentRow()); }
    void onValueStored(wxSGProperty& property);
    void onEditorAccept();
    void onEditorCancel();
    void watchFocus(wxWindow* window);

    // Where a row's value is drawn, in the row area. Where the names in view are cut short, the value and then the
    // units column give them what the values and units shown since the rows were listed do not need.
    wxRect getValueCell(size_t row) const;

private:
    // What the rows shown since they were listed need, measured as they are painted: it only grows until they are
    // listed again.
    struct eColumnNeeds
    {
        int labelEnd = 0;  // Where the longest name of a row with a value ends, with its margin.
        int headerEnd = 0; // Where the longest name of a group without a value ends, with its margin.
        int value = 0;     // The widest value, with its margins.
        int units = 0;     // The widest units, with their margin.

        bool operator==(const eColumnNeeds&) const = default;
    };
    struct eColumnWidths
    {
        int value;
        int units;
    };
    eColumnWidths columnWidths() const;
    // Takes in the rows in view, and says whether the columns' needs grew.
    bool measureRowsInView();
    int textWidth(const wxString& text, bool bold);

    class ePainter;
    friend void addSmartGridCommands(eCommandTable& commands);

    // The keys of the rows that no one can change, but for those that move between them.
    using eGridKey = eFixedKey<void (*)(wxSGSmartGrid&)>;
    static std::span<const eGridKey> rowKeys();
    static std::span<const eGridKey> rowHookKeys();
    static std::span<const eGridKey> filterKeys();
    void leaveRows();

    // Runs a change of the model, and then brings the window and the owner up to date with it.
    void change(const std::function<void()>& action);
    void updateScrollBar();
    bool sendEvent(wxEventType type, wxSGProperty* property, eShortcut key = {});
    void focusRows(bool rows);
    void onFocusMoved();
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);

    void openEditor(int initialKey);
    void closeEditor();
    void quickChange(bool backwards);
    // Null unless the open editor is an embedded one.
    std::shared_ptr<wxSGEditor> embeddedEditor() const;

    void bindInput();
    void onFilterKey(wxKeyEvent& event);
    void onRowsChar(wxKeyEvent& event);
    void onRowsKeyDown(wxKeyEvent& event);
    void onRowsCharHook(wxKeyEvent& event);
    void onRowsButtonDown(wxMouseEvent& event);
    void onRowsMouse(wxMouseEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onScrollBar(wxScrollWinEvent& event);
    void scrollTo(ptrdiff_t firstRow);

    wxSGRowModel m_model;
    wxTextCtrl* m_filterBox;
    wxWindow* m_container;
    std::shared_ptr<wxSGEditor> m_editor; // Shared with the calls into it, which may run a dialog.
    bool m_rowsHaveFocus = false;
    int m_wheelRotation = 0;    // What is left over from the small steps of a touchpad.
    eTextExtents m_textExtents; // Of the labels, values and units drawn.
    eColumnNeeds m_columnNeeds;
    std::unordered_map<wxString, int> m_textWidths[2]; // In the rows' font, and in bold.
    int m_statedWholeWidth = 0;
};

// Lists the grid's keys, which no one can change.
void addSmartGridCommands(eCommandTable& commands);

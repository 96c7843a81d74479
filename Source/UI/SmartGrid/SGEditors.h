// The in-place editors of a smart grid. An editor serves one edit of one row, and stores each change as it is made.
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class wxSGEnumProperty;
class wxSGIntProperty;
class wxSGProperty;
class wxSGSmartGrid;
class wxTextCtrl;

class wxSGEditor : public wxEvtHandler
{
public:
    // Destroys the control; the grid sees to it that none of the control's handlers is running then.
    ~wxSGEditor() override;

    // `initialKey` is the digit or sign that the user typed on the row, or 0.
    void startEditing(wxSGSmartGrid& grid, wxSGProperty& property, int initialKey);
    // Afterwards the editor stores nothing more, and no longer refers to the grid.
    void finishEditing();

    // Stores what has been typed but not yet entered, if it is acceptable.
    virtual void commit() {}
    // The row's value cell has been laid out, in the coordinates of the row area.
    virtual void place(const wxRect& /*cell*/) {}
    virtual bool keepsValueVisible() const { return false; }
    // Shown beside the value cell; in a warning colour after an entry has been refused.
    virtual wxString getHint() const { return {}; }
    virtual bool hasRefusedEntry() const { return false; }

    // An embedded editor has no control: the grid hands it the keys and the mouse of the row area.
    virtual bool isEmbedded() const { return false; }
    virtual void onChar(wxKeyEvent&) {}
    virtual void onKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void onCharHook(wxKeyEvent& event) { event.Skip(); }
    virtual void onMouse(wxMouseEvent&) {}

protected:
    virtual void begin(int initialKey) = 0;
    virtual void end() {}

    // Takes over the control, and routes the keys of the window in it that has the focus to onCharHook().
    void adoptControl(wxWindow* control, wxWindow* focus);
    void store(int32_t value);
    void accept();
    void cancel();

    wxSGSmartGrid* m_grid = nullptr;
    wxSGProperty* m_property = nullptr;
    wxWeakRef<wxWindow> m_control;
};

class wxSGBoolEditor : public wxSGEditor
{
public:
    void place(const wxRect& cell) override;
    void onCharHook(wxKeyEvent& event) override;

private:
    void begin(int initialKey) override;
};

// Drops a list down from the row.
class wxSGEnumEditor : public wxSGEditor
{
public:
    explicit wxSGEnumEditor(const wxSGEnumProperty& property) : m_enum(property) {}

    void place(const wxRect& cell) override;
    bool keepsValueVisible() const override { return true; }
    void onCharHook(wxKeyEvent& event) override;

private:
    class eChoiceList;

    void begin(int initialKey) override;
    void choose(int position);

    const wxSGEnumProperty& m_enum;
    std::vector<int32_t> m_values;
    eChoiceList* m_list = nullptr;
};

// A text with two small arrows, for whole and scaled numbers alike. GTK's spin control does not fit a row, and would
// turn a mistyped number into a limit and send that.
class wxSGNumberEditor : public wxSGEditor
{
public:
    explicit wxSGNumberEditor(const wxSGIntProperty& property) : m_number(property) {}

    void commit() override;
    void place(const wxRect& cell) override;
    wxString getHint() const override;
    bool hasRefusedEntry() const override { return m_refused; }
    void onCharHook(wxKeyEvent& event) override;

private:
    void begin(int initialKey) override;
    bool readText(int32_t& raw) const;
    void showValue();
    void step(int direction);
    void setRefused(bool refused);

    const wxSGIntProperty& m_number;
    wxTextCtrl* m_text = nullptr;
    wxWindow* m_arrows = nullptr;
    bool m_typed = false; // An untouched text is never read back: it may show fewer digits than the value has.
    bool m_refused = false;
};

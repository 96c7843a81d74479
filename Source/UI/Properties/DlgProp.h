// The rows of an eBaseEditorDialog: a label and a control that edits an item's variable in place.
#pragma once

#include <wx/event.h>

#include <memory>

class eBaseEditorDialog;
class wxBoxSizer;
class wxSizer;
class wxStaticText;
struct ePropertyItem;

class eDlgProp : public wxEvtHandler
{
public:
    // Appends the row for the item's kind to `rowsSizer`. Null for a kind that has none.
    static std::unique_ptr<eDlgProp> create(eBaseEditorDialog& dialog, wxSizer& rowsSizer, ePropertyItem& item);

    ePropertyItem& item() const { return m_item; }
    wxStaticText& label() const { return *m_label; }

    void show(bool visible);
    void enable(bool enabled);
    void setLabel(const wxString& text);
    // Shows what the item and its variable hold now.
    void refresh();
    // Stores a text that is still being typed. False when it is refused, which the user has been told.
    virtual bool commit() { return true; }

protected:
    eDlgProp(eBaseEditorDialog& dialog, wxSizer& rowsSizer, ePropertyItem& item);

    void addControl(wxWindow* control, int minWidth = wxDefaultCoord, int proportion = 0);
    virtual void refreshControls() = 0;
    // Stores the user's change through `write`, and tells the dialog. Events caused by refresh() are no changes.
    void userChanged(const std::function<void()>& write);

    eBaseEditorDialog& m_dialog;
    ePropertyItem& m_item;

private:
    wxStaticText* m_label;
    wxBoxSizer* m_rowSizer;
    wxString m_itemLabel; // As last taken from the item.
    bool m_refreshing = false;
};

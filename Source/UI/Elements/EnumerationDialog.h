#pragma once

#include "Model/Elements/EnumerationItems.h"

#include <wx/dialog.h>

#include <optional>

class eAdapter;
class wxCheckBox;
class wxColourPickerCtrl;
class wxListCtrl;
class wxSpinCtrl;
class wxTextCtrl;

// Edits a user's enumeration: its name, its items, and the default entry that follows them in the list.
class eEnumerationDialog : public wxDialog
{
public:
    // The name is checked for the element `index` of the kind. `itemCapacity` is the room left in the project.
    eEnumerationDialog(wxWindow* parent, const wxString& title, const eAdapter& adapter, int index, int itemCapacity);

    wxString name() const;
    bool isBitfield() const;
    const eEnumerationItems& items() const { return m_items; }

private:
    void buildList();
    void refreshList(int selectedRow);
    std::optional<eEnumerationItem> askItem(const wxString& title, const eEnumerationItem& item, int index);

    void addItem();
    void deleteItem();
    void editItem();
    void deleteAll();
    bool selectFirstRow();
    bool onOK();

    const eAdapter& m_adapter;
    int m_index;
    int m_itemCapacity;
    eEnumerationItems m_items;
    wxTextCtrl* m_name = nullptr;
    wxListCtrl* m_list = nullptr;
    wxCheckBox* m_bitfield = nullptr;
};

// Edits one item. `index` is its place among the items: noItem for a new one, their count for the default entry.
class eEnumerationItemDialog : public wxDialog
{
public:
    eEnumerationItemDialog(wxWindow* parent, const wxString& title, const eEnumerationItems& items,
                           const eEnumerationItem& item, int index);

    eEnumerationItem item() const;

private:
    wxTextCtrl* m_text;
    wxSpinCtrl* m_value = nullptr; // None for the default entry.
    wxColourPickerCtrl* m_colour;
};

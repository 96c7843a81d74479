#pragma once

#include "UI/Properties/PropertyGrid.h"

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;

// The buttons under a property window's grid.
enum class eButtonSet
{
    okCancel,
    assignOkCancel,
    okOnly
};

// The base of wizards and property dialogs: a property grid above a row of buttons. Edits reach the items' variables at
// once, so a window that must honour Cancel works on copies and stores them in its onOK().
class ePropertyWindow : public wxDialog, public eIPropertyGridListener
{
public:
    ePropertyWindow(wxWindow* parent, const wxString& title, eButtonSet buttonSet = eButtonSet::okCancel);

    void addItem(ePropertyItem* item) { m_grid->addItem(item); }
    void addCategory(const wxString& title) { m_grid->addCategory(title); }
    // Removes every row but the title.
    void clear();

    void showItem(ePropertyItem* item, bool show);
    void enableItem(ePropertyItem* item, bool enable);
    void setItemRange(ePropertyItem* item, double minimum, double maximum);
    // After changing the item's variable, text, label, units or decimals.
    void refreshItem(ePropertyItem* item) { m_grid->refreshItem(item); }

    // Both widths are minimums; a negative label width is defaultLabelWidth(). Returns wxID_OK or wxID_CANCEL.
    int showModal(int width = 450, int labelWidth = -1);
    bool accepted() const { return m_accepted; }
    ePropertyGrid* grid() const { return m_grid; }

    void onPropertyChanged(ePropertyItem*) override {}

protected:
    // Called once the cell being typed in has been committed. An override checks, stores, and then calls this.
    virtual void onOK();
    virtual void onCancel();
    virtual void onAssign();
    virtual int getContentHeight() const;
    virtual int defaultLabelWidth() const { return 150; }
    // Call it again after adding controls.
    virtual void applyColours();

    wxButton* okButton() const { return m_okButton; }
    wxBoxSizer* buttonSizer() const { return m_buttonSizer; }

private:
    wxButton* addButton(wxWindowID id, const wxString& label);

    ePropertyGrid* m_grid;
    wxBoxSizer* m_buttonSizer;
    wxButton* m_okButton = nullptr;
    bool m_accepted = false;
};

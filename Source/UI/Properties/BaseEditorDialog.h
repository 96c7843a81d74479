#pragma once

#include "UI/Properties/PropertyItem.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class eDlgProp;
class wxBoxSizer;
class wxButton;

// A small modal dialog: a column of labelled controls, each editing an item's variable in place, above OK and Cancel.
// Add rows, spacers and windows in their order, then addOkCancelButtons(), fitAndCentre() and showModal().
class eBaseEditorDialog : public wxDialog
{
public:
    // The column is at least `extraHeight` high, so that the dialog keeps its size as rows come and go.
    eBaseEditorDialog(wxWindow* parent, const wxString& title, int extraHeight);
    ~eBaseEditorDialog() override;

    // Numbers, integers, check boxes, enumerations and channels get a row; other kinds are ignored.
    void addProperty(ePropertyItem* item);
    void addSpacer(int height = -1);
    void addWindow(wxWindow* window, int sizerFlags, int border);
    void addOkCancelButtons();
    // Rows that were hidden stay hidden.
    void fitAndCentre();
    int showModal();
    bool accepted() const { return m_accepted; }

    // Shows what the item and its variable hold now: value, label, limits, decimals. Calls no onPropertyChanged().
    void refreshProperty(ePropertyItem* item);
    void setPropertyLabel(ePropertyItem* item, const wxString& label);
    void showProperty(ePropertyItem* item, bool show);
    void enableProperty(ePropertyItem* item, bool enable);

    void setOkLabel(const wxString& label);
    void setCancelLabel(const wxString& label);
    void enableOk(bool enable);
    void focusOkButton();

    // The user has changed the row, and the item's variable holds the new value.
    virtual void onPropertyChanged(ePropertyItem*) {}

protected:
    // Called once the variables hold what the rows show. An override checks, and then calls this to close.
    virtual void onOk();
    virtual void onCancel();

private:
    eDlgProp* findRow(const ePropertyItem* item) const;
    void changeRow(const ePropertyItem* item, const std::function<void(eDlgProp&)>& change);
    void layOutRows();

    std::vector<std::unique_ptr<eDlgProp>> m_rows;
    wxBoxSizer* m_rowsSizer;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    bool m_accepted = false;
};

/*
 * Provides a shared dialog for editing a name and a list of operations, with two concrete dialogs
 * built on it. The base holds the list and its buttons and reaches the derived classes through
 * virtual hooks that edit one operation, check extra rows and store the result. Extra rows must be
 * added before addListAndButtons is called, since that call places the list below them.
 */
#pragma once

#include "Model/Elements/OperationList.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Properties/QuantityUnitHelper.h"

#include <wx/dialog.h>

class eOperationsHandler;
class eUberItem;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxSpinCtrl;
class wxTextCtrl;
struct eElementEdit;

// What the editors of numbers and logical functions share: the name, and the list of operations with its buttons.
// Nothing reaches the working copy before OK.
class eOperationsEditorDialog : public wxDialog
{
protected:
    eOperationsEditorDialog(wxWindow* parent, eElementEdit& edit, const eOperationsHandler& handler);

    // After the derived editor has added its own rows below the name.
    void addListAndButtons();

    eUberItem& item() const;

    virtual bool editOperation(eProgramOperation& operation, const wxString& title, bool isNew) = 0;
    // Passes by default, so a derived editor overrides it only when it adds rows that can hold bad
    // input, as the number editor does for its unit.
    virtual bool validateRows() const { return true; }
    virtual void storeToElement(const wxString& name) = 0;

private:
    wxSizer* makeButtonColumn();
    void fitToScreen();
    int selectedRow() const;
    void refreshList(int row);
    void updateButtons();
    bool selectFirstRow();

    void onAddOperation();
    void onEditOperation();
    void onDeleteOperation();
    void onDeleteAllOperations();
    bool onOk();

    // Both references are kept for the dialog's whole life, so the caller's objects must outlive
    // it.
    eElementEdit& m_edit;
    const eOperationsHandler& m_handler;
    // Held by value: this is the working copy that the list commands change.
    eOperationList m_operations;
    eToolBarHelper m_toolBar;
    wxTextCtrl* m_name = nullptr;
    wxListCtrl* m_list = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_editButton = nullptr;
    wxButton* m_moveUp = nullptr;
    wxButton* m_moveDown = nullptr;
    wxButton* m_deleteAll = nullptr;
    wxSizerItem* m_gapBeforeDeleteAll = nullptr;
};

class eFunctionEditorDialog : public eOperationsEditorDialog
{
public:
    eFunctionEditorDialog(wxWindow* parent, eElementEdit& edit);

protected:
    bool editOperation(eProgramOperation& operation, const wxString& title, bool isNew) override;
    void storeToElement(const wxString& name) override;
};

class eNumberEditorDialog : public eOperationsEditorDialog
{
public:
    eNumberEditorDialog(wxWindow* parent, eElementEdit& edit);

protected:
    bool editOperation(eProgramOperation& operation, const wxString& title, bool isNew) override;
    bool validateRows() const override { return m_unit.validate(); }
    void storeToElement(const wxString& name) override;

private:
    eQuantityUnitHelper m_unit;
    wxChoice* m_format = nullptr;
    wxSpinCtrl* m_decimalPlaces = nullptr;
    wxChoice* m_method = nullptr;
};

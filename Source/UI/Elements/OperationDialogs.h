/*
 * Edits a single operation in a modal dialog, with one class for logical operations and one for
 * number operations. The constructor loads the operation into m_form, the rows edit that form, and
 * the caller writes it back with storeOperation once the dialog has been accepted.
 */
#pragma once

#include "Model/Elements/OperationForms.h"
#include "UI/Properties/BaseEditorDialog.h"
#include "UI/Properties/PropertyItem.h"

// The dialogs of one operation. Each shows the rows that the chosen kind of operation uses.

class eEditFunctionOperationDialog : public eBaseEditorDialog
{
public:
    eEditFunctionOperationDialog(wxWindow* parent, const wxString& title, const eProgramOperation& operation);

    void storeOperation(eProgramOperation& operation) const { m_form.storeOperation(operation); }
    void onPropertyChanged(ePropertyItem* item) override;

protected:
    void onOk() override;

private:
    void initRows();
    void updateRows();
    bool checkValues();

    // The rows below hold pointers to fields of this form. It is declared ahead of them, so it is
    // built first and destroyed last.
    eLogicalOperationForm m_form;
    ePropertyItem m_operation;
    ePropertyItem m_edge;
    ePropertyItem m_polarity;
    std::array<ePropertyItem, 3> m_channels;
    ePropertyItem m_constant;
    ePropertyItem m_upperValue;
    ePropertyItem m_lowerValue;
    ePropertyItem m_count;
    ePropertyItem m_defaultState;
    ePropertyItem m_timeOn;
    ePropertyItem m_timeOff;
    ePropertyItem m_retrigger;
    ePropertyItem m_trueDelay;
    ePropertyItem m_falseDelay;
};

class eEditNumberOperationDialog : public eBaseEditorDialog
{
public:
    eEditNumberOperationDialog(wxWindow* parent, const wxString& title, const eProgramOperation& operation);

    void storeOperation(eProgramOperation& operation) const { m_form.storeOperation(operation); }
    void onPropertyChanged(ePropertyItem* item) override;

private:
    void updateRows();

    eNumberOperationForm m_form;
    ePropertyItem m_operation;
    // Indexes match the form's channels and the kind's labels, and unused rows are hidden rather
    // than removed.
    std::array<ePropertyItem, 3> m_channels;
    ePropertyItem m_integerConstant;
    ePropertyItem m_floatConstant;
};

// "Inputs assignment" and "Outputs assignment": which settings use each input or output of the unit, and where two
// of them clash. Built once from the project in memory; nothing is edited or sent.
#pragma once

#include "Model/Sensors/ResourceAssignments.h"
#include "UI/Sensors/AssignmentsDialogBase.h"

class eAssignedResourcesDialog : public eAssignedResourcesDialogBase
{
public:
    eAssignedResourcesDialog(wxWindow* parent, const wxString& title, const wxString& enumeration,
                             const wxString& firstColumn, eResourceType type);

    wxListCtrl& list() const { return *listCtrl; }

private:
    void fillList(eResourceType type, const wxString& enumeration);
    void addRow(const eAssignmentRow& row);
};

class eAssignedInputsDialog : public eAssignedResourcesDialog
{
public:
    explicit eAssignedInputsDialog(wxWindow* parent)
        : eAssignedResourcesDialog{parent, "Inputs assignment", "eInputIdx", "Input", eResourceType::input}
    {
    }
};

class eAssignedOutputsDialog : public eAssignedResourcesDialog
{
public:
    explicit eAssignedOutputsDialog(wxWindow* parent)
        : eAssignedResourcesDialog{parent, "Outputs assignment", "eOutputIdx", "Output", eResourceType::output}
    {
    }
};

// The commands "Assigned inputs..." and "Assigned outputs...": with or without a unit.
void showAssignedInputs(wxWindow* parent);
void showAssignedOutputs(wxWindow* parent);

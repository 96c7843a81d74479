// The dialogs that look after the unit mapping rules: one rule (its target unit, case, scale and offset), and the
// list of all rules of a map, edited on a copy that the owner takes back on OK.
#pragma once

#include "Model/CanFiles/UnitMap.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxSpinCtrlDouble;
class wxTextCtrl;

class eDbcEditRuleDialog : public wxDialog
{
public:
    eDbcEditRuleDialog(wxWindow* parent, const wxString& title);

    void loadRule(const eUnitMapRule& rule);
    void initNewRule(const wxString& dbcUnit);
    // After OK. The DBC unit is the rule's own: the field may show it cut, and is never read back.
    void storeRule(eUnitMapRule& rule) const;
    void selectUnit(unsigned quantity, unsigned unit);

    // For the OK button: the message when it cannot close, with the focus moved to the choice that lacks a value.
    wxString validate();

    wxChoice* quantityChoice() const { return m_quantity; }
    wxChoice* unitChoice() const { return m_unit; }
    wxSpinCtrlDouble* scaleControl() const { return m_scale; }
    wxSpinCtrlDouble* offsetControl() const { return m_offset; }
    wxCheckBox* caseControl() const { return m_caseSensitive; }

private:
    void OnChoice(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void fillUnits(unsigned quantity);
    void fitToChoices();

    wxString m_from;
    wxTextCtrl* m_dbcUnit = nullptr;
    wxCheckBox* m_caseSensitive = nullptr;
    wxChoice* m_quantity = nullptr;
    wxChoice* m_unit = nullptr;
    wxSpinCtrlDouble* m_scale = nullptr;
    wxSpinCtrlDouble* m_offset = nullptr;
    std::vector<int> m_quantities; // The value of each entry of the quantity choice.
    std::vector<int> m_units;
};

class eDbcAllRulesDialog : public wxDialog
{
public:
    eDbcAllRulesDialog(wxWindow* parent, const eUnitMap& unitMap);

    // The copy that the dialog edits.
    eUnitMap unitMap;

    wxListCtrl* list() const { return m_list; }
    void editRow(int row);
    void deleteSelectedRow();
    void clearRules();

private:
    void fillList();
    void setRow(int row, const eUnitMapRule& rule);
    void OnItemActivated(wxListEvent& event);

    wxListCtrl* m_list = nullptr;
};

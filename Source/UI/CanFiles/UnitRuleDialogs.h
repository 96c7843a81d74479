// The dialogs that look after the unit mapping rules: one rule (its target unit, case, scale and offset), and the
// list of all rules of a map, edited on a copy that the owner takes back on OK.
#pragma once

#include "Model/CanFiles/UnitMap.h"
#include "UI/CanFiles/UnitRuleDialogsBase.h"

class wxListEvent;

class eDbcEditRuleDialog : public eDbcEditRuleDialogBase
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
    wxCheckBox* caseControl() const { return m_caseSensitive; }

private:
    void OnChoice(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void fillUnits(unsigned quantity);
    void fitToChoices();

    wxString m_from;
    std::vector<int> m_quantities; // The value of each entry of the quantity choice.
    std::vector<int> m_units;
};

class eDbcAllRulesDialog : public eDbcAllRulesDialogBase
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
    void OnItemActivated(wxListEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void fillList();
    void setRow(int row, const eUnitMapRule& rule);
    void updateButtons();
};

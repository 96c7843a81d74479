/*
 * Connects the unit mapping dialogs to the rules they edit and to the unit registry. A rule enters
 * the single-rule dialog through loadRule or initNewRule and leaves it through storeRule after OK;
 * in between, vectors kept parallel to the choices turn entry positions into registry values. The
 * list dialog opens that editor for a row and works on its own copy of the map. Edits, deletions
 * and clearing change the list control and the copy together, so that row n of the list stays rule
 * n of the map.
 */
#include "UI/CanFiles/UnitRuleDialogs.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int choiceWidth = 100;

// Translates the position in a choice into the registry value held at the same position. With
// nothing selected GetSelection gives wxNOT_FOUND, which is negative, so the result is -1, as it
// is for a position past the vector's end.
int selectedValue(const wxChoice* choice, const std::vector<int>& values)
{
    const int selection = choice->GetSelection();
    return selection >= 0 && selection < std::ssize(values) ? values[static_cast<size_t>(selection)] : -1;
}
}

eDbcEditRuleDialog::eDbcEditRuleDialog(wxWindow* parent, const wxString& title) : eDbcEditRuleDialogBase{parent, title}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    bindDialogHelp(this, eHelpTopic::unitRule);
    // The choices are filled before the dialog shows; fitToChoices then makes room for the longest entry.
    m_dbcUnit->Disable();
    SetDefaultItem(m_ok);
    scaleDialogLayout(this);
    fitDialogToContent(this, true);
}

// Rebuilds the unit choice and m_units in step, so that one position serves both. Clear also drops
// the selection, so the caller has to select a unit afterwards.
void eDbcEditRuleDialog::fillUnits(unsigned quantity)
{
    std::vector<eLabelledValue> choices;
    theUnitRegistry->fillUnitChoice(choices, quantity, false);
    m_unit->Clear();
    m_units.clear();
    for (const eLabelledValue& entry : choices)
    {
        m_unit->Append(entry.label);
        m_units.push_back(entry.value);
    }
}

// Selects by registry value, not by position. The units are filled after the quantity is known,
// because they depend on it. A value that is not among the entries leaves its choice without a
// selection, which validate then refuses.
void eDbcEditRuleDialog::selectUnit(unsigned quantity, unsigned unit)
{
    std::vector<eLabelledValue> choices;
    theUnitRegistry->fillQuantityChoice(choices);
    m_quantity->Clear();
    m_quantities.clear();
    for (const eLabelledValue& entry : choices)
    {
        m_quantity->Append(entry.label);
        m_quantities.push_back(entry.value);
    }
    const auto at = std::ranges::find(m_quantities, static_cast<int>(quantity));
    // Setting a selection from code raises no choice event, so OnChoice does not run here and
    // cannot replace the wanted unit with the quantity's default.
    m_quantity->SetSelection(at == m_quantities.end() ? wxNOT_FOUND : static_cast<int>(at - m_quantities.begin()));
    fillUnits(quantity);
    const auto unitAt = std::ranges::find(m_units, static_cast<int>(unit));
    m_unit->SetSelection(unitAt == m_units.end() ? wxNOT_FOUND : static_cast<int>(unitAt - m_units.begin()));
    fitToChoices();
}

// Has to run after the entries change. A longest entry that needs 140 pixels makes the choice at
// least 140 wide, while one that needs 80 leaves it at 100.
void eDbcEditRuleDialog::fitToChoices()
{
    for (wxChoice* choice : {m_quantity, m_unit})
    {
        // The best size is cached, so it must be dropped before it is asked for again.
        choice->InvalidateBestSize();
        choice->SetMinSize({std::max(choiceWidth, choice->GetBestSize().x), -1});
    }
    fitDialogToContent(this, true);
}

void eDbcEditRuleDialog::loadRule(const eUnitMapRule& rule)
{
    m_from = rule.from;
    m_dbcUnit->SetValue(rule.from);
    m_scale->SetValue(rule.scale);
    m_offset->SetValue(rule.offset);
    m_caseSensitive->SetValue(rule.caseSensitive);
    // A target name that the registry cannot find is shown as quantity 0, unit 0.
    const eUnitRef unit = theUnitRegistry->findUnitByXmlName(rule.to, true);
    if (unit != unitNotFound)
        selectUnit(unit.quantity, unit.unit);
    else
        selectUnit(0, 0);
}

void eDbcEditRuleDialog::initNewRule(const wxString& dbcUnit)
{
    m_from = dbcUnit;
    m_dbcUnit->SetValue(dbcUnit);
    m_scale->SetValue(1);
    m_offset->SetValue(0);
    selectUnit(0, 0);
}

// Writes just the fields that this dialog edits, so editRow passes a copy of the existing rule.
void eDbcEditRuleDialog::storeRule(eUnitMapRule& rule) const
{
    rule.from = m_from;
    const int quantity = selectedValue(m_quantity, m_quantities);
    const int unit = selectedValue(m_unit, m_units);
    // Quantity 0 and a missing selection both give an empty target name. Unit 0 is a valid choice
    // within a quantity, hence the different comparisons.
    rule.to = quantity > 0 && unit >= 0
                  ? theUnitRegistry->getUnitXmlName(static_cast<unsigned>(quantity), static_cast<unsigned>(unit))
                  : wxString{};
    rule.caseSensitive = m_caseSensitive->GetValue();
    rule.scale = m_scale->GetValue();
    rule.offset = m_offset->GetValue();
}

// A new quantity makes the old unit meaningless, so the units are refilled and the quantity's
// default is selected. If the default is not offered, no unit is selected and OK asks for one.
void eDbcEditRuleDialog::OnChoice(wxCommandEvent&)
{
    const int quantity = selectedValue(m_quantity, m_quantities);
    if (quantity < 0)
        return;
    fillUnits(static_cast<unsigned>(quantity));
    const auto& quantities = theUnitRegistry->quantities();
    const int defaultUnit =
        static_cast<size_t>(quantity) < quantities.size() ? quantities[static_cast<size_t>(quantity)].defaultUnit : 0;
    const auto at = std::ranges::find(m_units, defaultUnit);
    m_unit->SetSelection(at == m_units.end() ? wxNOT_FOUND : static_cast<int>(at - m_units.begin()));
    fitToChoices();
}

// The quantity is checked first because it decides which units there are. An empty text means that
// the dialog may close.
wxString eDbcEditRuleDialog::validate()
{
    if (m_quantity->GetSelection() == wxNOT_FOUND)
    {
        m_quantity->SetFocus();
        return "Please specify quantity.";
    }
    if (m_unit->GetSelection() == wxNOT_FOUND)
    {
        m_unit->SetFocus();
        return "Please specify unit.";
    }
    return {};
}

// Leaving without EndModal keeps the dialog open, with the focus where validate put it.
void eDbcEditRuleDialog::OnOK(wxCommandEvent&)
{
    if (const wxString problem = validate(); !problem.empty())
    {
        showMessageBox(problem, wxOK | wxICON_EXCLAMATION);
        return;
    }
    EndModal(wxID_OK);
}

// The parameter and the member have different names, so unitMap in the body is the dialog's own
// copy.
eDbcAllRulesDialog::eDbcAllRulesDialog(wxWindow* parent, const eUnitMap& map)
    : eDbcAllRulesDialogBase{parent, wxID_ANY}, unitMap{map}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    bindDialogHelp(this, eHelpTopic::unitMap);
    SetTitle("Unit Mapping file: " + (unitMap.path().empty() ? wxString{"<untitled>"} : unitMap.path()));
    fillList();
    scaleDialogLayout(this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &eDbcAllRulesDialog::OnItemActivated, this);
    m_edit->Bind(wxEVT_BUTTON, &eDbcAllRulesDialog::OnEdit, this);
    m_delete->Bind(wxEVT_BUTTON, &eDbcAllRulesDialog::OnDelete, this);
    m_clear->Bind(wxEVT_BUTTON, &eDbcAllRulesDialog::OnClear, this);
    m_ok->Bind(wxEVT_BUTTON, &eDbcAllRulesDialog::OnOK, this);
    // Both selection events are needed: clearing the selection raises only the second one, and the
    // buttons have to go grey then too.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        updateButtons();
        event.Skip();
    });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
        updateButtons();
        event.Skip();
    });
}

void eDbcAllRulesDialog::updateButtons()
{
    // Edit and Delete need a rule, Clear some rules.
    const bool selected = getSelectedListItem(m_list) >= 0;
    m_edit->Enable(selected);
    m_delete->Enable(selected);
    m_clear->Enable(m_list->GetItemCount() > 0);
}

void eDbcAllRulesDialog::OnEdit(wxCommandEvent&)
{
    editRow(getSelectedListItem(m_list));
}

void eDbcAllRulesDialog::OnDelete(wxCommandEvent&)
{
    deleteSelectedRow();
}

void eDbcAllRulesDialog::OnClear(wxCommandEvent&)
{
    clearRules();
}

void eDbcAllRulesDialog::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

// The row must exist already. The column numbers follow the order in which the base class appends
// the columns.
void eDbcAllRulesDialog::setRow(int row, const eUnitMapRule& rule)
{
    m_list->SetItem(row, 0, rule.from);
    m_list->SetItem(row, 1, rule.to);
    m_list->SetItem(row, 2, rule.caseSensitive ? "yes" : "no");
    m_list->SetItem(row, 3, formatDecimals(rule.scale, 6));
    m_list->SetItem(row, 4, formatDecimals(rule.offset, 6));
}

void eDbcAllRulesDialog::fillList()
{
    m_list->DeleteAllItems();
    for (size_t i = 0; i < unitMap.rules().size(); ++i)
    {
        // Inserting creates the row with its first column; setRow can then fill the others.
        m_list->InsertItem(static_cast<long>(i), unitMap.rules()[i].from);
        setRow(static_cast<int>(i), unitMap.rules()[i]);
    }
    updateButtons();
}

void eDbcAllRulesDialog::OnItemActivated(wxListEvent& event)
{
    editRow(static_cast<int>(event.GetIndex()));
}

// The range check also covers the negative row that OnEdit passes on when nothing is selected.
void eDbcAllRulesDialog::editRow(int row)
{
    if (row < 0 || row >= std::ssize(unitMap.rules()))
        return;
    eDbcEditRuleDialog dialog{this, "Edit unit mapping"};
    dialog.loadRule(unitMap.rules()[static_cast<size_t>(row)]);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The changes go into a copy first and reach the map and the row only after OK, so Cancel
    // leaves both untouched.
    eUnitMapRule rule = unitMap.rules()[static_cast<size_t>(row)];
    dialog.storeRule(rule);
    unitMap.replaceRule(static_cast<size_t>(row), rule);
    setRow(row, rule);
}

void eDbcAllRulesDialog::deleteSelectedRow()
{
    const int row = getSelectedListItem(m_list);
    if (row < 0)
        return;
    m_list->DeleteItem(row);
    unitMap.removeRule(static_cast<size_t>(row));
    // The selection stays at the same position or moves to the new last row: deleting row 2 of
    // three selects row 1, deleting row 0 selects row 0 again, now the next rule.
    if (m_list->GetItemCount() > 0)
        selectListItem(m_list, std::min(row, m_list->GetItemCount() - 1), true);
    updateButtons();
}

void eDbcAllRulesDialog::clearRules()
{
    m_list->DeleteAllItems();
    unitMap.clear();
    // Runs once the list is empty, so that all three buttons are disabled.
    updateButtons();
}

#include "UI/CanFiles/UnitRuleDialogs.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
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
constexpr int border = 5;
constexpr int labelWidth = 100;
constexpr int choiceWidth = 100;
constexpr int ruleUnitLength = 16;
// The file keeps nine decimals; a range this wide still gives the field a sensible width.
constexpr int ruleDecimals = 9;
constexpr double ruleRange = 1e9;

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText{parent, wxID_ANY, text};
    label->SetMinSize({std::max(labelWidth, label->GetBestSize().x), -1});
    return label;
}

wxSpinCtrlDouble* numberField(wxWindow* parent, const wxString& text)
{
    auto* spin = new wxSpinCtrlDouble{
        parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -ruleRange, ruleRange, 0, 0.1};
    spin->SetDigits(ruleDecimals);
    spin->SetMinSize(spin->GetBestSize());
    return spin;
}

int selectedValue(const wxChoice* choice, const std::vector<int>& values)
{
    const int selection = choice->GetSelection();
    return selection >= 0 && selection < std::ssize(values) ? values[static_cast<size_t>(selection)] : -1;
}
}

eDbcEditRuleDialog::eDbcEditRuleDialog(wxWindow* parent, const wxString& title)
    : wxDialog{parent,     wxID_ANY,
               title,      wxDefaultPosition,
               {500, 209}, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    auto* grid = new wxFlexGridSizer{3, border, border};
    grid->AddGrowableCol(1);

    m_dbcUnit = new wxTextCtrl{this, wxID_ANY};
    m_dbcUnit->SetMaxLength(ruleUnitLength);
    m_dbcUnit->SetName("text");
    m_caseSensitive =
        new wxCheckBox{this, wxID_ANY, "Case sensitive:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
    grid->Add(label(this, "DBC unit:"), wxSizerFlags().CenterVertical());
    grid->Add(m_dbcUnit, wxSizerFlags().Expand().CenterVertical());
    grid->Add(m_caseSensitive, wxSizerFlags().CenterVertical());

    auto* units = new wxBoxSizer{wxHORIZONTAL};
    // Filled before the dialog shows; fitToChoices then makes room for the longest entry.
    m_quantity = new wxChoice{this, wxID_ANY};
    m_unit = new wxChoice{this, wxID_ANY};
    units->Add(m_quantity, wxSizerFlags(1).Border(wxRIGHT, border));
    units->Add(m_unit, wxSizerFlags(1));
    grid->Add(label(this, "Quantity/Unit:"), wxSizerFlags().CenterVertical());
    grid->Add(units, wxSizerFlags().Expand());
    grid->AddSpacer(0);

    m_scale = numberField(this, "1.0");
    grid->Add(label(this, "Scale:"), wxSizerFlags().CenterVertical());
    grid->Add(m_scale);
    grid->AddSpacer(0);
    m_offset = numberField(this, "0.0");
    grid->Add(label(this, "Offset:"), wxSizerFlags().CenterVertical());
    grid->Add(m_offset);
    grid->AddSpacer(0);

    sizer->Add(grid, wxSizerFlags().Expand().Border(wxALL, 2 * border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    m_dbcUnit->Disable();
    SetDefaultItem(FindWindow(wxID_OK));
    m_quantity->Bind(wxEVT_CHOICE, &eDbcEditRuleDialog::OnChoice, this);
    Bind(wxEVT_BUTTON, &eDbcEditRuleDialog::OnOK, this, wxID_OK);
    scaleDialogLayout(this);
    fitDialogToContent(this, true);
}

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
    m_quantity->SetSelection(at == m_quantities.end() ? wxNOT_FOUND : static_cast<int>(at - m_quantities.begin()));
    fillUnits(quantity);
    const auto unitAt = std::ranges::find(m_units, static_cast<int>(unit));
    m_unit->SetSelection(unitAt == m_units.end() ? wxNOT_FOUND : static_cast<int>(unitAt - m_units.begin()));
    fitToChoices();
}

void eDbcEditRuleDialog::fitToChoices()
{
    for (wxChoice* choice : {m_quantity, m_unit})
    {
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

void eDbcEditRuleDialog::storeRule(eUnitMapRule& rule) const
{
    rule.from = m_from;
    const int quantity = selectedValue(m_quantity, m_quantities);
    const int unit = selectedValue(m_unit, m_units);
    rule.to = quantity > 0 && unit >= 0
                  ? theUnitRegistry->getUnitXmlName(static_cast<unsigned>(quantity), static_cast<unsigned>(unit))
                  : wxString{};
    rule.caseSensitive = m_caseSensitive->GetValue();
    rule.scale = m_scale->GetValue();
    rule.offset = m_offset->GetValue();
}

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

void eDbcEditRuleDialog::OnOK(wxCommandEvent&)
{
    if (const wxString problem = validate(); !problem.empty())
    {
        showMessageBox(problem, wxOK | wxICON_EXCLAMATION);
        return;
    }
    EndModal(wxID_OK);
}

eDbcAllRulesDialog::eDbcAllRulesDialog(wxWindow* parent, const eUnitMap& map)
    : wxDialog{parent,
               wxID_ANY,
               "Unit Mapping file:",
               wxDefaultPosition,
               {550, 514},
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL},
      unitMap{map}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    SetTitle("Unit Mapping file: " + (unitMap.path().empty() ? wxString{"<untitled>"} : unitMap.path()));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT};
    m_list->SetName("listCtrl");
    m_list->SetMinSize({-1, 400});
    const std::pair<const char*, int> columns[] = {
        {"DBC unit", 100}, {"Channel unit", 100}, {"Case sensitive", 50}, {"Scale", 70}, {"Offset", 70}};
    for (const auto& [heading, width] : columns)
        m_list->AppendColumn(heading, wxLIST_FORMAT_LEFT, std::max(width, m_list->GetTextExtent(heading).x + 16));
    row->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, border));
    auto* buttons = new wxBoxSizer{wxVERTICAL};
    auto* edit = new wxButton{this, wxID_EDIT, "&Edit"};
    auto* remove = new wxButton{this, wxID_DELETE, "&Delete"};
    auto* clear = new wxButton{this, wxID_CLEAR, "&Clear"};
    buttons->Add(edit, wxSizerFlags().Expand().Border(wxBOTTOM, border));
    buttons->Add(remove, wxSizerFlags().Expand());
    buttons->AddSpacer(4 * border);
    buttons->Add(clear, wxSizerFlags().Expand());
    row->Add(buttons, wxSizerFlags().Border(wxALL, border));
    sizer->Add(row, wxSizerFlags(1).Expand());
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    fillList();

    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &eDbcAllRulesDialog::OnItemActivated, this);
    edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editRow(getSelectedListItem(m_list)); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { deleteSelectedRow(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { clearRules(); });
    scaleDialogLayout(this);
}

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
        m_list->InsertItem(static_cast<long>(i), unitMap.rules()[i].from);
        setRow(static_cast<int>(i), unitMap.rules()[i]);
    }
}

void eDbcAllRulesDialog::OnItemActivated(wxListEvent& event)
{
    editRow(static_cast<int>(event.GetIndex()));
}

void eDbcAllRulesDialog::editRow(int row)
{
    if (row < 0 || row >= std::ssize(unitMap.rules()))
        return;
    eDbcEditRuleDialog dialog{this, "Edit unit mapping"};
    dialog.loadRule(unitMap.rules()[static_cast<size_t>(row)]);
    if (dialog.ShowModal() != wxID_OK)
        return;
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
    if (m_list->GetItemCount() > 0)
        selectListItem(m_list, std::min(row, m_list->GetItemCount() - 1), true);
}

void eDbcAllRulesDialog::clearRules()
{
    m_list->DeleteAllItems();
    unitMap.clear();
}

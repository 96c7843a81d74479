/*
 * Creates and arranges the controls of the two unit mapping dialogs, without any knowledge of
 * rules or maps. The single-rule layout is a grid of three columns and routes the quantity choice
 * and OK to virtual handlers for the derived class. The list layout puts a report list beside a
 * column of buttons and leaves their events to the derived class.
 */
#include "UI/CanFiles/UnitRuleDialogsBase.h"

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
constexpr int ruleUnitLength = 16;
constexpr int minListHeight = 400;
// Added to the measured heading text, so that the heading is not cut by the column's own margins.
constexpr int headingRoom = 16;
// The file keeps nine decimals; a range this wide still gives the field a sensible width.
constexpr int ruleDecimals = 9;
constexpr double ruleRange = 1e9;
// One step of the arrows; finer values have to be typed.
constexpr double ruleStep = 0.1;

// The digits are set before the best size is taken, because they lengthen the text to make room
// for: the lowest value, -1000000000.000000000, has 21 characters.
wxSpinCtrlDouble* numberField(wxWindow* parent, const wxString& text)
{
    auto* spin = new wxSpinCtrlDouble{parent,     wxID_ANY,  text, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                      -ruleRange, ruleRange, 0,    ruleStep};
    spin->SetDigits(ruleDecimals);
    spin->SetMinSize(spin->GetBestSize());
    return spin;
}
}

eDbcEditRuleDialogBase::eDbcEditRuleDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent,     wxID_ANY,
                  title,      wxDefaultPosition,
                  {500, 209}, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    // The cells fill from left to right, three to a row. A row with only a label and a field
    // therefore needs an empty spacer as its third cell, or the next label would move up into it.
    // The middle column takes the extra width.
    auto* grid = new wxFlexGridSizer{3, border, border};
    grid->AddGrowableCol(1);

    m_dbcUnit = new wxTextCtrl{this, wxID_ANY};
    m_dbcUnit->SetMaxLength(ruleUnitLength);
    m_dbcUnit->SetName("text");
    m_caseSensitive =
        new wxCheckBox{this, wxID_ANY, "Case sensitive:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
    // The check box aligned to the right shows its text before the box, so it reads like the other
    // labels.
    grid->Add(formLabel("DBC unit:", labelWidth, 0), wxSizerFlags().CenterVertical());
    grid->Add(m_dbcUnit, wxSizerFlags().Expand().CenterVertical());
    grid->Add(m_caseSensitive, wxSizerFlags().CenterVertical());

    auto* units = new wxBoxSizer{wxHORIZONTAL};
    m_quantity = new wxChoice{this, wxID_ANY};
    m_unit = new wxChoice{this, wxID_ANY};
    // Equal proportions let the two choices share the cell's spare width.
    units->Add(m_quantity, wxSizerFlags(1).Border(wxRIGHT, border));
    units->Add(m_unit, wxSizerFlags(1));
    grid->Add(formLabel("Quantity/Unit:", labelWidth, 0), wxSizerFlags().CenterVertical());
    grid->Add(units, wxSizerFlags().Expand());
    grid->AddSpacer(0);

    m_scale = numberField(this, "1.0");
    grid->Add(formLabel("Scale:", labelWidth, 0), wxSizerFlags().CenterVertical());
    grid->Add(m_scale);
    grid->AddSpacer(0);
    m_offset = numberField(this, "0.0");
    grid->Add(formLabel("Offset:", labelWidth, 0), wxSizerFlags().CenterVertical());
    grid->Add(m_offset);
    grid->AddSpacer(0);

    sizer->Add(grid, wxSizerFlags().Expand().Border(wxALL, 2 * border));
    finishForm(sizer, border);

    // Only the quantity changes what the other choice offers.
    m_quantity->Bind(wxEVT_CHOICE, &eDbcEditRuleDialogBase::OnChoice, this);
    // The handlers are virtual, so the bound pointers reach the derived class's overrides, even
    // though binding happens in the base constructor: the call is resolved when the event arrives.
    m_ok->Bind(wxEVT_BUTTON, &eDbcEditRuleDialogBase::OnOK, this);
}

void eDbcEditRuleDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eDbcEditRuleDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}

eDbcAllRulesDialogBase::eDbcAllRulesDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& position, const wxSize& size, long style)
    : eFormDialog{parent, id, title, position, size, style}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT};
    m_list->SetName("listCtrl");
    m_list->SetMinSize({-1, minListHeight});
    const std::pair<const char*, int> columns[] = {
        {"DBC unit", 100}, {"Channel unit", 100}, {"Case sensitive", 50}, {"Scale", 70}, {"Offset", 70}};
    // The listed widths are minimums: a heading 90 pixels wide in a column of 50 makes it 106.
    for (const auto& [heading, width] : columns)
        m_list->AppendColumn(heading, wxLIST_FORMAT_LEFT,
                             std::max(width, m_list->GetTextExtent(heading).x + headingRoom));
    // Only the list has a proportion, so it takes the width gained when the dialog is enlarged.
    row->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, border));
    auto* buttons = new wxBoxSizer{wxVERTICAL};
    m_edit = new wxButton{this, wxID_EDIT, "&Edit"};
    m_delete = new wxButton{this, wxID_DELETE, "&Delete"};
    m_clear = new wxButton{this, wxID_CLEAR, "&Clear"};
    buttons->Add(m_edit, wxSizerFlags().Expand().Border(wxBOTTOM, border));
    buttons->Add(m_delete, wxSizerFlags().Expand());
    // A gap of 20 pixels sets Clear, which empties the whole list, apart from Delete.
    buttons->AddSpacer(4 * border);
    buttons->Add(m_clear, wxSizerFlags().Expand());
    row->Add(buttons, wxSizerFlags().Border(wxALL, border));
    sizer->Add(row, wxSizerFlags(1).Expand());
    addFormLine(sizer, border);
    finishForm(sizer, border);
}

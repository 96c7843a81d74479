#include "UI/CanFiles/ImportCanxDialog.h"

#include "Common/Prompter.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "UI/Elements/FunctionUndoObj.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int border = 5;
constexpr int labelWidth = 100;
constexpr int fieldWidth = 120;
constexpr int nameLength = 16;

std::vector<eImportTreeInput> canxInputs(const eCanxImport& import)
{
    std::vector<eImportTreeInput> inputs;
    inputs.reserve(import.inputs().size());
    for (const eCanxInput& input : import.inputs())
    {
        const eCanxReadChannel& channel = import.channel(input);
        eImportTreeInput& row = inputs.emplace_back();
        row.group = input.mob << 16 | (input.frame & 0xFFFF);
        row.groupLabel = import.frame(input).id;
        row.name = channel.id;
        row.texts[0] = channel.id;
        row.searched = {channel.id, channel.details};
        row.checked = input.checked;
    }
    return inputs;
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    // The designed width is a minimum: GTK's fonts are larger.
    auto* label = new wxStaticText{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
    label->SetMinSize({std::max(labelWidth, label->GetBestSize().x), -1});
    return label;
}
}

eImportCANXDialog::eImportCANXDialog(wxWindow* parent, const wxString& title, eCanxChoice& choice)
    : wxDialog{parent,     wxID_ANY,
               title,      wxDefaultPosition,
               {442, 682}, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL},
      m_choice{choice}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    const auto addRow = [&](std::initializer_list<wxWindow*> windows) {
        auto* row = new wxBoxSizer{wxHORIZONTAL};
        for (wxWindow* window : windows)
            row->Add(window, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        sizer->Add(row, wxSizerFlags().Border(wxALL, border));
    };

    // Each label is made before its control, which follows it in the tab order.
    wxStaticText* nameLabel = label(this, "Name:");
    m_name = new wxTextCtrl{this, wxID_ANY, "mob_name", wxDefaultPosition, {fieldWidth, -1}};
    m_name->SetMaxLength(nameLength);
    addRow({nameLabel, m_name});
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));

    wxStaticText* busLabel = label(this, "CANbus:");
    m_bus = new wxChoice{this,
                         wxID_ANY,
                         wxDefaultPosition,
                         {fieldWidth, -1},
                         wxArrayString{2, std::array<wxString, 2>{"CAN1", "CAN2"}.data()}};
    m_bus->SetSelection(0);
    addRow({busLabel, m_bus});
    wxStaticText* baseLabel = label(this, "Base ID (hex):");
    // Wide enough for an extended identifier in hexadecimal; attach then sets the range of the type.
    m_baseSpin = new wxSpinCtrl{this, wxID_ANY,   {},        wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                0,    0x1FFFFFFF, 0x1FFFFFFF};
    m_baseSpin->SetBase(16);
    m_baseSpin->SetMinSize({std::max(fieldWidth, m_baseSpin->GetBestSize().x), -1});
    m_idType = new wxChoice{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxArrayString{2, std::array<wxString, 2>{"Standard", "Extended"}.data()}};
    m_idType->SetSelection(0);
    addRow({baseLabel, m_baseSpin, m_idType});
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));

    auto* select = new wxStaticText{this, wxID_ANY, "Select channels:"};
    select->SetFont(select->GetFont().Bold());
    m_showFrames = new wxCheckBox{this, wxID_ANY, "&Show frames"};
    addRow({select, m_showFrames});
    auto* filterRow = new wxBoxSizer{wxHORIZONTAL};
    filterRow->Add(new wxStaticText{this, wxID_ANY, "&Filter:"},
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_filter = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    filterRow->Add(m_filter, wxSizerFlags(1).CenterVertical());
    sizer->Add(filterRow, wxSizerFlags().Expand().Border(wxALL, border));

    m_tree.setInputs(canxInputs(choice.import));
    m_tree.setGrouped(false);
    m_view = new eImportTreeView{this, m_tree, {{"Name", -1}}, false};
    m_view->SetMinSize({-1, 200});
    m_view->copyText = [this] { return m_tree.shownNamesText(compareNamesEcuFirst); };
    m_view->onChecked = [this] { updateOkButton(); };
    sizer->Add(m_view, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, border));

    auto* selectRow = new wxBoxSizer{wxHORIZONTAL};
    auto* all = new wxButton{this, wxID_ANY, "Select &all"};
    auto* none = new wxButton{this, wxID_ANY, "Select &none"};
    selectRow->Add(all, wxSizerFlags().Border(wxRIGHT, border));
    selectRow->Add(none);
    sizer->Add(selectRow, wxSizerFlags().Border(wxALL, border));
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    m_ok = static_cast<wxButton*>(FindWindow(wxID_OK));
    SetDefaultItem(m_ok);

    m_name->SetValue(choice.import.mobName());
    m_name->Disable();
    m_baseId.attach(choice.baseId, m_baseSpin, m_idType);
    m_filter->MoveAfterInTabOrder(m_showFrames);
    m_view->MoveAfterInTabOrder(m_filter);

    m_idType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_baseId.onTypeChanged(); });
    m_showFrames->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fillTree(); });
    m_filter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { fillTree(); });
    m_filter->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { fillTree(); });
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectAll(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectAll(false); });

    scaleDialogLayout(this);
    Layout();
    fillTree();
    updateOkButton();
    m_bus->SetFocus();
}

void eImportCANXDialog::fillTree()
{
    m_tree.setShown(m_showFrames->GetValue(), false, m_filter->GetValue());
    m_view->refill();
}

void eImportCANXDialog::setFilter(const wxString& text)
{
    m_filter->ChangeValue(text);
    fillTree();
}

void eImportCANXDialog::setShowFrames(bool show)
{
    m_showFrames->SetValue(show);
    fillTree();
}

void eImportCANXDialog::selectAll(bool checked)
{
    m_tree.setAllChecked(checked);
    m_view->refreshChecks();
    updateOkButton();
}

bool eImportCANXDialog::isOkEnabled() const
{
    return m_ok->IsEnabled();
}

void eImportCANXDialog::updateOkButton()
{
    m_ok->Enable(m_tree.anyChecked());
}

void eImportCANXDialog::storeChoice()
{
    for (size_t i = 0; i < m_tree.inputs().size(); ++i)
        m_choice.import.setChecked(i, m_tree.inputs()[i].checked);
    m_choice.baseId = m_baseId.getId();
    m_choice.bus = static_cast<uint8_t>(std::max(0, m_bus->GetSelection()));
}

int loadCANXFile(const wxString& path)
{
    const eImportOutcome outcome = loadCanxFile(
        path,
        [&](eCanxChoice& choice) {
            for (const wxString& warning : choice.import.file().warnings)
                showMessageBox(warning, wxOK | wxICON_WARNING);
            eImportCANXDialog dialog{defaultDialogParent(), "Import CANX file: " + wxFileName{path}.GetFullName(),
                                     choice};
            if (dialog.ShowModal() != wxID_OK)
                return false;
            dialog.storeChoice();
            return true;
        },
        std::make_unique<eFunctionUndoObj>());
    for (const wxString& message : outcome.messages)
        showMessageBox(message, wxOK | (outcome.applied ? wxICON_WARNING : wxICON_ERROR));
    return outcome.lowest;
}

#include "UI/Properties/BaseEditorDialog.h"

#include "UI/Properties/DlgProp.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int dialogWidth = 428;
constexpr int minLabelWidth = 140;
constexpr int gap = 5;
}

eBaseEditorDialog::eBaseEditorDialog(wxWindow* parent, const wxString& title, int extraHeight)
    : wxDialog(parent, wxID_ANY, title), m_rowsSizer(new wxBoxSizer{wxVERTICAL})
{
    m_rowsSizer->SetMinSize(dialogWidth - 2 * gap, extraHeight);
    SetSizer(new wxBoxSizer{wxVERTICAL});
    GetSizer()->Add(m_rowsSizer, 1, wxEXPAND | wxALL, 2 * gap);

    const auto commitAndAccept = [this](wxCommandEvent&) {
        if (std::ranges::all_of(m_rows, &eDlgProp::commit))
            onOk();
    };
    Bind(wxEVT_BUTTON, commitAndAccept, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
}

eBaseEditorDialog::~eBaseEditorDialog() = default;

void eBaseEditorDialog::addProperty(ePropertyItem* item)
{
    if (auto row = eDlgProp::create(*this, *m_rowsSizer, *item))
    {
        row->refresh();
        m_rows.push_back(std::move(row));
    }
}

eDlgProp* eBaseEditorDialog::findRow(const ePropertyItem* item) const
{
    const auto row = std::ranges::find(m_rows, item, [](const auto& candidate) { return &candidate->item(); });
    return row == m_rows.end() ? nullptr : row->get();
}

void eBaseEditorDialog::addSpacer(int height)
{
    m_rowsSizer->AddSpacer(height < 0 ? gap : height);
}

void eBaseEditorDialog::addWindow(wxWindow* window, int sizerFlags, int border)
{
    m_rowsSizer->Add(window, 0, sizerFlags, border);
}

void eBaseEditorDialog::addOkCancelButtons()
{
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(m_okButton = new wxButton{this, wxID_OK});
    buttons->AddButton(m_cancelButton = new wxButton{this, wxID_CANCEL});
    buttons->Realize();
    m_okButton->SetDefault();
    GetSizer()->Add(buttons, 0, wxALIGN_RIGHT | wxBOTTOM, 2 * gap);
}

void eBaseEditorDialog::fitAndCentre()
{
    layOutRows();
    fitDialogToContent(this, true, dialogWidth);
}

// Lines the controls up behind the longest label. The dialog grows when it must, and never shrinks.
void eBaseEditorDialog::layOutRows()
{
    int labelWidth = minLabelWidth;
    for (const auto& row : m_rows)
        labelWidth = std::max(labelWidth, GetTextExtent(row->label().GetLabelText()).x + gap);
    for (const auto& row : m_rows)
        row->label().SetMinSize({labelWidth, wxDefaultCoord});

    wxSize size = GetClientSize();
    size.IncTo(GetSizer()->GetMinSize());
    if (size != GetClientSize())
        SetClientSize(size);
    Layout();
}

int eBaseEditorDialog::showModal()
{
    m_accepted = false;
    return showModalPaused(*this);
}

void eBaseEditorDialog::changeRow(const ePropertyItem* item, const std::function<void(eDlgProp&)>& change)
{
    if (eDlgProp* row = findRow(item))
    {
        change(*row);
        layOutRows();
    }
}

void eBaseEditorDialog::refreshProperty(ePropertyItem* item)
{
    changeRow(item, &eDlgProp::refresh);
}

void eBaseEditorDialog::setPropertyLabel(ePropertyItem* item, const wxString& label)
{
    changeRow(item, [&](eDlgProp& row) { row.setLabel(label); });
}

void eBaseEditorDialog::showProperty(ePropertyItem* item, bool show)
{
    changeRow(item, [=](eDlgProp& row) { row.show(show); });
}

void eBaseEditorDialog::enableProperty(ePropertyItem* item, bool enable)
{
    changeRow(item, [=](eDlgProp& row) { row.enable(enable); });
}

void eBaseEditorDialog::setOkLabel(const wxString& label)
{
    m_okButton->SetLabel(label);
    Layout();
}

void eBaseEditorDialog::setCancelLabel(const wxString& label)
{
    m_cancelButton->SetLabel(label);
    Layout();
}

void eBaseEditorDialog::enableOk(bool enable)
{
    m_okButton->Enable(enable);
}

void eBaseEditorDialog::focusOkButton()
{
    m_okButton->SetFocus();
}

void eBaseEditorDialog::onOk()
{
    m_accepted = true;
    EndDialog(wxID_OK);
}

void eBaseEditorDialog::onCancel()
{
    EndDialog(wxID_CANCEL);
}

/*
 * Shows a conversion report in a dialog of fixed size that grows once, when the user asks for the
 * details. The constructor lays out everything with the details hidden and locks the window to
 * that size; the button's handler lifts the lock, shows the details and makes room for them. A
 * subscription to the model's event opens such a dialog for each report that arrives.
 */
#include "UI/Dialogs/ReportWindowDialog.h"

#include "Common/Text.h"
#include "Model/ModelEvents.h"
#include "Model/Project/ProjectConversion.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int designedWidth = 700;
constexpr int detailsHeight = 340;
constexpr int headlinePoints = 11;
constexpr int margin = 20;
}

eReportWindowDialog::eReportWindowDialog(wxWindow* parent, const eConversionReportText& report)
    : wxDialog(parent, wxID_ANY, report.title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    bindDialogHelp(this, eHelpTopic::conversionReport);
    auto* headline = new wxStaticText(this, wxID_ANY, report.headline);
    wxFont font = GetFont().Bold();
    // A larger system font is kept: 9 points become 11, but 13 stay 13.
    font.SetPointSize(std::max(headlinePoints, font.GetPointSize()));
    headline->SetFont(font);
    auto* summary = new wxStaticText(this, wxID_ANY, trimmed(report.summary));
    m_showDetails = new wxButton(this, wxID_MORE, "&Show details >>");
    m_details = new wxTextCtrl(this, wxID_ANY, report.details, wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_READONLY);
    // Must be hidden before the size is measured below. A sizer leaves out hidden windows, so the
    // compact size has no room for the details.
    m_details->Hide();
    auto* proceed = new wxButton(this, wxID_OK, "&Continue");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(headline, wxSizerFlags().Border(wxTOP | wxLEFT | wxRIGHT, margin));
    sizer->Add(summary, wxSizerFlags().Border(wxALL, margin));
    sizer->Add(m_showDetails, wxSizerFlags().Border(wxBOTTOM | wxLEFT, margin));
    sizer->Add(m_details, wxSizerFlags(1).Expand().Border(wxALL, 5));
    sizer->Add(new wxStaticLine(this), wxSizerFlags().Expand().Border(wxTOP | wxLEFT | wxRIGHT, 5));
    sizer->Add(proceed, wxSizerFlags().Right().Border(wxALL, 10));
    sizer->SetMinSize(FromDIP(designedWidth), -1);
    SetSizer(sizer);
    const wxSize compact = sizer->GetMinSize();
    SetClientSize(compact);
    // Equal limits fix the size; GTK cannot take the resize border away and give it back.
    SetMinClientSize(compact);
    SetMaxClientSize(compact);
    Centre();

    proceed->SetDefault();
    proceed->SetFocus();
    m_showDetails->Bind(wxEVT_BUTTON, &eReportWindowDialog::onShowDetails, this);
}

void eReportWindowDialog::onShowDetails(wxCommandEvent&)
{
    // Runs once, since it disables its own button. A second run would add the height again.
    m_details->Show();
    // The focus moves before the button is disabled; otherwise it would sit on a control that
    // takes no keys.
    m_details->SetFocus();
    m_showDetails->Disable();

    // On a low screen the details get what is left of it, and the button stays in view.
    wxSize expanded = GetSize() + wxSize{0, FromDIP(detailsHeight)};
    // At normal scale a window 200 high grows to 540, or to 500 if the work area ends there.
    expanded.DecTo(getWorkAreaLimit());
    // The old maximum has to go first, as it still equals the compact size and would hold the
    // window there. Afterwards the user can enlarge the window, but not make it smaller than the
    // expanded size.
    SetMaxSize(wxDefaultSize);
    SetMinSize(expanded);
    SetSize(expanded);
    Layout();
    Centre();
}

eSubscription showConversionReports()
{
    return theModelEvents->conversionReported.subscribe([](const eConversionReportText& report) {
        eReportWindowDialog dialog{defaultDialogParent(), report};
        showModalPaused(dialog);
    });
}

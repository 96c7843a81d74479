// Tells the user what opening a project changed or skipped: a summary, and the single messages on request.
#pragma once

#include "Common/Signal.h"

#include <wx/dialog.h>

struct eConversionReportText;
class wxButton;
class wxTextCtrl;

class eReportWindowDialog : public wxDialog
{
public:
    eReportWindowDialog(wxWindow* parent, const eConversionReportText& report);

private:
    void onShowDetails(wxCommandEvent&);

    wxButton* m_showDetails;
    wxTextCtrl* m_details;
};

// While the result lives, every project that opens with messages shows the dialog.
[[nodiscard]] eSubscription showConversionReports();

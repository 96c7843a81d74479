/*
 * Shows one change-log file in a modal dialog. The base class lays out the changelog view and its
 * buttons, and the derived class loads a file into that view. The file is loaded before the dialog
 * is shown, so one that cannot be read leads to a message and never to an empty window.
 */
#include "SmallDevice/Windows/TDPreviewDialog.h"

#include "SmallDevice/Windows/ChangelogView.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int gap = 4;
}

eTSTDPreviewDialogBase::eTSTDPreviewDialogBase(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preview", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->AddSpacer(gap);
    top->Add(new wxStaticText(this, wxID_ANY, "Changelog:"), 0, wxLEFT | wxRIGHT, gap);
    m_changelogView = new eTSChangelogView(this);
    top->Add(m_changelogView, 1, wxEXPAND | wxALL, gap);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizer(top);
    setClampedSizeCentred(this, FromDIP(designedWidth), FromDIP(designedHeight));
    setWindowIcon(this);
}

bool eTSTDPreviewDialog::loadChangelogFile(const wxString& path)
{
    const bool loaded = m_changelogView->loadSourceFile(path);
    // Runs after a failed load too, so the view is drawn from what it then holds.
    m_changelogView->render(true);
    return loaded;
}

bool previewChangelogFile(const wxString& path)
{
    auto* dialog = new eTSTDPreviewDialog(nullptr);
    if (!dialog->loadChangelogFile(path))
    {
        dialog->Destroy();
        // Loading reports only success or failure, so the reason is worked out from the path
        // afterwards.
        showMessageBox(whyFileCannotBeRead(path, largestTextFile), wxOK | wxICON_WARNING);
        return false;
    }
    dialog->SetTitle("Preview: " + path);
    dialog->ShowModal();
    dialog->Destroy();
    return true;
}

// The layout of the upgrade wizard: where the firmware comes from, the server's files with their change log, and
// where the chosen file is.
#pragma once

#include <wx/wizard.h>

class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class eTSChangelogView;

// The constructor sets every pointer below, so a derived class can use them as soon as its own
// constructor body runs. The windows belong to their parents and must not be deleted through these
// pointers.
class eTSUpgradeWizardBase : public wxWizard
{
public:
    enum
    {
        // The bindings tell the controls apart by these values alone: both radio buttons raise the
        // same event type, and only 1000 or 1001 decides which handler runs.
        idServerRadio = 1000,
        idLocalRadio = 1001,
        idFileList = 1002,
        idPreReleaseCheck = 1003,
    };

    eTSUpgradeWizardBase(wxWindow* parent, const wxString& title);

protected:
    // Skipping lets the search for a handler go on after this one; an override that doesn't skip
    // ends it.
    virtual void OnServerRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLocalRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnListItemSelected(wxListEvent& event);
    virtual void OnListItemDeselected(wxListEvent& event);
    virtual void OnListItemActivated(wxListEvent& event);
    virtual void OnListKeyDown(wxListEvent& event);
    virtual void OnPreReleaseToggled(wxCommandEvent& event) { event.Skip(); }

    wxWizardPageSimple* m_locationPage;
    wxWizardPageSimple* m_filePage;
    wxWizardPageSimple* m_summaryPage;
    wxStaticText* m_locationLabel;
    wxRadioButton* m_serverRadio;
    wxRadioButton* m_localRadio;
    wxListCtrl* m_fileList;
    wxCheckBox* m_preReleaseCheck;
    eTSChangelogView* m_changelogView;
    wxStaticText* m_summaryLabel;
    wxStaticText* m_pathLabel;
};

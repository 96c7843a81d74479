// The layout of the project file browser: an introduction, the device folders of the file server, the project
// files of the chosen folder, and where the downloaded file was stored.
#pragma once

#include <wx/wizard.h>

class wxListCtrl;
class wxListEvent;
class wxStaticText;

class eTSFileBrowserWizardBase : public wxWizard
{
public:
    enum
    {
        idFolderList = 1000,
        idFileList = 1001,
    };

    explicit eTSFileBrowserWizardBase(wxWindow* parent);

protected:
    // A double click or Enter on a row of either list.
    virtual void OnListItemActivated(wxListEvent& event);

    wxWizardPageSimple* m_introPage;
    wxWizardPageSimple* m_folderPage;
    wxWizardPageSimple* m_filePage;
    wxWizardPageSimple* m_resultPage;
    wxStaticText* m_introText;
    wxListCtrl* m_folderList;
    wxListCtrl* m_fileList;
    wxStaticText* m_resultLabel;
    wxStaticText* m_pathLabel;
};

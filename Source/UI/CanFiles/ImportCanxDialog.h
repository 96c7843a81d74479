// The dialog in which the user picks what a CANX import takes: the channels of the file, the bus of all its frames,
// and a base identifier that moves them all.
#pragma once

#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/ImportTree.h"
#include "UI/CanFrames/CanbusIdInput.h"

#include <wx/dialog.h>

class eImportTreeView;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

class eImportCANXDialog : public wxDialog
{
public:
    eImportCANXDialog(wxWindow* parent, const wxString& title, eCanxChoice& choice);

    // Copies the ticks, the bus and the base identifier into the choice: call after OK.
    void storeChoice();

    eImportTree& tree() { return m_tree; }
    eImportTreeView* treeView() const { return m_view; }
    void setFilter(const wxString& text);
    void setShowFrames(bool show);
    void selectAll(bool checked);
    bool isOkEnabled() const;

private:
    void fillTree();
    void updateOkButton();

    eCanxChoice& m_choice;
    eImportTree m_tree;
    eCanbusIdInput m_baseId;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_bus = nullptr;
    wxSpinCtrl* m_baseSpin = nullptr;
    wxChoice* m_idType = nullptr;
    wxCheckBox* m_showFrames = nullptr;
    wxTextCtrl* m_filter = nullptr;
    eImportTreeView* m_view = nullptr;
    wxButton* m_ok = nullptr;
};

// The project tree's import of a ".canx" file: the lowest frame it touched, or -1.
int loadCANXFile(const wxString& path);

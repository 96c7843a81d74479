// The dialog in which the user picks what a CANX import takes: the channels of the file, the bus of all its frames,
// and a base identifier that moves them all.
#pragma once

#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/ImportTree.h"
#include "UI/CanFiles/ImportCanxDialogBase.h"
#include "UI/Properties/CanbusIdInput.h"

class eImportTreeView;

class eImportCANXDialog : public eImportCANXDialogBase
{
public:
    // The tree holds the inputs of the choice's import.
    eImportCANXDialog(wxWindow* parent, const wxString& title, eCanxChoice& choice, eImportTree tree);

    // Copies the ticks, the bus and the base identifier into the choice: call after OK.
    void storeChoice();

    void setMobName(const wxString& name);
    // Bit 29 set for an extended identifier.
    void setBaseId(uint32_t id);
    uint32_t getBaseId() const;
    // 0 for CAN1, 1 for CAN2.
    uint8_t getBus() const;

    eImportTree& tree() { return m_tree; }
    eImportTreeView* treeView() const { return m_view; }
    void setFilter(const wxString& text);
    void setShowFrames(bool show);
    void selectAll(bool checked);
    bool isOkEnabled() const;

private:
    // The bus and the identifier's type.
    void OnChoice(wxCommandEvent& event);
    void OnShowFrames(wxCommandEvent& event) override;
    void OnFilterText(wxCommandEvent& event) override;
    void OnFilterEnter(wxCommandEvent& event) override;
    void OnSelectAll(wxCommandEvent& event) override;
    void OnSelectNone(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    // After the user changed a tick in the list.
    void OnItemChecked();

    void fillTree();
    void updateOkButton();

    eCanxChoice& m_choice;
    eImportTree m_tree;
    eCanbusIdInput m_baseId;
    eImportTreeView* m_view = nullptr;
};

// The project tree's import of a ".canx" file: the lowest frame it touched, or -1. The file is read, and the frames
// built, on a thread of their own behind a progress with Cancel.
int loadCANXFile(const wxString& path);
// The dialog's list of the import's inputs, flat.
eImportTree canxTree(const eCanxImport& import);

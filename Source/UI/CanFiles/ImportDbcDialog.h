// The dialog through which the user takes signals of a DBC file into the device as received frames: the signals
// with their proposed channel names and units, the bus, and the unit mapping rules that translate the units.
#pragma once

#include "Model/CanFiles/DbcImport.h"
#include "Model/CanFiles/ImportTree.h"
#include "UI/CanFiles/ImportDbcDialogBase.h"

#include <memory>

class eImportTreeView;
class wxDataViewEvent;

class eImportDbcDialog : public eImportDbcDialogBase
{
public:
    eImportDbcDialog(wxWindow* parent, const wxString& title);
    ~eImportDbcDialog() override;

    // Reads the file and the last unit mapping file; false, after the reader's message, when it cannot be read.
    bool loadDbc(const wxString& path);
    // The frames of the checked rows, as one undo step: 0 when they were imported, -1 when not.
    int buildReceiveFrames();
    // Once the file is read: the columns hold their names, and the dialog opens as the user last left it, or as wide
    // as the columns need, within the screen.
    void fitToContent();
    // Remembers the dialog's size.
    void EndModal(int code) override;

    eDbcImport& import() { return *m_import; }
    eUnitMap& unitMap() { return m_unitMap; }
    eImportTree& tree() { return m_tree; }
    eImportTreeView* treeView() const { return m_view; }
    void setFilter(const wxString& text);
    void setShowFrames(bool show);
    void setWarningsOnly(bool only);
    void selectAll(bool checked);
    bool isOkEnabled() const;
    bool isAddUnitEnabled() const;

    // The commands of the buttons.
    void addUnit();
    void allUnits();
    void loadUnitMap();
    void clearUnitMap();
    // True when the dialog may close: the map was saved, or the user did not want it saved.
    bool saveUnitMapIfChanged();

private:
    void OnFilterText(wxCommandEvent& event) override;
    void OnFilterEnter(wxCommandEvent& event) override;
    void OnLoadUnitMap(wxCommandEvent& event);
    void OnClearUnitMap(wxCommandEvent& event);
    void OnShowFrames(wxCommandEvent& event) override;
    void OnShowWarningsOnly(wxCommandEvent& event);
    void OnAddUnit(wxCommandEvent& event);
    void OnAllUnits(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event) override;
    void OnSelectNone(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnItemActivated(wxDataViewEvent& event);
    // After the user changed a tick in the list.
    void OnItemChecked();

    void fillTree();
    void translateUnits();
    void updateOkButton();
    void updateAddUnit();
    void addRuleFor(int node);
    void showUnitMapPath();

    wxString m_path;
    std::unique_ptr<eDbcImport> m_import;
    eUnitMap m_unitMap;
    eImportTree m_tree;
    eImportTreeView* m_view = nullptr;
};

// The project tree's import of a ".dbc" file: 0 after an import, -1 otherwise.
int runImportDbcDialog(const wxString& path, wxWindow* parent);
int importDbcFile(const wxString& path);

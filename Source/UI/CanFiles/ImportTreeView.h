// The check list of the import dialogs: an eImportTree shown in a data view, with a check box and text in the first
// column, a warning icon in any column that has one, bold frame rows, Space to tick the selection and Ctrl+C to copy
// the listed names.
#pragma once

#include "Model/CanFiles/ImportTree.h"

#include <wx/dataview.h>

class eImportTreeModel;

class eImportTreeView : public wxDataViewCtrl
{
public:
    struct eColumn
    {
        wxString heading;
        int width;
    };

    // The tree outlives the view.
    eImportTreeView(wxWindow* parent, eImportTree& tree, const std::vector<eColumn>& columns, bool showHeader);
    ~eImportTreeView() override;

    // After the tree was rebuilt: shows its nodes anew, frames expanded, nothing selected.
    void refill();
    // After ticks changed: repaints the check boxes.
    void refreshChecks();
    // Widens each column to hold the widest text of all the tree's rows, shown or not, within that width. Returns the
    // width that the columns and a scroll bar take.
    int fitColumnsToTexts(int widestColumn);

    std::vector<int> selectedNodes() const;
    int nodeOf(const wxDataViewItem& item) const;
    wxDataViewItem itemOf(int node) const;

    // The names to copy for Ctrl+C, in the list's order of copying.
    std::function<wxString()> copyText;
    // After the user changed a tick.
    std::function<void()> onChecked;

private:
    void onKeyDown(wxKeyEvent& event);
    void copyToClipboard();

    eImportTree& m_tree;
    wxObjectDataPtr<eImportTreeModel> m_model;
};

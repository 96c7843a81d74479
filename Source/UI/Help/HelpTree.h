// The project structure as a tree of help entries, which the help editor and the dead items overview both show. An
// item's label ends in "*" while its entry has unsaved edits.
#pragma once

#include "Model/Help/HelpEdits.h"

#include <functional>
#include <wx/treectrl.h>

struct eHelpTreeData : wxTreeItemData
{
    eHelpTreeData(const ePItem& shown) : item(&shown), key{shown.helpFile, shown.helpKey} {}

    const ePItem* item;
    eHelpEntryKey key;
};

class eHelpTree
{
public:
    // The ids of the tree control and of the entry's text beside it, in both windows.
    static constexpr int treeId = 8306;
    static constexpr int textId = 8307;

    eHelpTree(wxTreeCtrl* tree, eHelpEdits& edits, bool withIcons);

    // A tree control as both windows show it: lines and buttons from the top level down, the root hidden.
    static wxTreeCtrl* createControl(wxWindow* parent);

    // Every top-level item of the project structure and all below it; the edits are forgotten.
    void build();
    void updateTreeIcons();
    // After the entry's mark changed: its label, and that of every item that shows the same entry.
    void updateLabel(wxTreeItemId item);

    static eHelpTreeData* dataOf(wxTreeCtrl* tree, wxTreeItemId item);
    eHelpTreeData* dataOf(wxTreeItemId item) const { return dataOf(m_tree, item); }
    // Depth first, parents before children: those whose entries have unsaved edits.
    std::vector<wxTreeItemId> getChangedItems() const;
    // Each changed entry once, in tree order.
    std::vector<wxTreeItemId> changedEntries() const;
    // "Following items were changed: \n" and a line each; empty when nothing changed.
    wxString changedListText() const;

    void forEach(const std::function<void(wxTreeItemId)>& visit) const;
    wxTreeItemId findByName(const wxString& name) const;

private:
    void addTreeItem(const ePItem& item, wxTreeItemId parent);

    wxTreeCtrl* m_tree;
    eHelpEdits& m_edits;
    bool m_withIcons;
};

// The stored body of an entry, without its defaults filled in; empty when it cannot be read.
wxString readStoredHelpBody(const eHelpEntryKey& key);

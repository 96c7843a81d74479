#pragma once

#include "UI/Panes/PaneCatalogue.h"

#include <wx/treectrl.h>

#include <map>

// Shows the pane catalogue, or a filtered part of it, as folders and leaves.
class eMainTreeView : public wxTreeCtrl
{
public:
    explicit eMainTreeView(wxWindow* parent);

    const ePaneCatalogue& catalogue() const { return m_catalogue; }
    void showNodes(const eFilteredCatalogue& nodes);
    // Null for no item.
    const eMainTreeNode* nodeOf(const wxTreeItemId& item) const;

    // Through the rows that are not folded away, stopping at the first and the last.
    void moveSelection(int rows);
    int rowsPerPage() const;

private:
    void buildImageList();

    ePaneCatalogue m_catalogue;
    std::map<wxString, int> m_iconIndexes;
    std::vector<wxTreeItemId> m_items; // By node; invalid while the node is filtered out.
};

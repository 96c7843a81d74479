#pragma once

#include "UI/Panes/PaneTypes.h"

#include <vector>

struct eCGroup;

// A folder, or a leaf that names a pane. A folder comes before its leaves.
struct eMainTreeNode
{
    wxString label;
    wxString icon;
    int parent = -1; // A leaf's folder.
    ePaneId pane;

    bool isFolder() const { return parent < 0; }
};

struct eFilteredCatalogue
{
    std::vector<int> shown; // In the catalogue's order, with the folders of the shown leaves.
    int selected = -1;
};

// Everything that a tile can show with the loaded description: the fixed windows, the settings, text
// log and tables of each top-level group, and the gauge channels.
class ePaneCatalogue
{
public:
    ePaneCatalogue();

    const std::vector<eMainTreeNode>& nodes() const { return m_nodes; }

    // A node matches when its label holds every word, in any case; a text log also when one of its
    // channels' names does. A folder that matches shows all its leaves.
    eFilteredCatalogue filter(const wxString& text) const;

private:
    void addFolder(const wxString& label, const wxString& icon);
    // To the last folder, provided that the type can be built.
    void addPaneItem(const wxString& label, const wxString& icon, const ePaneId& pane);
    void addGroup(const eCGroup& group);
    void addTableItems(const eCGroup& group, const wxString& pathPrefix, const wxString& labelPrefix);
    void addGauges();
    void dropEmptyFolder();

    std::vector<eMainTreeNode> m_nodes;
    int m_lastFolder = -1;
};

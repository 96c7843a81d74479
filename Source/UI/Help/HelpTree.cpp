/*
 * Fills a tree control from the project structure and marks the items whose help entries have
 * unsaved edits. build attaches an eHelpTreeData to each item below the root, and the other
 * methods walk the tree with forEach and read that data back through dataOf. The edits belong to
 * the caller and are held by reference. Several items may show one entry, so entries are compared
 * by key and not by tree item.
 */
#include "UI/Help/HelpTree.h"

#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "UI/wx/IconLibrary.h"

#include <set>

eHelpTree::eHelpTree(wxTreeCtrl* tree, eHelpEdits& edits, bool withIcons)
    : m_tree(tree), m_edits(edits), m_withIcons(withIcons)
{
}

wxTreeCtrl* eHelpTree::createControl(wxWindow* parent)
{
    return new wxTreeCtrl{parent, treeId, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT};
}

void eHelpTree::build()
{
    // This also deletes the data attached to the items, so item ids and data pointers from before
    // a build must not be used after it.
    m_tree->DeleteAllItems();
    m_edits.clear();
    if (m_withIcons)
    {
        wxVector<wxBitmapBundle> treeImages;
        // The order matters: updateTreeIcons uses the number of the help icon as an index into
        // this list, so 0 is the cross, 1 the tick and 2 the question mark.
        for (const char* name : {"cross", "tick", "question"})
            treeImages.push_back(theIconLibrary->getBundle(name));
        m_tree->SetImages(treeImages);
    }
    // The root carries no data and is not visited by forEach, which starts with its children.
    const wxTreeItemId root = m_tree->AddRoot("Test");
    for (const auto& child : theProjectStructure->root.children)
        addTreeItem(*child, root);
    if (m_withIcons)
        updateTreeIcons();
}

void eHelpTree::addTreeItem(const ePItem& item, wxTreeItemId parent)
{
    // The tree control owns the data object, but the data only points to the project item, so the
    // project structure must outlive the tree's items.
    const wxTreeItemId added = m_tree->AppendItem(parent, item.name, -1, -1, new eHelpTreeData{item});
    for (const auto& child : item.children)
        addTreeItem(*child, added);
}

void eHelpTree::forEach(const std::function<void(wxTreeItemId)>& visit) const
{
    // The lambda is held in a std::function so that it can call itself. Each level has its own
    // cookie, which keeps the walk of a child from disturbing that of its parent.
    const std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
             child = m_tree->GetNextChild(parent, cookie))
        {
            visit(child);
            walk(child);
        }
    };
    // A tree that was not built yet has no root, and nothing is visited.
    if (m_tree->GetRootItem().IsOk())
        walk(m_tree->GetRootItem());
}

void eHelpTree::updateTreeIcons()
{
    forEach([&](wxTreeItemId item) {
        if (const eHelpTreeData* data = dataOf(item))
            m_tree->SetItemImage(item, static_cast<int>(helpIconOf(*data->item)));
    });
}

void eHelpTree::updateLabel(wxTreeItemId changed)
{
    const eHelpTreeData* changedData = dataOf(changed);
    if (!changedData)
        return;
    const eHelpEntryKey key = changedData->key;
    const bool isChanged = m_edits.isChanged(key);
    forEach([&](wxTreeItemId item) {
        const eHelpTreeData* data = dataOf(item);
        // The label is made anew from the item's name, so repeated calls never add a second "*".
        if (data && data->key == key)
            m_tree->SetItemText(item, data->item->name + (isChanged ? "*" : ""));
    });
}

eHelpTreeData* eHelpTree::dataOf(wxTreeCtrl* tree, wxTreeItemId item)
{
    // Gives null for an invalid item as well as for one without data, so callers need just one
    // check.
    return item.IsOk() ? dynamic_cast<eHelpTreeData*>(tree->GetItemData(item)) : nullptr;
}

std::vector<wxTreeItemId> eHelpTree::getChangedItems() const
{
    std::vector<wxTreeItemId> changed;
    forEach([&](wxTreeItemId item) {
        if (const eHelpTreeData* data = dataOf(item); data && m_edits.isChanged(data->key))
            changed.push_back(item);
    });
    return changed;
}

std::vector<wxTreeItemId> eHelpTree::changedEntries() const
{
    std::set<eHelpEntryKey> seen;
    std::vector<wxTreeItemId> entries;
    for (wxTreeItemId item : getChangedItems())
    {
        // The data cannot be null here, as getChangedItems leaves out items without it. If items A
        // and B share one changed entry and C has another, the result is A and C.
        if (seen.insert(dataOf(item)->key).second)
            entries.push_back(item);
    }
    return entries;
}

wxString eHelpTree::changedListText() const
{
    const std::vector<wxTreeItemId> changed = getChangedItems();
    if (changed.empty())
        return {};
    wxString text = "Following items were changed: \n";
    for (wxTreeItemId item : changed)
        text += m_tree->GetItemText(item) + "\n";
    return text;
}

wxTreeItemId eHelpTree::findByName(const wxString& name) const
{
    wxTreeItemId found;
    forEach([&](wxTreeItemId item) {
        const eHelpTreeData* data = dataOf(item);
        // The walk cannot be stopped early, so later matches are passed over and the first in tree
        // order stays. Without a match the returned id is invalid.
        if (!found.IsOk() && data && data->item->name == name)
            found = item;
    });
    return found;
}

wxString readStoredHelpBody(const eHelpEntryKey& key)
{
    eHelpEntryTexts texts;
    theHelpDatabase->readEntryFromFile(texts, key.file, key.id, false);
    return texts.body;
}

/*
 * Builds the settings tree in a fixed order: old items go, scopes are expanded, pin tables are
 * filled, then rules are bound and evaluated. The evaluation list and the output selectors point
 * into the items and share their lifetime. Items of the pin tables are not below the root, so
 * binding and searching do not reach them.
 */
#include "Model/Description/ProjectStructure.h"

#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/ProjectItemBuilder.h"

namespace
{
bool isSettingsScope(const eCScope& scope)
{
    // "Resources" is expanded into the pin tables instead.
    return scope.name != "Elements" && scope.name != "Resources" && scope.name != "Custom";
}

// Depth first, a parent before its children, so the first match in tree order wins. On success
// `path` keeps the ancestors without the item found; on failure each call removes what it added.
ePItem* findBelow(ePItem& parent, const wxString& key, bool byHelpKey, std::vector<ePItem*>& path)
{
    path.push_back(&parent);
    for (const auto& child : parent.children)
    {
        if ((byHelpKey ? child->helpKey : child->name) == key)
            return child.get();
        if (ePItem* found = findBelow(*child, key, byHelpKey, path))
            return found;
    }
    path.pop_back();
    return nullptr;
}
}

eProjectStructure::eProjectStructure()
{
    root.name = "ROOT";
}

void eProjectStructure::clear()
{
    // The plain pointers go before the items they point to.
    m_evaluationList.clear();
    outputSelectors.clear();
    inputs = {};
    outputs = {};
    root.children.clear();
}

void eProjectStructure::build()
{
    clear();
    eProjectItemBuilder builder{outputSelectors};
    for (const auto& node : theConfigTree->scopes)
    {
        if (isSettingsScope(*node))
            root.children.push_back(builder.buildScope(*node));
    }
    buildResourceTables(builder);

    // Rules may read other scopes, so they are bound once all items stand.
    for (const auto& scope : root.children)
        bindRules(*scope, static_cast<ePScope&>(*scope).flags, scope->configNode->id, "scope");
    evaluateControlRules();
}

void eProjectStructure::bindRules(ePItem& instance, eStructFlags& flags, const wxString& path, const wxString& kindWord)
{
    // Entered before descending, so outer rules are evaluated before those of the structures
    // within.
    m_evaluationList.push_back(&flags);
    linkItems(instance, flags, path);
    flags.linkInputsByPath(root, path);
    flags.reportUnlinked(kindWord, instance.configNode->id);
}

void eProjectStructure::linkItems(ePItem& parent, eStructFlags& flags, const wxString& path)
{
    for (const auto& child : parent.children)
    {
        // A structure is itself governed by the surrounding rules, but its contents by its own.
        // Its path grows by its id: "a" and "b" give "a/b".
        flags.linkNode(*child, *child->configNode);
        if (auto* structure = dynamic_cast<ePStructure*>(child.get()))
            bindRules(*structure, structure->flags, path + "/" + structure->configNode->id, "struct");
        else
            linkItems(*child, flags, path);
    }
}

void eProjectStructure::evaluateControlRules()
{
    for (eStructFlags* rules : m_evaluationList)
        rules->evaluate();
}

ePItem* eProjectStructure::findScope(const wxString& name) const
{
    for (const auto& scope : root.children)
    {
        if (scope->name.IsSameAs(name, false))
            return scope.get();
    }
    return nullptr;
}

ePItem* eProjectStructure::findItem(const wxString& scopeName, const wxString& key, std::vector<ePItem*>& path,
                                    bool byHelpKey) const
{
    path.clear();
    ePItem* scope = findScope(scopeName);
    // The scope itself is returned with an empty path; an unknown scope gives null.
    if (!scope || scope->name.Lower() == key || scope->helpKey == key)
        return scope;
    return findBelow(*scope, key, byHelpKey, path);
}

ePItem* eProjectStructure::findItemByPath(const wxString& path, bool matchGroups)
{
    return ::findItemByPath(root, path, matchGroups);
}

/*
 * Builds the tree of scopes from the description and finds tables in it by path or by index.
 * parse() handles the scopes in document order; each one registers its log group, lets the builder
 * append variables and tables to the memory map, and then records the ranges that it filled. Both
 * table searches go down the tree recursively. A structure's nodes hold table numbers relative to
 * an instance, so the searches add up a tableBase on the way.
 */
#include "Model/Description/ConfigTreeStructure.h"

#include "Common/Text.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Description/StructLayoutBuilder.h"
#include "Model/Image/MemoryMap.h"

#include <wx/log.h>

#include <algorithm>
#include <span>

namespace
{
// Descends into every child that does not match, so groups and the like need no place in a path.
eConfigTablePath findTableBelow(const eCGroup& node, int tableBase, std::span<const wxString> parts,
                                const wxString& text)
{
    if (parts.empty())
        return {};
    for (const auto& child : node.children)
    {
        eConfigTablePath found;
        if (child->id != parts.front())
        {
            if (!child->children.empty())
                found = findTableBelow(*child, tableBase, parts, text + " " + child->name);
        }
        else if (const auto* table = dynamic_cast<const eCTable*>(child.get()))
            return parts.size() == 1 ? eConfigTablePath{text + " " + table->name, table, tableBase} : found;
        else if (const auto* variable = dynamic_cast<const eCVariable*>(child.get());
                 variable && variable->item->isStruct())
        {
            // One path part is used up and the instance's base is added: with a base of 40 and a
            // firstTable of 2, tableIndex() gives 42. With no parts left the call returns an empty
            // result, so a path that ends at a structure finds no table.
            found = findTableBelow(variable->item->getStruct()->scope, tableBase + variable->item->tableBase,
                                   parts.subspan(1), text + " " + child->name);
        }
        // Without a hit the search goes on with the next sibling, so an equal id in another group
        // can still match.
        if (found.table)
            return found;
    }
    return {};
}

// As findTableBelow, by the table's index: the sub-tables of a table share its caption.
wxString findCaptionBelow(const eCGroup& node, int tableBase, int tableIndex, const wxString& text)
{
    for (const auto& child : node.children)
    {
        const wxString caption = text + " " + child->name;
        if (const auto* table = dynamic_cast<const eCTable*>(child.get()))
        {
            // With base 10, firstTable 4 and three sub-tables, the indexes 14 to 16 give this
            // caption. A count of 0 still covers the first table.
            const int first = tableBase + table->firstTable;
            if (tableIndex >= first && tableIndex < first + std::max(table->subTableCount, 1))
                return caption;
        }
        else if (const auto* variable = dynamic_cast<const eCVariable*>(child.get());
                 variable && variable->item->isStruct())
        {
            if (wxString found = findCaptionBelow(variable->item->getStruct()->scope,
                                                  tableBase + variable->item->tableBase, tableIndex, caption);
                !found.empty())
                return found;
        }
        else if (!child->children.empty())
        {
            if (wxString found = findCaptionBelow(*child, tableBase, tableIndex, caption); !found.empty())
                return found;
        }
    }
    return {};
}
}

wxString eConfigTreeStructure::findCaptionOfTable(int tableIndex) const
{
    for (const auto& scope : scopes)
    {
        if (wxString found = findCaptionBelow(*scope, 0, tableIndex, scope->name); !found.empty())
            return found;
    }
    return {};
}

void eConfigTreeStructure::parse(const wxXmlNode& root, eStructLayoutBuilder& builder)
{
    wxLogStatus("Start parsing ConfigTreeStructure");
    clear();
    for (const wxXmlNode* configuration : xmlChildren(&root, "configuration"))
    {
        for (const wxXmlNode* scope : xmlChildren(configuration, "scope"))
            parseScope(*scope, builder);
    }
}

void eConfigTreeStructure::parseScope(const wxXmlNode& element, eStructLayoutBuilder& builder)
{
    eCScope& node = *scopes.emplace_back(std::make_unique<eCScope>());
    node.name = getXmlAttr(&element, "name");
    node.id = getXmlAttr(&element, "id");
    node.icon = getXmlAttr(&element, "icon", "category_" + node.id);
    if (node.name.empty())
        debugWarning("Attribute 'name' is not defined.");
    if (node.id.empty())
        debugWarning("Attribute 'id' is not defined for node \"%ls\".", node.name);

    // Registered before instantiate(), since both the builder and the scope record need the
    // returned value.
    eLogGroupDef group;
    group.name = node.name;
    group.icon = node.icon;
    group.prefix = node.id + "/";
    builder.logGroup = theLogMap->addLogGroup(std::move(group));

    // The sizes before and after instantiate() bound what this scope adds: growing from 120 to 150
    // variables gives 120 to 149, with endVariable one past the last. Nothing else may append in
    // between.
    eMapScope scope{.name = node.id,
                    .firstVariable = static_cast<int>(theMemoryMap->variables.size()),
                    .firstTable = static_cast<int>(theMemoryMap->tables.size()),
                    .logGroup = builder.logGroup};
    builder.instantiate(element, {node, nullptr, node, node.name, node.id});
    scope.endVariable = static_cast<int>(theMemoryMap->variables.size());
    scope.endTable = static_cast<int>(theMemoryMap->tables.size());
    theMemoryMap->addScope(scope);
}

void eConfigTreeStructure::clear()
{
    scopes.clear();
}

eConfigTablePath eConfigTreeStructure::findNodeByPath(const wxString& path) const
{
    const std::vector<wxString> parts = splitAndTrim(path, '/');
    for (const auto& scope : scopes)
    {
        if (parts.empty() || scope->id != parts.front())
            continue;
        // Scopes may share an id: the search goes on when the first one with it does not hold the
        // table.
        if (eConfigTablePath found = findTableBelow(*scope, 0, std::span{parts}.subspan(1), scope->name); found.table)
            return found;
    }
    return {};
}

// The node belongs to `scopes`, so the pointer ends with clear() or the next parse().
const eCScope* eConfigTreeStructure::findScopeByName(const wxString& displayName) const
{
    for (const auto& scope : scopes)
    {
        if (scope->name == displayName)
            return scope.get();
    }
    return nullptr;
}

#include "Model/Upgrade/UnplacedValues.h"

#include "Common/Xml.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Upgrade/EditInterpreter.h"

#include <functional>
#include <set>
#include <vector>

namespace
{

// Every path of the project document under which the loaded description reads a setting or a table.
class eStoredPaths
{
public:
    eStoredPaths()
    {
        for (const eMapScope& scope : theMemoryMap->scopes)
        {
            for (int index = scope.firstVariable; index < scope.endVariable; ++index)
                addItem(scope.name, theMemoryMap->variables[index]);
            for (int index = scope.firstTable; index < scope.endTable; ++index)
                addTable(scope.name, theMemoryMap->tables[index]);
        }
    }

    bool has(const wxString& path) const { return m_paths.contains(path); }

private:
    void addTable(const wxString& parent, const eMapTable& definition)
    {
        if (definition.depth == 0)
            m_paths.insert(parent + "/" + definition.fullId);
    }

    void addItem(const wxString& parent, const eMapItem& item)
    {
        const bool isInArray = item.id != item.fullId;
        wxString path = parent + "/" + item.fullId;
        // An array is written as a whole; its items are read by their number.
        if (isInArray)
        {
            m_paths.insert(path);
            path << item.arrayIndex + 1;
        }
        if (!item.isStruct())
        {
            m_paths.insert(path);
            return;
        }
        m_paths.insert(path + "/^");
        for (const eStructDef* structure = item.getStruct(); structure; structure = structure->getBase())
        {
            for (const eMapItem& field : structure->fields)
                addItem(path, field);
            for (const eMapTable& definition : structure->tables)
                addTable(path, definition);
        }
    }

    std::set<wxString> m_paths;
};

// Where a value stood before the steps. Only for the load: the attribute is gone before the document is read.
constexpr const char* oldPathAttribute = "upgradedFrom";

using eValueVisitor = std::function<void(wxXmlNode& value, const wxString& path)>;

// Each setting and table of the document with its path; the items of an array by their number.
void forEachValue(wxXmlNode& node, const wxString& path, const eValueVisitor& visit)
{
    const wxString& kind = node.GetName();
    if (kind == "table" || (kind == "variable" && node.HasAttribute("value") && !node.GetChildren()))
        return visit(node, path);
    if (kind == "arrayVariable")
    {
        int number = 0;
        for (wxXmlNode* item : xmlChildren(&node, "item"))
        {
            const wxString itemPath = path + wxString::Format("%d", ++number);
            for (wxXmlNode* child : xmlChildren(item))
                forEachValue(*child, itemPath + "/" + getXmlAttr(child, "id"), visit);
        }
        return;
    }
    if (kind != "variable" && kind != "scope")
        return;
    for (wxXmlNode* child : xmlChildren(&node))
        forEachValue(*child, path + "/" + getXmlAttr(child, "id"), visit);
}

// A scope that the description lacks is named as a whole by the reader.
void forEachValueOfKnownScopes(wxXmlNode* scopes, const eValueVisitor& visit)
{
    for (wxXmlNode* scope : xmlChildren(scopes, "scope"))
    {
        const wxString name = getXmlAttr(scope, "id");
        if (!theMemoryMap->findScope(name))
            continue;
        for (wxXmlNode* child : xmlChildren(scope))
            forEachValue(*child, name + "/" + getXmlAttr(child, "id"), visit);
    }
}

}

void markOldValues(wxXmlNode* scopes)
{
    if (scopes)
        forEachValueOfKnownScopes(
            scopes, [](wxXmlNode& value, const wxString& path) { setXmlAttr(&value, oldPathAttribute, path); });
}

void dropUnplacedValues(eProjectConversion& conversion, wxXmlNode* scopes)
{
    if (!scopes)
        return;
    const eStoredPaths stored;
    // A copy that arrives is enough; each old value is named once, in the order of the document.
    std::set<wxString> arrived;
    std::vector<std::pair<wxXmlNode*, wxString>> unplaced;
    forEachValueOfKnownScopes(scopes, [&](wxXmlNode& value, const wxString& path) {
        if (!value.HasAttribute(oldPathAttribute))
            return;
        const wxString oldPath = value.GetAttribute(oldPathAttribute);
        value.DeleteAttribute(oldPathAttribute);
        // What no step moved keeps the silence of any name that the description lacks.
        if (path == oldPath || stored.has(path))
            arrived.insert(oldPath);
        else
            unplaced.emplace_back(&value, oldPath);
    });
    std::set<wxString> named;
    for (const auto& [node, oldPath] : unplaced)
    {
        if (!arrived.contains(oldPath) && named.insert(oldPath).second)
        {
            const char* format = node->GetName() == "table" ? "Table '%s' no longer exists. Dropped."
                                                            : "Setting '%s' no longer exists. Dropped.";
            conversion.addNote(wxString::Format(format, oldPath));
        }
        deleteXmlNode(node);
    }
}

wxString oldPathOfValue(const wxXmlNode& value, const wxString& path)
{
    return value.GetAttribute(oldPathAttribute, path);
}

/*
 * Resolves slash-separated paths to nodes of a project document, and edits or extends the tree
 * there. Lookups go through findProjectNode, which walks down one component at a time and lets
 * findComponent pick the child or the numbered array item. Moves and copies check both ends before
 * they touch the tree, and a recorded move or a rename also reports the path change to the
 * eProjectConversion. The builders share addChild, which accepts a null parent, so they can be
 * called on the result of a lookup that found nothing.
 */
#include "Model/Project/ProjectXml.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Project/ProjectConversion.h"

namespace
{

// The item that a component such as "coolantFan2" names; null when the array has too few.
wxXmlNode* findArrayItem(const wxXmlNode* array, const wxString& arrayId, const wxString& component)
{
    // For "coolantFan2" this is 10, so the id part is "coolantFan" and the number is 2. If all
    // characters are digits, npos + 1 wraps to 0 and the id part is empty.
    const size_t digitsStart = component.find_last_not_of(L"0123456789") + 1;
    int number = 0;
    if (component.compare(0, digitsStart, arrayId) != 0 || !tryParseInt(component.substr(digitsStart), number))
        return nullptr;
    const std::vector<wxXmlNode*> items = xmlChildren(array);
    // Numbers count from 1 and the vector from 0, so 2 gives items[1]; 0 and numbers past the end
    // give null.
    return number >= 1 && number <= std::ssize(items) ? items[number - 1] : nullptr;
}

wxXmlNode* findComponent(const wxXmlNode* parent, const wxString& component, bool isLast, eChannelNodes channels)
{
    const wxString idName = L"id";
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext())
    {
        const wxString& kind = child->GetName();
        const wxString id = getXmlAttr(child, idName);
        if (kind == L"arrayVariable")
        {
            // Items are tried before the array itself. The array matches only as the last
            // component, since a path goes on below an array only through a numbered item.
            if (wxXmlNode* item = findArrayItem(child, id, component))
                return item;
            if (isLast && id == component)
                return child;
        }
        else if (id == component && (kind == L"scope" || kind == L"variable" || kind == L"table" ||
                                     (kind == L"channel" && channels == eChannelNodes::included)))
        {
            return child;
        }
    }
    return nullptr;
}

bool isMovable(const wxXmlNode* node)
{
    const wxString& kind = node->GetName();
    const bool isSingleValue = (kind == "variable" || kind == "channel") && !node->GetChildren();
    // An `item` is none of these kinds, so a single array element cannot be moved or copied by
    // itself.
    return (isSingleValue || kind == "table" || kind == "arrayVariable") && !getXmlAttr(node, "id").empty();
}

bool isWithin(const wxXmlNode* node, const wxXmlNode* ancestor)
{
    while (node && node != ancestor)
        node = node->GetParent();
    return node != nullptr;
}

wxString withNumber(wxString pattern, unsigned number)
{
    pattern.Replace("$", wxString::Format("%u", number));
    return pattern;
}

wxXmlNode* addChild(wxXmlNode* parent, const wxString& name, eXmlAttributes attributes)
{
    return parent ? addXmlChild(parent, name, attributes) : nullptr;
}

}

wxString parentProjectPath(const wxString& path)
{
    // A path without "/" gives an empty parent path, which findProjectNode resolves to the root.
    return path.BeforeLast('/');
}

wxString lastProjectPathId(const wxString& path)
{
    return path.AfterLast('/');
}

wxXmlNode* findProjectNode(const wxString& path, wxXmlNode* root, eChannelNodes channels)
{
    wxXmlNode* node = root;
    for (size_t start = 0; node && start < path.length();)
    {
        // In "fan/duty" the component "fan" ends at 3 and "duty" at 8, where min turns npos into
        // the length. A trailing "/" is ignored: in "fan/" the component "fan" already counts as
        // the last.
        const size_t end = std::min(path.find('/', start), path.length());
        node = findComponent(node, path.substr(start, end - start), end + 1 >= path.length(), channels);
        start = end + 1;
    }
    return node;
}

bool moveProjectNode(eProjectConversion& conversion, wxXmlNode* root, const wxString& oldPath, const wxString& newPath,
                     eMoveMode mode)
{
    const bool isRecorded = mode == eMoveMode::recorded;
    const wxString parentPath = parentProjectPath(newPath);
    const wxString newId = lastProjectPathId(newPath);
    wxXmlNode* node = findProjectNode(oldPath, root, isRecorded ? eChannelNodes::included : eChannelNodes::skipped);
    wxXmlNode* parent = node ? findProjectNode(parentPath, root) : nullptr;
    // The checks come before the first change, so a refused move leaves the tree as it was. A node
    // must not move below itself, as that would cut it off from the root in a loop.
    if (!parent || !isMovable(node) || isWithin(parent, node))
        return false;

    reparentXmlNode(node, parent);
    setXmlAttr(node, "id", newId);
    // A move of "boost" to "gate/^" is recorded as "boost" to "gate", so the recorded target is
    // the structure itself.
    if (isRecorded)
        conversion.addPathRename(oldPath, newId == "^" ? parentPath : newPath);
    return true;
}

bool moveNumberedChannels(eProjectConversion& conversion, wxXmlNode* root, const wxString& oldPattern,
                          const wxString& newPattern, unsigned count)
{
    if (oldPattern.StartsWith("$") || newPattern.StartsWith("$"))
        return false;
    // The channel with number 1 decides for the family: when it is missing or no channel, nothing
    // moves. Later numbers may be absent, as the result of each move is dropped and the function
    // still returns true.
    const wxXmlNode* first = findProjectNode(withNumber(oldPattern, 1), root, eChannelNodes::included);
    if (!first || first->GetName() != "channel")
        return false;
    for (unsigned n = 1; n <= count; ++n)
        moveProjectNode(conversion, root, withNumber(oldPattern, n), withNumber(newPattern, n), eMoveMode::recorded);
    return true;
}

bool copyProjectNode(wxXmlNode* root, const wxString& oldPath, const wxString& newPath, eChannelNodes channels)
{
    const wxXmlNode* node = findProjectNode(oldPath, root, channels);
    wxXmlNode* parent = findProjectNode(parentProjectPath(newPath), root);
    if (!node || !parent || !isMovable(node))
        return false;

    // The copy takes the attributes and children along but has no parent yet; AddChild hands it to
    // the tree, which then owns it.
    auto* copy = new wxXmlNode(*node);
    setXmlAttr(copy, "id", lastProjectPathId(newPath));
    parent->AddChild(copy);
    return true;
}

bool renameProjectNode(eProjectConversion& conversion, wxXmlNode* root, const wxString& path, const wxString& newId,
                       eChannelNodes channels)
{
    if (!setProjectNodeId(path, root, channels, newId))
        return false;
    // The old id is cut from the end and the new one put in its place: "fan/duty" with newId
    // "rate" becomes "fan/rate".
    conversion.addPathRename(path, path.Left(path.length() - lastProjectPathId(path).length()) + newId);
    return true;
}

bool setProjectNodeId(const wxString& path, wxXmlNode* root, eChannelNodes channels, const wxString& newId)
{
    wxXmlNode* node = findProjectNode(path, root, channels);
    return node && setXmlAttr(node, "id", newId);
}

bool deleteProjectNode(const wxString& path, wxXmlNode* root, eChannelNodes channels)
{
    return deleteXmlNode(findProjectNode(path, root, channels));
}

bool deleteXmlNode(wxXmlNode* element)
{
    if (!element || !element->GetParent())
        return false;
    // RemoveChild only unlinks the node, so it must be deleted as well. Its children go with it,
    // and pointers to them are no longer valid.
    element->GetParent()->RemoveChild(element);
    delete element;
    return true;
}

void reparentXmlNode(wxXmlNode* node, wxXmlNode* parent)
{
    // The node must be unlinked first, as it holds only one parent and one next sibling; added
    // while still linked, it would break the old list. It needs a parent, so the root cannot be
    // passed.
    node->GetParent()->RemoveChild(node);
    parent->AddChild(node);
}

void forEachStoredValue(const wxXmlNode& node, const wxString& path,
                        const std::function<void(const wxXmlNode& value, const wxString& path)>& visit)
{
    const wxString& kind = node.GetName();
    if (kind == "table" || kind == "arrayVariable" || (kind == "variable" && node.HasAttribute("value")))
        return visit(node, path);
    if (kind != "variable" && kind != "scope")
        return;
    // Each level adds its id: from "idle", a child "target" is visited as "idle/target".
    for (const wxXmlNode* child : xmlChildren(&node))
        forEachStoredValue(*child, path + "/" + getXmlAttr(child, "id"), visit);
}

bool readProjectIntAttr(wxXmlNode* root, const wxString& path, const wxString& attribute, int& out)
{
    return tryGetXmlAttrInt(findProjectNode(path, root), attribute, &out);
}

bool convertProjectIntAttr(wxXmlNode* root, const wxString& path, const wxString& attribute,
                           const eValueConverter& converter)
{
    wxXmlNode* node = findProjectNode(path, root);
    int value = 0;
    if (!tryGetXmlAttrInt(node, attribute, &value))
        return false;
    // The converter changes the value in place. It runs only when the attribute was read as an
    // integer, so other text stays untouched.
    converter(value);
    setXmlAttr(node, attribute, intToString(value));
    return true;
}

wxXmlNode* addScope(wxXmlNode* parent, const wxString& id)
{
    return addChild(parent, "scope", {{"id", id}});
}

wxXmlNode* addVariable(wxXmlNode* parent, const wxString& id, const wxString& type)
{
    return addChild(parent, "variable", {{"id", id}, {"type", type}});
}

wxXmlNode* addValueVariable(wxXmlNode* parent, const wxString& id, const wxString& value)
{
    return addChild(parent, "variable", {{"id", id}, {"value", value}});
}

wxXmlNode* addIntValueVariable(wxXmlNode* parent, const wxString& id, int value)
{
    return addValueVariable(parent, id, intToString(value));
}

wxXmlNode* addTypedValueVariable(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& value)
{
    return addChild(parent, "variable", {{"id", id}, {"value", value}, {"type", type}});
}

wxXmlNode* addArrayVariable(wxXmlNode* parent, const wxString& id, const wxString& type)
{
    wxXmlNode* array = addChild(parent, "arrayVariable", {{"id", id}});
    if (array && !type.empty())
        array->AddAttribute("type", type);
    return array;
}

wxXmlNode* addArrayItem(wxXmlNode* array)
{
    // An item gets no id: its place among the items is its number, so items must be added in
    // order.
    return addChild(array, "item", {});
}

wxXmlNode* addValueItem(wxXmlNode* array, const wxString& value)
{
    return addChild(array, "item", {{"value", value}});
}

wxXmlNode* addUArrayVariable(wxXmlNode* parent, const wxString& id, const wxString& type)
{
    // findComponent matches neither this kind nor `uvariable`, so path lookups do not find these
    // elements.
    return addChild(parent, "uarrayVariable", {{"id", id}, {"type", type}});
}

wxXmlNode* addUVariable(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& value)
{
    return addChild(parent, "uvariable", {{"id", id}, {"value", value}, {"type", type}});
}

wxXmlNode* addValueUVariable(wxXmlNode* parent, const wxString& id, const wxString& value)
{
    return addChild(parent, "uvariable", {{"id", id}, {"value", value}});
}

wxString readUVariableValue(const wxXmlNode* element, const wxString& id, const wxString& defaultText)
{
    return getXmlAttr(findXmlChildById(element, "uvariable", id), "value", defaultText);
}

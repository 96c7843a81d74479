#include "Model/Description/ProjectItem.h"

#include "Model/Description/ConfigNode.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MapItem.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace
{
// The item of that id among what `container` holds itself, however deep in groups.
ePItem* findMember(const ePItem& container, const wxString& id, bool instancesOnly, bool matchGroups)
{
    for (const auto& child : container.children)
    {
        const bool isInstance = dynamic_cast<ePScope*>(child.get()) || dynamic_cast<ePStructure*>(child.get());
        if (child->configNode->id == id)
        {
            const eCKind kind = child->configNode->getKind();
            if (isInstance || (!instancesOnly && kind != eCKind::Master && (kind != eCKind::Group || matchGroups)))
                return child.get();
        }
        if (ePItem* found = isInstance ? nullptr : findMember(*child, id, instancesOnly, matchGroups))
            return found;
    }
    return nullptr;
}
}

ePItem::ePItem(const eCGroup& node) : name(node.name), configNode(&node) {}

ePItem::~ePItem()
{
    for (eIBoundProperty* property : m_boundProperties)
        property->onItemDestroyed();
}

bool ePItem::isWithinCount() const
{
    return !countLimit || elementIndex < countLimit->getRawValueAt(0);
}

void ePItem::setRuleState(bool state)
{
    if (state == ruleState)
        return;
    ruleState = state;
    for (eIBoundProperty* property : m_boundProperties)
        property->onItemRuleStateChanged();
}

void ePItem::setHelp(const wxString& file, const wxString& key, const std::vector<wxString>& keyStack)
{
    helpFile = file;
    helpKey.clear();
    for (const wxString& outer : keyStack)
    {
        if (outer != key)
            helpKey << outer << '/';
    }
    helpKey << key;
}

const wxString& ePItem::helpText() const
{
    if (theHelpDatabase)
        theHelpDatabase->parseReadDocument(helpFile);
    return m_helpText;
}

void ePItem::addBoundProperty(eIBoundProperty* property)
{
    if (std::ranges::find(m_boundProperties, property) == m_boundProperties.end())
        m_boundProperties.push_back(property);
}

void ePItem::removeBoundProperty(eIBoundProperty* property)
{
    std::erase(m_boundProperties, property);
}

int32_t ePProperty::getRawValue() const
{
    return item->getRawValueAt(base);
}

eResourceType ePProperty::getResourceType() const
{
    const eParamList* list = item->getParamList();
    return list ? list->resourceType : eResourceType::none;
}

bool ePProperty::isOutputSelector() const
{
    return getResourceType() == eResourceType::output;
}

void ePProperty::addDependent(eStructFlags* rules)
{
    dependents.push_back(rules);
}

void ePProperty::onValueChanged()
{
    for (eIBoundProperty* property : m_boundProperties)
        property->onItemValueChanged();
    for (eStructFlags* rules : dependents)
        rules->evaluate();
}

ePItem* findItemByPath(ePItem& root, const wxString& path, bool matchGroups)
{
    std::vector<ePItem*> trail{&root};
    for (wxStringTokenizer parts{path, "/"}; parts.HasMoreTokens();)
    {
        const wxString part = parts.GetNextToken();
        if (part == "..")
            trail.pop_back();
        else if (part != ".")
            trail.push_back(findMember(*trail.back(), part, parts.HasMoreTokens(), matchGroups));
        if (trail.empty() || !trail.back())
            return nullptr;
    }
    return trail.size() > 1 ? trail.back() : nullptr;
}

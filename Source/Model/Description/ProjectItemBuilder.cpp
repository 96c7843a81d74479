/*
 * Expands configuration nodes into a tree of owned items by recursion: buildChildren picks a
 * builder for each node kind, and structures and single channels lead back into it. The eInstance
 * passed down says for which structure instance the nodes are expanded, through its address,
 * channel ids and table index. The help file and the stack of help keys are shared state, so
 * buildScope sets the file before it descends and clears it afterwards. Output selectors are
 * collected as plain pointers into the items, so that list must not outlive them.
 */
#include "Model/Description/ProjectItemBuilder.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MemoryMap.h"

namespace
{
// The device password has its own dialogs.
constexpr const char* hiddenGroupId = "passwordProtection";

template <typename Item>
Item& append(ePItem& parent, std::unique_ptr<Item> item)
{
    // The reference is taken before the move, but it stays good: only the owning pointer moves,
    // the item keeps its place on the heap even when the vector grows.
    Item& appended = *item;
    parent.children.push_back(std::move(item));
    return appended;
}

const eMapItem* findCountLimit(const eMapItem& item)
{
    return item.countLimitId.empty() ? nullptr : &theMemoryMap->findVarChecked(item.countLimitId);
}

// The class gives the first id in the holding instance and the slot counts on from there: 40 and
// slot 3 give channel 43.
uint16_t channelOf(const eCChannel& node, const eInstance& holder)
{
    return node.hasChannel ? holder.channelIds[node.channelClass] + node.channelSlot : ePItem::noOwnChannel;
}

// An empty text leaves the setting of the item's description in force. The unit has a flag
// instead, so that an empty unit can also replace a given one.
void applyOverride(ePProperty& property, const eOverrideVariable& entry)
{
    if (!entry.type.empty())
        property.paramListOverride = theMemoryMap->findParamListIndex(entry.type);
    if (entry.hasUnit)
        property.unitOverride = entry.unit;
    if (!entry.min.empty())
        property.minOverride = parseInt(entry.min, 0);
    if (!entry.max.empty())
        property.maxOverride = parseInt(entry.max, 100);
    if (!entry.divider.empty())
        property.dividerOverride = parseDouble(entry.divider, 1);
    if (!entry.name.empty())
        property.name = entry.name;
}
}

std::unique_ptr<ePScope> eProjectItemBuilder::buildScope(const eCScope& node)
{
    // The key is the description's, and must not lead out of the folder.
    m_helpFile = theHelpDatabase
                     ? theHelpDatabase->scopeDocumentPath(node.getHelpKey())
                     : joinPath(resourcePath("Help/Content"), safePathComponent(node.getHelpKey()) + ".xml");
    // The node is passed twice: as the group that the item stands for, and as the control block
    // its flags are made from.
    auto scope = std::make_unique<ePScope>(node, node);
    scope->icon = node.icon;
    setHelp(*scope, node.getHelpKey());
    buildChildren(*scope, node, {});
    // Structures built later through buildVariable alone, such as those of the pin tables, must
    // not inherit the help file of the last scope.
    m_helpFile.clear();
    return scope;
}

void eProjectItemBuilder::buildChildren(ePItem& parent, const eCGroup& node, const eInstance& holder)
{
    for (const auto& child : node.children)
    {
        switch (child->getKind())
        {
        case eCKind::Variable:
        {
            // The key is pushed before the variable is built, so its own help and that of
            // everything below it see it on the stack. Cutting the stack back to the old size
            // works whether or not a key was pushed.
            const size_t outerKeys = m_helpKeyStack.size();
            if (!child->id.empty())
                m_helpKeyStack.push_back(child->getHelpKey());
            // For a structure, buildVariable has already added the contents of its definition. The
            // children of the node itself follow after them, still with the outer holder, and the
            // overrides do not reach them.
            buildChildren(append(parent, buildVariable(static_cast<eCVariable&>(*child), holder)), *child, holder);
            m_helpKeyStack.resize(outerKeys);
            break;
        }
        case eCKind::Table: buildTable(parent, static_cast<eCTable&>(*child), holder); break;
        case eCKind::Channel:
            // A structure's own channel gets no item; buildStructure stores its number in the
            // structure.
            if (child->id != ownChannelId)
                buildChannel(parent, static_cast<eCChannel&>(*child), holder);
            break;
        case eCKind::Group:
            if (child->id != hiddenGroupId)
            {
                ePGroup& group = append(parent, std::make_unique<ePGroup>(*child));
                setHelp(group, child->getNameKey());
                buildChildren(group, *child, holder);
            }
            break;
        case eCKind::Master: append(parent, std::make_unique<ePMaster>(*child)); break;
        case eCKind::Scope: break;
        }
    }
}

std::unique_ptr<ePItem> eProjectItemBuilder::buildVariable(const eCVariable& node, const eInstance& holder)
{
    if (node.item->isStruct())
        return buildStructure(node, holder);

    auto property = std::make_unique<ePProperty>(node, *node.item, holder.address);
    property->countLimit = findCountLimit(*node.item);
    property->elementIndex = node.item->arrayIndex;
    setHelp(*property, node.getHelpKey());
    if (property->isOutputSelector())
        m_outputSelectors.push_back(property.get());
    return property;
}

std::unique_ptr<ePItem> eProjectItemBuilder::buildStructure(const eCVariable& node, const eInstance& holder)
{
    const eStructDef& def = *node.item->getStruct();
    // The definition is shared by all its instances; what sets this one apart is its address,
    // channels and tables, worked out from the holder's.
    const eInstance instance = node.item->instanceIn(holder);
    auto structure = std::make_unique<ePStructure>(node, *node.item, instance.address, def.controls);
    setHelp(*structure, node.getHelpKey());

    const eCGroup* first = def.scope.children.empty() ? nullptr : def.scope.children.front().get();
    // The own channel is recognised only as the first child of the definition's scope; otherwise
    // the structure keeps noOwnChannel.
    if (first && first->getKind() == eCKind::Channel && first->id == ownChannelId)
        structure->channel = channelOf(static_cast<const eCChannel&>(*first), instance);
    buildChildren(*structure, def.scope, instance);

    // Applied once the children stand, and to the items instead of the shared definition, so other
    // instances keep their values. Only direct children are compared.
    for (const eOverrideVariable& entry : node.item->overrides)
    {
        for (const auto& child : structure->children)
        {
            if (auto* property = dynamic_cast<ePProperty*>(child.get()); property && property->item->id == entry.id)
                applyOverride(*property, entry);
        }
    }
    return structure;
}

void eProjectItemBuilder::buildTable(ePItem& parent, const eCTable& node, const eInstance& holder)
{
    ePTable& table = append(parent, std::make_unique<ePTable>(node));
    // The node counts from the holder's first table: 12 and 2 give index 14.
    table.table = holder.tableIndex + node.firstTable;
    table.channel = channelOf(node, holder);
    setHelp(table, node.getHelpKey());
}

void eProjectItemBuilder::buildChannel(ePItem& parent, const eCChannel& node, const eInstance& holder)
{
    const uint16_t firstId = channelOf(node, holder);
    const eChannelDef& def = theLogMap->getChannelDef(firstId);
    if (def.hidden)
        return;

    const eMapItem* countLimit = findCountLimit(def);
    // A count of 0 means a plain channel, which still gets one item; a count of 3 gives three.
    for (int element = 0; element < std::max(def.count, 1); ++element)
    {
        ePChannel& channel = append(parent, std::make_unique<ePChannel>(node));
        channel.countLimit = countLimit;
        channel.elementIndex = element;
        // Each element takes up getIdCount() ids: from 40 with two ids each, the elements start at
        // 40, 42 and 44.
        channel.channel = static_cast<uint16_t>(firstId + element * def.getIdCount());
        setHelp(channel, node.getHelpKey());
        // Only a plain channel has the node's children built below it. An element of an array has
        // its number, counted from 1, put in place of "$" in its name.
        if (def.count == 0)
            buildChildren(channel, node, holder);
        else
            channel.name.Replace("$", std::to_wstring(element + 1));
    }
}

void eProjectItemBuilder::setHelp(ePItem& item, const wxString& key) const
{
    item.setHelp(m_helpFile, key, m_helpKeyStack);
}

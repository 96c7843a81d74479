/*
 * Mirrors a tree of project items as grid rows and binds each pair, so that a change of the item
 * reaches its row. The pin rows are built first, then those of the scope, and only then are the
 * values read, because reading a pin selector links it to its pin's row through childSource. Later
 * changes enter through a binding's follow(), which reloads one row and emits rowsChanged.
 * reload() refreshes all bound rows without that signal, so its caller must rebuild the grid.
 */
#include "UI/SmartGrid/SettingsTree.h"

#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "UI/SmartGrid/SGTableProperty.h"

#include <algorithm>

namespace
{
constexpr int bitsInChannel = 16;

std::unique_ptr<wxSGProperty> createEnumerationRow(const ePProperty& setting, const wxString& units)
{
    // A missing override and a negative one both fall back to the item's own list.
    const bool overridden = setting.paramListOverride.value_or(-1) >= 0;
    const eParamList& list =
        overridden ? theMemoryMap->paramLists[*setting.paramListOverride] : *setting.item->getParamList();
    // A list of pins needs the row type that understands the conflict mark.
    if (list.resourceType == eResourceType::none)
        return std::make_unique<wxSGEnumProperty>(setting.name, units, list);
    return std::make_unique<eSGResourceIndexProperty>(setting.name, units, list);
}

std::unique_ptr<wxSGProperty> createNumberRow(const ePProperty& setting, const wxString& units)
{
    // A divider of 10 with a multiplier of 1 gives 10 and a decimal row; equal values give 1 and
    // an integer row.
    const double scale = setting.dividerOverride.value_or(setting.item->divider / setting.item->multiplier);
    // Zero, infinity and NaN are no usable scale, so such a setting is shown as its raw integer.
    if (scale == 1 || !std::isnormal(scale))
        return std::make_unique<wxSGIntProperty>(setting.name, units);
    return std::make_unique<wxSGFloatProperty>(setting.name, units, scale);
}

std::unique_ptr<wxSGProperty> createSettingRow(const ePProperty& setting)
{
    const eMapItem& variable = *setting.item;
    const wxString units = setting.unitOverride.value_or(variable.unit);
    std::unique_ptr<wxSGProperty> row;
    // Tested first, so that an enumerated variable gets a list whatever its storage. The next test
    // relies on the order of eStorageType: channel and boolean must sort after s32, or they would
    // be shown as numbers.
    if (variable.isEnumeration)
        row = createEnumerationRow(setting, units);
    else if (variable.storage <= eStorageType::s32)
        row = createNumberRow(setting, units);
    else if (variable.storage == eStorageType::channel)
        row = std::make_unique<eSGChannelProperty>(setting.name, units);
    else if (variable.storage == eStorageType::boolean)
        row = std::make_unique<wxSGBoolProperty>(setting.name, units);
    else
        return std::make_unique<wxSGProperty>(setting.name);

    // The description's overrides win over the variable's own limits. Rows of other storage types
    // have returned above and get no limits.
    row->minValue = setting.minOverride.value_or(variable.min);
    row->maxValue = setting.maxOverride.value_or(variable.max);
    row->readOnly = variable.readonly;
    return row;
}

// Walks depth first and hands each expandable row to `visit` with its path. Rows that are not
// expandable are still searched, so "Injectors" inside "Fuel" is reached with the prefix "Fuel/".
template <typename Visit>
void forEachExpandable(wxSGProperty& parent, const wxString& prefix, const Visit& visit)
{
    for (const auto& row : parent.children)
    {
        // Such a row borrows the children of a shared pin row, so neither it nor its children take
        // part in the paths.
        if (row->childSource)
            continue;
        if (row->isExpandable())
            visit(*row, prefix + row->label);
        if (!row->children.empty())
            forEachExpandable(*row, prefix + row->label + "/", visit);
    }
}
}

// Ties one row to its item for as long as both live.
class eSettingsTree::eBinding final : private eIBoundProperty
{
public:
    // `element` is what the item's count limit is compared with.
    eBinding(eSettingsTree& tree, wxSGProperty& row, ePItem& item, int element)
        : m_tree(tree), m_row(row), m_element(element)
    {
        // userData doubles as the sign that the item still lives; onItemDestroyed() clears it.
        row.userData = &item;
        item.addBoundProperty(this);
    }

    ~eBinding()
    {
        // An item that died first has cleared the pointer, so it is not called again.
        if (m_row.userData)
            m_row.userData->removeBoundProperty(this);
    }

    void reload()
    {
        const ePItem* item = m_row.userData;
        if (!item)
            return;
        m_row.itemVisible = item->ruleState;
        // With a count of 4, elements 0 to 3 are visible and element 4 is hidden.
        m_row.countVisible = !item->countLimit || m_element < item->countLimit->getRawValueAt();
        // Rows without a stored value, such as headings and live channels, follow only the
        // visibility above.
        if (const auto* setting = dynamic_cast<const ePProperty*>(item); setting && m_row.valued)
        {
            m_row.setValue(setting->getRawValue());
            // The children depend on the value: another pin brings other rows, and no pin gives
            // null.
            m_row.childSource = m_tree.findResourceRow(*setting);
        }
    }

private:
    void onItemValueChanged() override { follow(); }
    void onItemRuleStateChanged() override { follow(); }

    void onItemDestroyed() override
    {
        // The row outlives its item here. Cutting the pointer turns later calls of reload() into
        // no-ops, and hiding the row keeps it from being shown for an item that is gone.
        m_row.userData = nullptr;
        m_row.itemVisible = false;
    }

    void follow()
    {
        // The row must be up to date before the signal, as listeners rebuild the grid from it.
        reload();
        m_tree.rowsChanged.emit();
    }

    eSettingsTree& m_tree;
    wxSGProperty& m_row;
    int m_element;
};

eSettingsTree::eSettingsTree(wxSGProperty& root, ePItem& scope, wxWindow* tableHost)
    : m_root(root), m_tableHost(tableHost)
{
    buildResourceRows(m_inputResourceRows, theProjectStructure->inputs);
    buildResourceRows(m_outputResourceRows, theProjectStructure->outputs);
    fillRows(root, scope, 0);
    reload();
}

eSettingsTree::~eSettingsTree()
{
    // Bindings hold references to the rows and unregister through them, so they go first. The
    // scope's rows follow, while the pin rows that their childSource points to still exist.
    m_bindings.clear();
    m_root.children.clear();
}

void eSettingsTree::buildResourceRows(eResourceRows& rows, const eProjectStructure::eResourceTable& resources)
{
    for (size_t index = 0; index < rows.size(); ++index)
    {
        // The slot stays null, so that an index into the array remains the pin's number.
        if (!resources[index].property)
            continue;
        rows[index] = std::make_unique<wxSGProperty>(resources[index].property->name);
        fillRows(*rows[index], *resources[index].property, resources[index].master);
    }
    // Resolved after the loop, because a pin may name a master with a higher index. The exchange
    // also empties the list, so that no entry of the inputs is looked up among the outputs.
    for (auto [row, master] : std::exchange(m_pendingMasters, {}))
    {
        if (master < rows.size() && rows[master])
            row->childSource = rows[master].get();
        else
            debugWarning("Master resource not defined for 'masterIndex'=%i.", int{master});
    }
}

void eSettingsTree::fillRows(wxSGProperty& parent, ePItem& item, uint8_t master)
{
    for (const auto& child : item.children)
    {
        // Skips the entry's whole subtree: it gets neither rows nor bindings.
        if (const auto* entry = dynamic_cast<const ePEntry*>(child.get()); entry && entry->item->hidden)
            continue;
        wxSGProperty& row = parent.append(createRow(*child));
        row.icon = child->icon;
        // The binding keeps a reference to the row, so the row must stay at its address until the
        // bindings are gone.
        m_bindings.push_back(std::make_unique<eBinding>(*this, row, *child, child->elementIndex));

        // Bit rows are added before the item's own children. For a master entry, 0 means that the
        // container names no master, so there is nothing to link.
        if (auto* channel = dynamic_cast<ePChannel*>(child.get()))
            addBitRows(row, *channel);
        else if (dynamic_cast<ePMaster*>(child.get()) && master != 0)
            m_pendingMasters.emplace_back(&row, master);
        else if (dynamic_cast<ePMaster*>(child.get()))
            debugWarning("'<master>' used, but 'masterIndex' is not defined for container.");
        fillRows(row, *child, master);
    }
}

std::unique_ptr<wxSGProperty> eSettingsTree::createRow(const ePItem& item) const
{
    if (const auto* setting = dynamic_cast<const ePProperty*>(&item))
        return createSettingRow(*setting);
    if (const auto* channel = dynamic_cast<const ePChannel*>(&item))
        return std::make_unique<eSGTextLogProperty>(item.name, channel->channel);
    if (const auto* table = dynamic_cast<const ePTable*>(&item))
        return std::make_unique<eSGTableProperty>(item.name, table->channel, table->table, m_tableHost);
    // An instance with a channel of its own shows a live value on its line; any other is a plain
    // heading.
    if (const auto* instance = dynamic_cast<const ePStructure*>(&item);
        instance && instance->channel != ePItem::noOwnChannel)
        return std::make_unique<eSGTextLogProperty>(item.name, instance->channel);
    return std::make_unique<wxSGProperty>(item.name);
}

void eSettingsTree::addBitRows(wxSGProperty& row, ePChannel& item)
{
    const eUnitRef unit = theLogMap->getChannelDef(item.channel).unitRef;
    if (!unit.isEnumeration() || !eEnumerationAdapter::isBitfield(unit.unit))
        return;
    for (int entry = 0; entry < eEnumerationAdapter::itemCount(unit.unit); ++entry)
    {
        // The value of an entry is its bit number, so 0 to 15 are taken and 16 is passed over.
        const int bit = eEnumerationAdapter::itemValue(entry, unit.unit);
        if (bit < 0 || bit >= bitsInChannel)
            continue;
        wxSGProperty& bitRow = row.append(std::make_unique<eSGTextLogProperty>(
            eEnumerationAdapter::itemText(entry, unit.unit), channelRef::makeBit(item.channel, bit)));
        // The bit rows share the channel's item and so follow its visibility. The bit serves as
        // the element: a count limit of 8 would hide bits 8 to 15.
        m_bindings.push_back(std::make_unique<eBinding>(*this, bitRow, item, bit));
    }
}

// A selector that carries the conflict mark lies beyond the lists, and so shows no pin.
wxSGProperty* eSettingsTree::findResourceRow(const ePProperty& selector) const
{
    const eResourceType type = selector.getResourceType();
    // Unsigned, so that one comparison checks both ends: -1 becomes 255.
    const auto index = static_cast<uint8_t>(selector.getRawValue());
    if (type == eResourceType::none || index >= eProjectStructure::resourceCount)
        return nullptr;
    // Types other than output are looked up among the inputs. The result is null for a pin that
    // the project does not define.
    return (type == eResourceType::output ? m_outputResourceRows : m_inputResourceRows)[index].get();
}

void eSettingsTree::reload()
{
    for (const auto& binding : m_bindings)
        binding->reload();
}

wxString eSettingsTree::getExpandedPaths() const
{
    std::vector<wxString> paths;
    forEachExpandable(m_root, {}, [&](const wxSGProperty& row, const wxString& path) {
        if (row.expanded)
            paths.push_back(path);
    });
    return joinStrings(paths, ";");
}

void eSettingsTree::setExpandedPaths(const wxString& paths)
{
    const std::vector<wxString> listed = splitAndTrim(paths, ';');
    // Visited rows that are not listed are collapsed, so an empty list closes them all.
    forEachExpandable(m_root, {}, [&](wxSGProperty& row, const wxString& path) {
        row.expanded = std::ranges::find(listed, path) != listed.end();
    });
}

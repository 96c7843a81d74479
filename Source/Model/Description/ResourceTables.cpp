// What eProjectStructure knows of the device's pins: which settings configure them, and which settings choose them.

#include "Common/Trace.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/ProjectItemBuilder.h"
#include "Model/Description/ProjectStructure.h"

#include <algorithm>

namespace
{
// Smaller than resourceCount, so an index that passes this check also fits the table.
constexpr size_t resourceIndexLimit = 100;
constexpr int noOutput = 0;
constexpr int unreleasedOutput = 71;
// Any number of settings may choose these.
constexpr int shareableOutputs[] = {noOutput, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 55, 56, unreleasedOutput, 101};

// The place within the group decides the pin: with a resourceIndex of 20 the third child
// configures pin 22, and with a masterResourceIndex of 30 it is tied to pin 32. Children that are
// not variables still use up their place.
void addResources(eProjectStructure::eResourceTable& table, const char* direction, const eCGroup& group,
                  eProjectItemBuilder& builder)
{
    for (size_t position = 0; position < group.children.size(); ++position)
    {
        const auto* variable = dynamic_cast<const eCVariable*>(group.children[position].get());
        if (!variable)
            continue;
        const size_t index = group.resourceIndex + position;
        if (index >= resourceIndexLimit)
        {
            debugWarning("Index %i for %s resource is out of range.", static_cast<int>(index), direction);
            // The rest of the group is given up; entries already set stay.
            return;
        }
        if (table[index].property)
        {
            debugWarning("Index %i for %s resource has already been set.", static_cast<int>(index), direction);
            return;
        }
        // Built without a holder and owned by the table, yet an output selector inside it still
        // joins the builder's list.
        table[index].property = builder.buildVariable(*variable, {});
        table[index].master = group.masterResourceIndex == 0 ? 0 : group.masterResourceIndex + position;
    }
}

void collectUsers(const ePItem& parent, eResourceType type, const wxString& path,
                  std::multimap<uint8_t, wxString>& users)
{
    for (const auto& child : parent.children)
    {
        // Skips everything below a hidden or unused item too, so a setting counts only when all
        // its ancestors are shown.
        if (!child->ruleState || !child->isWithinCount())
            continue;
        const wxString childPath = path.empty() ? child->name : path + " " + child->name;
        const auto* property = dynamic_cast<const ePProperty*>(child.get());
        if (property && property->getResourceType() == type)
            users.emplace(static_cast<uint8_t>(property->getRawValue()), childPath);
        collectUsers(*child, type, childPath, users);
    }
}
}

void eProjectStructure::buildResourceTables(eProjectItemBuilder& builder)
{
    const eCScope* resources = theConfigTree->findScopeByName("Resources");
    if (!resources)
        return;
    for (const auto& group : resources->children)
    {
        if (group->resourceType == eResourceType::input)
            addResources(inputs, "input", *group, builder);
        else if (group->resourceType == eResourceType::output)
            addResources(outputs, "output", *group, builder);
    }
}

std::vector<uint8_t> eProjectStructure::outputsWithMaster(int output) const
{
    std::vector<uint8_t> tied;
    // A master of 0 means none, so asking for output 0 would list every untied pin; the loop does
    // not run for it.
    for (uint8_t candidate = 0; output != noOutput && candidate < outputs.size(); ++candidate)
    {
        if (outputs[candidate].master == output)
            tied.push_back(candidate);
    }
    return tied;
}

uint8_t eProjectStructure::masterOfOutput(int output) const
{
    // Numbers outside the table count as untied, so callers may pass any raw value.
    return output >= 0 && output < std::ssize(outputs) ? outputs[output].master : noOutput;
}

// The selector passed in is left out, as it would otherwise conflict with itself. With null, all
// selectors count.
bool eProjectStructure::isOutputUsedElsewhere(int output, const ePProperty* selector) const
{
    if (std::ranges::find(shareableOutputs, output) != std::end(shareableOutputs))
        return false;
    return std::ranges::any_of(
        outputSelectors, [&](const ePProperty* other) { return other != selector && other->getRawValue() == output; });
}

bool eProjectStructure::isOutputConflict(int output, const ePProperty* selector) const
{
    const auto used = [&](int candidate) { return isOutputUsedElsewhere(candidate, selector); };
    // If 12 and 13 are tied to 11, choosing 12 conflicts with a user of 11, and choosing 11 with a
    // user of either. 12 and 13 do not conflict with each other. An untied output has master 0,
    // which is shareable and so never counts as used.
    return used(output) || used(masterOfOutput(output)) || std::ranges::any_of(outputsWithMaster(output), used);
}

ePProperty* eProjectStructure::findOutputSelector(int value) const
{
    const auto found = std::ranges::find(outputSelectors, value, &ePProperty::getRawValue);
    // Null for output 0 as well as for no match; otherwise the first selector in build order.
    return value == noOutput || found == outputSelectors.end() ? nullptr : *found;
}

std::vector<ePProperty*> eProjectStructure::selectorsForOutput(int output) const
{
    std::vector<ePProperty*> released;
    const auto release = [&](int candidate) {
        // A selector in conflict holds its output number combined with the mark, so it is searched
        // for by that value. It is released only if no other selector still stands in its way.
        ePProperty* waiting = candidate == noOutput ? nullptr : findOutputSelector(candidate | outputConflictMark);
        if (waiting && !isOutputConflict(candidate, waiting))
            released.push_back(waiting);
        return !released.empty();
    };
    // The output itself is tried first, then its master, and the search stops at the first
    // success. Only when both yield nothing are the outputs tied to it tried, and then all of
    // them.
    if (output != noOutput && output != unreleasedOutput && !release(output) && !release(masterOfOutput(output)))
        std::ranges::for_each(outputsWithMaster(output), release);
    return released;
}

std::multimap<uint8_t, wxString> eProjectStructure::collectResourceUsers(eResourceType resourceType) const
{
    std::multimap<uint8_t, wxString> users;
    collectUsers(root, resourceType, {}, users);
    return users;
}

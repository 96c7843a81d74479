#include "Model/Elements/ProjectTree.h"

#include "Common/Prompter.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
constexpr size_t listedConnections = 12;

eElementSelection elementsOfKinds(std::initializer_list<int> kinds)
{
    eElementSelection elements;
    for (const int kind : kinds)
    {
        for (int index = 0; index < theAdapterRegistry->kind(kind).count(); ++index)
            elements.push_back({kind, index});
    }
    return elements;
}

eElementSelection membersOf(uint8_t group)
{
    using namespace elementKind;
    eElementSelection elements = elementsOfKinds({receiveFrame, keyboard, enumeration, timer, program, transmitFrame});
    std::erase_if(elements, [&](const eElementRef& element) { return groupAt(element) != group; });
    return elements;
}

void queueGroup(const eElementSelection& selection, uint8_t group, ePacketBuilder& builder)
{
    for (const eElementRef& element : selection)
    {
        if (!element.isGroup())
            element.adapter().setGroupAndQueue(element.index, group, builder);
    }
}

bool isMarked(const std::vector<bool>& channelMarks, uint32_t reference)
{
    return reference != channelRef::none && !channelRef::isConstant(reference) &&
           channelMarks[channelRef::id(reference)];
}

void collectFieldConnections(std::vector<wxString>& list, const std::vector<bool>& channelMarks, const eMapItem& field,
                             eItemAddress address, const wxString& name)
{
    if (field.storage == eStorageType::channel && isMarked(channelMarks, field.getRawValueAt(address)))
        list.push_back(name);
    for (const eStructDef* type = field.isStruct() ? field.getStruct() : nullptr; type; type = type->getBase())
    {
        for (const eMapItem& inner : type->fields)
            collectFieldConnections(list, channelMarks, inner, address + field.offset, name + "." + inner.name);
    }
}
}

bool eElementRef::isGroup() const
{
    return kind == elementKind::group;
}

bool eElementRef::exists() const
{
    return kind >= 0 && kind < theAdapterRegistry->kindCount() && index >= 0 && index < adapter().count();
}

eAdapter& eElementRef::adapter() const
{
    return theAdapterRegistry->kind(kind);
}

uint8_t groupAt(const eElementRef& element)
{
    if (!element.exists())
        return 0;
    const int group = element.isGroup() ? element.index + 1 : element.adapter().getGroup(element.index);
    return group <= theAdapterRegistry->groups().count() ? static_cast<uint8_t>(group) : 0;
}

std::vector<eProjectTreeRow> listProjectTreeRows(eProjectViewMode mode)
{
    std::vector<eProjectTreeRow> rows;
    const auto append = [&](const eElementSelection& elements, bool areMembers) {
        for (const eElementRef& element : elements)
            rows.push_back({element, areMembers});
    };
    if (mode == VIEW_NONE || theAdapterRegistry->kindCount() == 0)
        return rows;
    if (mode == VIEW_CANBUS)
    {
        append(elementsOfKinds({elementKind::receiveFrame, elementKind::keyboard, elementKind::transmitFrame}), false);
        return rows;
    }
    for (const eElementRef& group : elementsOfKinds({elementKind::group}))
    {
        append({group}, false);
        if (const uint8_t number = groupAt(group); number == group.index + 1)
            append(membersOf(number), true);
    }
    append(membersOf(0), false);
    return rows;
}

eProjectTreeCommands::eProjectTreeCommands(ePayloadFactory makePayload) : m_makePayload{std::move(makePayload)} {}

bool eProjectTreeCommands::canGroup(const eElementSelection& selection)
{
    return !std::ranges::all_of(selection, &eElementRef::isGroup);
}

bool eProjectTreeCommands::canUngroup(const eElementSelection& selection)
{
    return std::ranges::any_of(selection, [](const eElementRef& element) {
        return element.isGroup() || element.adapter().getGroup(element.index) != 0;
    });
}

bool eProjectTreeCommands::group(const eElementSelection& selection) const
{
    eGroupAdapter& groups = theAdapterRegistry->groups();
    if (selection.empty() || !groups.canAdd())
        return false;
    const auto name =
        groups.askGroupName("Group name:", "Group selection", groups.defaultNameFirst(), eAdapter::noElement);
    return name && changeElements("Group selection", m_makePayload(), [&](ePacketBuilder& builder) {
               const int index = groups.createNamed(*name, 0, builder);
               if (index != eAdapter::noElement)
                   queueGroup(selection, static_cast<uint8_t>(index + 1), builder);
               return index != eAdapter::noElement;
           });
}

bool eProjectTreeCommands::ungroup(const eElementSelection& selection) const
{
    return canUngroup(selection) && changeElements("Ungroup selection", m_makePayload(), [&](ePacketBuilder& builder) {
               queueGroup(selection, 0, builder);
               // From the last, so that the indexes of the others hold.
               eGroupAdapter& groups = theAdapterRegistry->groups();
               for (int index = groups.count() - 1; index >= 0; --index)
               {
                   if (std::ranges::count(selection, eElementRef{elementKind::group, index}) > 0)
                       groups.removeElements(index, 1, builder);
               }
               return true;
           });
}

bool eProjectTreeCommands::setGroupOfSelection(const eElementSelection& selection, uint8_t group) const
{
    const auto moves = [&](const eElementRef& element) {
        return !element.isGroup() && element.adapter().getGroup(element.index) != group;
    };
    if (std::ranges::none_of(selection, moves))
        return false;
    const wxString stepName =
        group == 0 ? wxString{"Reattach to top"} : "Attach to group " + theAdapterRegistry->groups().name(group - 1);
    return changeElements(stepName, m_makePayload(), [&](ePacketBuilder& builder) {
        queueGroup(selection, group, builder);
        return true;
    });
}

std::optional<eElementRef> eProjectTreeCommands::deleteElements(const eElementSelection& selection) const
{
    eMarks marks;
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
        marks.emplace_back(theAdapterRegistry->kind(kind).count());
    for (const eElementRef& element : selection)
    {
        marks.at(element.kind).at(element.index) = true;
        const bool hasMembers = element.isGroup() && groupAt(element) == element.index + 1;
        for (const eElementRef& member : hasMembers ? membersOf(groupAt(element)) : eElementSelection{})
            marks[member.kind][member.index] = true;
    }
    if (!confirmLostConnections(marks))
        return std::nullopt;

    // The groups are the last kind, and so go after their members.
    std::optional<eElementRef> neighbour;
    for (int kind = 0; kind < std::ssize(marks); ++kind)
    {
        if (const auto next = deleteMarkedRuns(kind, marks[kind]))
            neighbour = next;
    }
    return neighbour;
}

std::optional<eElementRef> eProjectTreeCommands::deleteMarkedRuns(int kind, const std::vector<bool>& marks) const
{
    std::optional<eElementRef> neighbour;
    for (int end = static_cast<int>(marks.size()); end > 0; --end)
    {
        int first = end;
        while (first > 0 && marks[first - 1])
            --first;
        if (first == end)
            continue;
        theAdapterRegistry->kind(kind).onDelete(first, end - first, m_makePayload());
        neighbour = eElementRef{kind, std::max(first - (end - first), 0)};
        end = first + 1;
    }
    return neighbour;
}

bool eProjectTreeCommands::confirmLostConnections(const eMarks& marks)
{
    std::vector<bool> channelMarks(maxChannels);
    for (int kind = 0; kind < std::ssize(marks); ++kind)
    {
        for (int index = 0; index < std::ssize(marks[kind]); ++index)
        {
            if (marks[kind][index])
                theAdapterRegistry->kind(kind).markChannelsUsed(index, channelMarks);
        }
    }
    const std::vector<wxString> connections = collectConnections(channelMarks);
    return connections.empty() ||
           thePrompter->showMessage(
               {lostConnectionsText(connections), wxOK | wxCANCEL | wxICON_WARNING, {}, {"Delete anyway"}}) == wxOK;
}

std::vector<wxString> collectConnections(const std::vector<bool>& channelMarks)
{
    std::vector<wxString> list;
    const std::deque<eMapVariable>& variables = theMemoryMap->variables;
    for (size_t index = 0; index < variables.size(); index += std::max(variables[index].count, 1))
    {
        if (variables[index].count == 0)
            collectFieldConnections(list, channelMarks, variables[index], 0, variables[index].name);
    }
    for (const eMapTable& table : theMemoryMap->tables)
    {
        if (isMarked(channelMarks, table.xAxis().channelId()))
            list.push_back(table.name + " (X axis)");
        if (isMarked(channelMarks, table.yAxis().channelId()))
            list.push_back(table.name + " (Y axis)");
    }
    return list;
}

wxString lostConnectionsText(const std::vector<wxString>& connections)
{
    const int count = static_cast<int>(connections.size());
    wxString text = wxString::Format("%i connection%s will be lost:\n", count, count > 1 ? "s" : "");
    for (size_t index = 0; index < std::min(connections.size(), listedConnections); ++index)
        text += "\n - " + connections[index];
    return connections.size() > listedConnections ? text + "\n --- more ---" : text;
}

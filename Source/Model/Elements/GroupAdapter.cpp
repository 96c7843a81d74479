/*
 * Handles groups as named elements and keeps the group numbers stored in the elements of other
 * kinds in step with them. A group's number is its index plus 1, and 0 means no group. The three
 * on... handlers each express their change as a function from old to new number, which
 * renumberMembers applies to the members, queuing the writes in the caller's packet builder.
 */
#include "Model/Elements/GroupAdapter.h"

#include "Common/Prompter.h"
#include "Model/Elements/AdapterRegistry.h"

namespace
{
constexpr size_t expandedAt = 1;
}

eGroupAdapter::eGroupAdapter() : eAdapter{"&Group", "group", "group", 255}
{
    addBinding("groups", "Groups");
}

bool eGroupAdapter::isExpanded(int index) const
{
    const eByteSpan bytes = record(index);
    // A record too short to hold the flag counts as collapsed, and setExpanded leaves it alone.
    return bytes.size() > expandedAt && bytes[expandedAt] != 0;
}

void eGroupAdapter::setExpanded(int index, bool expanded, ePacketBuilder& builder)
{
    const eMutableByteSpan bytes = record(index);
    if (bytes.size() <= expandedAt || isExpanded(index) == expanded)
        return;
    // The image is changed first, as the queued write takes its byte from that same span.
    bytes[expandedAt] = expanded;
    const eUberArray& array = *bindings().front().array;
    const size_t offset = uberAddressOffset(theUberBuffer->itemAddress(array, index)) + expandedAt;
    eUberBuffer::queueItemWrite(builder, array.settingsRegion, offset, bytes.subspan(expandedAt, 1));
}

std::optional<wxString> eGroupAdapter::askGroupName(const wxString& message, const wxString& caption, wxString text,
                                                    int index) const
{
    do
    {
        // Giving up and entering an empty name both end the loop with nothing. A refused name is
        // passed to the next prompt.
        text = thePrompter->askText({message, caption, text}).value_or("");
        if (text.empty())
            return std::nullopt;
    } while (!theAdapterRegistry->checkChannelName(this, index, text, -1, true));
    return text;
}

bool eGroupAdapter::editDialog(eElementEdit& edit)
{
    const auto name = askGroupName("Group Name:", edit.isNew ? "Create Group" : "Rename Group", edit.name, edit.index);
    if (!name)
        return false;
    if (edit.isNew)
        edit.items.front().initNew(nameKind::plain, 0, *name);
    else
        edit.items.front().setName(nameKind::plain, 0, *name);
    return true;
}

void eGroupAdapter::renumberMembers(ePacketBuilder& builder, const std::function<int(int)>& renumber)
{
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
    {
        eAdapter& members = theAdapterRegistry->kind(kind);
        // The groups themselves are passed over, since this adapter is one of the registry's
        // kinds.
        for (int index = 0; index < members.count() && &members != this; ++index)
            members.setGroupAndQueue(index, static_cast<uint8_t>(renumber(members.getGroup(index))), builder);
    }
}

void eGroupAdapter::onElementsInserted(ePacketBuilder& builder, int index)
{
    // A number that named no group must not come to name one.
    const int oldCount = count() - 1;
    // count() already includes the new group. With three groups before and an insertion at index
    // 1, number 1 stays, 2 becomes 3, and a stray 5 becomes 0.
    renumberMembers(builder, [&](int group) { return group > oldCount ? 0 : group > index ? group + 1 : group; });
}

void eGroupAdapter::onElementsRemoved(ePacketBuilder& builder, int first, int count)
{
    renumberMembers(builder, [&](int group) {
        // Removing two groups from index 1 clears numbers 2 and 3 to 0, and turns 4 into 2.
        return group <= first ? group : group > first + count ? group - count : 0;
    });
}

void eGroupAdapter::onElementsSwapped(ePacketBuilder& builder, int a, int b)
{
    // Swapping indexes 0 and 2 exchanges numbers 1 and 3; both cases are tested against the old
    // number, so no member is moved twice.
    renumberMembers(builder, [&](int group) { return group == a + 1 ? b + 1 : group == b + 1 ? a + 1 : group; });
}

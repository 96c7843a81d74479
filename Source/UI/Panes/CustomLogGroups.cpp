/*
 * Keeps the user's channel lists and emits the group's number when one is edited or its channels
 * resolve to other ids. Channels are added by number but saved by name, so loading restores the
 * names and then has every selection look its channel up. Both kinds of rebinding share one loop
 * that differs only in the method it calls.
 */
#include "UI/Panes/CustomLogGroups.h"

#include "Common/Xml.h"

namespace
{
constexpr const char* groupElement = "customLogGroupWindow";
}

wxString eCustomLogGroups::nameOf(int number)
{
    return wxString::Format("Custom %d", number);
}

int eCustomLogGroups::numberOf(const wxString& name)
{
    // Counts down from the last group, so running out of names ends at 0, the answer for no match.
    int number = count;
    while (number > 0 && name != nameOf(number))
        --number;
    return number;
}

void eCustomLogGroups::add(int number, uint16_t channel)
{
    // Group numbers start at 1 and the array at 0. The checked access throws for a number outside
    // 1 to 3.
    m_groups.at(number - 1).emplace_back().setChannel(channel);
    changed.emit(number);
}

void eCustomLogGroups::remove(int number, size_t position)
{
    std::vector<eChannelSelection>& group = m_groups.at(number - 1);
    // A position past the end removes nothing, but the signal is still sent.
    if (position < group.size())
        group.erase(group.begin() + position);
    changed.emit(number);
}

void eCustomLogGroups::swap(int number, size_t position, size_t other)
{
    std::vector<eChannelSelection>& group = m_groups.at(number - 1);
    std::swap(group.at(position), group.at(other));
    changed.emit(number);
}

void eCustomLogGroups::load(const wxXmlNode* element)
{
    const std::vector<wxXmlNode*> groups = xmlChildren(element, groupElement);
    for (size_t index = 0; index < std::min(groups.size(), m_groups.size()); ++index)
    {
        m_groups[index].clear();
        for (const wxXmlNode* item : xmlChildren(groups[index], "item"))
        {
            // Old layouts hold channel numbers, which mean nothing now.
            const wxString name = item->GetAttribute("id");
            // An empty id still makes an entry, so the test for it also guards the look at the
            // first character.
            if (name.empty() || !wxIsdigit(name[0]))
                m_groups[index].emplace_back().setName(name);
        }
    }
    rebindChannelsByName();
}

void eCustomLogGroups::save(wxXmlNode& element) const
{
    for (const std::vector<eChannelSelection>& group : m_groups)
    {
        wxXmlNode* node = addXmlChild(&element, groupElement);
        for (const eChannelSelection& selection : group)
            addXmlChild(node, "item", {{"id", selection.storedName()}});
    }
}

void eCustomLogGroups::rebindChannels()
{
    rebindAll(&eChannelSelection::rebind);
}

void eCustomLogGroups::rebindChannelsByName()
{
    rebindAll(&eChannelSelection::rebindByName);
}

void eCustomLogGroups::rebindAll(void (eChannelSelection::*rebind)())
{
    // The number runs alongside the groups, so it must advance for unchanged ones too. A group is
    // announced once, after all its channels are rebound, however many of them moved.
    for (int number = 1; std::vector<eChannelSelection> & group : m_groups)
    {
        bool moved = false;
        for (eChannelSelection& selection : group)
        {
            const uint32_t before = selection.id();
            (selection.*rebind)();
            moved |= selection.id() != before;
        }
        if (moved)
            changed.emit(number);
        ++number;
    }
}

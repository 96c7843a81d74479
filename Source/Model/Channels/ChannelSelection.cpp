/*
 * Keeps a chosen channel as a reference together with its name, so that after renumbering the name
 * can be resolved to a new reference.
 */
#include "Model/Channels/ChannelSelection.h"

#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"

void eChannelSelection::setChannel(uint32_t reference)
{
    m_id = reference;
    m_name = isBound() ? channelRefToName(reference) : wxString{};
}

void eChannelSelection::setName(const wxString& name)
{
    m_id = channelRef::none;
    m_name = name;
}

wxString eChannelSelection::getName() const
{
    return isBound() ? channelRefToLabel(m_id) : m_name;
}

wxString eChannelSelection::getNameWithUnit() const
{
    const wxString unit = isBound() ? theLogMap->getChannelDef(channelRef::id(m_id)).getUnitName() : wxString{};
    return unit.empty() ? getName() : getName() + "\n [" + unit + "]";
}

// A reference that still leads to the stored name is kept, which spares the search by name.
void eChannelSelection::rebind()
{
    if (!isBound() || channelRefToName(m_id) != m_name)
        rebindByName();
}

void eChannelSelection::rebindByName()
{
    // Neither the empty name nor a number names something that is logged.
    const uint32_t reference = m_name.empty() ? channelRef::none : parseChannelRef(m_name);
    // A constant parses as a reference too, but it leaves the selection unbound while the name
    // stays.
    m_id = channelRef::isConstant(reference) ? channelRef::none : reference;
}

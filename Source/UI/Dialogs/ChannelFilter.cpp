#include "UI/Dialogs/ChannelFilter.h"

#include "Common/Text.h"
#include "Common/WordFilter.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"

eChannelFilter::eChannelFilter(unsigned firstId, unsigned lastId, bool offerConstants)
    : m_offerConstants(offerConstants)
{
    std::vector<eLabelledValue> channels;
    theLogMap->listChannelChoices(channels, firstId, std::min<unsigned>(lastId + 1, theLogMap->channels.size()));
    for (const eLabelledValue& channel : channels)
    {
        const auto reference = static_cast<uint32_t>(channel.value);
        const wxString name = channelRefToName(reference);
        const wxString unit =
            channelRef::isBit(reference) ? wxString{} : theLogMap->getChannelDef(reference).getUnitName();
        m_choices.push_back({reference, channel.label, name, unit});
        m_searchTexts.push_back((channel.label + " " + name).Lower());
    }
}

std::vector<eChannelChoice> eChannelFilter::apply(const wxString& text) const
{
    std::vector<eChannelChoice> found;
    if (const uint32_t constant = parseConstantRef(trimmed(text)); m_offerConstants && constant != channelRef::none)
        found.push_back({constant, "Constant " + channelRefToName(constant), channelRefToName(constant)});

    const eWordFilter filter{text};
    for (size_t i = 0; i < m_choices.size(); ++i)
    {
        if (filter.matches(m_searchTexts[i]))
            found.push_back(m_choices[i]);
    }
    return found;
}

/*
 * Loads and saves two sections that differ in where their state lives: the channel values in a map
 * of their own, the colours in theSettings.
 */
#include "UI/Panes/ShellSections.h"

#include "Common/ClientSettings.h"
#include "Common/Xml.h"

void eChannelSimulatorSection::load(const wxXmlNode* element)
{
    // Emptied first, so that values of the previous layout do not mix with the new ones.
    m_values.clear();
    for (const wxXmlNode* channel : xmlChildren(element, "channel"))
    {
        const wxString id = getXmlAttr(channel, "id");
        const wxString value = getXmlAttr(channel, "value");
        // Entries lacking an id or a value are dropped; of two with the same id the later wins.
        if (!id.empty() && !value.empty())
            m_values[id] = value;
    }
}

void eChannelSimulatorSection::save(wxXmlNode& element) const
{
    for (const auto& [id, value] : m_values)
        addXmlChild(&element, "channel", {{"id", id}, {"value", value}});
}

void eGraphColoursSection::load(const wxXmlNode*)
{
    theSettings->resetGraphColours();
}

void eGraphColoursSection::save(wxXmlNode& element) const
{
    for (const auto& [red, green, blue] : theSettings->getGraphColours())
        addXmlChild(&element, "color", {{"value", wxString::Format("rgb(%d, %d, %d)", red, green, blue)}});
}

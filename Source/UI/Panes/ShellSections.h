#pragma once

// The two sections of the layout file that belong to no pane.

#include "UI/Panes/LayoutSection.h"

#include <map>

// Values by channel name. This product only carries them from one layout file to the next.
class eChannelSimulatorSection : public eLayoutSection
{
public:
    eChannelSimulatorSection() : eLayoutSection{"channelSimulator"} {}

    void load(const wxXmlNode* element) override;
    void save(wxXmlNode& element) const override;

private:
    std::map<wxString, wxString> m_values;
};

// The graph colours are written but never read: loading a layout resets them.
class eGraphColoursSection : public eLayoutSection
{
public:
    eGraphColoursSection() : eLayoutSection{"graphColors"} {}

    void load(const wxXmlNode* element) override;
    void save(wxXmlNode& element) const override;
};

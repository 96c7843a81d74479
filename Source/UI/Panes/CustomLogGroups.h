#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"
#include "Model/Channels/ChannelSelection.h"
#include "UI/Panes/LayoutSection.h"

#include <array>
#include <vector>

// The channels of the three text logs that the user puts together. They are numbered from 1, and kept in the layout.
class eCustomLogGroups : public eLayoutSection
{
public:
    static constexpr int count = 3;

    eCustomLogGroups() : eLayoutSection{"customLogGroupWindows"} {}

    // "Custom 1"
    static wxString nameOf(int number);

    // 0 for any other name.
    static int numberOf(const wxString& name);

    const std::vector<eChannelSelection>& channels(int number) const { return m_groups.at(number - 1); }
    void add(int number, uint16_t channel);
    void remove(int number, size_t position);
    void swap(int number, size_t position, size_t other);

    void load(const wxXmlNode* element) override;
    void save(wxXmlNode& element) const override;
    void rebindChannels() override;
    void rebindChannelsByName() override;

    eSignal<int> changed; // With the group's number.

private:
    void rebindAll(void (eChannelSelection::*rebind)());

    std::array<std::vector<eChannelSelection>, count> m_groups;
};

inline eSingle<eCustomLogGroups> theCustomLogGroups;

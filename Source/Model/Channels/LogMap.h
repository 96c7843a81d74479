#pragma once

#include "Common/Single.h"
#include "Common/TextSet.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Channels/ChannelLayout.h"
#include "Model/Channels/LogBaseMap.h"
#include "Model/Description/ChannelSpace.h"
#include "Model/Image/ParamList.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

class wxXmlNode;

// A group of log channels as the log description declares it.
struct eLogGroupDef
{
    eLogGroupDef() = default;
    eLogGroupDef(const eLogGroupDef&) = default;
    eLogGroupDef& operator=(const eLogGroupDef&) = default;
    // Takes the texts and the channels, which a copy would allocate again.
    eLogGroupDef(eLogGroupDef&& other) noexcept { *this = std::move(other); }
    eLogGroupDef& operator=(eLogGroupDef&& other) noexcept;
    ~eLogGroupDef() = default;

    wxString name;
    eLogFrequency defaultFrequency = eLogFrequency::off;
    int groupSlot = -1; // Its entry of the group frequency table; negative for none.
    bool appendAtEnd = false;
    wxString icon;                    // A name in the icon library.
    std::deque<eChannelDef> channels; // As declared: without the prefix, arrays not expanded.
    wxString prefix;                  // Put in front of a channel's id to form its full name.
    eChannelSpace start;              // Where the group begins in each class; set by the layout.
    eChannelSpace totals;

    void addChannel(eChannelDef&& channel);
};

struct eLogGroupSpace
{
    uint8_t index = 0;
    eChannelSpace space;
};

// A counter in the header of a log file.
struct eLogCounterDef
{
    wxString name;
    std::vector<wxString> bitNames;
    std::vector<uint8_t> bitIndices;

    wxString bitsToText(uint16_t bits) const;
};

// A 16-bit value in the header of a log file.
struct eLogHeaderVariable
{
    wxString name;
    bool isUnsigned = false;
    uint16_t divider = 1;
};

struct eLogPreset
{
    wxString name;
    std::vector<wxString> symbols;
};

// The channels that the client itself reads or writes; noChannel when the description lacks one.
struct eWellKnownChannels
{
    uint16_t packetsPerFrameId = noChannel;
    uint16_t bytesPerFrameId = noChannel;
    uint16_t kilobytesPerSecondId = noChannel;
    uint16_t conditionId = noChannel;
    uint16_t sequenceId = noChannel;
    uint16_t sampleId = noChannel;
    uint16_t timeSlipId = noChannel;
    uint16_t boardTemperatureId = noChannel;
    uint16_t maxStackSize8Id = noChannel;
    uint16_t flashDriveStateId = noChannel;
    uint16_t flashDriveBufferUsageMaxId = noChannel;
    uint16_t can2ErrorsId = noChannel;
    uint16_t syncStateId = noChannel;
    uint16_t engineStateId = noChannel;
    uint16_t vehicleSpeedId = noChannel;
    uint16_t gpsSpeedId = noChannel;
    uint16_t trackLapId = noChannel;
};

// The firmware's log description: its channels, groups and enumerations. It is loaded in three steps:
// preParseXMLFile(); addLogGroup() and parseChannel() while the configuration tree is read; layoutChannels().
class eLogMap : public eChannelLayout, public eWellKnownChannels
{
public:
    std::vector<eChannelDef> channels; // By channel id. Addresses hold until the next load.
    std::vector<eLogGroupDef> logGroups;
    std::vector<uint16_t> groupOrder; // Group indices, sorted by name.
    std::vector<eParamList> paramLists;
    std::vector<eLogCounterDef> counters;
    std::vector<eLogHeaderVariable> headerVariables;
    std::vector<eLogPreset> presets;
    eLogBaseMap baseMap;
    int channelStorageSize = 0;
    int groupSlotCount = 0;

    // Empties the map and the unit registry, then reads the log description file.
    bool preParseXMLFile(const wxString& path);

    int addLogGroup(eLogGroupDef group);
    eLogGroupSpace getLogGroupSpace(int groupIndex) const;

    // Fills a fresh definition from a <channel> element.
    void parseChannel(eChannelDef& channel, const wxXmlNode& element) const;

    // Numbers the channels. False, after a warning, when they cannot be numbered: the load must fail.
    bool layoutChannels();

    const eChannelLayout& layout() const { return *this; }
    eChannelSpace toChannelIds(const eChannelSpace& offsets) const;

    // An id outside the table gives the channel "one".
    const eChannelDef& getChannelDef(unsigned id) const;
    eChannelDef& getChannelDef(unsigned id);

    // By full name, case included. Not found: noChannel, null or -1.
    uint16_t findChannel(const wxString& fullName) const;
    // By full name, case ignored: the ids in ascending order.
    std::span<const uint16_t> findChannelsOfLikeName(const wxString& fullName) const;
    // The same for a name that is lower-cased already, or for the UTF-8 form of such a name.
    std::span<const uint16_t> findChannelsOfLowerName(const wxString& lowerName) const;
    std::span<const uint16_t> findChannelsOfLowerName(const eHashedText& lowerName) const;
    eChannelDef* findChannelByName(const wxString& fullName);
    uint16_t findLinkedChannel(const wxString& linkText, const wxString& suffix) const;
    int findLogGroupIndex(const wxString& name) const;
    const eLogGroupDef* findLogGroup(const wxString& name) const;
    int findParamListIndex(const wxString& name) const;

    // One record for each channel of the table.
    std::vector<eChannelDisplaySettings> saveDisplaySettings() const;
    void restoreDisplaySettings(const std::vector<eChannelDisplaySettings>& settings);

    // Appends the label and channel reference of every selectable channel and bit in the range, and sorts the list.
    void listChannelChoices(std::vector<eLabelledValue>& choices, unsigned firstId = 0,
                            unsigned lastIdExclusive = maxChannels) const;

private:
    void clear();
    void addBuiltInGroup();
    bool computeClassBoundaries();
    void buildChannelTable();
    bool computeLocationsAndGroupOrder();
    void findWellKnownChannels();

    int m_frontGroupCount = 0;
    std::unordered_map<wxString, uint16_t, wxStringHash, wxStringEqual> m_idsByName;
    // Made when a name is first looked up without regard to case: a load of the description needs none. A map that
    // is assigned starts without it. Once made it is only read, until the next load, so a look-up takes the lock only
    // while it is not made.
    struct eLowerNames
    {
        eLowerNames() = default;
        eLowerNames(const eLowerNames&) {}
        eLowerNames& operator=(const eLowerNames&)
        {
            const std::scoped_lock lock{mutex};
            made = false;
            names.clear();
            ids.clear();
            return *this;
        }
        eTextSet names;                         // The UTF-8 forms of the lower-cased names.
        std::vector<std::vector<uint16_t>> ids; // By the number of the name.
        std::atomic<bool> made = false;
        std::mutex mutex;
    };
    mutable eLowerNames m_lowerNames;
    eChannelDef m_fallback; // Stands in for "one" until a description is loaded.
};

inline eSingle<eLogMap> theLogMap;

// The graph colour, 0 to 7, that a colour letter names.
uint8_t parseLogChannelColour(const wxString& channelId, const wxString& colourText);

// Warns of a divider that is not whole or too large. One that is not positive becomes 1.
float checkChannelDivider(const wxString& channelId, const wxString& dividerText);

// The link index of the variable that "scope.variable" names; noLink for an empty text or an unknown variable.
uint16_t findVariableLinkIndex(const wxString& link);

// The names and numbers of the bits that a reference can select; none unless the channel is a bit field.
std::vector<eLabelledValue> listChannelBits(const eChannelDef& channel);

#pragma once

#include "Model/Channels/ChannelIds.h"
#include "Model/Channels/LogFrequency.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Image/MapItem.h"

#include <wx/string.h>

#include <cstdint>

// Any other value never fires.
enum class eAlarmCondition : uint8_t
{
    greater = 1,
    lower = 2
};

// What a user may change about the display of a channel. It follows the channel when channels are renumbered.
struct eChannelDisplaySettings
{
    float gaugeMin = 0;
    float gaugeMax = 0;
    float fullScaleMin = 0;
    float fullScaleMax = 0;
    float alarmValue = 0;
    float redline = 0;
    eAlarmCondition alarmCondition = eAlarmCondition::greater;
    bool alarmEnabled = false;
    int32_t color = 0;
    uint16_t filterSamples = 0;

    bool operator==(const eChannelDisplaySettings&) const = default;
};

constexpr uint16_t noLink = eMapVariable::noLink;
constexpr uint16_t noLogGroup = 0xFFFF;

// A value that the device computes and can log: how it is stored, scaled, shown and logged.
// In the channel table `fullId` is the channel's full name ("ecu/boardTemperature") and `id` its name within its group.
// A channel of the user's pools takes sign, scale and unit from the configuration: use the getters, not the fields.
struct eChannelDef : eMapItem
{
    eChannelDef() = default;
    eChannelDef(const eChannelDef&) = default;
    eChannelDef& operator=(const eChannelDef&) = default;
    // Takes the texts, which a copy would allocate again.
    eChannelDef(eChannelDef&& other) noexcept { *this = std::move(other); }
    eChannelDef& operator=(eChannelDef&& other) noexcept;
    ~eChannelDef() = default;

    uint16_t channelId = noChannel; // Position in the channel table; noChannel for a definition outside it.
    uint16_t groupIndex = noLogGroup;
    uint8_t depth = 0;    // How many structure-typed fields this copy came through.
    wxString channelName; // The full name as written, with the "$" of an array.
    wxString displayText;
    wxString groupName;
    wxString suffix;
    wxString linkText;      // "scope.variable"
    uint16_t link = noLink; // Index of the name that linkText leads to.

    double gaugeMin = 0; // The range of the graph axis.
    double gaugeMax = 100;
    double defaultGaugeMin = 0; // The same, as the description gives it.
    double defaultGaugeMax = 100;
    float fullScaleMin = 0; // The range of a gauge.
    float fullScaleMax = 100;
    float minLimit = 0; // The meaningful values.
    float maxLimit = 100;
    float hotspotMin = 0; // The range that a graph always shows; none unless max is above min.
    float hotspotMax = 0;

    bool gauge = false;
    float tick = 1;
    int32_t gaugeDiv = 1;
    uint8_t precision = 0; // Decimal places; 0 chooses them from the scale.
    bool interpolate = false;
    int32_t sequence = 1; // Order of declaration.
    int16_t valueOffset = 0;
    eUnitRef unitRef;

    float redline = 0;
    float alarmValue = 0;
    eAlarmCondition alarmCondition = eAlarmCondition::greater;
    bool alarmEnabled = false;
    uint16_t filterSamples = 0;

    eLogFrequency freq = eLogFrequency::off;
    eLogFrequency minFreq = eLogFrequency::off;
    bool clientFlag = false; // The client computes the values; the device does not know the channel.
    bool excluded = false;   // Left out of project files and generated firmware tables.

    void initClientChannel(const wxString& shownName, const wxString& idText, const wxString& unitText,
                           const wxString& logTypeName, uint16_t scaleMultiplier, double scaleDivider,
                           uint8_t decimalPlaces);

    // Sets the graph, default, gauge and limit ranges alike.
    void setRanges(double low, double high);

    eStorageType getStorageType() const;
    double getMultiplier() const;
    double getOffset() const;
    eUnitRef getUnitRef() const;
    const wxString& getUnitName() const;

    double rawToValue(int64_t raw) const;
    int32_t valueToRaw(double value) const;
    wxString formatRaw(int64_t raw) const;
    wxString formatValue(double value) const;

    uint8_t getSpaceClass() const; // One of channelClass.
    int getIdCount() const;

    // The display text without the name of the group in front.
    wxString getDisplayName() const;
    bool isPlaceholder() const;
    // A channel of the user's pools, whose scale and offset its unified record holds.
    bool isUserChannel() const;

    // False for a slot of the user's pools that no element fills, and for a link to an empty name.
    bool isAvailable() const;

    // The paramlist of the log description that names the values; null when there is none.
    const eParamList* getLogParamList() const;

    bool isAlarmExceeded(double value) const;

    eChannelDisplaySettings getDisplaySettings() const;
    void setDisplaySettings(const eChannelDisplaySettings& settings);
};

// The bits in one sample of a class.
int spaceClassFlag(uint8_t spaceClass);

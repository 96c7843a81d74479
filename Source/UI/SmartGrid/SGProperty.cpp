/*
 * Gives the rows' values their text, their editors and their steps. A value is stored as a raw
 * 32-bit integer; the float property divides by its scale to show it and multiplies to read it
 * back. Typed text is parsed into a number and then checked against the raw limits, while a quick
 * change goes straight to setValue().
 */
#include "UI/SmartGrid/SGProperty.h"

#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Model/Description/ProjectItem.h"
#include "Model/Image/ParamList.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/SmartGrid/SGFilter.h"
#include "UI/wx/Theme.h"

#include <algorithm>

// The bits are taken from the member lowerCaseLabel, which is initialised first because the class
// declares it first; keep that order.
wxSGProperty::wxSGProperty(const wxString& rowLabel, const wxString& rowUnits)
    : label(rowLabel), lowerCaseLabel(rowLabel.Lower().ToStdWstring()), labelCharacters(characterBits(lowerCaseLabel)),
      units(rowUnits)
{
}

wxString wxSGProperty::helpTopic() const
{
    return userData ? userData->helpText() : wxString{};
}

wxSGBoolProperty::wxSGBoolProperty(const wxString& rowLabel, const wxString& rowUnits)
    : wxSGProperty(rowLabel, rowUnits)
{
    valued = true;
}

std::shared_ptr<wxSGEditor> wxSGBoolProperty::getEditor()
{
    return std::make_shared<wxSGBoolEditor>();
}

bool wxSGBoolProperty::quickChange(bool)
{
    setValue(value() == 0);
    return true;
}

wxSGEnumProperty::wxSGEnumProperty(const wxString& rowLabel, const wxString& rowUnits, const eParamList& list)
    : wxSGProperty(rowLabel, rowUnits), choiceList(list)
{
    valued = true;
}

wxString wxSGEnumProperty::getValueText() const
{
    return choiceList.getValueName(value());
}

std::shared_ptr<wxSGEditor> wxSGEnumProperty::getEditor()
{
    return std::make_shared<wxSGEnumEditor>(*this);
}

// Goes round the list, past values outside the limits. Adding count - distance steps back without
// going below zero: of 4 entries, from index 1, the backward order is 0, 3, 2.
bool wxSGEnumProperty::quickChange(bool backwards)
{
    const size_t count = choiceList.entries.size();
    const size_t start = std::max(choiceList.indexOfValue(value()), 0);
    for (size_t distance = 1; distance <= count; ++distance)
    {
        const int32_t candidate = choiceList.entries[(start + (backwards ? count - distance : distance)) % count].value;
        if (offers(candidate) && candidate != value())
        {
            setValue(candidate);
            return true;
        }
    }
    return false;
}

wxSGIntProperty::wxSGIntProperty(const wxString& rowLabel, const wxString& rowUnits) : wxSGProperty(rowLabel, rowUnits)
{
    valued = true;
}

std::shared_ptr<wxSGEditor> wxSGIntProperty::getEditor()
{
    return std::make_shared<wxSGNumberEditor>(*this);
}

wxString wxSGIntProperty::format(int32_t raw) const
{
    return intToString(raw);
}

bool wxSGIntProperty::parse(const wxString& text, int32_t& raw) const
{
    double number = 0;
    return tryParseDouble(trimmed(text), number) && number == std::trunc(number) && takeIfInRange(number, raw);
}

bool wxSGIntProperty::takeIfInRange(double candidate, int32_t& raw) const
{
    // Compared as doubles before the cast, so that a number too large for 32 bits is refused and
    // raw keeps its value.
    if (candidate < minValue || candidate > maxValue)
        return false;
    raw = static_cast<int32_t>(candidate);
    return true;
}

// A zero, infinite or NaN scale becomes 1, as values are divided by it.
wxSGFloatProperty::wxSGFloatProperty(const wxString& rowLabel, const wxString& rowUnits, double rawPerUnit)
    : wxSGIntProperty(rowLabel, rowUnits), scale(std::isnormal(rawPerUnit) ? rawPerUnit : 1)
{
}

int wxSGFloatProperty::getDecimals() const
{
    constexpr int maxDecimals = 7;
    int decimals = 0;
    // One place for each power of ten below the scale: 1 gives no places, 256 gives 3, as 1, 10
    // and 100 lie below it.
    for (double resolved = 1; decimals < maxDecimals && scale > resolved; resolved *= 10)
        ++decimals;
    return decimals;
}

wxString wxSGFloatProperty::format(int32_t raw) const
{
    return formatDecimals(raw / scale, getDecimals());
}

bool wxSGFloatProperty::parse(const wxString& text, int32_t& raw) const
{
    double number = 0;
    return tryParseDouble(trimmed(text), number) && takeIfInRange(std::round(number * scale), raw);
}

// One shown unit. Every step goes to a running engine, so a setting that spans only a few units, like a lambda target,
// is stepped by its last digit instead of being thrown to its limit.
int32_t wxSGFloatProperty::rawStep() const
{
    constexpr double fewUnits = 10;
    // With a scale of 256, limits of 0 and 512 span 2 units and step by 1, while 0 and 25600 span
    // 100 and step by 256. Subtracting in doubles keeps the default limits from overflowing.
    const double span = (static_cast<double>(maxValue) - minValue) / scale;
    return span < fewUnits ? 1 : std::max(roundTo(scale), 1);
}

eRgb wxSGProperty::getTextColour() const
{
    return drawnColour(readOnly ? eDrawnColour::gridDimText : eDrawnColour::gridText);
}

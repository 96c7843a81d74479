/*
 * Keeps each setting as text and converts it on the way in and out. The typed getters all end in
 * lookup, where a missing key reads as an empty text, and the typed setters all end in set.
 */
#include "UI/Panes/PaneSettings.h"

#include "Common/Numbers.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace
{
constexpr const char* attributePrefix = "s.";
}

wxString ePaneSettings::lookup(const wxString& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? wxString{} : found->second;
}

wxString ePaneSettings::getString(const wxString& key, const wxString& fallback) const
{
    const wxString value = lookup(key);
    return value.empty() ? fallback : value;
}

int ePaneSettings::getInt(const wxString& key, int fallback) const
{
    const wxString value = lookup(key);
    if (value.empty())
        return fallback;
    // Parsed in 64 bits and clamped before the cast, so "3000000000" gives 2147483647 instead of
    // wrapping; "12px" gives 12.
    return static_cast<int>(std::clamp<long long>(std::wcstoll(value.wc_str(), nullptr, 10), INT_MIN, INT_MAX));
}

bool ePaneSettings::getBool(const wxString& key, bool fallback) const
{
    // Any integer but 0 is true. A word such as "true" starts with no digit, so it reads as 0 and
    // gives false, not the fallback.
    return getInt(key, fallback) != 0;
}

double ePaneSettings::getDouble(const wxString& key, double fallback) const
{
    return parseDouble(lookup(key), fallback);
}

float ePaneSettings::getFloat(const wxString& key, float fallback) const
{
    return static_cast<float>(getDouble(key, fallback));
}

void ePaneSettings::set(const wxString& key, const wxString& value)
{
    m_values[key] = value;
}

void ePaneSettings::setInt(const wxString& key, int value)
{
    set(key, wxString::Format("%i", value));
}

void ePaneSettings::setBool(const wxString& key, bool value)
{
    setInt(key, value);
}

// FromCDouble writes a decimal point in any locale, so the stored text does not depend on the
// user's region.
void ePaneSettings::setDouble(const wxString& key, double value, int decimals)
{
    set(key, wxString::FromCDouble(value, decimals));
}

void ePaneSettings::setFloat(const wxString& key, float value, int decimals)
{
    setDouble(key, value, decimals);
}

void ePaneSettings::readXmlAttributes(const wxXmlNode& node)
{
    // Adds to the entries already held: an equal key is overwritten, the others stay. "s.zoom" is
    // stored as "zoom", and attributes without the prefix are passed over.
    for (const wxXmlAttribute* attribute = node.GetAttributes(); attribute; attribute = attribute->GetNext())
    {
        if (wxString key; attribute->GetName().StartsWith(attributePrefix, &key))
            set(key, attribute->GetValue());
    }
}

void ePaneSettings::writeXmlAttributes(wxXmlNode& node) const
{
    for (const auto& [key, value] : m_values)
        node.AddAttribute(attributePrefix + key, value);
}

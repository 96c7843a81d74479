// Rules that turn the free-text units of a DBC file into units of the registry, with a linear conversion; kept in a
// small ".unitmap" XML file. The units that found no unit are collected for a report.
#pragma once

#include "Model/Channels/UnitRegistry.h"

#include <vector>
#include <wx/string.h>

struct eUnitMapRule
{
    wxString from; // The DBC unit.
    wxString to;   // The registry's xmlName; empty: no unit.
    bool caseSensitive = true;
    double scale = 1; // A value in the DBC unit is value x scale + offset in the target unit.
    double offset = 0;

    bool operator==(const eUnitMapRule&) const = default;
};

struct eUnitMapResult
{
    wxString unitText; // The xmlName of the resolved unit; empty when unresolved or no unit.
    double scale = 1;
    double offset = 0;
    eUnitRef unit = noUnit;
};

// Value semantics: the rule dialogs edit a copy.
class eUnitMap
{
public:
    // The load and save failures leave their text for the user in `failure`. A failed load leaves an empty,
    // untitled list.
    bool load(const wxString& path);
    bool save(const wxString& path);

    // True when the unit resolved. An unresolved DBC unit is remembered for the report.
    bool convertUnit(const wxString& dbcUnit, eUnitMapResult& result, const eUnitRegistry& registry);
    bool convertUnit(const wxString& dbcUnit, eUnitMapResult& result)
    {
        return convertUnit(dbcUnit, result, *theUnitRegistry);
    }

    // "OK", or the units that were not converted, ten to a line; the second shows it in a message box.
    wxString unconvertedUnitsReport() const;
    void showUnconvertedUnits() const;
    void clearUnconvertedUnits() { m_unconverted.clear(); }

    void addRule(const eUnitMapRule& rule);
    void replaceRule(size_t index, const eUnitMapRule& rule);
    void removeRule(size_t index);
    void clear();
    void sortRules();
    void clearModified() { m_modified = false; }

    const std::vector<eUnitMapRule>& rules() const { return m_rules; }
    const std::vector<wxString>& unconvertedUnits() const { return m_unconverted; }
    bool isModified() const { return m_modified; }
    const wxString& path() const { return m_path; }

    wxString failure;

private:
    std::vector<eUnitMapRule> m_rules;
    std::vector<wxString> m_unconverted;
    bool m_modified = false;
    wxString m_path;
};

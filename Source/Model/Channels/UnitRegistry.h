#pragma once

#include "Common/Single.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

class wxXmlNode;

// One unit of a quantity, as the log description gives it.
struct eUnit
{
    wxString name;        // Shown after values.
    wxString displayName; // Shown by the firmware.
    wxString xmlName;     // The key by which descriptions and projects name the unit.
    bool displayOnly = false;
    int8_t exponent = 0;
    uint16_t multiplier = 1;
    uint16_t offset = 0;
};

struct eQuantity
{
    uint16_t firstId = 0xFFFF; // The global id of the first unit.
    wxString name;
    std::vector<eUnit> units;
    uint8_t defaultUnit = 0;
};

// The units of this quantity are the enumerations: first the user's, then the paramlists of the log description.
constexpr uint8_t enumerationQuantity = 24;

struct eUnitRef
{
    uint8_t quantity = 0;
    uint8_t unit = 0;

    bool isEnumeration() const { return quantity == enumerationQuantity; }
    bool operator==(const eUnitRef&) const = default;
};

constexpr eUnitRef noUnit{0, 0};
constexpr eUnitRef unitNotFound{255, 255};

// One line of a selection control.
struct eLabelledValue
{
    wxString label;
    int value = 0;
};

// The quantities and units of the loaded log description, numbered with global unit ids.
class eUnitRegistry
{
public:
    static constexpr size_t maxUnits = 1024;

    void clear();

    // False, after a warning, when the units cannot all be numbered.
    bool loadXml(const wxXmlNode& units);

    const std::vector<eQuantity>& quantities() const { return m_quantities; }

    // The xmlName of every global id; that of id 0 is empty.
    const std::vector<wxString>& xmlNames() const { return m_xmlNames; }

    uint16_t getUnitId(unsigned quantity, unsigned unit) const;
    eUnitRef getUnitRefById(unsigned id) const;

    // No unit and enumerations have an empty name; what is out of range has the name "?".
    const eUnit& getUnitById(unsigned id) const;
    const eUnit& getUnit(unsigned quantity, unsigned unit) const;
    wxString getUnitXmlName(unsigned quantity, unsigned unit) const;

    // "quantity|xmlName", as projects store a unit.
    wxString getUnitPathText(unsigned id) const;

    // The name of a unit as CAN exchange files and the small devices write it in plain ASCII ("degC") turned into
    // the registry's name ("°C"); any other text as it is. Exact case: "c" stays "c".
    static wxString exchangeUnitName(const wxString& text);

    eUnitRef findUnitByXmlName(const wxString& xmlName, bool caseless = false) const;
    eUnitRef findUnitByXmlNameOrWarn(const wxString& xmlName) const;

    void fillQuantityChoice(std::vector<eLabelledValue>& choices) const;
    void fillUnitChoice(std::vector<eLabelledValue>& choices, unsigned quantity, bool includeDisplayOnly) const;

    bool isIntegerOnlyUnit(unsigned /*id*/) const { return false; }

    // Appends the firmware's unit tables as C source.
    void writeUnitTablesSource(wxString& out) const;

private:
    eQuantity readQuantity(const wxXmlNode& element) const;
    bool buildIndex();

    std::vector<eQuantity> m_quantities;
    std::vector<eUnitRef> m_idTable;
    std::vector<wxString> m_xmlNames;
    const eUnit m_emptyUnit{};
    const eUnit m_unknownUnit{"?", {}, {}};
};

inline eSingle<eUnitRegistry> theUnitRegistry;

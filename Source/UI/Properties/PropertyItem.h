#pragma once

#include <wx/string.h>

#include <cstdint>
#include <variant>
#include <vector>

class wxColour;
class wxPGProperty;

// One entry of an enumeration row: its label and the value that choosing it stores.
struct ePropertyChoice
{
    wxString label;
    int value = 0;
};

enum class ePropertyKind
{
    none = -1,
    floatNumber,
    doubleNumber,
    integer,
    boolean,
    enumeration,
    text,
    colour,
    graphColour,
    channel,
    category,
    file,
    canId
};

// Describes one row of a property window or editor dialog, and points at the variable that the row edits in place.
// The owner keeps the item and the variable alive for as long as the row is shown.
struct ePropertyItem
{
    wxString label;
    ePropertyKind kind = ePropertyKind::none;
    std::variant<std::monostate, float*, double*, int*, bool*, wxString*, wxColour*> value;
    uint8_t* multiplier = nullptr; // Channel rows of editor dialogs: 0 raw, 1 to 4 times 1, 10, 100, 1000.
    bool readOnly = true;

    double minimum = 0;
    double maximum = 100;
    double step = 1;
    uint8_t precision = 3;
    bool fullValue = false; // Trailing zeros are shown.

    int intMinimum = 0;
    int intMaximum = 100;
    int intStep = 1;
    bool hex = false;
    bool extended = false;

    wxString units; // Set it between the init call and adding the item.
    std::vector<ePropertyChoice> choices;
    wxString text; // What a text or file row shows.

    wxPGProperty* row = nullptr; // Set by the property grid that shows the item.

    // Keeps label, text, choices and `extended`.
    void reset();

    void initFloat(const wxString& name, float* variable, double lowest, double highest, double spinStep,
                   uint8_t decimals, bool showFullValue = false);
    void initDouble(const wxString& name, double* variable, double lowest, double highest, double spinStep,
                    uint8_t decimals, bool showFullValue = false);
    void initInt(const wxString& name, int* variable, int lowest, int highest, int spinStep = 1, bool showHex = false);
    void initBool(const wxString& name, bool* variable);
    void initEnum(const wxString& name, std::vector<ePropertyChoice> entries, int* variable);
    void initText(const wxString& name, const wxString& initialText, bool isReadOnly, wxString* variable = nullptr);
    void initColour(const wxString& name, wxColour* variable);
    void initGraphColour(const wxString& name, int* variable);
    void initChannel(const wxString& name, int* variable, uint8_t* multiplierCode = nullptr);
    void initCategory(const wxString& title);
    void initFile(const wxString& name, wxString* variable);
    void initCanId(const wxString& name, int* variable, bool isExtended);

    // The variable, which must be of that type.
    template <typename T>
    T& variable() const
    {
        return *std::get<T*>(value);
    }

    // The variable of a float or double row.
    double getNumber() const;
    void setNumber(double number) const;

private:
    void init(const wxString& name, ePropertyKind rowKind, decltype(value) target);
    void initLimits(double lowest, double highest, double spinStep, uint8_t decimals, bool showFullValue);
};

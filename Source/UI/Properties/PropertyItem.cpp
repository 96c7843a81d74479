/*
 * Describes rows and gives access to the variables behind them. The public init functions all pass
 * through init(), which sets kind and pointer and clears what an earlier use left in `multiplier`,
 * `readOnly` and `row`; each then adds what its kind needs. Other fields, such as `units`, keep
 * their old values unless reset() is called. The pointer type in `value` has to suit the kind,
 * because variable<T>() throws on any other type.
 */
#include "UI/Properties/PropertyItem.h"

#include <limits>

// Starts from a default item and carries four fields over, so `row` and `value` are lost. A row
// still on show would keep pointing here, so clear the grid first.
void ePropertyItem::reset()
{
    ePropertyItem fresh;
    fresh.label = label;
    fresh.text = text;
    fresh.choices = std::move(choices);
    fresh.extended = extended;
    *this = std::move(fresh);
}

void ePropertyItem::init(const wxString& name, ePropertyKind rowKind, decltype(value) target)
{
    label = name;
    kind = rowKind;
    value = target;
    multiplier = nullptr;
    // Items are read-only until initialised. initText sets its own choice after this call, so the
    // order there matters.
    readOnly = false;
    row = nullptr;
}

void ePropertyItem::initLimits(double lowest, double highest, double spinStep, uint8_t decimals, bool showFullValue)
{
    minimum = lowest;
    maximum = highest;
    step = spinStep;
    precision = decimals;
    fullValue = showFullValue;
}

void ePropertyItem::initFloat(const wxString& name, float* variable, double lowest, double highest, double spinStep,
                              uint8_t decimals, bool showFullValue)
{
    init(name, ePropertyKind::floatNumber, variable);
    initLimits(lowest, highest, spinStep, decimals, showFullValue);
}

void ePropertyItem::initDouble(const wxString& name, double* variable, double lowest, double highest, double spinStep,
                               uint8_t decimals, bool showFullValue)
{
    init(name, ePropertyKind::doubleNumber, variable);
    initLimits(lowest, highest, spinStep, decimals, showFullValue);
}

void ePropertyItem::initInt(const wxString& name, int* variable, int lowest, int highest, int spinStep, bool showHex)
{
    init(name, ePropertyKind::integer, variable);
    intMinimum = lowest;
    intMaximum = highest;
    intStep = spinStep;
    hex = showHex;
}

void ePropertyItem::initBool(const wxString& name, bool* variable)
{
    init(name, ePropertyKind::boolean, variable);
}

void ePropertyItem::initEnum(const wxString& name, std::vector<ePropertyChoice> entries, int* variable)
{
    init(name, ePropertyKind::enumeration, variable);
    choices = std::move(entries);
}

void ePropertyItem::initText(const wxString& name, const wxString& initialText, bool isReadOnly, wxString* variable)
{
    init(name, ePropertyKind::text, variable);
    // The row shows this text, not the variable, which is only written when the user edits. The
    // variable may therefore be null.
    text = initialText;
    readOnly = isReadOnly;
}

void ePropertyItem::initColour(const wxString& name, wxColour* variable)
{
    init(name, ePropertyKind::colour, variable);
}

void ePropertyItem::initGraphColour(const wxString& name, int* variable)
{
    init(name, ePropertyKind::graphColour, variable);
}

void ePropertyItem::initChannel(const wxString& name, int* variable, uint8_t* multiplierCode)
{
    init(name, ePropertyKind::channel, variable);
    multiplier = multiplierCode;
}

void ePropertyItem::initCategory(const wxString& title)
{
    // The empty target is std::monostate: a heading has no variable to ask for.
    init(title, ePropertyKind::category, {});
}

void ePropertyItem::initFile(const wxString& name, wxString* variable)
{
    init(name, ePropertyKind::file, variable);
    // Unlike in initText, the variable is read here and must not be null.
    text = *variable;
}

void ePropertyItem::initCanId(const wxString& name, int* variable, bool isExtended)
{
    initInt(name, variable, 0, std::numeric_limits<int32_t>::max(), 1, true);
    // Has to follow initInt, which sets the kind to integer.
    kind = ePropertyKind::canId;
    extended = isExtended;
}

double ePropertyItem::getNumber() const
{
    return kind == ePropertyKind::floatNumber ? variable<float>() : variable<double>();
}

void ePropertyItem::setNumber(double number) const
{
    if (kind == ePropertyKind::floatNumber)
        variable<float>() = static_cast<float>(number);
    else
        variable<double>() = number;
}

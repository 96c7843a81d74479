#pragma once

#include "Model/Image/MapItem.h"

#include <wx/colour.h>

// How the variables editor treats a field.
enum class eFieldKind
{
    category,
    choice,
    boolean,
    text,
    channel,
    colour,
    unit, // One of the units of the channel that another field names.
    number,
};

inline eFieldKind fieldKind(const eMapItem& field)
{
    if (field.getParamList())
        return eFieldKind::choice;
    if (field.isStringType() || field.storage == eStorageType::stringv)
        return eFieldKind::text;
    switch (field.storage)
    {
    case eStorageType::category: return eFieldKind::category;
    case eStorageType::boolean: return eFieldKind::boolean;
    case eStorageType::channel: return eFieldKind::channel;
    case eStorageType::color3:
    case eStorageType::color4: return eFieldKind::colour;
    default: return field.unitOverrideUser ? eFieldKind::unit : eFieldKind::number;
    }
}

// Shown scaled; the other numbers are shown raw.
inline bool isFractional(const eMapItem& field)
{
    return field.divider > 1 || field.decimalPlacesField;
}

// A raw colour is 0xRRGGBBAA.
inline wxColour colourFromRaw(int raw)
{
    const auto byte = [raw](int shift) { return static_cast<uint8_t>(raw >> shift); };
    return {byte(24), byte(16), byte(8), byte(0)};
}

inline int colourToRaw(const wxColour& colour)
{
    return colour.Red() << 24 | colour.Green() << 16 | colour.Blue() << 8 | colour.Alpha();
}

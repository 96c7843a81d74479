// A colour that needs no display.
#pragma once

#include <cstdint>

struct eRgb
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const eRgb&) const = default;

    // Lets it be passed wherever a wxColour is wanted, without this header knowing that class.
    template <class Colour>
    requires requires(Colour colour) { colour.Red(); }
    operator Colour() const { return Colour(red, green, blue); }
};

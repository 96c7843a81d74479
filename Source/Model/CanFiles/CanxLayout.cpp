#include "Model/CanFiles/CanxLayout.h"

#include "Common/Numbers.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr int dataBits = 64;
constexpr int maxDecimalPlaces = 3;
constexpr double closeEnough = 1e-9;
constexpr int64_t maxDivider = 1'000'000;

std::string typeName(int width, bool littleEndian, bool isSigned)
{
    std::string name = (isSigned ? "s" : "u") + std::to_string(width);
    if (width > 8)
        name += littleEndian ? "-le" : "-be";
    return name;
}

bool closeTo(double value, double target)
{
    return std::fabs(value - target) <= closeEnough * std::max(1.0, std::fabs(target));
}

// The nearest fraction with a divider up to maxDivider and a multiplier that an int holds, by continued fractions.
std::pair<int, int> nearestFraction(double value)
{
    const double magnitude = std::fabs(value);
    int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = magnitude;
    std::pair<int64_t, int64_t> best{saturate<int>(std::round(magnitude)), 1};
    for (int step = 0; step < 40; ++step)
    {
        const double whole = std::floor(rest);
        if (whole > INT32_MAX)
            break;
        const auto a = static_cast<int64_t>(whole);
        const int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
        if (q2 > maxDivider || p2 > INT32_MAX)
            break;
        best = {p2, q2};
        if (closeTo(static_cast<double>(p2) / static_cast<double>(q2), magnitude) || rest - whole < 1e-12)
            break;
        rest = 1 / (rest - whole);
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    }
    const auto sign = value < 0 ? -1 : 1;
    return {static_cast<int>(sign * best.first), static_cast<int>(best.second)};
}
} // namespace

std::optional<eCanxPlacement> placeCanxField(int startBit, int bitCount, bool littleEndian, bool isSigned)
{
    if (bitCount < 1 || bitCount > maxCanxBitCount || startBit < 0 || startBit + bitCount > dataBits)
        return std::nullopt;
    eCanxPlacement placement;
    placement.bitCount = bitCount;
    const int msb = startBit + bitCount - 1;
    // The byte that holds the least (little-endian) or most (big-endian) significant bit is where the type begins,
    // unless a type that long would leave the data bytes.
    for (int bytes = 1; bytes <= 8; bytes *= 2)
    {
        const int width = bytes * 8;
        int byteOffset = littleEndian ? startBit / 8 : 7 - msb / 8;
        byteOffset = std::min(byteOffset, 8 - bytes);
        const int base = littleEndian ? byteOffset * 8 : (8 - bytes - byteOffset) * 8;
        const int position = startBit - base;
        if (position < 0 || position + bitCount > width)
            continue;
        // One byte counts bits as big-endian types do, which for a field inside it gives the same bits.
        placement.type = typeName(width, littleEndian, isSigned);
        placement.byteOffset = byteOffset;
        placement.bitPosition = position;
        placement.whole = position == 0 && bitCount == width;
        return placement;
    }
    return std::nullopt;
}

eCanxScaling canxScaling(double factor, double offset)
{
    eCanxScaling scaling;
    // Enough decimals to show a step of the factor, and those that the offset has.
    int places = 0;
    while (places < maxDecimalPlaces && factor != 0 && std::fabs(factor) * decimalScale(places) < 1 - closeEnough)
        ++places;
    while (places < maxDecimalPlaces &&
           !closeTo(offset * decimalScale(places), std::round(offset * decimalScale(places))))
        ++places;
    scaling.decimalPlaces = places;
    const auto [multiplier, divider] = nearestFraction(factor * decimalScale(places));
    scaling.multiplier = multiplier;
    scaling.divider = divider;
    scaling.offset = roundTo<int>(offset * decimalScale(places));
    return scaling;
}

wxString canxChannelId(const wxString& name, std::set<wxString>& used)
{
    // UTF-16 code units: characters beyond the basic plane count twice.
    const auto cut = [](const wxString& text, size_t units) {
        wxString result;
        size_t length = 0;
        for (const wxUniChar character : text)
        {
            const size_t size = character.GetValue() > 0xFFFF ? 2 : 1;
            if (length + size > units)
                break;
            length += size;
            result += character;
        }
        return result;
    };
    wxString id = cut(name, maxCanxIdLength);
    for (int number = 2; used.count(id.Lower()); ++number)
    {
        const wxString suffix = wxString::Format("_%d", number);
        id = cut(name, maxCanxIdLength - suffix.length()) + suffix;
    }
    used.insert(id.Lower());
    return id;
}

/*
 * Writes times and distances as label text and chooses where the labels of the time and value
 * scales go. Both scales round their steps to 1, 2 or 5 times a power of ten, so that labels fall
 * on plain numbers. eValueScale first makes its range finite and wider than zero in the
 * constructor; marks can then divide by it and keeps its results for the next picture.
 */
#include "UI/Graphs/GraphScales.h"

#include "Common/Numbers.h"

#include <wx/numformatter.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
constexpr int pixelsPerValueLabel = 22;
constexpr int leastLabelDistance = 18;
// The finest step is 0.001, and whole numbers for a divider of 1.
constexpr int mostDecimals = 3;

// Within these, the multiples of a step are exact and their number is small.
constexpr double largestValue = 1e15;
constexpr double leastRelativeRange = 1e-12;
}

// The time scale and the cursor write their times at each refresh: the narrow printf writes them in a fraction of the
// time of the toolkit's wide one, and the same characters.
wxString formatTime(int64_t milliseconds, bool forceFraction)
{
    const int seconds = saturate<int>(milliseconds / 1000);
    const int fraction = static_cast<int>(milliseconds % 1000);
    const int minutes = seconds / 60;
    std::array<char, 48> text; // Room for the longest, of the least int.
    // 3723045 ms are 3723 s and 62 minutes, written as 1:02:03 and then .045; 59000 ms give 0:59.
    int length = minutes >= 60
                     ? std::snprintf(text.data(), text.size(), "%d:%02d:%02d", minutes / 60, minutes % 60, seconds % 60)
                     : std::snprintf(text.data(), text.size(), "%d:%02d", minutes, seconds % 60);
    if (forceFraction || fraction != 0)
        length += std::snprintf(text.data() + length, text.size() - length, ".%03d", fraction);
    return wxString::FromAscii(text.data(), static_cast<size_t>(length));
}

wxString formatDistance(int64_t millimetres, bool forceFraction)
{
    const int fraction = static_cast<int>(millimetres % 1000);
    // Padded to three places, so 5000 mm give two spaces and a 5. The decimal separator below is
    // the locale's, unlike the fixed point in formatTime.
    wxString text = wxString::Format("%3d", saturate<int>(millimetres / 1000));
    if (forceFraction || fraction != 0)
        text << wxNumberFormatter::GetDecimalSeparator() << wxString::Format("%03d", fraction);
    return text;
}

// pixelsPerUnit must be above 0. At 0.1 pixels a millisecond, 300 pixels span 3000, which rounds
// down to 2000; half of that is a label each 1000 ms.
int64_t timeLabelStep(double pixelsPerUnit, bool byDistance)
{
    constexpr int pixelsForTwoLabels = 300;
    constexpr int twoMinutes = 60000;

    double span = pixelsForTwoLabels / pixelsPerUnit;
    // Long times are rounded in units of 60000 ms, so that steps are whole half minutes: at 0.001
    // pixels a millisecond the span is 5 units, rounded to 2, and the step 60000 ms.
    const int unit = !byDistance && span >= twoMinutes ? twoMinutes : 1;
    span /= unit;
    const double power = std::pow(10, std::floor(std::log10(span)));
    const double nice = power * (span > 5 * power ? 5 : span > 2 * power ? 2 : 1);
    // Zoomed in far, half the span falls below 1; the step stays at least 1.
    return std::max<int64_t>(saturate<int64_t>(nice * unit / 2), 1);
}

// m_max falls back on m_min, so the class must declare m_min first, as members are initialised in
// the order of their declaration.
eValueScale::eValueScale(double min, double max, int top, int height)
    : m_min{std::isnan(min) ? 0 : std::clamp(min, -largestValue, largestValue)},
      m_max{std::isnan(max) ? m_min : std::clamp(max, -largestValue, largestValue)}, m_top{top},
      m_height{std::max(height, 1)}, m_usableHeight{std::max(height - 1 - 2 * margin, 1)}
{
    // An empty or reversed range is opened around its minimum, or the division below would fail: 5
    // to 5 becomes 4 to 6, and 10 to 3 becomes 9 to 11.
    const double leastRange = std::max(std::abs(m_min), 1.0) * leastRelativeRange;
    if (m_max - m_min < leastRange)
    {
        const double half = std::max(leastRange, 1.0);
        m_max = m_min + half;
        m_min -= half;
    }
    m_pixelsPerUnit = m_usableHeight / (m_max - m_min);
}

std::vector<eValueScale::eMark> eValueScale::marks(double divider) const
{
    // Each picture labels its scales several times, and the next picture mostly the same scales: their marks are kept.
    struct eKept
    {
        double min;
        double max;
        int top;
        int height;
        double divider;
        std::vector<eMark> marks;
    };
    constexpr size_t mostKept = 64;
    thread_local std::vector<eKept> kept;
    // The key holds everything that computeMarks depends on, directly or through the members
    // derived from it; a new input must be added here too. The marks are returned as a copy, which
    // outlives the clearing below.
    for (const eKept& known : kept)
    {
        if (known.min == m_min && known.max == m_max && known.top == m_top && known.height == m_height &&
            known.divider == divider)
            return known.marks;
    }
    if (kept.size() >= mostKept)
        kept.clear();
    return kept.emplace_back(m_min, m_max, m_top, m_height, divider, computeMarks(divider)).marks;
}

std::vector<eValueScale::eMark> eValueScale::computeMarks(double divider) const
{
    // For 0 to 3 on 220 usable pixels: 10 labels, 0.3 each, so the power is 0.1. Steps of 0.1 and
    // 0.2 give 7 and 15 pixels, too close; 0.5 gives 37 and is taken, with one decimal. A divider
    // of 1 raises the power to 1 and the step with it.
    const int labels = std::max(m_usableHeight / pixelsPerValueLabel, 1);
    const int exponent =
        std::max(saturate<int>(std::floor(std::log10((m_max - m_min) / labels))), divider == 1 ? 0 : -mostDecimals);
    const double power = std::pow(10, exponent);
    constexpr int factors[] = {1, 2, 5};
    const auto* factor = std::ranges::find_if(
        factors, [&](int candidate) { return candidate * power * m_pixelsPerUnit > leastLabelDistance; });
    const bool nextPower = factor == std::end(factors);
    const double step = power * (nextPower ? 10 : *factor);
    // A step of 10 times the power needs one decimal less: 0.1 becomes 1, written without any.
    const int decimals = std::max(-exponent - nextPower, 0);

    constexpr double slack = 1e-6;
    std::vector<eMark> result;
    // Multiplying a whole number avoids the error that repeated adding would build up. The slack
    // keeps a mark at the range's end that rounding would lose, as 0.3 / 0.1 comes out just below
    // 3.
    for (auto k = static_cast<int64_t>(std::ceil(m_min / step - slack)); k <= m_max / step + slack; ++k)
        result.push_back({k * step, yOf(k * step), formatDecimals(k * step, decimals)});
    return result;
}

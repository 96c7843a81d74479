// Where the graph log's two axes are labelled, and with what texts.
#pragma once

#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// "1:15.500" or "1:00:00". Without `forceFraction` a whole second, or metre, has no decimals.
wxString formatTime(int64_t milliseconds, bool forceFraction);
wxString formatDistance(int64_t millimetres, bool forceFraction);

// The step between the labels of the time strip, in ticks or in millimetres; at least 1.
int64_t timeLabelStep(double pixelsPerUnit, bool byDistance);

// Maps the values of an axis to the pixel rows of a plot, with a margin above the maximum and below the minimum.
class eValueScale
{
public:
    struct eMark
    {
        double value;
        int y;
        wxString text;
    };

    // A range that is empty or not finite is widened.
    eValueScale(double min, double max, int top, int height);

    // A value outside the plot lies on its first or last row. Inline, as curves ask for four rows a pixel column.
    int yOf(double value) const
    {
        // A value that lies exactly on a pixel row must not slip to the one above.
        constexpr double roundingSlack = 1e-6;
        const double y = margin + (m_max - value) * m_pixelsPerUnit + roundingSlack;
        return m_top + static_cast<int>(std::min(std::max(0.0, y), m_height - 1.0));
    }

    // The multiples of 1, 2 or 5 times a power of ten. A channel with the divider 1 gets whole numbers.
    std::vector<eMark> marks(double divider) const;

private:
    static constexpr int margin = 7; // Pixels above the maximum and below the minimum.

    std::vector<eMark> computeMarks(double divider) const;

    double m_min;
    double m_max;
    int m_top;
    int m_height;
    int m_usableHeight;
    double m_pixelsPerUnit;
};

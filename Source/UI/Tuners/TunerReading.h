// A live reading of a tuner as a bar between two limits, which may lie below zero. A bar rather than a disabled
// slider: GTK draws a disabled slider so faintly that on a dark theme it cannot be seen at all.
#pragma once

#include <wx/gauge.h>

#include <algorithm>

class eTunerReading : public wxGauge
{
public:
    eTunerReading(wxWindow* parent, int minimum, int maximum)
        : wxGauge{parent, wxID_ANY, std::max(maximum - minimum, 1)}, m_minimum{minimum}, m_maximum{maximum}
    {
    }

    void setLimits(int minimum, int maximum)
    {
        if (minimum == m_minimum && maximum == m_maximum)
            return;
        m_minimum = minimum;
        m_maximum = std::max(maximum, minimum + 1);
        SetRange(m_maximum - m_minimum);
    }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // Clamped to the limits: the toolkit asserts on a value outside the range.
    void setReading(int value) { SetValue(std::clamp(value, m_minimum, m_maximum) - m_minimum); }
    int reading() const { return GetValue() + m_minimum; }

private:
    int m_minimum;
    int m_maximum;
};

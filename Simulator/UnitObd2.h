#pragma once

#include "Simulator/UnitFeature.h"

// The unit's OBD2 error memory: 64 records of 8 bytes, one per error index, that follow the fuel trims in the
// diagnostics buffer. A record keeps the engine's state when its error was first seen, and counts the starts since.
//
// The simulated coolant sensor has a loose plug: a few seconds after each start its circuit reads low once.
class eUnitObd2 : public eUnitFeature
{
public:
    static constexpr size_t recordSize = 8;
    static constexpr size_t records = 64;
    static constexpr uint8_t coolantLow = 0; // The error index of a coolant circuit that reads low.
    static constexpr uint32_t coolantFaultMs = 3000;

    // `records` is the 512 bytes of the buffer that hold the errors.
    eUnitObd2(const eUnitDescription& description, eMutableByteSpan errors);

    void tick(eChannelValues& values) override;
    void boot() override;

    // Stores the error with the state that the channels hold now. A record that holds the error already keeps its
    // state, and counts once more.
    void raise(uint8_t index, const eChannelValues& values);

private:
    double value(const eChannelValues& values, const char* name) const;

    const eUnitDescription& m_description;
    eMutableByteSpan m_errors;
    uint32_t m_runningMs = 0;
    bool m_coolantFaultSeen = false;
};

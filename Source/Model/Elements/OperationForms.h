#pragma once

#include "Model/Elements/OperationKinds.h"

// One operation as its dialog shows it: values in the unit of the channel, times in seconds. A value that the user
// leaves alone is stored as it was loaded.

struct eLogicalOperationForm
{
    struct eConstantFormat
    {
        double minimum;
        double maximum;
        int decimals;
    };

    int opcode = logicalOpcode::isTrue;
    int edge = 1;
    int polarity = 1;
    std::array<int, 3> channels{};
    double constant = 0;
    double upperValue = 100;
    double lowerValue = 80;
    int count = 1;
    bool defaultState = true;
    bool retrigger = false;
    float timeOn = 1;
    float timeOff = 1;
    float trueDelay = 0;
    float falseDelay = 0;

    void loadOperation(const eProgramOperation& operation);
    void storeOperation(eProgramOperation& operation) const;

    // The logicalRow flags of what the dialog shows now.
    unsigned shownRows() const;
    eConstantFormat constantFormat() const;

    // After the operation or the channel changed: makes the constant the number that its row shows.
    void limitConstant();
    void roundConstant();

private:
    double physical(int32_t raw) const;
    int32_t physicalToRaw(double value) const;
};

struct eNumberOperationForm
{
    int opcode = numberOpcode::channel;
    std::array<int, 3> channels{};
    std::array<uint8_t, 3> scales{};
    int integerConstant = 0;
    double floatConstant = 0;

    void loadOperation(const eProgramOperation& operation);
    void storeOperation(eProgramOperation& operation) const;
};

#pragma once

#include "Simulator/UnitFeature.h"
#include "Simulator/UnitProgram.h"

// The user's elements at work in the unit. At each log frame it reads them afresh from its own uberBuffer, as the
// client wrote it, and in every tick it computes their channels from what was measured. Further kinds of element (CAN
// frames that the unit receives and sends) take their items from the same image.
class eUnitElements : public eUnitFeature
{
public:
    explicit eUnitElements(const eUnitDescription& description) : m_description{description}, m_program{description} {}

    void beginFrame(const eUnitMemory& memory) override;
    void compute(eChannelValues& values) override { m_program.run(values); }
    void boot() override { m_program.reset(); }

private:
    const eUnitDescription& m_description;
    eUnitProgram m_program;
};

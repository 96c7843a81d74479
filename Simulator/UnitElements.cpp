#include "Simulator/UnitElements.h"

void eUnitElements::beginFrame(const eUnitMemory& memory)
{
    // A buffer whose regions do not agree runs nothing, as a firmware that checks its configuration would.
    m_program.load(eUnitElementImage::read(m_description, memory).value_or(eUnitElementImage{}));
}

#include "Model/Keypads/VariableArrayCopy.h"

#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
eMapVariable* variableAt(int index)
{
    auto& variables = theMemoryMap->variables;
    return index >= 0 && static_cast<size_t>(index) < variables.size() ? &variables[index] : nullptr;
}

// The elements that follow the variable in the image: its own count on the first element of an array.
unsigned elementsFrom(const eMapVariable& variable)
{
    return variable.count > 0 ? static_cast<unsigned>(variable.count - variable.arrayIndex) : 1;
}
} // namespace

bool eVariableArrayCopy::save(int variableIndex, unsigned count)
{
    const eMapVariable* variable = variableAt(variableIndex);
    if (!variable || count == 0 || count > maxNames)
        return false;
    const size_t size = static_cast<size_t>(count) * variable->getStorageSize();
    if (size == 0 || size > maxBytes || (variable->count > 0 && count > elementsFrom(*variable)))
        return false;

    const uint8_t* first = variable->getValuePtr(getValuePointer(0));
    m_data.assign(first, first + size);
    m_byteSize = static_cast<int>(size);
    m_variable = variableIndex;
    m_count = count;
    m_nameCount = 0;
    if (variable->linkIndex != eMapVariable::noLink)
    {
        m_nameCount = static_cast<int>(count);
        for (unsigned i = 0; i < count; ++i)
            m_names[i] = theMemoryMap->getNameText(static_cast<uint16_t>(variable->linkIndex + i));
    }
    return true;
}

bool eVariableArrayCopy::restore(int variableIndex, unsigned count)
{
    const eMapVariable* variable = variableAt(variableIndex);
    if (!variable || variableIndex != m_variable || count != m_count)
        return false;
    const size_t size = static_cast<size_t>(count) * variable->getStorageSize();
    if (size != m_data.size())
        return false;
    std::copy(m_data.begin(), m_data.end(), variable->getValuePtr(getValuePointer(0)));
    // This product's name buffer holds no names of variables, so the saved texts have nowhere to go.
    return true;
}

// A copy of a run of elements of one memory-map variable of the working image, with their names, to be written back
// when an edit is abandoned. Nothing of it is sent to the device or kept for undo.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

class eVariableArrayCopy
{
public:
    static constexpr size_t maxBytes = 1024;
    static constexpr size_t maxNames = 32;

    // False, holding nothing new, when the variable does not exist or the run is larger than the copy can hold or
    // runs past the variable's elements.
    bool save(int variableIndex, unsigned count);
    // Writes back what was saved of this variable, and never more than that: false when the variable or the count
    // is not the one saved.
    bool restore(int variableIndex, unsigned count);

    int byteSize() const { return m_byteSize; }
    int nameCount() const { return m_nameCount; }

private:
    int m_variable = -1;
    int m_byteSize = -1;
    int m_nameCount = 0;
    unsigned m_count = 0;
    std::vector<uint8_t> m_data;
    std::array<wxString, maxNames> m_names;
};

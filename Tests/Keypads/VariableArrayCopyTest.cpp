/*
 * Checks that a saved copy of a variable's bytes goes back exactly where it came from, and that
 * impossible requests are refused without touching memory. A copy is made with save() and written
 * back with restore(); both take the variable's index in the memory map and a count. The tests
 * compare raw bytes around the variable, so a write beyond its end would show.
 */
#include "Model/Keypads/VariableArrayCopy.h"
#include "Support/ModelTest.h"

namespace
{
// Finds the variable by address, not by value, so it needs the reference to the element in the
// memory map itself. A copy would give -1.
int indexOf(const eMapVariable& variable)
{
    auto& variables = theMemoryMap->variables;
    for (size_t i = 0; i < variables.size(); ++i)
        if (&variables[i] == &variable)
            return static_cast<int>(i);
    return -1;
}

// Returns the given number of bytes before the variable's first value, followed by size bytes from
// its start.
std::vector<uint8_t> bytesAround(const eMapVariable& variable, int before, int size)
{
    const uint8_t* at = variable.getValuePtr(getValuePointer(0));
    return {at - before, at + size};
}
} // namespace

class VariableArrayCopy : public eModelTest
{
};

TEST_F(VariableArrayCopy, RestoresExactlyTheSavedBytes)
{
    eMapVariable& cylinders = variableAt("engine/cylindersCount");
    const int size = cylinders.getStorageSize();
    const std::vector<uint8_t> before = bytesAround(cylinders, 4, size + 4);

    eVariableArrayCopy copy;
    EXPECT_EQ(copy.byteSize(), -1);
    ASSERT_TRUE(copy.save(indexOf(cylinders), 1));
    EXPECT_EQ(copy.byteSize(), size);
    EXPECT_EQ(copy.nameCount(), 0);

    cylinders.setRawValue(getValuePointer(0), cylinders.getRawValueAt() + 1);
    // Proves that the change reached the compared bytes; without it the restore could do nothing
    // and still pass.
    ASSERT_NE(bytesAround(cylinders, 4, size + 4), before);
    ASSERT_TRUE(copy.restore(indexOf(cylinders), 1));
    EXPECT_EQ(bytesAround(cylinders, 4, size + 4), before);
}

TEST_F(VariableArrayCopy, RefusesWhatItCannotHoldAndRestoresNoMoreThanItSaved)
{
    eMapVariable& cylinders = variableAt("engine/cylindersCount");
    const int index = indexOf(cylinders);
    eVariableArrayCopy copy;
    EXPECT_FALSE(copy.save(-1, 1));
    EXPECT_FALSE(copy.save(static_cast<int>(theMemoryMap->variables.size()), 1));
    EXPECT_FALSE(copy.save(index, 0));
    EXPECT_FALSE(copy.save(index, eVariableArrayCopy::maxNames + 1));
    EXPECT_FALSE(copy.restore(index, 1)); // Nothing saved.

    ASSERT_TRUE(copy.save(index, 1));
    // Covers two elements and a little more, so a refused restore of two that wrote anyway would
    // be seen.
    const std::vector<uint8_t> after = bytesAround(cylinders, 0, 2 * cylinders.getStorageSize() + 8);
    EXPECT_FALSE(copy.restore(index, 2));
    // The saved bytes belong to one variable and are not accepted for its neighbour.
    EXPECT_FALSE(copy.restore(index + 1, 1));
    EXPECT_EQ(bytesAround(cylinders, 0, 2 * cylinders.getStorageSize() + 8), after);
}

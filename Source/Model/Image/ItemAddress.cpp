/*
 * Turns an item address into a pointer according to its kind, and swaps the scratch buffer; scopes
 * can nest, because each one puts back the pointer it replaced.
 */
#include "Model/Image/ItemAddress.h"

#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

#include <utility>

uint8_t* getValuePointer(eItemAddress address)
{
    if (isUberAddress(address))
        return theUberBuffer->resolveAddress(address);
    if (isScratchAddress(address))
        return theMemoryMap->scratchBuffer;
    return theMemoryMap->workingImage.data() + address;
}

eScratchScope::eScratchScope(uint8_t* buffer) : m_previous{std::exchange(theMemoryMap->scratchBuffer, buffer)} {}

eScratchScope::~eScratchScope()
{
    theMemoryMap->scratchBuffer = m_previous;
}

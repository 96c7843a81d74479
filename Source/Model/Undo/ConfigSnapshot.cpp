#include "Model/Undo/ConfigSnapshot.h"

#include "Model/Image/ChannelRemap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>

eConfigSnapshot::eConfigSnapshot()
    : m_variables{theMemoryMap->workingImage.data(), theMemoryMap->workingImage.data() + theMemoryMap->variableEnd},
      m_uberBuffer{theUberBuffer->image().begin(), theUberBuffer->image().end()},
      m_channelFrequencies{workingLogSettings().channelFrequencies}, m_groupFrequencies{
                                                                         workingLogSettings().groupFrequencies}
{
    for (const eMapTable& table : theMemoryMap->tables)
        m_tableLengths.push_back(table.blockLength);
}

void eConfigSnapshot::restore(ePacketBuilder& builder) const
{
    // The variables last: the request that applies them must find the channels they refer to.
    theUberBuffer->restoreElements(m_uberBuffer, builder, [&] { restoreTables(builder); });
    restoreVariables(builder);
    restoreLogRates();
}

void eConfigSnapshot::keepVariableBytes(int offset, int size)
{
    if (offset < 0 || size < 0 || static_cast<size_t>(offset) + size > m_variables.size())
        return;
    const uint8_t* present = theMemoryMap->workingImage.data() + offset;
    std::copy(present, present + size, m_variables.begin() + offset);
}

void eConfigSnapshot::restoreVariables(ePacketBuilder& builder) const
{
    uint8_t* const image = theMemoryMap->workingImage.data();
    const eBytes present{image, image + m_variables.size()};
    std::ranges::copy(m_variables, image);
    // A setting keeps what the user chose through undo and redo, also into a state where the channel it names is
    // missing, and then names it as deleted, or has another sign, which the device's form of a reference tells.
    // These writes go out with the variables that changed.
    ePacketBuilder unsent;
    const eChannelRemap gone = eChannelRemap::forgettingUnusedSlots();
    for (const eMapVariable& variable : theMemoryMap->variables)
        gone.remapField(unsent, variable, 0);
    for (eMapVariable& variable : theMemoryMap->variables)
    {
        const uint8_t* current = variable.getValuePtr(image);
        variable.changed = !std::equal(current, current + variable.getStorageSize(), present.begin() + variable.offset);
    }
    prepareDirtyVariables(builder);
}

void eConfigSnapshot::restoreTables(ePacketBuilder& builder) const
{
    // The tables that grow come second, when the others have made room.
    for (const bool mayGrow : {false, true})
    {
        eByteReader blocks{uberRegionBytes(m_uberBuffer, T_TableBuffer)};
        for (size_t index = 0; index < m_tableLengths.size(); ++index)
        {
            eMapTable& table = theMemoryMap->tables[index];
            const int length = m_tableLengths[index];
            const eByteSpan earlier = blocks.bytes(length);
            if (blocks.overran() || (length > table.blockLength && !mayGrow) ||
                std::ranges::equal(earlier, eByteSpan(table.block(), table.blockLength)))
                continue;
            if (!resizeTableBlock(table, length))
                continue;
            std::ranges::copy(earlier, table.block());
            table.layoutFromImage(table.blockOffset);
            prepareWholeTable(builder, table);
        }
    }
}

void eConfigSnapshot::restoreLogRates() const
{
    eLogRequestBlock& settings = workingLogSettings();
    if (settings.channelFrequencies != m_channelFrequencies)
        theUberBuffer->markChannelsMoved();
    settings.channelFrequencies = m_channelFrequencies;
    settings.groupFrequencies = m_groupFrequencies;
}

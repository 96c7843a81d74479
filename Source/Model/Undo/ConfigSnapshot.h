#pragma once

#include "Common/Bytes.h"
#include "Model/Log/LogRequestBlock.h"

class ePacketBuilder;

// A copy of all that is configuration in the working image: variables, tables, elements and log rates.
class eConfigSnapshot
{
public:
    eConfigSnapshot();

    // Puts back what differs and queues it for the device; eUberBuffer::commitEdits sends it.
    void restore(ePacketBuilder& builder) const;

    // Takes the working image's present bytes of a run of variables.
    void keepVariableBytes(int offset, int size);

private:
    void restoreVariables(ePacketBuilder& builder) const;
    void restoreTables(ePacketBuilder& builder) const;
    void restoreLogRates() const;

    eBytes m_variables;
    eBytes m_uberBuffer;
    std::vector<int> m_tableLengths;
    decltype(eLogRequestBlock::channelFrequencies) m_channelFrequencies;
    decltype(eLogRequestBlock::groupFrequencies) m_groupFrequencies;
};

#pragma once

// What the log store holds, for developers and support.

#include "Common/Bytes.h"

class eLogStore;
struct eChannelLayout;

struct eLogMemoryUse
{
    int channels = 0;
    int buffers = 0;
    int pages = 0;

    size_t bytes() const;
};

eLogMemoryUse measureLogMemory(const eLogStore& store);

// Listings in the developer trace.
void dumpChannels(const eLogStore& store);
void printLaps(const eLogStore& store);
void dumpPacket(eByteSpan packet, const eChannelLayout& layout);

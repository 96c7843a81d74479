#include "Common/Paths.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

void eMemoryMap::generateUberRegionHeader(const std::function<void()>& writeGeneratedSources) const
{
    if (writeGeneratedSources)
        writeGeneratedSources();
    // A failure is reported by the writer, which names the file.
    theUberBuffer->writeUberRegionHeader(generatedSourcePath("UberRegion.h"));
}

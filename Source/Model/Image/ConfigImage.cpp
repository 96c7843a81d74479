#include "Model/Image/ConfigImage.h"

#include "Model/Image/UberBuffer.h"

#include <algorithm>

namespace
{
// The image may come from a device, so its region table is not trusted.
int sizeUpTo(const eConfigImage& image, uint8_t region)
{
    return static_cast<int>(std::min(uber::headerSize + uberRegionStart(image.uberBuffer(), region), uber::totalSize));
}
} // namespace

int eConfigImage::getStaticUberSize() const
{
    return sizeUpTo(*this, theUberBuffer->firstRuntimeRegion());
}

int eConfigImage::getUsedUberSize() const
{
    return sizeUpTo(*this, theUberBuffer->regionCount());
}

int eConfigImage::getTableRegionSize() const
{
    return static_cast<int>(uberRegionBytes(uberBuffer(), T_TableBuffer).size());
}

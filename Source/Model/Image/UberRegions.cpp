// Readers of the region table of any uberBuffer.
#include "Model/Image/UberRegions.h"

size_t uberRegionStart(eByteSpan image, uint8_t region)
{
    const size_t slot = uber::regionTableOffset + 2 * size_t{region};
    return region < uber::maxRegionSlots && slot + 2 <= image.size() ? loadU16(&image[slot]) : 0;
}

eByteSpan uberRegionBytes(eByteSpan image, uint8_t region)
{
    const size_t start = uber::headerSize + uberRegionStart(image, region);
    const size_t end = uber::headerSize + uberRegionStart(image, region + 1);
    return start <= end && end <= image.size() ? image.subspan(start, end - start) : eByteSpan{};
}

// The uberBuffer as a whole: its parts, and what needs several of them.
#include "Model/Image/UberBuffer.h"

#include "Common/Files.h"
#include "Common/Text.h"

// The bases are built in the order of the class declaration. The region table must come before the
// bytes, whose constructor already asks it for the number of regions. *this is an eUnifiedPools
// too, so the cast names the part that is meant.
eUberBuffer::eUberBuffer(eMutableByteSpan window)
    : eUberBytes{window, *this}, eUnifiedPools{static_cast<const eUberBytes&>(*this)},
      eUberItemIndex{*this, *this, *this}, eUberEditor{*this, *this, *this, *this}
{
}

bool eUberBuffer::buildRegions(wxString* error)
{
    if (!eUberRegionTable::buildRegions(error))
        return false;
    // Only after success, as the indexed positions belong to the former regions.
    clearIndex();
    return true;
}

void eUberBuffer::resetToDefaults()
{
    resetPools();
    resetImage();
    // Last, so that it works on the emptied pools and bytes.
    postOpenProject();
}

wxString eUberBuffer::formatUsage() const
{
    // The percentage below is an integer division and rounds down: 99.9 shows as 99.
    const int size = static_cast<int>(getImageSize());
    const int quota = uber::totalSize;
    const auto used = [&](uint8_t unifiedClass) { return static_cast<unsigned>(pool(unifiedClass).entries.size()); };
    const auto maximum = [&](uint8_t unifiedClass) { return unsigned{pool(unifiedClass).maximum}; };
    return wxString::Format(
        L"  Usage: %i\u2009%% (%i/%i\u2009B)    x8: %u/%u\u2009ch   x16: %u/%u\u2009ch   x32: %u/%u\u2009ch",
        size * 100 / quota, size, quota, used(nameKind::x8), maximum(nameKind::x8), used(nameKind::x16),
        maximum(nameKind::x16), used(nameKind::x32), maximum(nameKind::x32));
}

bool eUberBuffer::writeUberRegionHeader(const wxString& path) const
{
    const wxString text = "#ifndef __UberRegion_h__\n#define __UberRegion_h__\n\n\n" + formatRegionEnumeration() +
                          "\n\n\n" + writeUnifiedConstants() + "\n\n\n" + formatArrayList() +
                          "\n\n\n#endif  // ndef __UberRegion_h__\n";
    return writeWholeFile(path, toUtf8(text));
}

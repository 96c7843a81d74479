// Damages good input in the ways that disks, editors and other versions do. The same seed does the same damage.
#pragma once

#include "Common/Bytes.h"

#include <random>

class eMutator
{
public:
    explicit eMutator(uint32_t seed) : m_random{seed} {}

    // 0 when the limit is.
    size_t below(size_t limit) { return limit == 0 ? 0 : m_random() % limit; }
    bool oneIn(size_t chances) { return below(chances) == 0; }

    template <class Range>
    decltype(auto) pick(Range&& range)
    {
        return range[below(std::size(range))];
    }

    // Mostly one or two.
    size_t changeCount() { return 1 + below(1 + below(6)); }

    // Flipped bits and extreme numbers. The length stays.
    void overwrite(eMutableByteSpan bytes);

    // The same, and runs that are lost or repeated, and an early end.
    eBytes mutateBytes(eBytes bytes);

    // Extreme values, and elements and attributes that are dropped, repeated, renamed or moved. One document in ten is
    // damaged as bytes instead; the others stay well-formed.
    eBytes mutateXml(std::string xml);

private:
    void overwriteOnce(eMutableByteSpan bytes);
    void changeXmlOnce(std::string& xml);
    std::string changedValue(std::string value);

    std::mt19937 m_random;
};

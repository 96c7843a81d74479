/*
 * Stores distinct texts back to back in one string and finds them through a flat table of slots,
 * each with a hash, offset, length and number. Insert and find share slotOf, which walks from the
 * hash's slot to the text or to the first empty slot; insert keeps at least half of the slots
 * empty, so that this walk ends.
 */
#include "Common/TextSet.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace
{
// FNV-1a, and a final mix so that the low bits, which pick the slot, depend on every byte.
uint32_t hashOf(std::string_view text)
{
    uint32_t hash = 2166136261u;
    for (const char byte : text)
        hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    return hash ^ hash >> 15;
}
}

eHashedText::eHashedText(std::string_view of) : text{of}, hash{hashOf(of)} {}

eTextSet::eTextSet(size_t expected)
{
    spread(expected);
}

void eTextSet::clear()
{
    m_texts.clear();
    m_count = 0;
    std::ranges::fill(m_slots, eSlot{});
}

size_t eTextSet::slotOf(const eHashedText& text) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = text.hash & mask;; at = (at + 1) & mask)
    {
        const eSlot& slot = m_slots[at];
        if (slot.length == notFound ||
            (slot.hash == text.hash && std::string_view{m_texts}.substr(slot.offset, slot.length) == text.text))
            return at;
    }
}

uint32_t eTextSet::find(const eHashedText& text) const
{
    const eSlot& slot = m_slots[slotOf(text)];
    return slot.length == notFound ? notFound : slot.number;
}

uint32_t eTextSet::insert(const eHashedText& text)
{
    // Spreading comes before the slot is looked up, since it replaces the array that the reference
    // points into. With 8 slots the fifth text asks for 10 and gets 16.
    if ((m_count + 1) * 2 > m_slots.size())
        spread(m_count + 1);
    eSlot& slot = m_slots[slotOf(text)];
    if (slot.length != notFound)
        return slot.number;
    slot = {text.hash, static_cast<uint32_t>(m_texts.size()), static_cast<uint32_t>(text.text.size()),
            static_cast<uint32_t>(m_count++)};
    m_texts += text.text;
    return slot.number;
}

void eTextSet::spread(size_t count)
{
    const size_t slotCount = std::bit_ceil(std::max<size_t>(count * 2, 8));
    if (slotCount <= m_slots.size())
        return;
    std::vector<eSlot> old = std::exchange(m_slots, std::vector<eSlot>(slotCount));
    const size_t mask = slotCount - 1;
    for (const eSlot& each : old)
    {
        if (each.length == notFound)
            continue;
        // The stored texts all differ, so the first empty slot will do without comparing; the
        // offsets stay valid because m_texts is untouched.
        size_t at = each.hash & mask;
        while (m_slots[at].length != notFound)
            at = (at + 1) & mask;
        m_slots[at] = each;
    }
}

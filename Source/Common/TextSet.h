// A set of UTF-8 texts that is filled once and asked often: a check of many names against several sets hashes each
// name once, finds it in one probe of a flat array for most names, and allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text with its hash, which every set takes as it is.
struct eHashedText
{
    explicit eHashedText(std::string_view text);

    std::string_view text;
    uint32_t hash;
};

class eTextSet
{
public:
    static constexpr uint32_t notFound = UINT32_MAX;

    // Room for `expected` texts before the slots are spread again.
    explicit eTextSet(size_t expected = 0);

    // The number of the text: the count of texts inserted before it when it was new.
    uint32_t insert(const eHashedText& text);
    uint32_t insert(std::string_view text) { return insert(eHashedText{text}); }
    // The number of the text, or notFound.
    uint32_t find(const eHashedText& text) const;
    bool contains(const eHashedText& text) const { return find(text) != notFound; }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    void clear();

private:
    // An empty slot has the length notFound.
    struct eSlot
    {
        uint32_t hash = 0;
        uint32_t offset = 0;
        uint32_t length = notFound;
        uint32_t number = 0;
    };

    // The slot of the text, or the empty one where it would go.
    size_t slotOf(const eHashedText& text) const;
    // At least twice as many slots as `count` texts, a power of two.
    void spread(size_t count);

    std::string m_texts; // All of them, one after the other.
    std::vector<eSlot> m_slots;
    size_t m_count = 0;
};

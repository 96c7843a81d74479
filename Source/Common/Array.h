// A growable array with a fixed growth rule: full, it grows to three times its count plus 35.
#pragma once

#include <iterator>
#include <vector>

template <class T>
class eArray
{
public:
    eArray() = default;
    explicit eArray(int capacity) { setCapacity(capacity); }

    int count() const { return static_cast<int>(m_items.size()); }
    int capacity() const { return static_cast<int>(m_items.capacity()); }

    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Returns the new element's index.
    int add(T element)
    {
        if (count() == capacity())
            setCapacity(3 * count() + 35);
        m_items.push_back(std::move(element));
        return count() - 1;
    }

    // Elements that no longer fit are destroyed.
    void setCapacity(int slots)
    {
        if (slots == capacity())
            return;
        std::vector<T> items;
        items.reserve(slots);
        std::move(begin(), begin() + std::min(count(), slots), std::back_inserter(items));
        m_items.swap(items);
    }

    // Also frees the storage.
    void clear() { setCapacity(0); }

private:
    std::vector<T> m_items;
};

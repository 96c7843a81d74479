// The program's single objects. An eSingle is only a name: the object exists while an eSingleOwner does, so the
// owners' order as members is the order of construction, and a test can have a fresh set.
#pragma once

#include <cassert>
#include <memory>
#include <utility>

template <class T>
class eSingle
{
public:
    T* get() const { return m_object; }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return m_object != nullptr; }

    T& operator*() const
    {
        assert(m_object && "a single object is used outside its owner's lifetime");
        return *m_object;
    }

    // Gives the name to an object owned elsewhere (or to none) and returns its previous bearer.
    T* exchange(T* object) { return std::exchange(m_object, object); }

private:
    T* m_object = nullptr;
};

// The name is valid from the end of the object's constructor to the end of its destructor.
template <class T>
class eSingleOwner
{
public:
    template <class... Arguments>
    explicit eSingleOwner(eSingle<T>& name, Arguments&&... arguments)
        : m_name(name), m_object(std::make_unique<T>(std::forward<Arguments>(arguments)...)),
          m_previous(name.exchange(m_object.get()))
    {
    }

    eSingleOwner(const eSingleOwner&) = delete;
    eSingleOwner& operator=(const eSingleOwner&) = delete;

    ~eSingleOwner()
    {
        m_object.reset();
        m_name.exchange(m_previous);
    }

    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }

private:
    eSingle<T>& m_name;
    std::unique_ptr<T> m_object;
    T* m_previous;
};

// What must be put back is put back by a destructor.
#pragma once

#include <utility>

// Runs an action when the scope ends, unless dismissed.
template <class Action>
class [[nodiscard]] eScopeExit
{
public:
    explicit eScopeExit(Action action) : m_action(std::move(action)) {}
    eScopeExit(const eScopeExit&) = delete;
    eScopeExit& operator=(const eScopeExit&) = delete;

    ~eScopeExit()
    {
        if (!m_dismissed)
            m_action();
    }

    void dismiss() { m_dismissed = true; }

private:
    Action m_action;
    bool m_dismissed = false;
};

// Gives a variable another value until the scope ends.
template <class T>
class [[nodiscard]] eScopedValue
{
public:
    eScopedValue(T& variable, T value) : m_variable(variable), m_previous(std::exchange(variable, std::move(value))) {}
    eScopedValue(const eScopedValue&) = delete;
    eScopedValue& operator=(const eScopedValue&) = delete;
    ~eScopedValue() { m_variable = std::move(m_previous); }

private:
    T& m_variable;
    T m_previous;
};

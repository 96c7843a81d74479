#pragma once

#include <functional>
#include <memory>

class wxTimer;

// Calls a function again and again from the event loop. In a program without one it never does, and whoever needs the
// calls makes them.
class eTicker
{
public:
    eTicker(int periodMs, std::function<void()> tick);
    ~eTicker();

private:
    std::unique_ptr<wxTimer> m_timer;
};

// A key as the keyboard gives it, through the X server, and the moment that the server shows a change of a window's
// pixels.
#pragma once

#include <wx/gdicmn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class wxWindow;

// Turns the toolkit's event loop as the program's own loop does, asleep between events, until the condition holds or
// the time is up; whether the condition held.
bool turnEventLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class eScreenKeys
{
public:
    explicit eScreenKeys(wxWindow& window);
    // For the window of another program: the keys go through a connection of their own, to the window that has the
    // keyboard, and the areas watched are in the screen's coordinates.
    eScreenKeys();
    ~eScreenKeys();

    // Gives the keyboard to the top-level window of the window, or to that X window of another program.
    void giveKeyboard() const;
    void giveKeyboard(unsigned long xWindow) const;

    // Presses and releases the key of that X key symbol ("equal", "Up") and sends both at once.
    void pressKey(const char* keySymbol) const;

    // Takes the pixels that the area of the window (in its client coordinates, or the screen's) shows now, and from
    // then on reads them again on a thread and a connection of its own, until they differ.
    void watch(const wxRect& area);
    // Waits as the program that draws would wait for its next event: for a window of this program, in the toolkit's
    // event loop, asleep until an event or the change, as the program's own loop sleeps; for another program's window,
    // asleep until the change. Returns whether the change came within the time.
    bool awaitChange(std::chrono::milliseconds timeout);
    // When the change was first seen; zero until then.
    std::chrono::steady_clock::time_point changedAt() const
    {
        return std::chrono::steady_clock::time_point{std::chrono::steady_clock::duration{m_changedAt}};
    }

private:
    void seen();

    struct eX11;
    wxWindow* m_window = nullptr;
    std::unique_ptr<eX11> m_x11;
    std::atomic<std::chrono::steady_clock::rep> m_changedAt = 0;
    std::mutex m_mutex; // Over the change's time, for the wait on another program's window.
    std::condition_variable m_changed;
    std::jthread m_watcher; // Last: it ends before what it uses.
};

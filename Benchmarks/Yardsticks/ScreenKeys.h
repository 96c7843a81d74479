// A key as the keyboard gives it, through the X server, and the moment that the server shows a change of a window's
// pixels.
#pragma once

#include <wx/gdicmn.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

class wxWindow;

class eScreenKeys
{
public:
    explicit eScreenKeys(wxWindow& window);
    // For the window of another program: the keys go through a connection of their own, to the window that has the
    // keyboard, and the areas watched are in the screen's coordinates.
    eScreenKeys();
    ~eScreenKeys();

    // Presses and releases the key of that X key symbol ("equal", "Up") and sends both at once.
    void pressKey(const char* keySymbol) const;

    // Takes the pixels that the area of the window (in its client coordinates, or the screen's) shows now, and from
    // then on reads them again on a thread and a connection of its own, until they differ.
    void watch(const wxRect& area);
    // When the change was first seen; zero until then.
    std::chrono::steady_clock::time_point changedAt() const
    {
        return std::chrono::steady_clock::time_point{std::chrono::steady_clock::duration{m_changedAt}};
    }

private:
    struct eX11;
    wxWindow* m_window = nullptr;
    std::unique_ptr<eX11> m_x11;
    std::jthread m_watcher;
    std::atomic<std::chrono::steady_clock::rep> m_changedAt = 0;
};

/*
 * Runs the callback from a wxTimer, created only when an application object exists; destroying the
 * ticker stops the calls.
 */
#include "Core/Ticker.h"

#include <wx/app.h>
#include <wx/timer.h>

eTicker::eTicker(int periodMs, std::function<void()> tick)
{
    if (!wxAppConsole::GetInstance())
        return;
    m_timer = std::make_unique<wxTimer>();
    m_timer->Bind(wxEVT_TIMER, [tick = std::move(tick)](wxTimerEvent&) { tick(); });
    m_timer->Start(periodMs);
}

eTicker::~eTicker() = default;

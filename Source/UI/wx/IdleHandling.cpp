/*
 * Switches two event modes for the whole program; one extra style bit, added to a window's others,
 * opts it back in.
 */
#include "UI/wx/IdleHandling.h"

#include <wx/event.h>
#include <wx/window.h>

void limitIdleHandling()
{
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}

void receiveIdleEvents(wxWindow& window)
{
    window.SetExtraStyle(window.GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

// A window placed beside its parent, or centred on a parent that is larger than the room below it, is moved back onto
// the screen whole: its title bar and its buttons stay in reach.
#include "Support/Windows/WindowTest.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/dialog.h>
#include <wx/display.h>

using KeepOnScreen = eWindowTest;

TEST_F(KeepOnScreen, AWindowOffAnyEdgeIsMovedBackWhole)
{
    wxDialog dialog{nullptr, wxID_ANY, "Temperature sensor wizard", wxDefaultPosition, {400, 300}};
    showAndActivate(&dialog);
    const wxRect area = wxDisplay{&dialog}.GetClientArea();
    const wxPoint places[] = {{area.GetRight() - 100, area.GetBottom() - 50},
                              {area.x - 150, area.y + 20},
                              {area.x + 30, area.GetBottom() + 16 - 300}};
    for (const wxPoint& place : places)
    {
        dialog.Move(place);
        keepOnScreen(&dialog);
        EXPECT_TRUE(area.Contains(dialog.GetRect())) << place.x << ", " << place.y;
    }
    // One that lies whole on the screen stays where it is.
    const wxPoint inside = area.GetPosition() + wxPoint{40, 40};
    dialog.Move(inside);
    keepOnScreen(&dialog);
    EXPECT_EQ(dialog.GetPosition(), inside);
}

// The main frame's menu bar. The desktop's own bar follows the dark theme and brings mnemonics and keyboard
// navigation with it, so all that is added is giving it the keyboard. Install it with SetMenuBar.
#pragma once

#include "Platform/NativeLook.h"

#include <wx/menu.h>

class eDarkModeMenuBar : public wxMenuBar
{
public:
    // While it has, keys go to the menus and not to the frame.
    bool hasFocus() const { return nativeMenuBarHasKeyboard(*this); }

    void toggleFocus() { setNativeMenuBarKeyboard(*this, !hasFocus()); }
};

// The shortcut column of the desktop's own menus.
#include "Platform/NativeMenu.h"
#include "Support/Test.h"
#include "Support/Windows/Display.h"

#include <wx/menu.h>

TEST(NativeMenu, AnItemShowsItsShortcutTextAndASeparatorNone)
{
    startToolkit();
    wxMenu menu;
    wxMenuItem* open = menu.Append(wxID_OPEN, "Open");
    wxMenuItem* separator = menu.AppendSeparator();
    wxMenuItem* plain = menu.Append(wxID_CLOSE, "Close");

    setMenuShortcutText(*open, "Ctrl+O");
    // A separator has no label to show a text beside: it is left as it is, and answers as one without a text.
    setMenuShortcutText(*separator, "Ctrl+-");

    EXPECT_EQ(getMenuShortcutText(*open), "Ctrl+O");
    EXPECT_EQ(getMenuShortcutText(*separator), "");
    EXPECT_EQ(getMenuShortcutText(*plain), "");
}

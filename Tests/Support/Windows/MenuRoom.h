// How an open menu's items hold their texts: the shortcut is painted at the right edge of its item's label.
#pragma once

class wxMenuItem;

// The pixels that the item's label lacks to show its own text and its shortcut side by side; 0 or less when they fit.
// The item's menu must be open.
int missingShortcutRoom(const wxMenuItem& item);

// The pixels of a key that the desktop itself shows beside the item's label, as it does for a standard command such as
// Open; 0 for none. The item's menu must be open.
int desktopShortcutWidth(const wxMenuItem& item);

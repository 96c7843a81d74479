#pragma once

// The "desktops" element of a layout file, to and from tile trees whose leaves only name their panes.

#include "UI/Panes/GridTile.h"

class wxXmlNode;

struct eDesktopList
{
    eDesktops desktops; // Never empty.
    int activeIndex = 0;
};

eDesktopList loadDesktopList(const wxXmlNode& desktopsElement);
void writeDesktopList(wxXmlNode& desktopsElement, const eDesktops& desktops, const eDesktop* active);

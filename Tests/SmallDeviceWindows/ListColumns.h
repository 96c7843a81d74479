// Whether a list's columns fill its width, as the user sees it once the list has settled.
#pragma once

#include "Support/Windows/Display.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>

inline testing::AssertionResult columnsFillTheList(wxListCtrl& list)
{
    processEvents();
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        columns += list.GetColumnWidth(column);
    const int room = list.GetClientSize().x;
    if (columns == room)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the columns are " << columns << " px wide in a list of " << room << " px";
}

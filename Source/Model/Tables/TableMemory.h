// Whether a table still fits the device's memory once it has grown. Callers ask before they change anything.
#pragma once

#include <wx/string.h>

class eMapTable;

// `rows` is 0 for a table without Y axis. A shortage is shown to the user, with the name of the operation.
bool checkFreeTableMemory(const eMapTable& table, int columns, int rows, const wxString& name,
                          const wxString& displayName);

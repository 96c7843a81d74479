// Names the settings and table cells that packets to the unit would have changed: what the user is told of edits that
// did not reach it, whether the unit did not confirm them, the connection ended first or the program closed.
#pragma once

#include <wx/string.h>

#include <vector>

class ePacketBuilder;

// The settings and tables that the packets write, a line each, indented: a setting with the value that the project
// holds, a table with the cells written; what is neither is counted on a last line. Empty for packets that change
// nothing of the configuration.
wxString describeUnwrittenEdits(const std::vector<ePacketBuilder>& packets);

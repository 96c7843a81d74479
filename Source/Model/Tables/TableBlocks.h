// The table region of the working image: the blocks lie in it back to back, in the order of the memory map's tables.
// What changes a block's size moves the blocks behind it; when there is no room it returns false and changes nothing.
// Nothing here is sent to the device.
#pragma once

#include "Model/Tables/MapTable.h"

// The block's bytes are zero afterwards.
bool resizeTableBlock(eMapTable& table, int length);
// Writes header, evenly spread axes and name into a block that has the right length; returns that length.
int writeTableHeader(eMapTable& table, int width, int height, const wxString& userName);
// Height 0 gives a table without Y axis. The axes keep their channels; bins are spread anew and the cells are zero.
bool setTableShape(eMapTable& table, int width, int height, const wxString& userName);
// Width 0, no name.
void clearTable(eMapTable& table);
// Default shape, axis channels and contents, under the given name.
bool resetTableLayout(eMapTable& table, const wxString& userName);

bool insertTableColumn(eMapTable& table, int index);
bool deleteTableColumn(eMapTable& table, int index);
bool insertTableRow(eMapTable& table, int index);
bool deleteTableRow(eMapTable& table, int index);

// How much the tables may still grow. It can be negative.
int getFreeTableSpace();
// The bytes that a block keeps of a name: none for "default", else at most 31, cut between characters.
std::string storedTableName(const wxString& userName);

// Lays every table out at its defaults, in the empty table region. False when they do not fit the uberBuffer.
bool layoutDefaultTables();
// Binds every table to its block after the image was replaced as a whole; returns one line for each fault found.
wxString unpackTables();
// The same, and shows the faults; true when there were none.
bool checkUnpackTables();

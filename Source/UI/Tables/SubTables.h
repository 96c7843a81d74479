// A table node of the configuration tree can stand for several consecutive tables. These operations add, remove, copy,
// rename and reorder them; each records an undo step and sends what it changed. A sub-table is in use while it has
// columns, and those in use come first.
#pragma once

#include "Model/Undo/UndoHistory.h"

class eMapTable;

class eSubTables
{
public:
    using ePayload = std::unique_ptr<eCustomUndo>;

    // `firstTable` is an index into the memory map's tables.
    eSubTables(int firstTable, int count) : m_firstTable{firstTable}, m_count{count} {}

    int countUsed() const;
    int firstFree() const; // -1 when all are in use.
    // The name's base with a number above that of every sub-table with the same base.
    wxString makeUniqueName(const wxString& name, int minimumNumber = 1) const;

    // These return the sub-table's index afterwards, or -1 when nothing was done.
    int newSubTable(const wxString& name, ePayload payload = nullptr);
    int duplicateSubTable(int index, const wxString& name, ePayload payload = nullptr);
    int moveSubTableLeft(int index, ePayload payload = nullptr);
    int moveSubTableRight(int index, ePayload payload = nullptr);
    bool deleteSubTable(int index, ePayload payload = nullptr);
    bool renameSubTable(int index, const wxString& name, bool recordStep, ePayload payload = nullptr);

    // Each tells the user why not. The first two leave room for the longest name.
    bool checkRoomForNew(const wxString& displayName) const;
    bool checkRoomForCopy(int index, const wxString& displayName) const;
    bool checkNewName(int index, const wxString& name, const wxString& displayName) const;

private:
    eMapTable& table(int index) const;
    bool isUsed(int index) const { return index >= 0 && index < countUsed(); }
    bool swapWithNext(int index, const wxString& stepName, ePayload payload);

    int m_firstTable;
    int m_count;
};

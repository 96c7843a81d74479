/*
 * Changes a run of neighbouring tables in the memory map and sends the result to the device. The
 * used ones are counted from the front up to the first without columns, so the operations have to
 * keep them packed together. They test the index, push the undo step while the tables are still
 * unchanged, alter the memory map, and then send the packets.
 */
#include "UI/Tables/SubTables.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Tables/TableContent.h"
#include "Model/Tables/TableMemory.h"
#include "Protocol/PacketBuilder.h"

namespace
{
constexpr const char* traceRule = "--------------------------------------\n";

// "Map12" gives "Map" and 12. A name of digits alone gives an empty base, because npos + 1 wraps
// to 0.
std::pair<wxString, int> splitTrailingNumber(const wxString& name)
{
    const size_t digits = name.find_last_not_of("0123456789") + 1;
    return {name.Left(digits), parseInt(name.Mid(digits), 1)};
}

// An x takes one byte in UTF-8, so this is exactly as long as a name may be.
wxString longestName()
{
    return wxString('x', maxTableNameBytes);
}

void send(ePacketBuilder& builder)
{
    sendBehindProgress("Subtables", "Sending the subtables to the device...", builder);
}

void sendWhole(const eMapTable& table)
{
    ePacketBuilder builder;
    prepareWholeTable(builder, table);
    send(builder);
}
} // namespace

eMapTable& eSubTables::table(int index) const
{
    return theMemoryMap->tables[m_firstTable + index];
}

int eSubTables::countUsed() const
{
    int used = 0;
    while (used < m_count && table(used).width() != 0)
        ++used;
    return used;
}

int eSubTables::firstFree() const
{
    const int used = countUsed();
    return used < m_count ? used : -1;
}

// With "Map2" and "Map7" present, "Map3" becomes "Map8". Without a match the number stays at the
// minimum.
wxString eSubTables::makeUniqueName(const wxString& name, int minimumNumber) const
{
    const wxString base = splitTrailingNumber(name).first;
    int number = minimumNumber;
    // The sum is formed in 64 bits, so a name that ends in the largest int does not overflow it.
    for (int i = 0; i < countUsed(); ++i)
        if (const auto [otherBase, otherNumber] = splitTrailingNumber(table(i).getDisplayName()); otherBase == base)
            number = std::max(number, saturate<int>(otherNumber + 1LL));
    return wxString::Format("%s%i", base, number);
}

int eSubTables::newSubTable(const wxString& name, ePayload payload)
{
    const int index = firstFree();
    if (index < 0)
        return -1;

    debugTrace("%sB newSubTable: %s\n", traceRule, table(0).id);
    theUndoHistory->push("New subtable", std::move(payload));
    if (!resetTableLayout(table(index), name))
        return -1;
    sendWhole(table(index));
    debugTrace("A newSubTable: %s: subIndex=%i\n", table(0).id, index);
    return index;
}

// The copy goes behind the last used table, not beside its source: with three in use, a copy of 0
// becomes 3.
int eSubTables::duplicateSubTable(int index, const wxString& name, ePayload payload)
{
    const int copy = firstFree();
    eTableContent content;
    // Loading comes before the undo step, so a source that cannot be loaded leaves no step behind.
    if (copy < 0 || !isUsed(index) || !content.loadFromTable(table(index)))
        return -1;

    debugTrace("%sB duplicateSubTable: %s: subIndex=%i\n", traceRule, table(0).id, index);
    theUndoHistory->push("Duplicate subtable", std::move(payload));
    content.setName(name);
    if (!content.storeToTable(table(copy)))
        return -1;
    sendWhole(table(copy));
    debugTrace("A duplicateSubTable: %s: subIndex=%i\n", table(0).id, copy);
    return copy;
}

bool eSubTables::deleteSubTable(int index, ePayload payload)
{
    if (!isUsed(index))
        return false;

    debugTrace("%sB deleteSubTable: %s: subIndex=%i\n", traceRule, table(0).id, index);
    // Counted before the clear, since countUsed stops at the first table without columns.
    const int usedBehind = countUsed() - index - 1;
    theUndoHistory->push("Delete subtable", std::move(payload));
    clearTable(table(index));
    ePacketBuilder builder;
    prepareWholeTable(builder, table(index));
    // The emptied table changes places with the used ones behind it: with five in use, deleting 1
    // moves it past three others to 4.
    if (usedBehind > 0)
        swapAdjacentTables(builder, m_firstTable + index, 1, usedBehind, true);
    send(builder);
    debugTrace("A deleteSubTable: %s\n", table(0).id);
    return true;
}

bool eSubTables::renameSubTable(int index, const wxString& name, bool recordStep, ePayload payload)
{
    eTableContent content;
    if (!isUsed(index) || !content.loadFromTable(table(index)))
        return false;

    if (recordStep)
        theUndoHistory->push("Rename subtable", std::move(payload));
    content.setName(name);
    if (!content.storeToTable(table(index)))
        return false;
    sendWhole(table(index));
    return true;
}

bool eSubTables::swapWithNext(int index, const wxString& stepName, ePayload payload)
{
    // Both must be in use. This turns away the -1 that comes from moving the first one left, and
    // keeps a free table from getting in among the used ones.
    if (!isUsed(index) || !isUsed(index + 1))
        return false;

    theUndoHistory->push(stepName, std::move(payload));
    ePacketBuilder builder;
    swapAdjacentTables(builder, m_firstTable + index, 1, 1, true);
    send(builder);
    return true;
}

int eSubTables::moveSubTableLeft(int index, ePayload payload)
{
    return swapWithNext(index - 1, "Move subtable left", std::move(payload)) ? index - 1 : -1;
}

int eSubTables::moveSubTableRight(int index, ePayload payload)
{
    return swapWithNext(index, "Move subtable right", std::move(payload)) ? index + 1 : -1;
}

bool eSubTables::checkRoomForNew(const wxString& displayName) const
{
    const int index = firstFree();
    // The test for -1 has to come first, or table would be asked for the one before the range.
    return index >= 0 && checkFreeTableMemory(table(index), table(index).defaultWidth, table(index).defaultHeight,
                                              longestName(), displayName);
}

bool eSubTables::checkRoomForCopy(int index, const wxString& displayName) const
{
    // Judged for the free table but at the source's size, so index must be one in use.
    return firstFree() >= 0 && checkFreeTableMemory(table(firstFree()), table(index).width(), table(index).height(),
                                                    longestName(), displayName);
}

bool eSubTables::checkNewName(int index, const wxString& name, const wxString& displayName) const
{
    // Bytes count here: an umlaut takes two.
    if (utf8Length(name) <= maxTableNameBytes)
        return checkFreeTableMemory(table(index), table(index).width(), table(index).height(), name, displayName);

    showMessageBox(wxString::Format("Name '%s' too long. Max %i characters.", name, maxTableNameBytes),
                   wxOK | wxICON_EXCLAMATION);
    return false;
}

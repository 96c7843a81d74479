#include "Core/ClosingEdits.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/BackgroundExchanges.h"
#include "Core/DeviceManager.h"
#include "Core/PacketQueue.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectFile.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <set>

namespace
{
// More lines would not fit a message box; the project copy has them all.
constexpr size_t mostLinesShown = 12;

// What else changes the configuration that a project holds. The rest, such as applying, overrides and tests of the
// outputs, is not kept.
constexpr eItem otherConfigurationItems[] = {eItem::writeBuffer,  eItem::uberWriteRaw,  eItem::uberSplice,
                                             eItem::uberSwap,     eItem::uberOverwrite, eItem::swapTables,
                                             eItem::swapImageRuns};

struct eUnwrittenItems
{
    std::set<const eMapVariable*> variables;
    std::set<const eMapTable*> tables;
    int others = 0;
};

void addVariablesIn(eUnwrittenItems& found, int offset, int count)
{
    for (const eMapVariable* variable : theMemoryMap->imageOrder)
    {
        const int end = variable->offset + variable->getStorageSize();
        if (variable->offset < offset + count && end > offset)
            found.variables.insert(variable);
    }
}

void addTablesIn(eUnwrittenItems& found, int offset, int count)
{
    for (const eMapTable& table : theMemoryMap->tables)
        if (table.blockOffset < offset + count && table.blockOffset + table.blockLength > offset)
            found.tables.insert(&table);
}

// Items of one packet: u8 command, and for those with a payload u16 length and the payload.
void collect(eUnwrittenItems& found, eByteSpan items)
{
    eByteReader in{items};
    while (!in.atEnd() && !in.overran())
    {
        const auto item = static_cast<eItem>(in.u8());
        if (!hasPayload(item))
            continue;
        eByteReader payload{in.bytes(in.u16())};
        if (item == eItem::writeImage)
        {
            // Runs of u16 offset, u16 count, bytes.
            while (!payload.atEnd())
            {
                const int offset = payload.u16();
                const int count = payload.u16();
                payload.skip(count);
                if (payload.overran())
                    break;
                addVariablesIn(found, offset, count);
            }
        }
        else if (item == eItem::writeTables)
        {
            payload.skip(2); // The table to resize.
            const int offset = payload.u16();
            addTablesIn(found, offset, static_cast<int>(payload.remaining()));
        }
        else if (std::ranges::count(otherConfigurationItems, item) > 0)
            ++found.others;
    }
}

wxString describeValue(const eMapVariable& variable)
{
    if (variable.isStringType())
        return "\"" + variable.getStringValueAt() + "\"";
    const wxString value = doubleToString(variable.getScaledValue(theMemoryMap->workingImage.data()));
    return variable.unit.empty() || variable.unit.StartsWith("=") ? value : value + " " + variable.unit;
}

wxString nameOf(const eMapVariable& variable)
{
    return variable.name.empty() ? variable.id : variable.name;
}

wxString saveCopyOfProject()
{
    const wxString path = theDeviceManager->makeUnsentChangesPath();
    return saveProject(path, eSaveMode::copy) ? path : wxString{};
}

void tellWhatWasNotWritten(const std::vector<ePacketBuilder>& unwritten)
{
    const wxString what = describeUnwrittenEdits(unwritten);
    const wxString copy = saveCopyOfProject();
    wxString text = what.empty() ? wxString{"The device did not receive your last changes."}
                                 : "The device did not receive your last changes:\n" + what;
    text += "\nThe device keeps the values that it had before them.";
    // saveProject has said why it could not save.
    text += copy.empty() ? wxString{"\nThe changes could not be saved."}
                         : "\nThe project with your values was saved as\n" + copy;
    showErrorBox(text);
}
}

wxString describeUnwrittenEdits(const std::vector<ePacketBuilder>& packets)
{
    eUnwrittenItems found;
    for (const ePacketBuilder& packet : packets)
        for (size_t index = 0; index < packet.packetCount(); ++index)
            collect(found, packet.items(index));

    std::vector<wxString> lines;
    for (const eMapVariable* variable : theMemoryMap->imageOrder)
        if (found.variables.contains(variable))
            lines.push_back("    " + nameOf(*variable) + ": " + describeValue(*variable));
    for (const eMapTable& table : theMemoryMap->tables)
        if (found.tables.contains(&table))
            lines.push_back("    The table " + table.getDisplayName());
    int others = found.others;
    if (lines.size() > mostLinesShown)
    {
        others += static_cast<int>(lines.size() - mostLinesShown);
        lines.resize(mostLinesShown);
    }
    if (others > 0)
        lines.push_back("    " +
                        chooseSingularPlural(others, "1 other change of the configuration",
                                             wxString::Format("%i other changes of the configuration", others)));
    return joinStrings(lines, "\n");
}

void sendQueuedEditsBeforeClosing(eClosingWait wait)
{
    if (!thePacketQueue)
        return;
    thePacketQueue->beginClosing();
    if (wait == eClosingWait::blocking)
        thePacketQueue->waitUntilIdle();
    else if (const int pending = thePacketQueue->pendingCount(); pending > 0)
    {
        const wxString text =
            chooseSingularPlural(pending, "Sending the last change to the device...",
                                 wxString::Format("Sending the last %i changes to the device...", pending));
        behindProgress("Closing...", text, [] {
            awaitExchange([] {
                thePacketQueue->waitUntilIdle();
                return true;
            });
            // Where another exchange was awaited, the wait could not run beside it; the queue's tries bound it all the
            // same.
            thePacketQueue->waitUntilIdle();
            return true;
        });
    }
    const std::vector<ePacketBuilder> unwritten = thePacketQueue->takeUnwritten();
    if (!unwritten.empty())
        tellWhatWasNotWritten(unwritten);
}

/*
 * Loads the shipped description, finds its variables and tables by path, and records packets in
 * place of sending them.
 */
#include "Support/ModelTest.h"

#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"
#include "Protocol/PacketBuilder.h"

void loadShippedDescription()
{
    loadFirmwareConfiguration({getDataFolder()}, newestFirmwareConfiguration);
}

eMapVariable& variableAt(const wxString& path)
{
    return theMemoryMap->findVarChecked(path);
}

eMapTable& tableAt(const wxString& path)
{
    const auto found = std::ranges::find(theMemoryMap->tables, path, &eMapTable::id);
    if (found == theMemoryMap->tables.end())
        fatalError("There is no table " + path);
    return *found;
}

bool eRecordingLink::sendPacketNoLock(ePacketBuilder& builder)
{
    bool acknowledged = true;
    for (size_t i = 0; i < builder.packetCount() && acknowledged; ++i)
    {
        // Packets are numbered from 0 over all calls. With lostPacket 2 the third is kept but not
        // acknowledged, and the builder's later ones are dropped. The default of -1 matches none.
        acknowledged = std::ssize(packets) != lostPacket;
        packets.emplace_back(builder.items(i).begin(), builder.items(i).end());
    }
    builder.clear();
    return acknowledged;
}

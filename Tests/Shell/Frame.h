// What the main frame's tests look at, and the one setting that they edit.
#pragma once

#include "Application/MainStatusBar.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Support/Windows/ApplicationTest.h"

inline wxString statusText(eStatusField field)
{
    const eStatusBarField& shown = theMainFrame->statusBar().field(static_cast<int>(field));
    return shown.prefix + shown.text;
}

inline int cylinders()
{
    return variableAt("engine/cylindersCount").getRawValueAt();
}

// As the settings grid would: one undo step, and the value sent to a connected device.
inline void editCylinders(int count)
{
    theUndoHistory->push("Cylinders");
    ePacketBuilder packet;
    variableAt("engine/cylindersCount").setRawValueAt(count, 0, packet);
    deviceLink().sendPacket(packet);
}

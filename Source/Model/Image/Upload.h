// Turns changes of the working image into request items for the device. Only the full upload sends by itself.
#pragma once

#include "Model/Image/ItemAddress.h"

#include "Protocol/PacketBuilder.h"

#include <wx/string.h>

#include <vector>

class eConfigImage;
class eIDeviceLink;
class eMapItem;
class eMapTable;

// Queues every variable whose changed flag is set, and clears the flags.
void prepareDirtyVariables(ePacketBuilder& builder, bool withApply = true);
// Queues a field of the instance at an offset of the working image.
void prepareSingleField(ePacketBuilder& builder, const eMapItem& field, int parentOffset, bool withApply = true);
void prepareVariable(ePacketBuilder& builder, const eMapItem& variable);
// Queues "initialise again what the mask names"; nothing for an empty mask.
void prepareApply(ePacketBuilder& builder, uint32_t initMask);

// Offsets count from the start of the table region.
void prepareTableData(ePacketBuilder& builder, int offset, int size);
// The device first gives the table with this index the length `size`.
void prepareUpdateTables(ePacketBuilder& builder, int offset, int size, int tableToResize);
void prepareWholeTable(ePacketBuilder& builder, const eMapTable& table);

// Each exchanges a run with the run that follows it, in the working image and on the device.
void swapAdjacentBinary(ePacketBuilder& builder, int offset, int count1, int count2, bool recordUndo);
void swapAdjacentVariables(ePacketBuilder& builder, int variableIndex, int at, int count1, int count2, bool recordUndo);
void swapAdjacentTables(ePacketBuilder& builder, int tableIndex, int count1, int count2, bool recordUndo);

// Sends the whole working image under the adapter lock. True only when the device acknowledged every packet.
bool sendAllDataToQARNO();

// The same in its steps, so that another thread may send: the packets of the whole working image, made on the GUI
// thread; their sending under the adapter lock, on any thread, which stops at the first that is not acknowledged; and
// what follows an upload, on the GUI thread.
using eUploadPackets = std::vector<ePacketBuilder>;
eUploadPackets prepareUpload();
bool sendUpload(eIDeviceLink& link, eUploadPackets& packets);
void finishUpload(eIDeviceLink& link);
// Hands the working image's device password to the link.
void refreshPasswordKey();

// Six files for diagnosis, named by the prefix and what they hold. The device password is left out.
void writeImageDumps(const eConfigImage& image, const wxString& pathPrefix);

// The enumerations of generated firmware headers: a paramlist as a C++ enumeration with a fixed base type, and the
// cell indexes of a range of log channels.
#pragma once

#include "Application/CodeGenerators/GeneratedText.h"

class eParamList;

void writeParamListEnum(eGeneratedFile& file, const eParamList& list);
// Every paramlist of the memory map that is marked for export, in order.
void writeExportedParamListEnums(eGeneratedFile& file);

// The identifier LV_ + the channel's full name for every channel of [firstId, endId) that the device keeps, valued
// id - baseId followed by the suffix. The full name, because names within a group repeat across groups. Bit 0 of
// signMask takes signed and boolean channels, bit 1 unsigned ones.
void writeChannelCellEnum(eGeneratedFile& file, const wxString& enumName, const wxString& suffix, uint8_t signMask,
                          uint16_t firstId, uint16_t endId, uint16_t baseId);

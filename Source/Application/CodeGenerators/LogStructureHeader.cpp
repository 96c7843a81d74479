/*
 * Writes logStructure.h from the log map: the channel counts as comments, the type tags, the
 * channel enumerations, the class boundaries and the parameter lists. The id limits read at the
 * top drive what follows, since a wide class runs from its own first id up to the first id of the
 * next one. The text goes out in a single pass, so whatever a later line names has to be written
 * earlier. theLogMap must be filled before the call.
 */
#include "Application/CodeGenerators/EnumerationEmitters.h"
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Model/Channels/LogMap.h"

#include <wx/log.h>

namespace
{

// Only the printed count of free cells uses this.
constexpr int channelCells = 2048;
// Bits of a mask, so that the 32-bit enumeration can ask for both kinds at once.
constexpr uint8_t signedChannels = 1;
constexpr uint8_t unsignedChannels = 2;

const char* const separatorLine = "//////////////////////////////////////////////////////////////////////////\n";

} // namespace

void eProjectCodeGenerator::create_logStructure_h(const wxString& folder) const
{
    eGeneratedFile file(folder, "logStructure.h");
    if (!file.isOpen())
        return;
    const eLogMap& log = *theLogMap;
    const int eightBit = log.eightBitCount;
    const int first128 = log.firstU8x16Id;
    const int first32 = log.first32BitId;
    const int first16 = log.first16BitId;
    const int end = log.endId;

    file.write("#ifndef __logStructure_h__\n#define __logStructure_h__\n\n");
    file.write("#include \"QARNO/Generated/variablesStructs.h\"\n#include \"QARNO/Shared/log_data.h\"\n\n\n\n");

    file.write("//\n//\n");
    file.write(wxString::Format("// %i x8\n", eightBit));
    // The 128-bit class counts its 16-bit units in fours: the line shows twice the number of channels.
    file.write(wxString::Format("// %i x128\n", (first32 - first128) / 4));
    // A 32-bit channel takes two ids: with first32 = 116, first16 = 216 and end = 500 the lines
    // read 50 x32 and 284 x16, and the total leaves 1548 cells free.
    file.write(wxString::Format("// %i x32\n", (first16 - first32) / 2));
    file.write(wxString::Format("// %i x16\n", end - first16));
    file.write("//\n");
    file.write(wxString::Format("// total: %i cells, %i free\n", end, channelCells - end));
    file.write("//\n//\n\n\n\n\n");

    // The enumerations below name these constants in their suffixes, so the constants come first.
    file.write("const static uint16_t META_LV_S8  = eCHANNEL_X8_TAG  | 0;\n"
               "const static uint16_t META_LV_U8  = eCHANNEL_X8_TAG  | eCHANNEL_UNSIGNED_BIT;\n"
               "const static uint16_t META_LV_S16 = eCHANNEL_X16_TAG | 0;\n"
               "const static uint16_t META_LV_U16 = eCHANNEL_X16_TAG | eCHANNEL_UNSIGNED_BIT;\n"
               "const static uint16_t META_LV_S32 = eCHANNEL_X32_TAG | 0;\n\n\n");

    writeChannelCellEnum(file, "eChannelS8", " + META_LV_S8", signedChannels, 0, uint16_t(eightBit), 0);
    writeChannelCellEnum(file, "eChannelU8", " + META_LV_U8", unsignedChannels, 0, uint16_t(eightBit), 0);
    // The range from first128 to first16 takes in the 128-bit channels along with the 32-bit ones.
    // In the suffix the division binds tighter than the addition, so the tag is added whole.
    writeChannelCellEnum(file, "eChannelX32", "/2 + META_LV_S32", signedChannels | unsignedChannels, uint16_t(first128),
                         uint16_t(first16), uint16_t(first128));
    writeChannelCellEnum(file, "eChannelS16", " + META_LV_S16", signedChannels, uint16_t(first16), uint16_t(end),
                         uint16_t(first128));
    writeChannelCellEnum(file, "eChannelU16", " + META_LV_U16", unsignedChannels, uint16_t(first16), uint16_t(end),
                         uint16_t(first128));

    file.write("\n");
    file.write(separatorLine);
    file.write("\n");
    // The value is the start of the 128-bit class, not first16. The array bound in the generated
    // logStructure.cpp is built on it.
    file.write(wxString::Format("const static uint16_t eCHANNEL_FIRST_16BIT = %i;\n", first128));
    file.write(wxString::Format("const static uint16_t LV_END_X128 = %i;\n", first32));
    file.write(wxString::Format("const static uint16_t LV_END_X32 = %i;\n", first16));
    file.write("\n");
    file.write(separatorLine);
    file.write("\n");

    file.write(wxString::Format("// %i enum(s)\n", int(log.paramLists.size())));
    for (const eParamList& list : log.paramLists)
        writeParamListEnum(file, list);
    file.write("\n");
    // The display variant's count of internal enumerations has no place here: that product flag is off.
    file.write("#endif\n");
    if (file.close())
        wxLogStatus("File 'logStructure.h' created sucessfully !");
}

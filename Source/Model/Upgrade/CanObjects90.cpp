// The step to version 90 for the frames that the user receives and transmits.
#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectXml.h"
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/UserObjects90.h"

#include <algorithm>

namespace
{

// Keeps the low 8 bits of the stored integer: 256 reads as 0 and -1 as 255.
uint8_t readVariableByte(const wxXmlNode* item, const wxString& id)
{
    return static_cast<uint8_t>(readVariableInt(item, id));
}

void addBitLayout(wxXmlNode* input)
{
    // The old formats 0 to 3 are u8, s8, u16 and s16.
    const int dataFormat = readVariableByte(input, "dataFormat");
    const bool isSigned = dataFormat == 1 || dataFormat == 3;
    // A big-endian offset is mirrored within the eight bytes. A 16-bit value covers two of them,
    // so its mirror counts from 6 instead of 7.
    const int lastByte = dataFormat <= 1 ? 7 : 6;

    const bool isLittleEndian = readVariableByte(input, "dataEndian") == 0;
    const int byteOffset = readVariableByte(input, "byteOffset");
    const int byte = isLittleEndian ? byteOffset : lastByte - byteOffset;
    // For example, a big-endian u16 at byte offset 2 with bit position 3 lies at byte 6 - 2 = 4
    // and starts at bit 4 x 8 + 3 = 35.
    const auto startBit = static_cast<uint8_t>(byte * 8 + readVariableByte(input, "bitPosition"));
    const int bitCount = readVariableByte(input, "bitCount");

    addUVariable(input, "isSigned", "", boolToString(isSigned));
    addTypedValueVariable(input, "isLittleEndian", "", boolToString(isLittleEndian));
    // Follows from the number of bits used, not from the old data format: a u16 of which 8 bits
    // are used gets false, one with 9 gets true.
    addTypedValueVariable(input, "format", "", boolToString(bitCount > 8));
    addTypedValueVariable(input, "bitCountMinus1", "", intToString(bitCount - 1));
    addTypedValueVariable(input, "startBit", "", intToString(startBit));
}

void addScaling(eProjectConversion& conversion, wxXmlNode* input)
{
    // Not a count: this value of the field means "as many as the factor needs".
    constexpr const char* automaticDecimalPlaces = "16";

    // Decimal places are folded into the factor and the offset. With 2 places, multiplier 5,
    // divider 4 and offset 150, the factor is 5 / (4 x 100) = 0.0125 and the offset 1.5.
    const double scale = std::pow(10.0, readVariableInt(input, "decimalPlaces"));
    const double factor = readVariableInt(input, "multiplier") / (readVariableInt(input, "divider") * scale);
    const double offset = readVariableInt(input, "offset") / scale;
    // The division is done in doubles, so a zero divider gives infinity or NaN, which is caught
    // here. Zero is refused as well, because the default and timeout values are divided by the
    // factor below: 25 with factor 0.0125 becomes 2000.
    const bool isUsable = std::isfinite(factor) && factor != 0 && std::isfinite(offset);
    if (!isUsable)
        conversion.addNote(wxString::Format("CAN input '%s' has no valid scale. Factor 1 has been assigned.",
                                            readUVariableValue(input, "name")));

    addUVariable(input, "factor", "float", doubleToString(isUsable ? factor : 1));
    // Tested on its own, since the offset does not depend on the divider and can be kept when the
    // factor is replaced.
    addUVariable(input, "offset", "float", doubleToString(std::isfinite(offset) ? offset : 0));
    addUVariable(input, "decimalPlaces", "u8", automaticDecimalPlaces);
    // These follow the old variables of the same ids, and so override them.
    for (const char* id : {"defaultValue", "timeoutValue"})
        addTypedValueVariable(input, id, "s32",
                              intToString(isUsable ? saturate<int>(readVariableInt(input, id) / factor) : 0));
}

// Returns the array of the channels of its only sub-frame.
wxXmlNode* upgradeReceiveFrame90(wxXmlNode* frame)
{
    // The bus variable keeps its value and changes only its id.
    if (wxXmlNode* bus = findVariable(frame, "canifChannel"))
        setXmlAttr(bus, "id", "importStream");
    wxXmlNode* subFrame = addArrayItem(addUArrayVariable(frame, "subFrames", "eCanbusReceiveSubFrame"));
    return addUArrayVariable(subFrame, "channels", "eCanbusReceiveChannel");
}

// Moves one input under the frame that its index names, then converts it there. channelArrays must
// be in the order of the old frames, because mobIndex is a position in that list. An input with an
// index outside it gets a note and is not moved.
void upgradeReceiveChannel90(eProjectConversion& conversion, wxXmlNode* input,
                             const std::vector<wxXmlNode*>& channelArrays)
{
    const int frame = readVariableInt(input, "mobIndex");
    if (frame < 0 || frame >= std::ssize(channelArrays))
    {
        conversion.addNote(wxString::Format("CAN input '%s' belongs to no message object. Skipped.",
                                            readVariableValue(input, "name")));
        return;
    }
    reparentXmlNode(input, channelArrays[frame]);
    upgradeItemName90(input);
    addUnitText90(input);
    addBitLayout(input);
    addScaling(conversion, input);
}

wxString takeVariableValue(wxXmlNode* item, const wxString& id)
{
    wxXmlNode* variable = findVariable(item, id);
    // The value is still read after the mark, so this relies on markDeleted leaving the node and
    // its attributes in place.
    markDeleted(variable);
    return getXmlAttr(variable, "value");
}

// Byte order used to be part of each slot's format. Now the frame has one, and the slots vote for it.
struct eTransmitFormat
{
    int oldFormat;
    int newFormat;
    int endianVote; // Positive for "endian" 1, negative for 0.
};

// Formats whose vote is 0 have no say in the byte order. An old format without a row, such as 3,
// is treated as format 0.
constexpr eTransmitFormat transmitFormats[] = {{0, 7, 0}, {1, 15, -1}, {2, 15, 1}, {4, 39, 0}, {5, 15, -1}, {6, 31, 1}};

const eTransmitFormat& findTransmitFormat(int oldFormat)
{
    const auto* format = std::ranges::find(transmitFormats, oldFormat, &eTransmitFormat::oldFormat);
    return format != std::end(transmitFormats) ? *format : transmitFormats[0];
}

void upgradeTransmitFrame90(wxXmlNode* frame)
{
    constexpr int slotCount = 8;

    wxXmlNode* endian = addValueVariable(frame, "endian", {});
    wxXmlNode* channels = addArrayVariable(frame, "channels", {});
    wxXmlNode* formats = addArrayVariable(frame, "formats", {});
    wxXmlNode* multipliers = addArrayVariable(frame, "multipliers", {});
    int endianVotes = 0;
    // The old ids count from 1. Each pass adds one item to all three arrays, so equal positions in
    // them belong to the same slot.
    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const eTransmitFormat& format =
            findTransmitFormat(parseInt(takeVariableValue(frame, wxString::Format("format%i", slot)), 0));
        addValueItem(channels, takeVariableValue(frame, wxString::Format("channel%i", slot)));
        addValueItem(formats, intToString(format.newFormat));
        addValueItem(multipliers, takeVariableValue(frame, wxString::Format("multiplier%i", slot)));
        endianVotes += format.endianVote;
    }
    // A tie, or no votes at all, gives true. Formats 1, 2 and 2 add up to -1 + 1 + 1 = 1 and also
    // give true; the slot that was outvoted then follows the frame's order.
    setXmlAttr(endian, "value", boolToString(endianVotes >= 0));
}

}

// All frames are converted before any input, since the inputs need the complete list of channel
// arrays to find theirs by index.
void upgradeReceiveFrames90(eProjectConversion& conversion, wxXmlNode* canbusMobs, wxXmlNode* canbusInputs)
{
    makeElementArray(canbusMobs, "canbusReceiveFrames");
    std::vector<wxXmlNode*> channelArrays;
    for (wxXmlNode* frame : xmlChildren(canbusMobs))
        channelArrays.push_back(upgradeReceiveFrame90(frame));

    for (wxXmlNode* input : xmlChildren(canbusInputs))
        upgradeReceiveChannel90(conversion, input, channelArrays);
    // The old input list is given up only when there was a frame list to receive its inputs.
    if (canbusMobs)
        markDeleted(canbusInputs);
}

void upgradeTransmitFrames90(wxXmlNode* canbusExports)
{
    makeElementArray(canbusExports, "canbusTransmitFrames");
    // Each frame is rewritten in place; unlike the receive side, there is no second list to merge
    // into it.
    std::ranges::for_each(xmlChildren(canbusExports), upgradeTransmitFrame90);
}

/*
 * Reads and writes a calibration table in place, inside the packed block that block() locates from
 * regionAddress and blockOffset. Positions are worked out anew from the width, height and name
 * length in the header, with the cell type taken from `storage`, so the header must be right
 * before cells or name are touched. layoutFromImage binds the table and records the block's
 * length, against which isIntact later checks the header. Text import, defaults and scaled values
 * all reach the cells through setRawCell, which clamps them.
 */
#include "Model/Tables/MapTable.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/Xml.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Tables/NumberList.h"
#include "Model/Tables/TableBlocks.h"

#include <algorithm>

namespace
{
constexpr int widthByte = 1;
constexpr int heightByte = 2;
constexpr int formatByte = 3;
constexpr int nameLengthShift = 3;
constexpr uint8_t cellTypeMask = 7;

// Two 12-bit cells share three bytes; the even one comes first.
constexpr int packedBits = 12;
constexpr uint16_t packedMask = 0xFFF;

int roundUpToEven(int size)
{
    return size + (size & 1);
}

// Each row starts on a whole byte: five 12-bit cells are 60 bits and take 8 bytes.
int bytesOfRow(int width, eStorageType cellType)
{
    return (width * eMapTable::cellBits(cellType) + 7) / 8;
}

// 16 x 8 bins take 2 + 32 + 2 + 16 = 52 bytes. Without an X axis there is no Y axis either,
// whatever the height says.
int axesBytes(int width, int height)
{
    return width == 0 ? 0 : 2 + 2 * width + (height == 0 ? 0 : 2 + 2 * height);
}

void addAxisXml(wxXmlNode& parent, const wxString& name, const eMapTableAxis& axis)
{
    std::vector<int32_t> bins;
    for (int i = 0; i < axis.bins(); ++i)
        bins.push_back(axis.getRawBin(i));

    addXmlChild(&parent, name,
                {{"size", intToString(axis.bins())},
                 {"signed", intToString(axis.isSigned())},
                 {"channel", channelRefToName(axis.channelId())},
                 {"data", formatNumberList(bins)}});
}

void writeDefaultBins(const eMapTableAxis& axis, const std::vector<int32_t>& bins)
{
    for (int i = 0; i < std::min<int>(axis.bins(), bins.size()); ++i)
        axis.setRawBin(i, bins[i]);
}
} // namespace

int eMapTable::cellBits(eStorageType cellType)
{
    // Relies on the order of the enumerators, two to each width: values 0 and 1 give 8 bits, 2 and
    // 3 give 12, 4 and 5 give 16.
    return cellType <= eStorageType::s16 ? 8 + static_cast<int>(cellType) / 2 * 4 : 0;
}

int eMapTable::cellBytes(int width, int height, eStorageType cellType)
{
    // The device reads 12-bit cells three bytes at a time, so an odd row needs one byte to spare after the last.
    const int spare = cellBits(cellType) == packedBits ? width & 1 : 0;
    // For 3 x 2 cells of 12 bits: two rows of 5 bytes and 1 spare make 11, rounded up to 12.
    return roundUpToEven(bytesOfRow(width, cellType) * std::max(height, 1) + spare);
}

int eMapTable::blockBytes(int width, int height, eStorageType cellType, int nameBytes)
{
    return roundUpToEven(headerSize + axesBytes(width, height) + cellBytes(width, height, cellType) + nameBytes);
}

uint8_t* eMapTable::block() const
{
    return getValuePointer(regionAddress) + blockOffset;
}

void eMapTable::writeBlockHeader(int newWidth, int newHeight, const std::string& userName)
{
    uint8_t* bytes = block();
    bytes[0] = magic;
    bytes[widthByte] = static_cast<uint8_t>(newWidth);
    bytes[heightByte] = static_cast<uint8_t>(newHeight);
    bytes[formatByte] = static_cast<uint8_t>(userName.size() << nameLengthShift | static_cast<uint8_t>(storage));
    // The name must come last, because nameBytes finds its place and length from the header bytes
    // just written. The length has five bits, hence at most 31 bytes.
    std::ranges::copy(userName, nameBytes().begin());
}

void eMapTable::layoutFromImage(int offsetOfBlock)
{
    // The offset goes first: packedLength reads the header through it.
    blockOffset = offsetOfBlock;
    blockLength = packedLength();
}

int eMapTable::packedLength() const
{
    return blockBytes(width(), height(), storage, block()[formatByte] >> nameLengthShift);
}

eStorageType eMapTable::storedCellType() const
{
    return static_cast<eStorageType>(block()[formatByte] & cellTypeMask);
}

bool eMapTable::isIntact() const
{
    // The length and the end of the region are checked before the header is read. Comparing
    // packedLength with blockLength then catches a header whose shape or name length has changed
    // since the table was bound.
    if (blockLength < headerSize)
        return false;
    if (isUberAddress(regionAddress) && uberAddressOffset(regionAddress) + blockOffset + blockLength >
                                            std::ssize(theUberBuffer->regionBytes(uberAddressRegion(regionAddress))))
        return false;
    return block()[0] == magic && storedCellType() == storage && std::max(width(), height()) <= maxTableBins &&
           packedLength() == blockLength;
}

int eMapTable::width() const
{
    return block()[widthByte];
}

int eMapTable::height() const
{
    return block()[heightByte];
}

int eMapTable::rows() const
{
    return std::max(height(), 1);
}

int eMapTable::cellAreaOffset() const
{
    return blockOffset + headerSize + axesBytes(width(), height());
}

int eMapTable::cellAreaSize() const
{
    return cellBytes(width(), height(), storage);
}

// The byte in which the cell begins.
uint8_t* eMapTable::cellPointer(int x, int y) const
{
    // 12-bit cells 0, 1, 2 and 3 of a row begin in bytes 0, 1, 3 and 4; the odd ones start in the
    // middle of their byte.
    uint8_t* bytes = block();
    return bytes + headerSize + axesBytes(bytes[widthByte], bytes[heightByte]) +
           y * bytesOfRow(bytes[widthByte], storage) + x * cellBits(storage) / 8;
}

int32_t eMapTable::getRawCell(int x, int y) const
{
    const uint8_t* cell = cellPointer(x, y);
    const int bits = cellBits(storage);
    if (bits == 0)
        return 0;

    int32_t raw = bits == 8 ? *cell : loadU16(cell);
    if (bits == packedBits)
        raw = (x & 1 ? raw : raw >> 4) & packedMask;
    // Extends the sign by hand: a signed 12-bit 0xFFF has its top bit set and becomes 4095 - 4096
    // = -1.
    return isSignedStorage(storage) && raw >> (bits - 1) ? raw - (1 << bits) : raw;
}

int32_t eMapTable::clampedCell(int32_t raw) const
{
    // The lower limit is tested first and wins if the limits are crossed. Narrow types are also
    // held within what they can store; 16-bit cells get the table's limits alone.
    raw = raw < min ? min : std::min(raw, max);
    if (cellBits(storage) < 16)
        raw = std::clamp(raw, storageTypeInfo(storage).min, storageTypeInfo(storage).max);
    return raw;
}

void eMapTable::setRawCell(int x, int y, int32_t raw)
{
    raw = clampedCell(raw);
    const int bits = cellBits(storage);

    uint8_t* cell = cellPointer(x, y);
    if (bits == 8)
        *cell = static_cast<uint8_t>(raw);
    else if (bits == 16)
        storeU16(cell, static_cast<uint16_t>(raw));
    else if (bits == packedBits)
    {
        // The word also holds four bits of the neighbouring cell, which must survive: writing
        // 0xABC over 0x1235 gives 0xABC5 for an even cell and 0x1ABC for an odd one.
        const int shift = x & 1 ? 0 : 4;
        storeU16(cell, static_cast<uint16_t>((loadU16(cell) & ~(packedMask << shift)) | (raw & packedMask) << shift));
    }
}

double eMapTable::getCellValue(int x, int y) const
{
    return static_cast<double>(getRawCell(x, y)) * multiplier / divider;
}

void eMapTable::setCellValue(int x, int y, double value)
{
    // Divider and multiplier change places against getCellValue, as this is the way back.
    setRawCell(x, y, scaleToRaw(value, divider, multiplier));
}

std::span<uint8_t> eMapTable::nameBytes() const
{
    return {cellPointer(0, 0) + cellAreaSize(), static_cast<size_t>(block()[formatByte] >> nameLengthShift)};
}

wxString eMapTable::getUserName() const
{
    // In a damaged block the header could place the name anywhere, so it is not read then.
    return isIntact() ? fromUtf8(nameBytes()) : wxString{};
}

wxString eMapTable::getDisplayName() const
{
    const wxString userName = getUserName();
    return userName.empty() ? "default" : userName;
}

bool eMapTable::resetToDefaults()
{
    // The shape comes first, since it decides where bins and cells lie; if it is refused, nothing
    // has been overwritten yet. Cells beyond the default list get defaultRaw.
    if ((width() != defaultWidth || height() != defaultHeight) &&
        !setTableShape(*this, defaultWidth, defaultHeight, getUserName()))
        return false;

    writeDefaultBins(xAxis(), defaultXBins);
    writeDefaultBins(yAxis(), defaultYBins);
    size_t next = 0;
    for (int y = 0; y < std::max(defaultHeight, 1); ++y)
        for (int x = 0; x < defaultWidth; ++x, ++next)
            setRawCell(x, y, next < defaultCells.size() ? defaultCells[next] : defaultRaw);
    return true;
}

std::unique_ptr<wxXmlNode> eMapTable::writeXml() const
{
    auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "table");
    node->AddAttribute("id", fullId);
    if (subCount > 1)
        node->AddAttribute("sub", intToString(subIndex));
    node->AddAttribute("type", typeName);
    if (const wxString userName = getUserName(); !userName.empty())
        node->AddAttribute("userName", userName);
    // A damaged or empty table is still written, but only with its attributes.
    if (!isIntact() || width() == 0)
        return node;

    addAxisXml(*node, "x", xAxis());
    if (height() > 0)
        addAxisXml(*node, "y", yAxis());

    std::vector<int32_t> cells;
    for (int y = 0; y < rows(); ++y)
        for (int x = 0; x < width(); ++x)
            cells.push_back(getRawCell(x, y));
    addXmlChild(node.get(), "v", {{"data", formatNumberList(cells)}});
    return node;
}

bool eMapTable::parseCellsText(const wxString& text, eProjectConversion& report, const wxString& tableName)
{
    const int columns = width();
    eNumberList cells = parseNumberList(text);
    cells.fitTo(columns * rows());
    int clamped = 0;
    for (int i = 0; i < std::ssize(cells.values); ++i)
    {
        // Counted before the write, because setRawCell clamps without telling. Cells run row by
        // row: with 4 columns, number 6 goes to x = 2, y = 1.
        clamped += clampedCell(cells.values[i]) != cells.values[i];
        setRawCell(i % columns, i / columns, cells.values[i]);
    }
    // Such cells come from an upgrade step or from a description with narrower limits; either way the sum is off.
    if (clamped > 0)
        report.addNote(wxString::Format("Table '%s' has %i cell%s out of range [%i..%i]. Clamping.", tableName, clamped,
                                        clamped > 1 ? "s" : "", clampedCell(INT32_MIN), clampedCell(INT32_MAX)));

    if (cells.faulty)
        report.addError(
            wxString::Format("Content of the table '%s' is not valid. Default value 0 will be assigned.", tableName));
    // Clamped cells alone leave a note and still count as success.
    return !cells.faulty;
}

// A calibration table: a view of one packed block, which the device holds byte for byte.
//
//   0xE3, width, height, name length << 3 | cell type
//   X axis: header (bit 15: signed bins; bits 0-14: the channel), `width` 16-bit bins     absent when width is 0
//   Y axis: likewise                                                                      absent when height is 0
//   the cells, row after row; the user's name for the table in UTF-8; a zero byte if the length would be odd
//
// Shape, axis channels and name are read from the block each time, so they cannot go stale.
#pragma once

#include "Model/Image/ChannelReference.h"
#include "Model/Image/MapItem.h"

#include <span>

class eChannelDef;
class eMapTable;
class eProjectConversion;

constexpr int maxTableBins = 32;
constexpr int maxTableNameBytes = 31;

enum class eAxis
{
    x,
    y
};

// The channel that the description gives an axis.
struct eAxisChannelRef
{
    wxString channelName;
    bool isLocal = false; // A channel of the table's own structure: channelClass and slotOffset say which.
    uint16_t channelId = channelRef::none;
    int channelClass = 0;
    int slotOffset = 0;
};

struct eBinRange
{
    int32_t clamp(int32_t raw) const { return raw < low ? low : raw > high ? high : raw; }

    int32_t low;
    int32_t high;
};

// The definition that scales the bins of an axis on this reference. One bit of a channel is not scaled.
const eChannelDef& axisChannelDef(uint32_t reference);
bool hasSignedBins(uint32_t reference);
// What the 16 bits of a bin can hold, and how much of that lies within the channel's limits.
eBinRange rawBinRange(bool isSigned);
eBinRange rawBinLimits(uint32_t reference);
// Where a value falls among ascending bins, in cell units: the centre of cell k is k + 0.5.
float positionAmongBins(std::span<const float> bins, double value);

// One axis of a table. A small handle: pass it by value; it is valid as long as its table.
class eMapTableAxis
{
public:
    eMapTableAxis(const eMapTable& table, eAxis axis) : m_table{&table}, m_axis{axis} {}

    const eMapTable& owner() const { return *m_table; }
    int bins() const;         // 0 when the table has no such axis.
    int headerOffset() const; // From the start of the block.
    bool isSigned() const;

    // A channel, or one bit of it; channelRef::none when the table has no such axis.
    uint32_t channelId() const;
    const eChannelDef* channel() const;
    void setChannel(uint32_t reference) const;
    // An unknown name becomes a note in the report, and nothing is written.
    bool bindChannelByName(const wxString& channelText, eProjectConversion& report, const wxString& tableName) const;
    // The same for the two header bytes of a block that no table is bound to.
    static bool encodeChannelHeader(const wxString& channelText, const wxString& tableName, eProjectConversion& report,
                                    uint8_t* header);

    int32_t getRawBin(int i) const;
    void setRawBin(int i, int32_t raw) const;
    float getBinValue(int i) const;
    int32_t valueToRaw(double value) const;
    // Stores the value as it is, held within the 16 bits of a bin; returns the raw value stored.
    int32_t writeBinValue(int i, double value) const;
    // Stores the value so that the bins stay in order and within the channel's limits.
    void setBinValue(int i, double value) const;
    // Spreads the bins evenly over the channel's full scale.
    void spreadBins() const;

    // How far bin i lies between the first and the last, 0 to 1.
    float getBinFraction(int i) const;
    // The channel's value at the log cursor, and its position among the bins.
    double getLiveValue() const;
    float getLivePosition() const;
    wxString getLabel() const;
    bool isScaled() const;

    // False when a bin is missing or is no number; it is 0 then.
    bool parseBinsText(const wxString& text) const;

private:
    uint8_t* header() const;

    const eMapTable* m_table;
    eAxis m_axis;
};

// Finds room for the block of a table that does not lie in the table region.
class eMTableStorageHandler
{
public:
    // May move the table (regionAddress, blockOffset). False when there is no room.
    virtual bool allocateTableBlock(int size) = 0;

protected:
    ~eMTableStorageHandler() = default;
};

// As an item, it describes the cells: their type, scaling, limits and default.
class eMapTable : public eMapItem
{
public:
    static constexpr uint8_t magic = 0xE3;
    static constexpr int headerSize = 4;

    static int cellBits(eStorageType cellType); // 0 for a type that cells cannot have.
    static int cellBytes(int width, int height, eStorageType cellType);
    static int blockBytes(int width, int height, eStorageType cellType, int nameBytes);

    uint8_t* block() const;
    // Writes the first four bytes and the name, which lies behind the cells.
    void writeBlockHeader(int newWidth, int newHeight, const std::string& userName);
    // The length and the cell type that the block's header states.
    int packedLength() const;
    eStorageType storedCellType() const;
    // Binds the table to the block at this offset of its storage.
    void layoutFromImage(int offsetOfBlock);
    // Whether the block is one that may be drawn and edited: its header is sound and it is at most 32 x 32.
    bool isIntact() const;
    bool isResizable() const { return true; }

    int width() const;
    int height() const; // 0 for a table without Y axis.
    int rows() const;   // At least 1.
    eMapTableAxis axis(eAxis which) const { return {*this, which}; }
    eMapTableAxis xAxis() const { return axis(eAxis::x); }
    eMapTableAxis yAxis() const { return axis(eAxis::y); }

    // Offsets count from the start of the table's storage, as blockOffset does.
    int cellAreaOffset() const;
    int cellAreaSize() const;
    int32_t getRawCell(int x, int y) const;
    // Clamps to the table's limits and to the cell type.
    void setRawCell(int x, int y, int32_t raw);
    int32_t clampedCell(int32_t raw) const;
    double getCellValue(int x, int y) const;
    void setCellValue(int x, int y, double value);

    wxString getUserName() const;
    wxString getDisplayName() const;

    // Default shape, bins and cells; the name and the axis channels stay. False when the shape does not fit.
    bool resetToDefaults();
    std::unique_ptr<wxXmlNode> writeXml() const;
    bool parseCellsText(const wxString& text, eProjectConversion& report, const wxString& tableName);

    int depth = 0; // How many structure-typed fields this copy came through.
    int subIndex = 0;
    int subCount = 1;

    int defaultWidth = 1;
    int defaultHeight = 1;
    eAxisChannelRef xAxisRef;
    eAxisChannelRef yAxisRef;
    std::vector<int32_t> defaultXBins;
    std::vector<int32_t> defaultYBins;
    std::vector<int32_t> defaultCells;

    wxString desc;
    wxString xBinsDesc;
    wxString yBinsDesc;
    int precision = 1;
    int step = 5; // Raw steps of the value keys.
    int stepFine = 1;
    int stepCoarse = 10;

    eItemAddress regionAddress = 0; // The start of the storage that holds the block.
    int blockOffset = 0;
    int blockLength = 0;
    // The block does not lie in the table region (an element's table, a dialog's copy): resizing it moves no other
    // table, and asks the handler for room if there is one.
    bool servedElsewhere = false;
    eMTableStorageHandler* storageHandler = nullptr;

private:
    uint8_t* cellPointer(int x, int y) const;
    std::span<uint8_t> nameBytes() const;
};

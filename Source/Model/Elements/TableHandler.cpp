// The table blocks of the device's program.
#include "Common/Xml.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelRemap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/ValueXml.h"
#include "Model/Tables/MapTable.h"

namespace
{
// A table that stands for the block at some place outside the table region.
eMapTable makeTableView()
{
    eMapTable view;
    view.id = view.fullId = view.name = "table";
    view.parseStorageType("s16");
    view.min = INT16_MIN;
    view.max = INT16_MAX;
    view.servedElsewhere = true;
    return view;
}

eMapTable viewOfBlock(int32_t address, size_t headerSize)
{
    eMapTable view = makeTableView();
    view.regionAddress = uberAddress(uberAddressRegion(address));
    view.layoutFromImage(uberAddressOffset(address) + static_cast<int>(headerSize));
    return view;
}

// Gives the table that is being read the end of the program, behind the header of its block.
class eProgramEnd final : public eMTableStorageHandler
{
public:
    explicit eProgramEnd(size_t headerSize)
        : m_offset{theUberBuffer->regionSize(theUberBuffer->programRegion())}, m_headerSize{headerSize}
    {
        table.regionAddress = uberAddress(theUberBuffer->programRegion());
        table.blockOffset = static_cast<int>(m_offset + headerSize);
        table.storageHandler = this;
    }

    bool allocateTableBlock(int size) override
    {
        const uint8_t region = theUberBuffer->programRegion();
        m_isAllocated = !m_wasRefused && region != N_ZERO &&
                        theUberBuffer->uberSplice(region, m_offset, theUberBuffer->regionSize(region) - m_offset,
                                                  m_headerSize + size);
        m_wasRefused = !m_isAllocated;
        return m_isAllocated;
    }

    size_t offset() const { return m_offset; }
    bool isAllocated() const { return m_isAllocated; }
    bool wasRefused() const { return m_wasRefused; }

    eMapTable table = makeTableView();

private:
    size_t m_offset;
    size_t m_headerSize;
    bool m_isAllocated = false;
    bool m_wasRefused = false;
};

struct eTableShape
{
    int width;
    int height;
    int nameBytes;
};

eTableShape readShape(eByteSpan record, size_t headerSize)
{
    eByteReader in{record};
    in.skip(headerSize + 1);
    return {in.u8(), in.u8(), in.u8() >> 3};
}
}

eTableHandler::eTableHandler()
    : eBlockHandler{{blockType::table, "&Table", "t_table", "strell_table", "Table", "eTable"}}
{
}

bool eTableHandler::holdsTable(eByteSpan record) const
{
    const auto [width, height, nameBytes] = readShape(record, headerSize());
    return record.size() >= headerSize() + eMapTable::blockBytes(width, height, eStorageType::s16, nameBytes);
}

wxString eTableHandler::formulaText(eByteSpan record) const
{
    const eTableShape shape = readShape(record, headerSize());
    if (shape.width == 0)
        return "empty";
    if (!holdsTable(record))
        return {};

    constexpr uint16_t axisChannelMask = 0x7FFF;
    const auto axisName = [&](size_t offset) {
        const uint16_t header = loadU16(&record[headerSize() + eMapTable::headerSize + offset]);
        return channelRefToName(decodeChannelRef(header & axisChannelMask));
    };
    return shape.height == 0 ? axisName(0) : axisName(0) + ", " + axisName(2 + 2 * shape.width);
}

wxString eTableHandler::detailsText(eByteSpan record) const
{
    const eTableShape shape = readShape(record, headerSize());
    if (shape.width == 0 || !holdsTable(record))
        return {};
    return wxString::Format("size: %i", shape.width) + (shape.height ? wxString::Format("x%i", shape.height) : "");
}

uint8_t eTableHandler::outputChannelClass(eByteSpan) const
{
    return nameKind::x16;
}

bool eTableHandler::remapChannels(const eChannelRemap& remap, ePacketBuilder& builder, eByteSpan record,
                                  int32_t address) const
{
    return holdsTable(record) && remap.remapTableAxes(builder, viewOfBlock(address, headerSize()));
}

void eTableHandler::writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const
{
    eBlockHandler::writeXml(item, record, address);
    if (!holdsTable(record))
        return;
    std::unique_ptr<wxXmlNode> table = viewOfBlock(address, headerSize()).writeXml();
    table->SetName("utable");
    item->AddChild(table.release());
}

wxString eTableHandler::readXml(const wxXmlNode* item, eProjectConversion& conversion) const
{
    const wxXmlNode* node = findXmlChild(item, "utable");
    if (!node)
        return "TableHandler does not have 'utable' sub node.";

    eProgramEnd storage{headerSize()};
    readTableXml(storage.table, *node, conversion);
    if (!storage.isAllocated())
        return storage.wasRefused() ? uberBufferFullText : L"The table cannot be read.";
    return readBlockXml(item, storage.offset(), 0, conversion);
}

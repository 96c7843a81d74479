#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/CanFrames/TransmitFrame.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberItem.h"
#include "Support/ModelTest.h"

namespace
{
class RecordLayout : public eModelTest
{
};
}

TEST_F(RecordLayout, TheDescriptionPlacesTheFieldsWhereTheEditorsAddressThem)
{
    const struct
    {
        const char* type;
        const char* field;
        size_t offset;
    } fields[] = {
        {"eCanbusReceiveFrame", "canbusID", receiveFrameField::canId},
        {"eCanbusReceiveFrame", "timeout", receiveFrameField::timeout},
        {"eCanbusReceiveFrame", "groupId", receiveFrameField::groupId},
        {"eCanbusReceiveFrame", "numSubFrames", receiveFrameField::numSubFrames},
        {"eCanbusReceiveFrame", "type", receiveFrameField::type},
        {"eCanbusReceiveFrame", "importStream", receiveFrameField::bus},
        {"eCanbusReceiveSubFrame", "index", receiveSubFrameField::index},
        {"eCanbusReceiveSubFrame", "numChannels", receiveSubFrameField::numChannels},
        {"eCanbusReceiveChannel", "defaultValue", receiveChannelField::defaultValue},
        {"eCanbusReceiveChannel", "timeoutValue", receiveChannelField::timeoutValue},
        {"eCanbusReceiveChannel", "format", receiveChannelField::valueWidth},
        {"eCanbusReceiveChannel", "isFloat", receiveChannelField::isFloat},
        {"eCanbusReceiveChannel", "bitCountMinus1", receiveChannelField::bitCountMinus1},
        {"eCanbusReceiveChannel", "isLittleEndian", receiveChannelField::isLittleEndian},
        {"eCanbusReceiveChannel", "keepOnTimeout", receiveChannelField::keepOnTimeout},
        {"eCanbusReceiveChannel", "startBit", receiveChannelField::startBit},
        {"eCanbusReceiveChannel", "isCustomFormat", receiveChannelField::isCustomFormat},
        {"eCanbusTransmitFrame", "canbusID", transmitFrameField::canId},
        {"eCanbusTransmitFrame", "triggerChannel", transmitFrameField::trigger},
        {"eCanbusTransmitFrame", "channels0", transmitFrameField::channels},
        {"eCanbusTransmitFrame", "multipliers0", transmitFrameField::multipliers},
        {"eCanbusTransmitFrame", "groupId", transmitFrameField::groupId},
        {"eCanbusTransmitFrame", "dlc", transmitFrameField::dlc},
        {"eCanbusTransmitFrame", "frequency", transmitFrameField::frequency},
        {"eCanbusTransmitFrame", "canifChannel", transmitFrameField::bus},
        {"eCanbusTransmitFrame", "triggerEdge", transmitFrameField::edge},
        {"eCanbusTransmitFrame", "endian", transmitFrameField::bigEndian},
        {"eCanbusTransmitFrame", "formats0", transmitFrameField::formats},
    };
    for (const auto& [type, id, offset] : fields)
    {
        const eMapItem* field = theMemoryMap->findStructChecked(type).findField(id);
        ASSERT_TRUE(field) << type << "." << id;
        EXPECT_EQ(field->offset, offset) << type << "." << id;
    }
    EXPECT_GE(theMemoryMap->findStructChecked("eCanbusReceiveFrame").size, int(receiveFrameField::minimumSize));
    EXPECT_EQ(theMemoryMap->findStructChecked("eCanbusReceiveSubFrame").size, int(receiveSubFrameField::size));
    EXPECT_EQ(theMemoryMap->findStructChecked("eCanbusReceiveChannel").size, int(receiveChannelField::recordSize));
    EXPECT_GE(theMemoryMap->findStructChecked("eCanbusTransmitFrame").size, int(transmitFrameField::minimumSize));
}

TEST_F(RecordLayout, NewRecordsStartWithUsableDefaults)
{
    eUberItem frame;
    frame.reset(theUberBuffer->findUberArray("CanbusReceiveFrames"), 0, 0);
    frame.initNew(nameKind::plain, 0, "f");
    EXPECT_EQ(loadU16(&frame.data()[receiveFrameField::timeout]), 100);
    EXPECT_EQ(frame.data()[receiveFrameField::type], 0);

    eUberItem transmit;
    transmit.reset(theUberBuffer->findUberArray("CanbusTransmitFrames"), 0, 0);
    transmit.initNew(nameKind::plain, 0, "t");
    const eTransmitFrameSettings settings = loadTransmitFrame(transmit.data(), "t");
    EXPECT_FALSE(settings.triggered);
    EXPECT_EQ(settings.dlc, 8);
    EXPECT_EQ(settings.frequency, 10);
    for (const eTransmitSlot& slot : settings.slots)
    {
        EXPECT_EQ(slot.channel, "");
        EXPECT_EQ(slot.format, transmitFormat::u8);
        EXPECT_EQ(slot.multiplier, 1);
    }
}

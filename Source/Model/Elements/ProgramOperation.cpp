#include "Model/Elements/ProgramOperation.h"

#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
constexpr uint8_t groupStartFlag = 1;
constexpr uint8_t polarityFlag = 2;

eProgramOperation readOperands(eByteReader& in)
{
    eProgramOperation operation;
    operation.operandA = decodeChannelRef(in.u16());
    operation.operandB = decodeChannelRef(in.u16());
    operation.operandC = decodeChannelRef(in.u16());
    operation.constant = in.s32();
    return operation;
}

eBytes operandBytes(const eProgramOperation& operation)
{
    eBytes bytes;
    eByteWriter{bytes}
        .u16(encodeChannelRef(operation.operandA))
        .u16(encodeChannelRef(operation.operandB))
        .u16(encodeChannelRef(operation.operandC))
        .u32(static_cast<uint32_t>(operation.constant));
    return bytes;
}

void overwrite(eMutableByteSpan record, eByteSpan bytes)
{
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
}
}

void eProgramOperation::setLowerValue(int32_t value)
{
    time1 = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    time2 = static_cast<uint16_t>(value);
}

bool firmwareHas(int sinceVersion)
{
    return theMemoryMap->configurationVersion >= sinceVersion;
}

eProgramOperation logicalFromDevice(eByteSpan record)
{
    eByteReader in{record};
    eProgramOperation operation = readOperands(in);
    operation.time1 = in.u16();
    operation.time2 = in.u16();
    operation.opcode = in.u8();
    const uint8_t flags = in.u8();
    operation.groupStart = (flags & groupStartFlag) != 0;
    operation.polarity = (flags & polarityFlag) != 0;
    return operation;
}

eProgramOperation numberFromDevice(eByteSpan record)
{
    eByteReader in{record};
    eProgramOperation operation = readOperands(in);
    operation.opcode = in.u8();
    operation.groupStart = in.u8() != 0;
    operation.polarity = false;
    operation.scaleA = in.u8();
    operation.scaleB = in.u8();
    operation.scaleC = in.u8();
    return operation;
}

void logicalToDevice(eMutableByteSpan record, const eProgramOperation& operation)
{
    eBytes bytes = operandBytes(operation);
    const uint8_t flags = (operation.groupStart ? groupStartFlag : 0) | (operation.polarity ? polarityFlag : 0);
    eByteWriter{bytes}.u16(operation.time1).u16(operation.time2).u8(operation.opcode).u8(flags);
    overwrite(record, bytes);
}

void numberToDevice(eMutableByteSpan record, const eProgramOperation& operation)
{
    eBytes bytes = operandBytes(operation);
    eByteWriter out{bytes};
    out.u8(operation.opcode).u8(operation.groupStart).u8(operation.scaleA).u8(operation.scaleB).u8(operation.scaleC);
    overwrite(record, bytes);
}

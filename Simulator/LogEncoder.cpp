/*
 * Turns channel values into one binary log frame, laid out by a request that is read from the
 * unit's memory. A frame begins only if the request's CRC matches and its profile can be read.
 * Then each tick appends the fast samples that are due, while the slow ones, taken at the first
 * tick, wait in a buffer of their own. Finishing joins the two and fills in the size and CRC, so
 * it comes last and only once.
 */
#include "Simulator/LogEncoder.h"

#include "Common/Crc16.h"
#include "Model/Image/UberRegions.h"
#include "Protocol/LinkFrames.h"
#include "Simulator/UnitMemory.h"

#include <numeric>

namespace
{
constexpr size_t requestHeaderSize = 8;
constexpr size_t sizeField = 2;
constexpr size_t crcField = 4;
constexpr size_t firstPartOffset = 104;
constexpr unsigned framesPerSecond = 25;
constexpr uint8_t secondProfileFlag = 0x20;
constexpr uint8_t terminator = 0x40;

constexpr int fastPeriods[] = {1, 2, 5, 10, 20}; // In ticks, by frequency code.
constexpr size_t slotCounts[] = {5, 5, 25};
constexpr unsigned valueSizes[] = {4, 2, 1}; // The order of the groups within a rate.

// The request's CRC, when its three regions belong together.
std::optional<uint16_t> checkRequest(const eUnitMemory& memory)
{
    const eByteSpan header = memory.region(L_RequestHeader);
    if (header.size() != requestHeaderSize)
        return std::nullopt;
    eBytes request{header.begin(), header.end()};
    // The CRC was made with its own field at zero. It covers the header and both profiles,
    // whichever of them is logged.
    storeU16(&request[crcField], 0);
    eByteWriter{request}.bytes(memory.region(L_ProfileOne)).bytes(memory.region(L_ProfileTwo));
    const uint16_t crc = crc16Modbus(request);
    return crc == loadU16(&header[crcField]) ? std::optional{crc} : std::nullopt;
}
}

std::optional<eLogEncoder> eLogEncoder::begin(const eUnitMemory& memory, int profile, uint64_t frameNumber)
{
    eLogEncoder encoder;
    const auto requestCrc = checkRequest(memory);
    if (!requestCrc || !encoder.readProfile(memory.region(profile == 0 ? L_ProfileOne : L_ProfileTwo)))
        return std::nullopt;
    encoder.m_counter = frameNumber % framesPerSecond;
    eByteWriter out{encoder.m_frame};
    out.u8(frameKind::logFrame).u8(encoder.m_counter | (profile == 0 ? 0 : secondProfileFlag));
    out.u16(0).u16(0).u16(*requestCrc).u32(static_cast<uint32_t>(frameNumber));
    return encoder;
}

bool eLogEncoder::readProfile(eByteSpan profile)
{
    // Two readers walk the same bytes: one takes the counts at the front, the other the parts that
    // they count. The counts must be read in this order, 12 for the parts and then 35 slot sizes.
    eByteReader counts{profile};
    eByteReader parts{profile};
    counts.skip(2);
    parts.skip(firstPartOffset);
    for (std::vector<ePart>* list : {&m_fast, &m_slow[0].parts, &m_slow[1].parts, &m_slow[2].parts})
        for (const unsigned valueSize : valueSizes)
            for (unsigned left = counts.u16(); left > 0 && !parts.overran(); --left)
            {
                // A part takes three bytes. 0x1232 followed by 4 means four ids from 0x123 on with
                // frequency code 2, which as a fast part is sampled every 5 ticks.
                const unsigned idAndCode = parts.u16();
                const ePart part{idAndCode >> 4, parts.u8(), idAndCode & 7, valueSize};
                // Both limits protect later indexing: the ids index the channel values, and a fast
                // part's code indexes the periods. Slow parts do not use their code.
                if (part.firstId + part.idCount > maxChannels ||
                    (list == &m_fast && part.frequencyCode >= std::size(fastPeriods)))
                    return false;
                list->push_back(part);
            }
    for (size_t rate = 0; rate < m_slow.size(); ++rate)
        for (size_t slot = 0; slot < slotCounts[rate]; ++slot)
            m_slow[rate].slotSizes.push_back(counts.u16());
    return !parts.overran();
}

void eLogEncoder::addTick(const eChannelValues& values)
{
    for (const ePart& part : m_fast)
        if (m_tick % fastPeriods[part.frequencyCode] == 0)
            writeIds(m_frame, part, 0, part.idCount, values);
    // Tick 0 is a multiple of every period, so each fast part is sampled here too. A period of 20
    // gives one sample a frame, a period of 1 gives 20.
    if (m_tick++ > 0)
        return;

    // The 10 Hz slots go round twice as fast as the frames.
    writeSlot(m_slow[0], 2 * m_counter, values);
    writeSlot(m_slow[0], 2 * m_counter + 1, values);
    writeSlot(m_slow[1], m_counter, values);
    writeSlot(m_slow[2], m_counter, values);
}

void eLogEncoder::writeSlot(const eSlowRate& rate, size_t slot, const eChannelValues& values)
{
    // With counter 4 the 10 Hz rate gets slots 8 and 9, which wrap to 3 and 4 of its 5.
    slot %= rate.slotSizes.size();
    // A slot is a run of ids that may cross parts. With parts of 6 and 4 ids and slots of 5 and 5,
    // slot 1 skips 5 ids, then takes 1 from the first part and 4 from the second.
    unsigned skip = std::accumulate(rate.slotSizes.begin(), rate.slotSizes.begin() + slot, 0u);
    unsigned wanted = rate.slotSizes[slot];
    for (const ePart& part : rate.parts)
    {
        const unsigned skipped = std::min(skip, part.idCount);
        const unsigned taken = std::min(wanted, part.idCount - skipped);
        writeIds(m_slowSamples, part, skipped, taken, values);
        skip -= skipped;
        wanted -= taken;
    }
}

void eLogEncoder::writeIds(eBytes& out, const ePart& part, unsigned skip, unsigned count, const eChannelValues& values)
{
    // A 32-bit value takes two ids.
    const unsigned step = part.valueSize == 4 ? 2 : 1;
    // The value is read whole from the first of its ids and written with the highest byte first.
    for (unsigned id = part.firstId + skip; id < part.firstId + skip + count; id += step)
        for (unsigned byte = part.valueSize; byte-- > 0;)
            out.push_back(static_cast<uint8_t>(values[id] >> 8 * byte));
}

eBytes eLogEncoder::finish(eByteSpan customData)
{
    eByteWriter{m_frame}.bytes(m_slowSamples).u8(terminator);
    // Custom data that would make the frame too long is left out whole, never cut.
    if (m_frame.size() + customData.size() <= maxLogFrameSize)
        eByteWriter{m_frame}.bytes(customData);
    // The size goes in before the CRC, which covers it; the CRC's own field is still zero at that
    // point.
    storeU16(&m_frame[sizeField], m_frame.size());
    storeU16(&m_frame[crcField], crc16Modbus(m_frame));
    return std::move(m_frame);
}

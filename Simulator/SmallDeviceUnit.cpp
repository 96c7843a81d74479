/*
 * Plays a small device on a simulated CAN bus, as a state machine driven by receive. A request
 * arrives as a header frame and data frames; receive collects it while the device is selected, and
 * process answers with an acknowledgement or a reply. Entering the bootloader swaps the descriptor
 * and drops the selection, pages then fill flash, and startFirmware parses that flash to bring the
 * device back with a new version, descriptor and variables. dueFrames produces the unrequested
 * stream, and the free functions build firmware images and sample devices.
 */
#include "SmallDeviceUnit.h"

#include "Protocol/SmallDeviceLayout.h"

#include "SmallDeviceDescriptors.h"
#include "SmallDeviceStream.h"

#include "Protocol/FirmwareHeader.h"

#include "Common/Crc16.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
// The CRC covers the header and the data, but the header also carries the CRC in bytes 2 and 3.
// Both are zeroed in this by-value copy, so building a packet and checking a received one give the
// same result, and the caller's header stays as it was.
uint16_t crcOf(std::array<uint8_t, 8> header, eByteSpan data)
{
    header[2] = header[3] = 0;
    eCrc16 crc;
    crc.update(header);
    crc.update(data);
    return crc.value();
}

eCanFrame frameOf(uint32_t id, eByteSpan bytes)
{
    return eCanFrame::withData(id, bytes);
}
} // namespace

eSimSmallDevice::eSimSmallDevice(const std::array<uint8_t, 8>& address, std::vector<uint8_t> descriptor,
                                 std::vector<uint8_t> variables)
    : address(address), descriptor(std::move(descriptor)), variables(std::move(variables))
{
}

std::vector<eCanFrame> eSimSmallDevice::acknowledge(uint8_t status) const
{
    std::array<uint8_t, 8> header{packetMagic, 0, 0, 0, 0, status, 0, 0};
    storeU16(&header[2], crcOf(header, {}));
    return {frameOf(replyHeaderId, header)};
}

// The length must be in the header before the CRC is taken, because the CRC covers it. 20 bytes of
// data give the header and three data frames, the last with 4 bytes and 4 zeros; the zeros are not
// in the CRC, and the length tells the receiver where to cut.
std::vector<eCanFrame> eSimSmallDevice::reply(const std::vector<uint8_t>& data) const
{
    std::array<uint8_t, 8> header{packetMagic, 0, 0, 0, 0, getReply, 0, 0};
    storeU16(&header[6], static_cast<uint16_t>(data.size()));
    storeU16(&header[2], crcOf(header, data));
    std::vector<eCanFrame> frames{frameOf(replyHeaderId, header)};
    for (size_t at = 0; at < data.size(); at += 8)
    {
        std::array<uint8_t, 8> chunk{};
        std::copy_n(data.begin() + at, std::min<size_t>(8, data.size() - at), chunk.begin());
        frames.push_back(frameOf(replyDataId, chunk));
    }
    return frames;
}

// Starts, polls or cancels a tool; the single data byte is the tool number. With two steps, the
// start replies with progress 0, the first poll with 1, and the second with 2 and the result.
// Starting a tool replaces one that still runs.
std::vector<eCanFrame> eSimSmallDevice::runTool(uint8_t bufferId, const std::vector<uint8_t>& data)
{
    if (data.size() != 1 || inBootloader)
        return acknowledge(ackRefused);
    const int number = data[0];
    if (bufferId == cancelToolBuffer)
    {
        if (number != runningTool)
            return acknowledge(ackRefused);
        cancelledTools.push_back(data[0]);
        runningTool = -1;
        return acknowledge(ackCrcOk);
    }
    if (number >= static_cast<int>(tools.size()) || (bufferId == pollToolBuffer && number != runningTool))
        return acknowledge(ackRefused);
    const eTool& tool = tools[number];
    if (bufferId == startToolBuffer)
    {
        runningTool = number;
        toolProgress = 0;
    }
    else if (toolProgress < tool.steps)
        ++toolProgress;
    // Status: bit 7 failed, bit 0 finished successfully; then the result code and the progress.
    std::vector<uint8_t> state{0, 0, toolProgress};
    // This also runs after a start, so a tool of 0 steps ends in its first reply. Clearing
    // runningTool makes a further poll of the finished tool refused.
    if (toolProgress >= tool.steps)
    {
        state[0] = tool.fails ? 0x80 : 0x01;
        state[1] = tool.resultCode;
        runningTool = -1;
    }
    return reply(state);
}

std::vector<eCanFrame> eSimSmallDevice::dueFrames(uint64_t nowMs)
{
    if (silent || inBootloader || streamPeriodMs <= 0)
        return {};
    if (m_nextStreamMs && nowMs < *m_nextStreamMs)
        return {};
    // The next time counts from this call, not from the time that was due, so a late call sends
    // one set of frames instead of catching up.
    m_nextStreamMs = nowMs + static_cast<uint64_t>(streamPeriodMs);
    return simStreamFrames(descriptor, variables, streamValues);
}

std::vector<uint8_t> simFirmwarePayload(uint16_t versionTenths, const std::vector<uint8_t>& descriptor,
                                        const std::vector<uint8_t>& variables, size_t totalSize)
{
    std::vector<uint8_t> payload{'T', 'S', 'F', 'W', 0, 0};
    storeU16(&payload[4], versionTenths);
    for (const std::vector<uint8_t>* block : {&descriptor, &variables})
    {
        payload.push_back(static_cast<uint8_t>(block->size() >> 8));
        payload.push_back(static_cast<uint8_t>(block->size()));
        payload.insert(payload.end(), block->begin(), block->end());
    }
    if (payload.size() < totalSize)
        payload.resize(totalSize, 0x5A);
    return payload;
}

void eSimSmallDevice::enterBootloader()
{
    inBootloader = true;
    selected = false;
    m_selectionsToIgnore = unansweredSelections;
    versionBytes[2] = versionBytes[3] = 0;
    // The bootloader is of the architecture that its firmware was.
    const uint8_t architecture = descriptor.size() > architectureAt ? descriptor[architectureAt] : 0x21;
    descriptor = simBootloaderDescriptor(pageSize, architecture);
    flash.clear();
    pagesTaken = 0;
}

// Reads the flash in the order simFirmwarePayload wrote it: magic, version, then each block after
// its length. The spans point into flash, so flash must stay unchanged until both blocks are
// copied.
void eSimSmallDevice::startFirmware()
{
    // Cleared first, so that an image that cannot start is tried once and not again on each frame.
    m_restartPending = false;
    eByteReader in{flash};
    const eByteSpan magic = in.bytes(4);
    const uint16_t version = in.u16();
    const eByteSpan newDescriptor = in.bytes(in.u16());
    const eByteSpan newVariables = in.bytes(in.u16());
    if (in.overran() || !std::equal(magic.begin(), magic.end(), "TSFW"))
        return; // Nothing it can start: it stays in its bootloader.
    inBootloader = false;
    storeU16(&versionBytes[2], version);
    descriptor.assign(newDescriptor.begin(), newDescriptor.end());
    variables.assign(newVariables.begin(), newVariables.end());
}

std::vector<eCanFrame> eSimSmallDevice::receive(const eCanFrame& frame)
{
    // No timer runs the restart: the first frame at or after the due time triggers it and is then
    // handled as usual. Earlier frames are lost, and dueFrames stays empty until such a frame
    // comes.
    if (m_restartPending)
    {
        if (clockMs && clockMs() < m_restartAtMs)
            return {};
        startFirmware();
    }
    if (silent || frame.isExtended() || frame.remote)
        return {};
    const auto& d = frame.data;
    if (frame.id == requestHeaderId)
    {
        if (frame.dlc == 4 && std::equal(std::begin(enumerateRequest), std::end(enumerateRequest), d.begin()))
            return {frameOf(replyHeaderId, address)};
        if (frame.dlc == 8 && d[0] == selectCommand && d[1] == 0xFF && d[2] == 0xFF && d[3] == 0xFF)
        {
            selected = false;
            return {};
        }
        if (frame.dlc == 8 && d[0] == selectCommand)
        {
            // Compares the seven address bytes after the first, so a selection of another device
            // also deselects this one.
            selected = std::equal(d.begin() + 1, d.end(), address.begin() + 1);
            // While the bootloader starts, its selections go unanswered: with unansweredSelections
            // at 2, the third one gets the version reply.
            if (selected && m_selectionsToIgnore > 0)
            {
                --m_selectionsToIgnore;
                selected = false;
                return {};
            }
            if (selected)
                return {frameOf(replyHeaderId, versionBytes)};
            return {};
        }
        if (frame.dlc == 8 && std::equal(std::begin(bitRateChangePrefix), std::end(bitRateChangePrefix), d.begin()))
        {
            bitRateKbps = loadU16(&d[6]);
            return {};
        }
        if (selected && frame.dlc == 8 && d[0] == packetMagic)
        {
            std::copy(d.begin(), d.end(), m_header.begin());
            m_expected = loadU16(&d[6]);
            m_data.clear();
            m_receiving = true;
            if (m_expected == 0)
            {
                m_receiving = false;
                return process(m_header[5], m_data);
            }
        }
        return {};
    }
    if (frame.id == requestDataId && selected && m_receiving)
    {
        m_data.insert(m_data.end(), d.begin(), d.begin() + frame.dlc);
        if (m_data.size() >= m_expected)
        {
            m_receiving = false;
            // A last frame of 8 bytes may carry padding: for 258 expected bytes, 33 frames bring
            // 264. The surplus has to go before the check, as the CRC covers just the announced
            // length.
            m_data.resize(m_expected);
            if (crcOf(m_header, m_data) != loadU16(&m_header[2]))
                return acknowledge(ackCrcWrong);
            return process(m_header[5], m_data);
        }
    }
    return {};
}

std::vector<eCanFrame> eSimSmallDevice::process(uint8_t bufferId, const std::vector<uint8_t>& data)
{
    switch (bufferId)
    {
    case descriptorBuffer: return reply(descriptor);
    case variablesBuffer: return reply(variables);
    case identityBuffer: return reply({identity.begin(), identity.end()});
    case webAddressBuffer: return reply(webAddress);
    case verificationBuffer:
        if (refuseVerification || inBootloader)
            return acknowledge(ackRefused);
        verificationBlock = data;
        return acknowledge(ackCrcOk);
    case startToolBuffer:
    case pollToolBuffer:
    case cancelToolBuffer: return runTool(bufferId, data);
    case writeVariablesBuffer:
        if (refuseWrites)
            return acknowledge(ackRefused);
        // Copies up to the shorter of the two, so the block keeps its size and a short write
        // changes its first bytes alone.
        std::copy_n(data.begin(), std::min(data.size(), variables.size()), variables.begin());
        return acknowledge(ackCrcOk);
    case writeIdentityBuffer:
        if (refuseWrites)
            return acknowledge(ackRefused);
        std::copy_n(data.begin(), std::min(data.size(), identity.size()), identity.begin());
        return acknowledge(ackCrcOk);
    case bootloaderBuffer:
    {
        ++bootloaderRequests;
        std::vector<eCanFrame> ack = acknowledge(ackCrcOk);
        enterBootloader();
        return ack;
    }
    case firmwarePageBuffer:
    {
        // A page request is a two-byte page number and exactly one full page, 258 bytes for a page
        // size of 256.
        if (!inBootloader || data.size() != size_t{pageSize} + 2u)
            return acknowledge(ackRefused);
        if (refusePages > 0)
        {
            --refusePages;
            return acknowledge(ackRefused);
        }
        const size_t at = size_t{loadU16(data.data())} * pageSize;
        // Page 3 of 256 bytes lands at 768. Pages may come in any order: a gap before this one is
        // filled with 0xFF until its own page arrives.
        if (flash.size() < at + pageSize)
            flash.resize(at + pageSize, 0xFF);
        std::copy(data.begin() + 2, data.end(), flash.begin() + at);
        ++pagesTaken;
        // The page that reaches the count is still acknowledged; the silence starts with the next
        // frame. The default of -1 is never reached, as pagesTaken is at least 1 here.
        if (pagesTaken == silentAfterPages)
            silent = true;
        return acknowledge(ackCrcOk);
    }
    case finishUpgradeBuffer:
        ++finishRequests;
        if (!inBootloader || refuseFinish)
            return acknowledge(ackRefused);
        m_restartPending = true;
        // The restart itself happens in receive. Without a clock it ignores this time and restarts
        // on the next frame.
        m_restartAtMs = clockMs ? clockMs() + 1000 : 0;
        selected = false;
        return acknowledge(ackCrcOk);
    default: return acknowledge(ackRefused);
    }
}

std::vector<uint8_t> simFirmwareFile(const std::vector<uint8_t>& payload, uint16_t versionTenths, uint8_t typeCode,
                                     uint8_t architecture, uint8_t clientMajor, const std::string& deviceName)
{
    eFirmwareHeader header;
    header.architecture = architecture;
    header.typeCode = typeCode;
    header.clientMajor = clientMajor;
    header.clientMinor = 0;
    header.firmwareVersion = versionTenths;
    if (deviceName.empty())
        return header.fileWith(payload);

    std::vector<uint8_t> blocks(2 * eFirmwareHeader::extensionBlockSize);
    std::copy_n(deviceName.begin(), std::min(deviceName.size(), blocks.size()), blocks.begin());
    header.extensionBlockCount = 2;
    header.payloadLength = static_cast<uint32_t>(payload.size());
    header.payloadCrc = crc16Modbus(payload);
    header.headerCrc = header.computeCrc(blocks);
    std::vector<uint8_t> file = header.encode();
    file.insert(file.end(), blocks.begin(), blocks.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

std::vector<std::unique_ptr<eSimSmallDevice>> simSampleSmallDevices()
{
    std::vector<std::unique_ptr<eSimSmallDevice>> devices;
    const eSimDescriptorBuilder big = simBigEndianDevice();
    // A short serial, 1215-0001: its type code 0x15 names the kind.
    devices.push_back(std::make_unique<eSimSmallDevice>(
        std::array<uint8_t, 8>{0xA0, 0x01, 0x00, 0x00, 0x12, 0x15, 0x00, 0x01}, big.build(), simDefaultVariables(big)));
    // Calibrate ends with its code "Done"; the self test with "OK".
    devices.back()->tools = {{.steps = 4, .resultCode = 2}, {.steps = 2}};
    // Temperature 10.0 degC, mode "Normal", ready; in the other bank a pressure.
    devices.back()->streamValues = {{0, 500}, {1, 1}, {2, 1}, {5, 2000}};
    const char comment[] = "Front pump";
    std::copy(std::begin(comment), std::end(comment) - 1, devices.back()->identity.begin());

    const eSimDescriptorBuilder little = simLittleEndianDevice();
    devices.push_back(
        std::make_unique<eSimSmallDevice>(std::array<uint8_t, 8>{0xA0, 0x02, 0x01, 0x00, 0x20, 0x19, 0x00, 0x07},
                                          little.build(), simDefaultVariables(little)));
    const char kind[] = "Ostrid";
    // identity begins at commentAt, so the offset of the kind name is counted from there.
    std::copy(std::begin(kind), std::end(kind) - 1, devices.back()->identity.begin() + (kindNameAt - commentAt));
    return devices;
}

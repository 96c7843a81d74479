#include "SmallDevice/Transport.h"

#include "Protocol/SmallDeviceLayout.h"

#include "Common/Crc16.h"
#include "Common/Trace.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
constexpr uint32_t allIds = 0xFFFFFFFF;
constexpr size_t frameSize = 8;
constexpr int bootloaderStartMs = 100;
constexpr int maxStaleReplies = 256;

uint16_t headerCrc(std::array<uint8_t, 8> header, eByteSpan data)
{
    header[2] = header[3] = 0;
    eCrc16 crc;
    crc.update(header);
    crc.update(data);
    return crc.value();
}

wxString statusName(uint8_t status)
{
    switch (status)
    {
    case ackCrcOk: return "ACK_CRC_OK";
    case ackCrcWrong: return "ACK_CRC_WRONG";
    case ackRefused: return "ACK_CRC_OK_RESULT_NO";
    default: return wxString::Format("0x%02X", status);
    }
}
} // namespace

eTSTransport::eTSTransport(eISmallDevicePort& port, eISmallDeviceClock& clock)
    : m_port(port), m_clock(clock), m_transfer(maxDescriptorSize + frameSize)
{
}

bool eTSTransport::writeFrame(uint32_t id, eByteSpan bytes)
{
    return m_port.write(eCanFrame::withData(id, bytes));
}

bool eTSTransport::writeRequest(uint32_t id, eByteSpan bytes)
{
    // A reply that is waiting before the request goes out answers an earlier one: a duplicate, or one that came
    // after its time-out. Taken as this request's answer it would hide the real one.
    // Bounded, so that a busy bus cannot hold the request back.
    uint16_t errors = 0;
    for (int dropped = 0; dropped < maxStaleReplies; ++dropped)
    {
        const std::optional<eCanFrame> stale = m_port.read(0, errors);
        if (!stale)
            break;
        debugTrace("dropped a stale reply on 0x%03X:\n", stale->plainId());
        hexDumpTrace(stale->data);
    }
    return writeFrame(id, bytes);
}

std::optional<eCanFrame> eTSTransport::readFrame(int timeoutMs)
{
    uint16_t errors = 0;
    return m_port.read(timeoutMs, errors);
}

void eTSTransport::fail(wxString& message, const wxString& text)
{
    message = text;
    debugTrace("%s\n", text);
}

bool eTSTransport::sendBufferHeader(uint8_t bufferId, eByteSpan data, wxString& message)
{
    const size_t length = std::min(data.size(), size_t{0xFFFF});
    std::array<uint8_t, 8> header{packetMagic, m_sequence, 0, 0, 0, bufferId, 0, 0};
    storeU16(&header[6], static_cast<uint16_t>(length));
    m_sequence = m_sequence == 255 ? 1 : m_sequence + 1;

    const size_t padded = roundUp(length, frameSize);
    if (m_transfer.size() < padded)
        m_transfer.resize(padded);
    std::copy_n(data.begin(), length, m_transfer.begin());
    std::fill(m_transfer.begin() + length, m_transfer.begin() + padded, 0);
    storeU16(&header[2], headerCrc(header, {m_transfer.data(), length}));

    if (!writeRequest(requestHeaderId, header))
    {
        fail(message, "failed to send packet header");
        return false;
    }
    for (size_t at = 0; at < padded; at += frameSize)
        if (!writeFrame(requestDataId, {&m_transfer[at], frameSize}))
        {
            fail(message, "failed to send packet body");
            return false;
        }
    return true;
}

bool eTSTransport::sendSetBuffer(uint8_t bufferId, eByteSpan data, wxString& message, const wxString& refusal)
{
    if (!sendBufferHeader(bufferId, data, message))
        return false;
    const std::optional<eCanFrame> reply = readFrame(ackTimeoutMs);
    if (!reply)
    {
        fail(message, "reply time out");
        return false;
    }
    const auto& bytes = reply->data;
    if (bytes[0] != packetMagic)
    {
        fail(message, wxString::Format("sendSetBuffer(0x%02X): invalid packet magic 0x%02X", bufferId, bytes[0]));
        hexDumpTrace(bytes);
        return false;
    }
    const uint16_t received = loadU16(&bytes[2]);
    const uint16_t computed = headerCrc(bytes, {});
    if (received != computed)
    {
        fail(message, wxString::Format("crc failed: header-crc: 0x%04X vs calculated-crc: 0x%04X", received, computed));
        return false;
    }
    const uint8_t status = bytes[5];
    if (status == ackCrcOk)
        return true;
    fail(message, status == ackRefused && !refusal.empty() ? refusal : wxString::Format("ack failed: %i", status));
    return false;
}

int eTSTransport::processGetBuffer(uint8_t bufferId, eMutableByteSpan destination, int timeoutMs, wxString& message)
{
    const std::optional<eCanFrame> reply = readFrame(timeoutMs);
    if (!reply)
    {
        fail(message, wxString::Format("processGetBuffer(0x%02X): receive header failed", bufferId));
        return -1;
    }
    const auto& header = reply->data;
    if (header[0] != packetMagic)
    {
        fail(message, wxString::Format("processGetBuffer(0x%02X): invalid packet magic 0x%02X", bufferId, header[0]));
        hexDumpTrace(header);
        return -1;
    }
    if (header[5] != getReply)
    {
        fail(message, wxString::Format("processGetBuffer(0x%02X): receive buffer failed (reply: %s)", bufferId,
                                       statusName(header[5])));
        return -1;
    }

    const size_t length = loadU16(&header[6]);
    const size_t padded = roundUp(length, frameSize);
    if (m_transfer.size() < padded)
        m_transfer.resize(padded);
    for (size_t at = 0; at < padded; at += frameSize)
    {
        const std::optional<eCanFrame> frame = readFrame(getTimeoutMs);
        if (!frame)
        {
            fail(message, wxString::Format("processGetBuffer(0x%02X): receive body failed", bufferId));
            return -1;
        }
        std::copy(frame->data.begin(), frame->data.end(), m_transfer.begin() + at);
    }
    const uint16_t received = loadU16(&header[2]);
    const uint16_t computed = headerCrc(header, {m_transfer.data(), length});
    if (received != computed)
    {
        fail(message,
             wxString::Format("processGetBuffer(0x%02X): crc failed: header-crc: 0x%04X vs calculated-crc: 0x%04X",
                              bufferId, received, computed));
        return -1;
    }
    std::copy_n(m_transfer.begin(), std::min(length, destination.size()), destination.begin());
    return static_cast<int>(length);
}

int eTSTransport::getBuffer(uint8_t bufferId, eMutableByteSpan destination, int timeoutMs, wxString& message)
{
    return requestBuffer(bufferId, {}, destination, timeoutMs, message);
}

int eTSTransport::requestBuffer(uint8_t bufferId, eByteSpan data, eMutableByteSpan destination, int timeoutMs,
                                wxString& message)
{
    if (!sendBufferHeader(bufferId, data, message))
        return -1;
    return processGetBuffer(bufferId, destination, timeoutMs, message);
}

uint16_t eTSTransport::enumerateDevices(std::vector<eTSAddress>& addresses)
{
    addresses.clear();
    m_port.setAcceptanceRange(replyHeaderId, replyHeaderId);
    uint16_t status = 1;
    if (writeFrame(requestHeaderId, enumerateRequest))
    {
        status = 0;
        while (const std::optional<eCanFrame> frame = m_port.read(enumerationTimeoutMs, status))
        {
            eTSAddress address;
            std::copy(frame->data.begin(), frame->data.end(), address.begin());
            const char* note = "";
            if (address[0] != addressMagic)
                note = " -- INVALID";
            else if (std::find(addresses.begin(), addresses.end(), address) != addresses.end())
                note = " -- DUPLICATE";
            else
                addresses.push_back(address);
            debugTrace("enumerate: %02X %02X %02X %02X %02X %02X %02X %02X%s\n", address[0], address[1], address[2],
                       address[3], address[4], address[5], address[6], address[7], note);
        }
    }
    m_port.setAcceptanceRange(replyHeaderId, replyDataId);
    return status;
}

std::array<uint8_t, 8> eTSTransport::selectFrame(const eTSRecord& record)
{
    std::array<uint8_t, 8> frame;
    std::copy_n(record.begin(), addressSize, frame.begin());
    frame[0] = selectCommand;
    return frame;
}

bool eTSTransport::setDevice(eTSRecord& record, wxString& message, int timeoutMs)
{
    if (!writeRequest(requestHeaderId, selectFrame(record)))
    {
        fail(message, "failed to send setDevice command");
        return false;
    }
    const std::optional<eCanFrame> reply = readFrame(timeoutMs);
    if (!reply)
    {
        fail(message, "failed to get setDevice reply");
        return false;
    }
    std::copy(reply->data.begin(), reply->data.end(), record.begin() + versionBytesAt);
    return true;
}

bool eTSTransport::readDeviceIdentity(eTSRecord& record, const eTSAddress& address, wxString& message)
{
    record.fill(0);
    std::copy(address.begin(), address.end(), record.begin());
    m_port.setAcceptanceRange(replyHeaderId, replyHeaderId);
    const auto restore = [&] { m_port.setAcceptanceRange(replyHeaderId, replyDataId); };
    if (!writeRequest(requestHeaderId, selectFrame(record)))
    {
        fail(message, "failed to send frame");
        restore();
        return false;
    }
    const std::optional<eCanFrame> version = readFrame(identityVersionTimeoutMs);
    if (!version)
    {
        fail(message, "failed to read version frame");
        restore();
        return false;
    }
    std::copy(version->data.begin(), version->data.end(), record.begin() + versionBytesAt);
    restore();

    // A device that does not answer the identity request is still listed: its identity stays zero and its kind
    // comes from its serial.
    wxString ignored;
    std::array<uint8_t, identitySize> identity{};
    if (getBuffer(identityBuffer, identity, getTimeoutMs, ignored) >= static_cast<int>(identitySize))
        std::copy(identity.begin(), identity.end(), record.begin() + commentAt);
    return true;
}

bool eTSTransport::gotoBootloader(eTSRecord& record, wxString& message)
{
    if (!sendSetBuffer(bootloaderBuffer, {}, message))
        return false;
    m_clock.sleepMs(bootloaderStartMs);
    muteDebugTrace(true);
    for (int attempt = 1; attempt <= bootloaderTries; ++attempt)
    {
        m_clock.sleepMs(bootloaderStartMs);
        message.clear();
        if (setDevice(record, message, selectTimeoutMs))
        {
            muteDebugTrace(false);
            debugTrace("setDevice gotoBootloader complete after %i tries\n", attempt);
            return true;
        }
    }
    muteDebugTrace(false);
    return false;
}

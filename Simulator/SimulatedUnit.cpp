// The unit's side of the conversation on the bus.
#include "Simulator/SimulatedUnit.h"

#include "Common/Crc16.h"
#include "Protocol/PacketBuilder.h"
#include "Protocol/PasswordKey.h"
#include "Simulator/UnitCanBus.h"
#include "Simulator/UnitLogMemory.h"

namespace
{
constexpr uint16_t bootloaderVersion = 12;
constexpr uint8_t revisionB1 = 5;
constexpr std::string_view addressStem = "QARNO-SIM-01";

constexpr size_t packetSequence = 1;
constexpr size_t packetLength = 2;
constexpr size_t packetCrc = 4;
}

// Builds the factory state in working memory, stores it in flash and boots from there. The
// features get a function rather than a finished identity, because the identity contains the
// version frame, which changes with the unit's state.
eSimulatedUnit::eSimulatedUnit(const eUnitDescription& description, const eUnitSettings& settings,
                               std::function<uint64_t()> clock)
    : memory{description}, m_description{description}, m_settings{settings}, m_clock{std::move(clock)},
      m_features{makeUnitFeatures(description, [this] { return identity(); })}
{
    flash.firmwareVersion = settings.firmwareVersion;
    // An empty name leaves the field full of 0xFF; any other is padded with zeros, or cut if it is
    // too long.
    flash.name.fill(settings.name.empty() ? 0xFF : 0);
    std::copy_n(settings.name.begin(), std::min(settings.name.size(), flash.name.size()), flash.name.begin());
    if (!settings.password.empty())
    {
        const eMutableByteSpan password = memory.variable("ecu/passwordStr");
        std::copy_n(settings.password.begin(), std::min(settings.password.size(), password.size()), password.begin());
        std::ranges::fill(memory.variable("ecu/passwordEnabled"), 1);
    }
    // Must come before boot, which loads the memory from flash and would otherwise drop the
    // password just written.
    flash.store(memory);
    boot();
}

void eSimulatedUnit::setPowered(bool on)
{
    // Only a change from off to on boots. Unsaved changes are lost at that moment, when flash is
    // loaded over the working memory.
    if (!std::exchange(m_powered, on) && on)
        boot();
}

void eSimulatedUnit::boot()
{
    m_selected = m_restartPending = false;
    flash.load(memory);
    m_damaged = !memory.isSound();
    // The unit runs on defaults, but m_damaged stays set: the version frame reports it, and
    // makePermanent refuses until an upload ends with a sound memory.
    if (m_damaged)
        memory = eUnitMemory{m_description};
    for (const auto& feature : m_features)
        feature->boot();
}

eVersionFrame eSimulatedUnit::version() const
{
    if (isInBootloader())
        return {.bootloaderVersion = bootloaderVersion, .flags = deviceFlag::bootloader};
    const int flags = deviceFlag::keepsLogRequest | (memory.password().empty() ? 0 : deviceFlag::passwordProtected) |
                      (m_settings.internalLogMemory ? deviceFlag::internalLogMemory : 0);
    // A layoutError of 0 leaves the signature unchanged; any other value makes it differ from the
    // description's.
    return {flash.firmwareVersion, static_cast<uint16_t>(m_description.combinedCrc ^ m_settings.layoutError),
            bootloaderVersion, m_damaged ? eDataState::Damaged : eDataState::Good, static_cast<uint8_t>(flags)};
}

eIdentityBlock eSimulatedUnit::identity() const
{
    eBytes bytes;
    eByteWriter out{bytes};
    // The device table puts the greatest address first, and so the lowest serial number.
    out.u32Le(~m_settings.serial).bytes(asBytes(addressStem)).bytes(version().encode());
    out.u32(m_settings.serial).u16(0).u8(revisionB1).u8(0).bytes(flash.name);
    // Starts as zeros, so whatever the fields do not fill is zero.
    eIdentityBlock block{};
    std::ranges::copy(bytes, block.begin());
    return block;
}

std::vector<eCanFrame> eSimulatedUnit::receive(const eCanFrame& frame)
{
    const bool opens = frame.id == canId::request;
    const uint8_t kind = frame.data[0];
    if (!opens && frame.id != canId::requestRest)
    {
        // The firmware hears every frame of CAN1, the bus of the link, as those of the other units there.
        if (!frame.remote && !isInBootloader())
            feature<eUnitCanBus>().receive(0, frame, m_values);
        return {};
    }
    if (frame.remote)
        return {};

    // The length tells a raw command from the other frames, which must all be full. Frames on the
    // second id can only continue a packet, so their first byte is not read as a kind.
    if (opens && frame.dlc == rawCommand::frameLength)
        onCommand(frame);
    else if (frame.dlc != eCanFrame::maxLength)
        return {};
    else if (opens && kind == frameKind::select)
        onSelect(frame.data);
    else if (m_selected && opens && kind == frameKind::bufferRequest)
        onBufferRequest(eBufferRequest::decode(frame.data));
    else if (m_selected && (!opens || (kind & ~frameKind::packetFlagBits) == frameKind::packet))
        onPacketFrame(frame);

    // Items only ask for a restart, and it happens here, once their acknowledgement is in
    // m_answer. Boot leaves that queue alone, so the client still gets its reply.
    if (m_restartPending)
        boot();
    // What the unit sends on its own on CAN1, the bus of the link, goes out with the answer.
    for (const eCanFrame& sent : feature<eUnitCanBus>().takeSent(0))
        m_answer.push_back(sent);
    return std::exchange(m_answer, {});
}

void eSimulatedUnit::onCommand(const eCanFrame& frame)
{
    const uint8_t command = frame.data[0];
    // Enumeration is answered without being selected, so that a client can find the units. The
    // other commands need the selection, which keeps a second unit on the same bus quiet.
    if (command == rawCommand::enumerate && frame.data[1] == rawCommand::enumerateArgument)
        send(canId::reply, announcementFrame(identity()));
    else if (m_selected && command == rawCommand::makePermanent)
        acknowledge(eReplyHeader::rawCommandSequence, makePermanent() ? eReplyStatus::Accepted : eReplyStatus::Refused);
    else if (m_selected && command == rawCommand::poll)
    {
        // A selected unit answers every poll, with the empty frame when it is locked, in its
        // bootloader or has no frame due.
        const auto logFrame = m_unlocked && !isInBootloader() ? makeLogFrame() : std::nullopt;
        send(canId::log, logFrame ? eByteSpan{*logFrame} : emptyLogFrame);
    }
}

// Being selected starts a conversation afresh.
void eSimulatedUnit::onSelect(const eFrameBytes& frame)
{
    if (onSelectFrame)
    {
        onSelectFrame();
        // The callback may have taken the unit off the bus, and then it must neither change its
        // state nor answer.
        if (!isOnBus())
            return;
    }
    // A select frame that names another unit ends this unit's own selection.
    m_selected = frame == selectFrame(announcementFrame(identity()));
    m_unlocked = isInBootloader() || memory.password().empty();
    m_packet.clear();
    m_lastPacket.clear();
    // Counts log time from here, so the first frame falls due one frame length after the
    // selection.
    m_frameStartMs = m_clock();
    if (m_selected)
        send(canId::reply, version().encode());
}

void eSimulatedUnit::onBufferRequest(const eBufferRequest& request)
{
    // The client has moved on. Its counters may come round to the same numbers before its next packet.
    m_lastPacket.clear();
    eBytes data(request.length);
    if (!readBuffer(request, data))
        return acknowledge(request.sequence, eReplyStatus::Refused);
    // Masking comes before the header is encoded, so the header is made from the bytes that
    // actually go out.
    if (const auto key = passwordKey(); key && deviceBuffer::isProtected(request.buffer))
        applyReplyMask(data, key->replyMask);

    eBytes reply;
    eByteWriter{reply}
        .bytes(eReplyHeader{request.sequence, eReplyStatus::Data, request.length}.encode(data))
        .bytes(data);
    send(canId::reply, reply);
}

bool eSimulatedUnit::readBuffer(const eBufferRequest& request, eMutableByteSpan bytes)
{
    // The identity can be read while the unit is locked or in its bootloader; a client needs it
    // before it can unlock anything.
    if (request.buffer == deviceBuffer::identity)
        return copyRange(identity(), request.offset, bytes);
    if (!m_unlocked || isInBootloader())
        return false;
    if (request.buffer == deviceBuffer::variables)
        return copyRange(memory.variables, request.offset, bytes);
    if (request.buffer == deviceBuffer::uberBuffer)
        return copyRange(memory.uberBuffer, request.offset, bytes);
    return std::ranges::any_of(
        m_features, [&](const auto& feature) { return feature->readBuffer(request.buffer, request.offset, bytes); });
}

void eSimulatedUnit::onPacketFrame(const eCanFrame& frame)
{
    // A frame on the first id drops any half-received packet and starts anew. Continuation frames
    // with no start before them are ignored.
    if (frame.id == canId::request)
        m_packet.clear();
    else if (m_packet.empty())
        return;
    eByteWriter{m_packet}.bytes(frame.data);

    const size_t length = loadU16(&m_packet[packetLength]);
    // An impossible length is answered at once. Emptying m_packet also makes the remaining frames
    // of that packet fall away instead of being taken for data.
    if (length < ePacketBuilder::headerSize || length > ePacketBuilder::headerSize + ePacketBuilder::dataCapacity)
        acknowledge(std::exchange(m_packet, {})[packetSequence], eReplyStatus::BadCrc);
    else if (m_packet.size() >= length)
    {
        // Frames are full, so the last may carry padding: in 8-byte frames a packet of 21 bytes
        // arrives as 24. The padding must go before the CRC is checked.
        m_packet.resize(length);
        onPacket(std::exchange(m_packet, {}));
    }
}

void eSimulatedUnit::onPacket(eBytes packet)
{
    if (onPacketArrived)
    {
        onPacketArrived();
        if (!isOnBus())
            return;
    }
    const uint16_t crc = loadU16(&packet[packetCrc]);
    // The CRC is taken with its own field at zero. The packet is also remembered in this form, so
    // a repeat compares equal.
    storeU16(&packet[packetCrc], 0);
    if (crc != crc16ModbusBitwise(packet))
        return acknowledge(packet[packetSequence], eReplyStatus::BadCrc);

    // A repeat means that our acknowledgement was lost. Splices and swaps must not be applied twice.
    if (packet != m_lastPacket)
    {
        const bool applied = applyItems(eByteSpan{packet}.subspan(ePacketBuilder::headerSize));
        // The status is kept with the packet, so a repeat of a refused packet is refused again
        // without being applied.
        m_lastStatus = applied ? eReplyStatus::Accepted : eReplyStatus::Refused;
        m_lastPacket = packet;
    }
    acknowledge(packet[packetSequence], m_lastStatus);
    for (const eBytes& reply : feature<eUnitLogMemory>().takeBlockReplies())
        send(canId::reply, reply);
}

void eSimulatedUnit::acknowledge(uint8_t sequence, eReplyStatus status)
{
    send(canId::reply, eReplyHeader{sequence, status}.encode());
}

// In whole frames: the first on `id`, the rest on the next.
void eSimulatedUnit::send(uint32_t id, eByteSpan bytes)
{
    // In 8-byte frames, 20 bytes make three: one on id and two on id + 1. The last is also marked
    // full, so the receiver cannot tell the size from the frame length.
    for (size_t sent = 0; sent < bytes.size(); sent += eCanFrame::maxLength)
    {
        m_answer.push_back(eCanFrame::withData(sent == 0 ? id : id + 1, bytes.subspan(sent)));
        m_answer.back().dlc = eCanFrame::maxLength;
    }
}

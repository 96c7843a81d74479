// One 50 ms tick of the small-device window on a full 1 Mbit/s bus: about 400 frames of a device that streams 2,000
// items in 16 slots, read, counted, traced and decoded. The yardstick reads the same frames from the same port: a
// socket that hands over one frame a read, as the adapter's does.
#include "Bench.h"
#include "SmallDevice/Session.h"
#include "Support/Sandbox.h"

#include "Common/SettingsStore.h"
#include "Platform/Clock.h"
#include "Simulator/SmallDeviceDescriptors.h"

#include <limits>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using namespace SmallDevice;

// At the 125 µs between two frames, 400 of them fill the 50 ms of the tick, so this count and that
// step belong together.
constexpr int framesATick = 400;
constexpr int slots = 16;
// An item's frame is its index divided by 8, so the last of the 125 items, 124, lies in frame 15
// and a slot needs 16 frames.
constexpr int framesASlot = 16;
constexpr int itemsASlot = 125;

// Frames cross the socket as raw memory, which works because both ends are in one process. A
// stream socket keeps no message boundaries; the reads stay aligned because put sends nothing but
// whole frames.
class eSocketPort final : public eISmallDevicePort
{
public:
    eSocketPort() { socketpair(AF_UNIX, SOCK_STREAM, 0, m_ends); }
    ~eSocketPort() override
    {
        close(m_ends[0]);
        close(m_ends[1]);
    }

    // All at once: a socket counts each write against its buffer, whatever its size.
    void put(const std::vector<eCanFrame>& frames)
    {
        (void)::send(m_ends[1], frames.data(), frames.size() * sizeof(eCanFrame), 0);
    }

    bool write(const eCanFrame&) override { return true; }
    std::optional<eCanFrame> read(int, uint16_t&) override
    {
        eCanFrame frame;
        // An empty socket gives -1 at once instead of blocking, which differs from the frame's
        // size too, so the reader learns that the tick's frames are used up.
        if (::recv(m_ends[0], &frame, sizeof frame, MSG_DONTWAIT) != sizeof frame)
            return std::nullopt;
        return frame;
    }
    void setAcceptanceRange(uint32_t, uint32_t) override {}
    void setBitRate(int) override {}

private:
    int m_ends[2] = {-1, -1};
};

class eQuietAdapter final : public eITSAdapter
{
public:
    bool connect() override { return true; }
    void setListenOnly(bool) override {}
    wxString statusText() override { return "OK"; }
    void flush() override {}
    void recoverIfLost() override {}
};

class eNoWaitClock final : public eISmallDeviceClock
{
public:
    void sleepMs(int) override {}
    uint64_t nowMs() override { return 0; }
};

eSimDescriptorBuilder streamingDevice()
{
    eSimDescriptorBuilder b;
    // Each slot's default identifier lies 16 above the one before: 0x100, 0x110 and so on to
    // 0x1F0, so the slots' frames do not overlap. The slot number takes the low four bits of the
    // semantic, which leaves room for no more than 16 slots.
    for (int s = 0; s < slots; ++s)
        b.variable({.text = "Base " + std::to_string(s),
                    .offset = static_cast<uint16_t>(2 * s),
                    .type = u16Type,
                    .semantic = static_cast<uint8_t>(outCanIdSemantic << 4 | s),
                    .maximum = 0x7FF,
                    .defaultValue = 0x100 + framesASlot * s});
    for (int s = 0; s < slots; ++s)
        for (int i = 0; i < itemsASlot; ++i)
        {
            // Clearing the lowest bit of a wide item's position keeps both its bytes within the
            // eight of the frame: item 15 would start at byte 7 and starts at 6 instead.
            const bool wide = i % 3 == 0;
            b.streamItem({.text = "Item " + std::to_string(i) + "\nunit",
                          .byteInFrame = static_cast<uint8_t>(wide ? (i % 8) & 6 : i % 8),
                          .frame = static_cast<uint8_t>(i / 8),
                          .type = wide ? u16Type : u8Type,
                          .slotByte = static_cast<uint8_t>(s),
                          .detail = static_cast<uint8_t>(i % 3),
                          .divider = static_cast<uint16_t>(wide ? 10 : 1),
                          .offset = static_cast<int16_t>(wide ? -40 : 0)});
        }
    return b;
}

double measure()
{
    const eSandbox sandbox;
    eSocketPort port;
    eQuietAdapter adapter;
    eNoWaitClock clock;
    uint64_t now = 0;
    eTSDeviceSession session{port, adapter, clock, *theSettingsStore, [&] { return now; }};

    auto device = std::make_unique<eTSDevice>();
    const eSimDescriptorBuilder builder = streamingDevice();
    wxString message;
    if (!device->setDescriptorBytes(builder.build(), message))
        throw std::runtime_error{message.utf8_string()};
    device->setVariablesBytes(simDefaultVariables(builder));
    device->setState(eTSDevice::ready);
    device->setLive(false);
    session.devices.push_back(std::move(device));
    wxString error;
    // Index 0 is the device just added. Without all 2,000 rows the tick would decode less than the
    // benchmark is meant to time.
    if (!session.activation.activateDevice(0, false, false, error).ok ||
        session.channels.rows().size() != slots * itemsASlot)
        throw std::runtime_error{"The device was not activated."};

    std::minstd_rand random;
    std::vector<eCanFrame> frames;
    for (int i = 0; i < framesATick; ++i)
    {
        // The identifiers run from 0x100 to 0x1FF, just the 256 that the slots cover. The
        // generator has its default seed, so each start of the benchmark gets the same frames.
        eCanFrame frame{.id = static_cast<uint32_t>(0x100 + random() % (slots * framesASlot)), .dlc = 8};
        for (uint8_t& byte : frame.data)
            byte = static_cast<uint8_t>(random());
        frames.push_back(frame);
    }

    const auto best = [&](const std::function<void()>& work) {
        double fastest = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 50; ++run)
        {
            // New values each tick, as a running device sends.
            for (eCanFrame& frame : frames)
            {
                // The session's time function reads this same variable, so its present is the last
                // frame's timestamp. It runs on through both measurements and does not go back.
                frame.timestampUs = now += 125;
                ++frame.data[static_cast<size_t>(run) % frame.data.size()];
            }
            port.put(frames);
            // The timer starts once the frames are in the socket, so filling it counts for neither
            // side.
            const uint64_t start = getPerfCounter();
            work();
            fastest = std::min(fastest, getElapsedSeconds(start));
        }
        return fastest;
    };
    const double ours = best([&] {
        if (!session.tick().channelsChanged)
            throw std::runtime_error{"Nothing was decoded."};
    });
    return ours / best([&] {
               uint16_t errors = 0;
               int read = 0;
               while (port.read(0, errors))
                   ++read;
               if (read != framesATick)
                   throw std::runtime_error{"The frames were not all read."};
           });
}

const eBenchmark benchmark{"device-tick", 3.0, measure};
} // namespace

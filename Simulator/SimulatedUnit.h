#pragma once

#include "Common/Product.h"
#include "Simulator/BusNode.h"
#include "Simulator/UnitFeature.h"
#include "Simulator/UnitFlash.h"
#include "Simulator/UnitMemory.h"

struct ePasswordKey;

// How a unit leaves the factory.
struct eUnitSettings
{
    std::string name = "Car";
    uint32_t serial = 0x20260001; // As BCD. The address follows from it.
    uint16_t firmwareVersion = clientVersion;
    std::string password;
    uint16_t layoutError = 0; // XORed onto the layout signature, until the next upgrade.
    bool internalLogMemory = false;
};

// A QARNO engine control unit as the bus sees it. Docs/link.md describes what it answers.
class eSimulatedUnit : public eBusNode
{
public:
    // `clock` gives milliseconds.
    eSimulatedUnit(const eUnitDescription& description, const eUnitSettings& settings, std::function<uint64_t()> clock);

    std::vector<eCanFrame> receive(const eCanFrame& frame) override;
    bool isOnBus() const override { return m_powered && m_pluggedIn; }
    uint32_t bitRate() const override { return 1'000'000; }

    // Without power the unit loses what was not made permanent; unplugged it only hears nothing.
    void setPowered(bool on);
    void setPluggedIn(bool in) { m_pluggedIn = in; }
    void boot();

    bool isInBootloader() const { return flash.firmwareVersion == 0; }
    eIdentityBlock identity() const;

    // Replaces what the engine would put into a channel. The function is given the unit's tick.
    void driveChannel(uint16_t id, std::function<int32_t(int64_t tick)> value);

    // How many log frames the unit has made, and whether it owes any.
    uint64_t framesSent() const { return m_framesSent; }
    bool isLogFrameDue() const;

    template <class Feature>
    Feature& feature()
    {
        for (const auto& candidate : m_features)
            if (auto* match = dynamic_cast<Feature*>(candidate.get()))
                return *match;
        throw std::logic_error("The unit has no such feature.");
    }

    eUnitMemory memory;
    eUnitFlash flash;
    std::function<void()> onFlashChanged;

    // Called as a select frame arrives, before the unit answers it: a test may take the unit off the bus there.
    std::function<void()> onSelectFrame;
    // Called as a whole packet has arrived, before the unit applies or acknowledges it: a test may take the unit off
    // the bus there.
    std::function<void()> onPacketArrived;
    // Called for each item that the unit accepts.
    std::function<void(eItem item, eByteSpan payload)> onItem;
    // For a test: true refuses the packet that holds the item, as a unit that cannot take it would.
    std::function<bool(eItem item, eByteSpan payload)> refuses;

private:
    // The conversation: SimulatedUnit.cpp
    void onCommand(const eCanFrame& frame);
    void onSelect(const eFrameBytes& frame);
    void onBufferRequest(const eBufferRequest& request);
    void onPacketFrame(const eCanFrame& frame);
    void onPacket(eBytes packet);
    bool readBuffer(const eBufferRequest& request, eMutableByteSpan bytes);
    void send(uint32_t id, eByteSpan bytes);
    void acknowledge(uint8_t sequence, eReplyStatus status);
    eVersionFrame version() const;

    // What the requests do: SimulatedUnitItems.cpp
    bool applyItems(eByteSpan items);
    bool applyItem(eItem item, eByteReader& payload);
    std::optional<bool> applySecurityItem(eItem item, eByteReader& payload);
    std::optional<bool> applyControlItem(eItem item, eByteReader& payload);
    std::optional<ePasswordKey> passwordKey() const;
    bool makePermanent();
    void flashChanged();

    // The live log: SimulatedUnitLog.cpp
    std::optional<eBytes> makeLogFrame();
    int activeProfile() const;

    const eUnitDescription& m_description;
    eUnitSettings m_settings;
    std::function<uint64_t()> m_clock;
    std::vector<std::unique_ptr<eUnitFeature>> m_features;
    std::vector<eCanFrame> m_answer;

    bool m_powered = true;
    bool m_pluggedIn = true;
    bool m_selected = false;
    bool m_unlocked = false;
    bool m_damaged = false;
    bool m_restartPending = false;

    eBytes m_packet; // The part that has come so far.
    eBytes m_lastPacket;
    eReplyStatus m_lastStatus = eReplyStatus::Accepted;

    eChannelValues m_values{};
    std::map<uint16_t, std::function<int32_t(int64_t)>> m_drivenChannels;
    uint64_t m_framesSent = 0;
    uint64_t m_frameStartMs = 0;
};

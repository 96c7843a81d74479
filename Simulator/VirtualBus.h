#pragma once

#include "Common/Bytes.h"
#include "Platform/Linux/CanWire.h"
#include "Simulator/BusNode.h"

#include <chrono>
#include <deque>
#include <functional>
#include <list>

// Something that goes wrong with the next frames that match.
struct eFrameFault
{
    enum class eKind
    {
        Drop,
        Duplicate,
        Corrupt, // One bit of the last byte.
        Delay,   // The frames behind it wait as well.
    };

    eKind kind;
    std::function<bool(const eCanFrame&)> matches;
    int count = 1;
    int delayMs = 0;
};

// A CAN bus between simulated devices and the adapters that connect to its socket. A frame reaches every other node of
// the sender's bit rate. An adapter that does not read loses frames, and stalls nobody.
class eVirtualBus
{
public:
    // Throws when the socket cannot be created.
    explicit eVirtualBus(std::string socketPath);
    ~eVirtualBus();

    // The node outlives the bus.
    void attach(eBusNode& node) { m_nodes.push_back(&node); }

    // What `service` is waiting for.
    std::vector<pollfd> descriptors() const;

    // Carries all that is due.
    void service();

    // A frame that a node sends on its own, at its bit rate.
    void sendFrom(const eBusNode& node, const eCanFrame& frame) { transmit({frame, &node, node.bitRate()}); }

    // A frame from a node that is not simulated.
    void inject(const eCanFrame& frame, uint32_t bitRate = eCanNodeSettings::defaultBitRate);

    void addFault(eFrameFault fault) { m_faults.push_back(std::move(fault)); }
    void clearFaults() { m_faults.clear(); }
    void dropNextAcknowledgement();

    // Unplugged, the adapters are gone from their computers, and cannot be opened.
    void setAdaptersPluggedIn(bool in) { m_adaptersPluggedIn = in; }

    // Sees each frame as it was sent.
    std::function<void(const eCanFrame&)> monitor;

    // May change what a simulated node answers to a frame, before any of the answer is sent.
    std::function<std::vector<eCanFrame>(const eCanFrame& frame, std::vector<eCanFrame> answer)> forge;

private:
    struct eAdapter
    {
        eDescriptor socket;
        eCanWireReader reader;
        eCanNodeSettings settings;
        eBytes unsent;
    };

    struct eTransmission
    {
        eCanFrame frame;
        const void* sender;
        uint32_t bitRate;
        std::chrono::steady_clock::time_point due{};
    };

    void listen();
    void readFrom(eAdapter& adapter);
    void transmit(eTransmission transmission);
    void deliver(const eTransmission& transmission);
    static void queueFor(eAdapter& adapter, const can_frame& frame);
    static void writeTo(eAdapter& adapter);

    std::string m_socketPath;
    eDescriptor m_listener;
    bool m_adaptersPluggedIn = true;
    std::list<eAdapter> m_adapters;
    std::vector<eBusNode*> m_nodes;
    std::deque<eTransmission> m_transmissions;
    std::vector<eFrameFault> m_faults;
};

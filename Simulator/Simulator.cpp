/*
 * Runs the simulated units and the other nodes of the bus on a thread of its own for as long as
 * the object lives. The constructor sets up the units before that thread starts; further devices
 * join later under the mutex. Each turn of the loop waits briefly for traffic, serves the bus and
 * sends the frames that have fallen due. All of it goes by one clock, which can be stopped and
 * moved by hand.
 */
#include "Simulator/Simulator.h"

#include "Platform/Process.h"

namespace
{
// How soon the thread notices what another thread has asked for.
constexpr int longestWaitMs = 5;
}

eSimulator::eSimulator(const std::string& socketPath, eUnitDescription description,
                       const std::vector<eUnitSettings>& units,
                       const std::function<void(eSimulatedUnit&, size_t index)>& prepare)
    : m_description{std::move(description)}, m_bus{socketPath}
{
    for (const eUnitSettings& settings : units)
    {
        // The unit keeps a reference to the description, so it must be given the member and not
        // the parameter.
        m_units.push_back(std::make_unique<eSimulatedUnit>(m_description, settings, [this] { return now(); }));
        // Runs before the unit is attached, so restored flash is in place before the first frame.
        if (prepare)
            prepare(*m_units.back(), m_units.size() - 1);
        m_bus.attach(*m_units.back());
    }
    m_bus.attach(m_keypadPeer);
    // Comes last, because run uses the bus and the nodes without waiting for the constructor.
    m_thread = std::thread{[this] { run(); }};
}

eSimulator::eAccess<eSimSmallDevice> eSimulator::addSmallDevice(std::unique_ptr<eSimSmallDevice> device)
{
    const std::lock_guard lock{m_mutex};
    device->clockMs = [this] { return now(); };
    m_bus.attach(*device);
    m_smallDevices.push_back(std::move(device));
    return {m_mutex, *m_smallDevices.back()};
}

eSimulator::eAccess<eSimKeypad> eSimulator::addKeypad(std::unique_ptr<eSimKeypad> keypad)
{
    const std::lock_guard lock{m_mutex};
    m_bus.attach(*keypad);
    m_keypads.push_back(std::move(keypad));
    return {m_mutex, *m_keypads.back()};
}

void eSimulator::addSampleSmallDevices()
{
    for (std::unique_ptr<eSimSmallDevice>& device : simSampleSmallDevices())
        addSmallDevice(std::move(device));
    addKeypad(std::make_unique<eSimKeypad>(21, true, "PKP2400"));
    addKeypad(std::make_unique<eSimKeypad>(22, false, "PKP1200"));
}

eSimulator::eAccess<eSimPeerUnit> eSimulator::addPeerUnit(std::unique_ptr<eSimPeerUnit> peer)
{
    const std::lock_guard lock{m_mutex};
    m_bus.attach(*peer);
    m_peerUnits.push_back(std::move(peer));
    return {m_mutex, *m_peerUnits.back()};
}

eSimulator::~eSimulator()
{
    m_stopping = true;
    // The thread uses the members, so it must end before they are destroyed.
    m_thread.join();
}

void eSimulator::run()
{
    setThreadName("simulator");
    while (!m_stopping)
    {
        std::vector<pollfd> descriptors = bus()->descriptors();
        // Waits on a copy of the list, so a descriptor added meanwhile is picked up on the next
        // turn, within about 5 ms.
        poll(descriptors.data(), descriptors.size(), longestWaitMs);
        bus()->service();
        sendSmallDeviceStreams();
        sendPeerFrames();
    }
}

void eSimulator::sendSmallDeviceStreams()
{
    const std::lock_guard lock{m_mutex};
    for (const std::unique_ptr<eSimSmallDevice>& device : m_smallDevices)
        for (const eCanFrame& frame : device->dueFrames(now()))
            m_bus.sendFrom(*device, frame);
}

void eSimulator::sendPeerFrames()
{
    const std::lock_guard lock{m_mutex};
    for (const std::unique_ptr<eSimPeerUnit>& peer : m_peerUnits)
        for (const eCanFrame& frame : peer->dueFrames(now()))
            m_bus.sendFrom(*peer, frame);
}

uint64_t eSimulator::now() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return m_stoppedTime.value_or(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void eSimulator::stopClock()
{
    const std::lock_guard lock{m_mutex};
    // Stopping a stopped clock changes nothing, since now then returns the stopped time.
    m_stoppedTime = now();
}

void eSimulator::advanceClock(int milliseconds)
{
    const std::lock_guard lock{m_mutex};
    // Also stops a running clock: advanced by 50 at 1200, it stays at 1250 until the next advance.
    m_stoppedTime = now() + milliseconds;
}

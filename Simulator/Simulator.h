#pragma once

#include "Simulator/KeypadPeer.h"
#include "Simulator/PeerUnit.h"
#include "Simulator/SimulatedUnit.h"
#include "Simulator/SmallDeviceKeypad.h"
#include "Simulator/SmallDeviceUnit.h"
#include "Simulator/VirtualBus.h"

#include <atomic>
#include <mutex>
#include <thread>

// A virtual bus with its units, run by a thread of its own.
class eSimulator
{
public:
    // Lets another thread at a part of the simulator, which stands still meanwhile: do not wait for an answer from it
    // while one of these lives.
    template <class T>
    class eAccess
    {
    public:
        eAccess(std::recursive_mutex& mutex, T& part) : m_lock{mutex}, m_part{part} {}
        T* operator->() const { return &m_part; }
        T& operator*() const { return m_part; }

    private:
        std::lock_guard<std::recursive_mutex> m_lock;
        T& m_part;
    };

    // `prepare` is given each unit before any adapter can reach it. Throws when the socket cannot be created.
    eSimulator(const std::string& socketPath, eUnitDescription description, const std::vector<eUnitSettings>& units,
               const std::function<void(eSimulatedUnit&, size_t index)>& prepare = {});
    ~eSimulator();

    eAccess<eSimulatedUnit> unit(size_t index = 0) { return {m_mutex, *m_units.at(index)}; }
    eAccess<eVirtualBus> bus() { return {m_mutex, m_bus}; }
    eAccess<eKeypadPeer> keypadPeer() { return {m_mutex, m_keypadPeer}; }

    // A small device on the same bus, by the simulator's clock.
    eAccess<eSimSmallDevice> addSmallDevice(std::unique_ptr<eSimSmallDevice> device);
    eAccess<eSimSmallDevice> smallDevice(size_t index) { return {m_mutex, *m_smallDevices.at(index)}; }
    eAccess<eSimKeypad> addKeypad(std::unique_ptr<eSimKeypad> keypad);
    eAccess<eSimKeypad> keypad(size_t index) { return {m_mutex, *m_keypads.at(index)}; }
    // The sample small devices and two keypads, which the small-device program finds at 500 kbit/s.
    void addSampleSmallDevices();
    // Another unit that sends its frames on the bus, by the simulator's clock.
    eAccess<eSimPeerUnit> addPeerUnit(std::unique_ptr<eSimPeerUnit> peer);
    eAccess<eSimPeerUnit> peerUnit(size_t index) { return {m_mutex, *m_peerUnits.at(index)}; }
    const eUnitDescription& description() const { return m_description; }

    // The units' time then moves only when it is advanced.
    void stopClock();
    void advanceClock(int milliseconds);

private:
    uint64_t now() const;
    void run();
    void sendSmallDeviceStreams();
    void sendPeerFrames();

    const eUnitDescription m_description;
    std::recursive_mutex m_mutex;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::optional<uint64_t> m_stoppedTime;
    std::vector<std::unique_ptr<eSimulatedUnit>> m_units;
    eKeypadPeer m_keypadPeer; // Lights the LEDs of an emulated keypad. Outlives the bus.
    std::vector<std::unique_ptr<eSimSmallDevice>> m_smallDevices;
    std::vector<std::unique_ptr<eSimKeypad>> m_keypads;
    std::vector<std::unique_ptr<eSimPeerUnit>> m_peerUnits;
    eVirtualBus m_bus;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

#pragma once

#include "Common/Bytes.h"
#include "Protocol/PacketBuilder.h"

#include <wx/datetime.h>

#include <atomic>
#include <functional>
#include <vector>

class eConfigImage;
class eConnectionHostSlot;
class eDeviceList;
class eLinkState;
class eMapTable;
class eMapVariable;
enum class eItem : uint8_t;

// What the link asks of the connected unit: its configuration read and written and made permanent, a restart, its
// name and web address, and the commands of the tools that work while the engine runs. Built on the link's state and
// its device list, for the GUI thread only.
class eDeviceCommands
{
public:
    // The two steps of a restart that belong to the link above the commands.
    class eRestart
    {
    public:
        // Shows the unit the password key before it is told to restart.
        virtual bool unlockDevice() = 0;
        // Runs the connect sequence on the unit that came back, offering it no firmware upgrade.
        virtual bool connectAgain() = 0;

    protected:
        ~eRestart() = default;
    };

    eDeviceCommands(eLinkState& state, eDeviceList& devices, const eConnectionHostSlot& host, eRestart& restart)
        : m_state{state}, m_devices{devices}, m_host{host}, m_restart{restart}
    {
    }

    // One item in a packet of its own. False when it was not acknowledged.
    bool sendItem(eItem item, eByteSpan payload = {});

    // --- The configuration

    // Reads the unit's configuration into the memory map's device image.
    bool readAllDataToTransfer();
    // The same, and sending the whole project, for the user's commands: behind a progress, with the exchanges on a
    // thread of their own while the GUI thread turns its event loop, so that a unit that has stopped answering freezes
    // no window while the transport asks it again.
    bool readConfiguration();
    bool writeConfiguration();
    // Derives the device image's log rates from the request in its uberBuffer.
    bool syncLogRequests();
    // Sends `size` bytes of the table region from `offset`. False when not connected or when a packet of this
    // connection has failed.
    bool writeTables(int offset, int size);
    bool writeWholeTable(const eMapTable& table);
    bool writeSingleVariable(const eMapVariable& variable);
    // These wait for the unit behind a progress, with the exchanges on a thread of their own.
    // Shows "PERMANENT" until the next `setConnected`. False when not connected or refused.
    bool makeMapsPermanent();
    // The edits, and the projects, that the unit took since it was last made permanent or restarted by us: they end
    // with its power. A packet that writes the configuration is an edit; the packets of an upload, from its beginning
    // to its end, are one.
    int changesNotPermanent() const { return m_changesNotPermanent; }
    void countSent(const ePacketBuilder::eItemSet& items);
    // Restarts the unit and connects to it again. When it does not come back, says "Connection lost".
    bool rebootDevice();
    bool writeDeviceName(const wxString& name);
    bool setDeviceClock(const wxDateTime::Tm& time);
    bool writeDeviceUrl(const wxString& url);

    // --- While the engine runs: blob streams, overrides of the tuners, output tests

    // The unit appends one blob of that kind to each log frame until it is stopped; the live log hands them on.
    bool requestBlobStream(uint8_t kind, uint32_t parameter);
    bool stopBlobStream();
    bool setDbwOverride(uint8_t throttle, uint8_t mode, uint16_t valueA, uint16_t valueB);
    static void appendDbwOverride(ePacketBuilder& builder, uint8_t throttle, uint8_t mode, uint16_t valueA,
                                  uint16_t valueB);
    bool clearDbwOverride();
    bool setVvtOverride(uint8_t camshaft, uint8_t mode, uint16_t value1, uint16_t value2);
    bool startOutputTest(uint8_t mode, uint8_t output, uint8_t count, uint16_t onTime, uint16_t offTime,
                         uint16_t delay);

    // --- Giving back what a tuner or an output test had the unit do

    // Sent at once while connected. What does not arrive, the link having died in the middle of the run or test, is
    // owed, and sent when a unit is connected again: no override, output test or blob stream outlives the window that
    // began it. False when it is owed.
    bool releaseDbwOverrides();
    bool releaseVvtOverride(uint8_t camshaft);
    bool stopOutputTest();
    bool releaseBlobStream();
    // At the end of a connection sequence. What the unit does not acknowledge stays owed.
    void sendOwedReleases();
    bool owesReleases() const { return !m_owed.empty(); }

private:
    struct eOwedItem
    {
        eItem item;
        eBytes payload;
    };

    // Runs the exchanges that it is given, on this thread or on another.
    using eExchangeRunner = std::function<bool(const std::function<bool()>&)>;
    bool readDeviceImage(const eExchangeRunner& run);
    // Under the adapter lock, on any thread.
    static bool readUberBuffer(eConfigImage& image, uint8_t regionCount);
    bool sendOrOwe(eItem item, eBytes payload);

    eLinkState& m_state;
    eDeviceList& m_devices;
    const eConnectionHostSlot& m_host;
    eRestart& m_restart;
    std::vector<eOwedItem> m_owed;
    // Counted on whichever thread sends.
    std::atomic<int> m_changesNotPermanent = 0;
    std::atomic<bool> m_inUpload = false;
};

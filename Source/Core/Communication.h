#pragma once

#include "CAN/UsbInterface.h"
#include "Common/Signal.h"
#include "Common/Single.h"
#include "Core/ConnectedDevice.h"
#include "Core/ConnectionHost.h"
#include "Core/LinkStatus.h"

#include <map>
#include <memory>

class eAlarms;
class eCommTimer;
class eLogRecorder;
class eMapTable;
class eMapVariable;
class ePacketBuilder;
class eScopeData;
class eUsbNotifications;
enum class eItem : uint8_t;

// The program's one link to the bus: the adapter, the units found, the connection to one of them, its live log and
// the commands that it takes. For the GUI thread only. Each section below has a source file of its own.
class eCommunication
{
public:
    static constexpr size_t maxDevices = 2;

    eCommunication();
    ~eCommunication();

    eSignal<> connectionChanged;
    eSignal<eStatusField, const eStatusText&> statusChanged;
    eSignal<const eAlarmDisplay&> alarmsChanged;
    // The device table, a name in it or the current device changed: see `getDeviceButtonLabel`.
    eSignal<> devicesChanged;
    // A log file was loaded, or the log was emptied.
    eSignal<> logLoaded;
    eSignal<> logCleared;
    // The user gave up a loaded log in order to record.
    eSignal<> recordingRestarted;
    // Around a firmware upgrade, whatever its outcome.
    eSignal<> firmwareUpgradeStarting;
    eSignal<> firmwareUpgradeEnded;

    // --- Life and status: Communication.cpp

    // `host` must live until `shutdown`.
    void setup(eConnectionHost& host);
    eConnectionHost& host() { return *m_host; }

    // Connects if it can, then starts the receive thread and the timer.
    void establishConnection();
    void shutdown();

    // One tick of the timer: decodes the live log while connected, looks for a unit while not.
    void tick();

    // Tries to connect at once unless connected. The result is `isConnected`.
    bool pollConnectionNow();

    bool isConnected() const { return m_connected; }
    // Also writes the connection field, whether or not the state changes.
    void setConnected(bool connected);

    // Off after "Work offline": the client then looks for no adapter and no unit.
    bool isOnline() const;
    void goOffline();

    // Whether the timer may connect and ask questions by itself. `eAutoConnectPause` holds it off for a while.
    void setAutoConnect(bool on) { m_autoConnect = on; }
    bool isAutoConnectAllowed() const;

    // A field's last text, for a status bar that was made after it was written.
    eStatusText getStatus(eStatusField field) const;
    void updateConnectionField();
    void updateFirmwareFields();
    void updateEngineStatusFields();
    void updateStatusAndAlarms();
    void clearAlarmChannels();
    void addAlarmChannel(int channel);

    // --- The adapter: CommunicationAdapter.cpp

    // Goes online and probes the adapters again, asking the user when none opens. The second choice is "Quit program"
    // with `quitOption`, otherwise "Work offline". True when an adapter is open.
    bool openAdapter(bool quitOption = false);
    // Like `openAdapter` on its first call, unless offline. Later calls only tell whether an adapter is open.
    bool connectOnStartup(bool quitOption);
    void closeAdapters();
    bool isAdapterOpen() const;
    bool isAdapterLost() const { return m_adapterLost; }
    void promptAdapterLost();
    void releaseAdapterForOtherInstance();
    // Listens for the adapter being plugged in and out, for sleep, and for other instances. `establishConnection`
    // calls it.
    eUsbNotifications& registerUsbDeviceNotification();
    void suspendAdapter();
    void resumeAdapter();

    // Raw frames. Each call takes the adapter lock; hold it as well to keep a request and its reply together.
    bool sendDataID_N(const eCanFrame& frame, bool quiet = true);
    bool writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId);
    eReadResult readFrames(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs);
    void setAcceptanceRange(uint32_t lo, uint32_t hi);
    void setBitRateAllAdapters(unsigned bitRateIndex);
    void setListenOnlyAllAdapters(bool on);
    void flushAdapter(bool once);
    void waitForReadQueueEmpty();
    wxString getAdapterStatusText();
    // Null for none. Only the Brannoc adapter calls a listener.
    void setCanbusListener(eICanbusListener* listener);

    // --- The units on the bus: CommunicationDevices.cpp

    const std::vector<eConnectedDevice>& getDevices() const { return m_devices; }
    size_t getCurrentDeviceIndex() const { return m_currentDevice; }
    // Null when no unit was found.
    const eConnectedDevice* getCurrentDevice() const;
    // "#1: Car", or "#2: -" for an empty slot.
    wxString getDeviceButtonLabel(size_t index) const;
    void updateDeviceButtons();

    // Of the current device; empty or zero without one.
    wxString getDeviceName() const;
    wxString getSerialNumberText() const;
    wxString getFirmwareVersionText() const;
    uint16_t firmwareVersion() const;
    uint8_t deviceFlags() const;
    bool isInBootloader() const;

    // Rebuilds the device table from the bus. False when the adapter does not work.
    bool enumerateDevices();
    bool selectDevice(size_t index, int timeoutMs);
    // `selectDevice`, remembered as the unit to prefer from now on.
    bool switchToDevice(size_t index, int timeoutMs);
    void storeDeviceState(size_t slot);
    void restoreDeviceState(size_t slot);
    // Runs the connect sequence on the selected unit. Only one that is `newlyChosen`, not restarted, is offered a
    // firmware upgrade.
    bool connectDevice(bool newlyChosen);
    void sendUnfinalize();

    // Whether the current device answers but was left unconnected because its layout is not our description's.
    bool isCurrentDeviceIncompatible() const;

    // --- The configuration and commands: CommunicationCommands.cpp

    // Reads the unit's configuration into the memory map's device image.
    bool readAllDataToTransfer();
    // Derives the device image's log rates from the request in its uberBuffer.
    bool syncLogRequests();
    bool writeWholeTable(const eMapTable& table);
    bool writeSingleVariable(const eMapVariable& variable);
    // Shows "PERMANENT" until the next `setConnected`. False when not connected or refused.
    bool makeMapsPermanent();
    // Restarts the unit and connects to it again. When it does not come back, says "Connection lost".
    bool rebootDevice();
    bool writeDeviceName(const wxString& name);
    bool writeDeviceUrl(const wxString& url);

    bool requestBlobStream(uint8_t kind, uint32_t parameter);
    bool stopBlobStream();
    bool setDbwOverride(uint8_t throttle, uint8_t mode, uint16_t valueA, uint16_t valueB);
    static void appendDbwOverride(ePacketBuilder& builder, uint8_t throttle, uint8_t mode, uint16_t valueA,
                                  uint16_t valueB);
    bool clearDbwOverride();
    bool setVvtOverride(uint8_t camshaft, uint8_t mode, uint16_t value1, uint16_t value2);
    bool startOutputTest(uint8_t mode, uint8_t output, uint8_t count, uint16_t onTime, uint16_t offTime,
                         uint16_t delay);

    // --- The password and the firmware: CommunicationFirmware.cpp

    void setPasswordKey(bool enabled, eByteSpan password);
    void clearPasswordKey();
    // Shows the unit the password key and unlocks it. True without a key.
    bool unlockDevice();
    // Makes a locked unit forget its password, and with it its configuration and its encryption key.
    bool erasePassword();
    // Asks for the file when the path is empty. Tells the user why it fails.
    bool upgradeFirmwareFromFile(const wxString& path);
    void buildPackageCommand();
    bool programEncryptionKey();

    // --- The log: CommunicationLog.cpp

    // Whether the visible end of the log follows the live data.
    bool liveLogging = true;

    void drainLogQueue();
    void addBaseBufferToLogPackets();
    void addRequestBufferToLogPackets();
    void addBookmarkPacket(int startTick, int endTick, const wxString& text, uint8_t kind = 0);
    void clearRealtimeLog();
    bool isLogClearPending() const { return m_logClearPending; }
    // While a log file is loaded, live frames are neither shown nor recorded.
    bool isLogFileLoaded() const;
    bool prepareRealtimeRecording();
    bool loadLog(const wxString& path, wxString& error, bool append);
    // Tells the user when it fails.
    bool saveLog(const wxString& path);
    // The bytes of all recorded packets.
    size_t getRecordedBytes() const;
    // The live frames of this connection that arrived damaged and were dropped.
    size_t getDamagedLogFrames() const;

    // --- The trigger scope: CommunicationScope.cpp

    eScopeData& scopeData() { return *m_scope; }
    void clearScope();
    // Stamps the capture as one that this client took from a unit.
    void markScopeDownloaded();
    // Both tell the user when they fail.
    bool loadScope(const wxString& path);
    bool saveScope(const wxString& path);

private:
    friend class eAutoConnectPause;
    friend class eCommTimer;
    friend class eConnectSequence;
    friend class eFirmwareUpgrader;

    // Why a unit that answers is not connected. It is left alone until it leaves the bus or the user asks for it.
    enum class eRefusal
    {
        None,
        Incompatible,
        Locked,
    };

    void setStatus(eStatusField field, const wxString& text, eStatusLevel level = eStatusLevel::Plain);
    eOpenResult probeAdapters();
    bool askAfterFailedProbe(eOpenResult result, bool quitOption);
    void replaceDevices(std::vector<eConnectedDevice> found);
    size_t preferredDeviceIndex() const;
    void showChannel(eStatusField field, uint16_t channel, eStatusLevel level = eStatusLevel::Plain);
    std::optional<int32_t> liveRawValue(uint16_t channel) const;
    bool sendItem(eItem item, eByteSpan payload = {});
    bool readUberBuffer();
    void startRecording();
    void emptyLog();
    void recordRequest();

    eConnectionHost m_windowlessHost;
    eConnectionHost* m_host = &m_windowlessHost;
    std::unique_ptr<eCommTimer> m_timer;
    std::unique_ptr<eAlarms> m_alarms;
    std::unique_ptr<eLogRecorder> m_recorder;
    std::unique_ptr<eScopeData> m_scope;
    std::unique_ptr<eUsbNotifications> m_notifications;
    eSubscription m_prompting;
    eSubscription m_descriptionClosing;
    std::map<eStatusField, eStatusText> m_status;
    eAlarmDisplay m_shownAlarms;

    std::vector<eConnectedDevice> m_devices;
    std::vector<eConnectedDevice> m_absentDevices; // Gone from the bus, with work of the user's stored.
    size_t m_currentDevice = 0;
    wxString m_lastConnectedDevice;
    eRefusal m_refusal = eRefusal::None;
    std::optional<std::array<uint8_t, 32>> m_passwordBlock;

    bool m_connected = false;
    bool m_autoConnect = true;
    int m_autoConnectPauses = 0;
    bool m_adapterLost = false;
    bool m_adapterProbed = false;
    bool m_upgrading = false;
    bool m_logClearPending = false;
    uint16_t m_recordedRequestCrc = 0;
};

inline eSingle<eCommunication> theCommManager;

// Keeps the timer, which runs on under a modal dialog, from connecting or asking questions. A connected unit is still
// polled.
class eAutoConnectPause
{
public:
    explicit eAutoConnectPause(eCommunication& comm = *theCommManager) : m_comm{comm} { ++m_comm.m_autoConnectPauses; }
    ~eAutoConnectPause() { --m_comm.m_autoConnectPauses; }
    eAutoConnectPause(const eAutoConnectPause&) = delete;
    eAutoConnectPause& operator=(const eAutoConnectPause&) = delete;

private:
    eCommunication& m_comm;
};

// Sends `size` bytes of the table region from `offset`. False when not connected or not acknowledged.
bool writeTables(int offset, int size);

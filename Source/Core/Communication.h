#pragma once

#include "Common/Single.h"
#include "Core/AdapterLink.h"
#include "Core/ConnectionHost.h"
#include "Core/DeviceAccess.h"
#include "Core/DeviceCommands.h"
#include "Core/DeviceList.h"
#include "Core/LinkEvents.h"
#include "Core/LinkState.h"
#include "Core/LiveLog.h"

#include <functional>
#include <memory>

class eCommTimer;
class eScopeData;

// The program's one link to the bus: the adapter, the units found, the connection to one of them, its live log and
// the commands that it takes. For the GUI thread only.
//
// It is a front over its parts, each in a header of its own: `eLinkState`, `eDeviceList`, `eLiveLog`, `eAdapterLink`,
// `eDeviceCommands`, `eDeviceAccess` and `eScopeData`. Each part is built on those below it and calls nothing back
// through here. Most operations below pass the call on for the rest of the program; those that take the whole link
// (connecting, the firmware upgrade) run here. The link's own classes, and new code, take the part that they need.
class eCommunication : public eLinkEvents
{
public:
    static constexpr size_t maxDevices = eDeviceList::maxDevices;

    eCommunication();
    ~eCommunication();

    // --- Life: Communication.cpp

    // `host` must live until `shutdown`.
    void setup(eConnectionHost& host);
    eConnectionHost& host() { return m_host.get(); }

    // At the program's start, before its windows are built: opens the adapter, and begins the search for units on a
    // thread of its own, which `establishConnection` takes over.
    void beginStartupSearch();
    // Connects if it can, then starts the receive thread and the timer, and calls `started`: before it returns, or on
    // the GUI thread once a start-up search and the select of the unit that it found have come back.
    void establishConnection(std::function<void()> started = {});
    void shutdown();

    // One tick of the timer: decodes the live log while connected, looks for a unit while not.
    void tick();

    // Tries to connect at once unless connected. The result is `isConnected`.
    bool pollConnectionNow();

    eLinkState& state() { return m_state; }
    eAdapterLink& adapter() { return m_adapter; }
    eDeviceList& deviceList() { return m_devices; }
    const eDeviceList& deviceList() const { return m_devices; }
    eDeviceCommands& commands() { return m_commands; }
    eDeviceAccess& access() { return m_access; }
    eLiveLog& liveLog() { return m_liveLog; }
    const eLiveLog& liveLog() const { return m_liveLog; }
    eScopeData& scopeData() { return *m_scope; }

    // --- The connection and the status bar: eLinkState

    bool isConnected() const { return m_state.isConnected(); }
    void setConnected(bool connected) { m_state.setConnected(connected); }
    eStatusText getStatus(eStatusField field) const { return m_state.getStatus(field); }
    void updateConnectionField() { m_state.updateConnectionField(); }
    void updateEngineStatusFields() { m_state.updateEngineStatusFields(); }

    // --- The adapter: eAdapterLink

    bool openAdapter(bool quitOption = false) { return m_adapter.openAdapter(quitOption); }
    bool connectOnStartup(bool quitOption) { return m_adapter.connectOnStartup(quitOption); }
    bool isAdapterOpen() const { return m_adapter.isAdapterOpen(); }
    bool isAdapterLost() const { return m_adapter.isAdapterLost(); }
    void promptAdapterLost() { m_adapter.promptAdapterLost(); }
    bool sendDataID_N(const eCanFrame& frame, bool quiet = true) { return m_adapter.sendDataID_N(frame, quiet); }
    eReadResult readFrames(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs)
    {
        return m_adapter.readFrames(frames, anyDlc, timeoutMs);
    }
    void setAcceptanceRange(uint32_t lo, uint32_t hi) { m_adapter.setAcceptanceRange(lo, hi); }
    void setBitRateAllAdapters(unsigned bitRateIndex) { m_adapter.setBitRateAllAdapters(bitRateIndex); }
    void setListenOnlyAllAdapters(bool on) { m_adapter.setListenOnlyAllAdapters(on); }
    void flushAdapter(bool once) { m_adapter.flushAdapter(once); }
    wxString getAdapterStatusText() { return m_adapter.getAdapterStatusText(); }
    void setCanbusListener(eICanbusListener* listener) { m_adapter.setCanbusListener(listener); }

    // --- The units on the bus: eDeviceList

    const std::vector<eConnectedDevice>& getDevices() const { return m_devices.getDevices(); }
    size_t getCurrentDeviceIndex() const { return m_devices.getCurrentDeviceIndex(); }
    const eConnectedDevice* getCurrentDevice() const { return m_devices.getCurrentDevice(); }
    wxString getDeviceButtonLabel(size_t index) const { return m_devices.getDeviceButtonLabel(index); }
    void updateDeviceButtons() { m_devices.updateDeviceButtons(); }
    wxString getDeviceName() const { return m_devices.getDeviceName(); }
    wxString getSerialNumberText() const { return m_devices.getSerialNumberText(); }
    wxString getFirmwareVersionText() const { return m_devices.getFirmwareVersionText(); }
    uint16_t firmwareVersion() const { return m_devices.firmwareVersion(); }
    uint8_t deviceFlags() const { return m_devices.deviceFlags(); }
    bool isInBootloader() const { return m_devices.isInBootloader(); }
    bool switchToDevice(size_t index, int timeoutMs, const eDeviceList::eExchangeRunner& run = {})
    {
        return m_devices.switchToDevice(index, timeoutMs, run);
    }
    void storeDeviceState(size_t slot) { m_devices.storeDeviceState(slot); }
    void restoreDeviceState(size_t slot) { m_devices.restoreDeviceState(slot); }
    // Runs the connect sequence on the selected unit. Only one that is `newlyChosen`, not restarted, is offered a
    // firmware upgrade.
    bool connectDevice(bool newlyChosen);
    void sendUnfinalize() { m_adapter.sendUnfinalize(); }

    // --- The configuration and commands: eDeviceCommands

    bool readConfiguration() { return m_commands.readConfiguration(); }
    bool writeConfiguration() { return m_commands.writeConfiguration(); }
    bool writeTables(int offset, int size) { return m_commands.writeTables(offset, size); }
    bool writeWholeTable(const eMapTable& table) { return m_commands.writeWholeTable(table); }
    bool writeSingleVariable(const eMapVariable& variable) { return m_commands.writeSingleVariable(variable); }
    bool makeMapsPermanent() { return m_commands.makeMapsPermanent(); }
    bool rebootDevice() { return m_commands.rebootDevice(); }
    bool writeDeviceName(const wxString& name) { return m_commands.writeDeviceName(name); }
    bool setDeviceClock(const wxDateTime::Tm& time) { return m_commands.setDeviceClock(time); }
    bool writeDeviceUrl(const wxString& url) { return m_commands.writeDeviceUrl(url); }
    bool requestBlobStream(uint8_t kind, uint32_t parameter) { return m_commands.requestBlobStream(kind, parameter); }
    bool stopBlobStream() { return m_commands.stopBlobStream(); }
    bool setDbwOverride(uint8_t throttle, uint8_t mode, uint16_t valueA, uint16_t valueB)
    {
        return m_commands.setDbwOverride(throttle, mode, valueA, valueB);
    }
    static void appendDbwOverride(ePacketBuilder& builder, uint8_t throttle, uint8_t mode, uint16_t valueA,
                                  uint16_t valueB)
    {
        eDeviceCommands::appendDbwOverride(builder, throttle, mode, valueA, valueB);
    }
    bool clearDbwOverride() { return m_commands.clearDbwOverride(); }
    bool setVvtOverride(uint8_t camshaft, uint8_t mode, uint16_t value1, uint16_t value2)
    {
        return m_commands.setVvtOverride(camshaft, mode, value1, value2);
    }

    // --- The password and the keys: eDeviceAccess

    bool programEncryptionKey() { return m_access.programEncryptionKey(); }

    // --- The firmware: Communication.cpp

    // Asks for the file when the path is empty. Tells the user why it fails.
    bool upgradeFirmwareFromFile(const wxString& path);
    void buildPackageCommand();

    // --- The log: eLiveLog

    void addRequestBufferToLogPackets() { m_liveLog.addRequestBufferToLogPackets(); }
    void addBookmarkPacket(int startTick, int endTick, const wxString& text, uint8_t kind = 0)
    {
        m_liveLog.addBookmarkPacket(startTick, endTick, text, kind);
    }
    void clearRealtimeLog() { m_liveLog.clearRealtimeLog(); }
    bool isLogClearPending() const { return m_liveLog.isLogClearPending(); }
    bool prepareRealtimeRecording() { return m_liveLog.prepareRealtimeRecording(); }
    bool loadLog(const wxString& path, wxString& error, bool append) { return m_liveLog.loadLog(path, error, append); }
    bool saveLog(const wxString& path) { return m_liveLog.saveLog(path); }
    size_t getRecordedBytes() const { return m_liveLog.getRecordedBytes(); }
    size_t getDamagedLogFrames() const { return m_liveLog.getDamagedLogFrames(); }

    // --- The trigger scope: eScopeData

    void clearScope();
    // Stamps the capture as one that this client took from a unit.
    void markScopeDownloaded();
    // Both tell the user when they fail.
    bool loadScope(const wxString& path);
    bool saveScope(const wxString& path);

private:
    // What the state shows of the other parts.
    class eStateSources final : public eLinkState::eSources
    {
    public:
        eStateSources(eDeviceList& devices, eLiveLog& liveLog, eAdapterLink& adapter)
            : m_devices{devices}, m_liveLog{liveLog}, m_adapter{adapter}
        {
        }
        bool isInBootloader() const override;
        eDeviceRefusal refusal() const override;
        std::optional<wxString> firmwareVersionText() const override;
        bool isLogFileLoaded() const override;
        size_t damagedLogFrames() const override;
        std::optional<wxString> adapterStatusText() override;
        void connectionEnding() override;

    private:
        eDeviceList& m_devices;
        eLiveLog& m_liveLog;
        eAdapterLink& m_adapter;
    };

    // The steps of a restart that take the whole link.
    class eRestartSteps final : public eDeviceCommands::eRestart
    {
    public:
        explicit eRestartSteps(eCommunication& link) : m_link{link} {}
        bool unlockDevice() override;
        bool connectAgain() override;

    private:
        eCommunication& m_link;
    };

    eConnectionHostSlot m_host;
    eStateSources m_stateSources{m_devices, m_liveLog, m_adapter};
    // Each part is built on those above it.
    eLinkState m_state{*this, m_stateSources};
    eDeviceList m_devices{m_state, *this, m_host};
    eLiveLog m_liveLog{m_state, m_devices, *this};
    eAdapterLink m_adapter{m_state, m_devices};
    eRestartSteps m_restartSteps{*this};
    eDeviceCommands m_commands{m_state, m_devices, m_host, m_restartSteps};
    eDeviceAccess m_access{m_state, m_devices, m_commands};
    std::unique_ptr<eScopeData> m_scope;
    std::unique_ptr<eCommTimer> m_timer;
    eSubscription m_prompting;
    eSubscription m_descriptionClosing;
};

inline eSingle<eCommunication> theCommManager;

// What the small-device window does, without the window: it finds the bus's bit rate and the devices and keypads on
// it, activates one, sends its edited variables, runs its tools, upgrades it, changes the bus's bit rate, and on each
// 50 ms tick sends the due transmit frames and reads, counts, traces and decodes what arrived. The window shows the
// session's lists and asks the user; messages go through the prompter.
#pragma once

#include "SmallDevice/BusRate.h"
#include "SmallDevice/BusTrace.h"
#include "SmallDevice/Device.h"
#include "SmallDevice/Keypads.h"
#include "SmallDevice/VariableRows.h"

#include <atomic>
#include <functional>
#include <memory>

class eSettingsStore;
class eFirmwareUpgraderTarsel;
class eCommunication;

// What the session needs of the adapter beyond frames.
class eITSAdapter
{
public:
    virtual ~eITSAdapter() = default;
    // Opens an adapter at the current bit rate, or keeps the open one; false when none is open.
    virtual bool connect() = 0;
    virtual void setListenOnly(bool on) = 0;
    virtual wxString statusText() = 0;
    virtual void flush() = 0;
    // Offers to reconnect a lost adapter.
    virtual void recoverIfLost() = 0;
};

class eTSCommunicationAdapter final : public eITSAdapter
{
public:
    explicit eTSCommunicationAdapter(eCommunication& comm) : m_comm(comm) {}
    bool connect() override;
    void setListenOnly(bool on) override;
    wxString statusText() override;
    void flush() override;
    void recoverIfLost() override;

private:
    eCommunication& m_comm;
};

// The folder of the user's projects, traces and exports.
wxString smallDeviceProjectFolder();

// The text of a keypad row's "Info" column: the ids it receives and sends.
wxString keypadIdsText(int node);

struct eTSActivation
{
    bool ok = false;
    bool ready = false;      // May use the project commands.
    bool canUpgrade = false; // For "&Upgrade".
    bool hasTools = false;   // A live device with tools.
    bool smallDevice = false;
    // Why an upgrade failed, for the window to tell once it shows what the device holds now.
    wxString failure;
};

// The files that "Export CAN definition" writes of the active device's stream.
enum class eTSStreamFormat
{
    canx,
    dbc,
    html,
};

// A tool of the active device, with the number the device knows it by.
struct eTSToolRecord
{
    wxString name;
    uint8_t maximum = 0;
    std::vector<wxString> codeTexts;
    uint8_t number = 0;
    bool enabled = true;
};

class eTSDeviceSession
{
public:
    static constexpr int tickMs = 50;
    static constexpr uint32_t allIds = 0xFFFFFFFF;
    static constexpr int clientVersion = 0x0200;

    eTSDeviceSession(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock, eSettingsStore& store,
                     std::function<uint64_t()> microseconds);

    // Connects as the start-up dialog chose, and enumerates. False: no adapter, nothing answered at any rate, or no
    // small device at the fixed rate.
    bool build(bool autodetect, bool offline, int rateIndex);
    bool enumAllDevicesAndKeypads();
    // "&Refresh": enumerates again, and names the keypads that were listed and answer no more.
    bool refresh();
    void clearDevices();
    size_t rowCount() const { return devices.size() + keypads.keypadCount(); }
    eTSDevice* currentDevice();
    eTSKeypad* currentKeypad();

    // Makes a row current. `upgrade` installs firmware on a device that has none, when the user agrees.
    eTSActivation activateDevice(int row, bool reread, bool offerFirmware, wxString& error,
                                 int timeoutMs = eTSTransport::selectTimeoutMs);
    // Activates a row as a double click does, telling the user why it failed.
    eTSActivation activateRow(int row);
    // "Mount device from file...": `mountDeviceFile`, telling the user why the file was refused. What the window
    // offers for the mounted row; none when it was refused.
    std::optional<eTSActivation> mountProject(const wxString& path);
    // Reads a project file into a new device row, after the other devices and before the keypads, and makes it the
    // active row. A mounted device is never live: nothing goes to the bus for it. False with the reader's text in
    // `error`; the rows then stay as they were.
    bool mountDeviceFile(const wxString& path, wxString& error);
    // The rows of the device's variables from scratch; what the window cannot show is told as a warning. False when
    // the device is not ready.
    bool buildVariableRows(eTSDevice& device);
    // After an edit or a load: the rows follow the device, and a live device gets its variables.
    void sendVariables(eTSDevice& device);
    // The user changed variable row `index`.
    void onPropertyChanged(size_t index);
    void unfinalize();

    // The project commands of the current device, which ask the user. Loading reads the file, asks before taking a
    // project of another major firmware version, and sends its variables; restoring the defaults asks first, and
    // gives a keypad its default node. True when the variable rows were built anew.
    bool loadProject();
    void saveProject();
    bool restoreDefaults();

    // The comment of the current device, on the device too when it is live; false with the reason in `error`.
    bool setComment(const wxString& comment, wxString& error);

    // "Set comm&ent": asks for the comment until it fits and writes it, telling the user what failed. True when the
    // device took it.
    bool editComment();

    // Asks where the current device's stream definition goes and writes it there.
    void exportStream(eTSStreamFormat format);

    // "User &manual": opens the current device's manual, or says that it has none.
    void openManual();
    // "&Save trace": asks where, and writes the trace there.
    void saveTrace();

    // The address of the current device's manual; empty unless it is a web page, since the device or a project
    // file supplies it.
    wxString manualAddress();

    // Writes a one-byte buffer to the addressed device; false with the transport's reason in `error`.
    bool writeByteBuffer(uint8_t buffer, uint8_t value, wxString& error);

    std::vector<eTSToolRecord> toolList() const;
    // `behindToolProgress`: the tool's own progress keeps the user's input out while the device is asked.
    bool sendToolCommand(uint8_t buffer, uint8_t number, std::array<uint8_t, 3>& reply,
                         bool behindToolProgress = false);
    void startTool(const eTSToolRecord& tool);
    static wxString toolResultText(const eTSToolRecord& tool, uint8_t code);

    // "&Upgrade": checks that the current device can take new firmware, has the user choose it and puts it in,
    // telling the user what failed. Returns what the window then offers for the device; none when the device is
    // in no state to be upgraded, and nothing was tried.
    std::optional<eTSActivation> upgradeCurrentDevice();
    // What the window offers for the current row: the buttons and project tools that it enables.
    eTSActivation currentActivation() const;

    // Puts new firmware from `path` into the current device. `path` empty: the user cancelled, no error.
    bool upgradeDevice(eTSDevice& device, int row, bool hasFirmware, const wxString& path, wxString& error);
    // Chooses the firmware file: the upgrade wizard in the program.
    std::function<wxString(const eTSDevice&)> chooseFirmware;

    struct eTickResult
    {
        bool transmitChanged = false;
        bool receivedChanged = false;
        bool channelsChanged = false;
        wxString status; // Empty when it stayed.
    };
    // One timer tick. It leaves the bus alone while an exchange runs.
    eTickResult tick();

    eISmallDevicePort& port;
    eITSAdapter& adapter;
    eISmallDeviceClock& clock;
    eTSTransport transport;
    std::vector<std::unique_ptr<eTSDevice>> devices;
    eTSKeypadList keypads;
    // The bus's bit rate and its change, with the offline flag.
    eTSBusRate rate{port, clock, keypads, devices,
                    [this](const wxString& text, const std::function<bool()>& step) { return exchange(text, step); }};
    int selectedDevice = -1;
    eTSStreamState streamState;
    eTSChannelList channels;
    eTSVariableRows variableRows;
    eTSBusTrace trace; // The frame lists, the trace and the transmit list.
    bool unfinalizePending = false;
    wxString pendingMessage;
    bool tickBusy = false;
    eTSFileServer server = deviceFileServer(); // Where the devices' firmware and manuals are.

    // Runs `step`, which asks the devices, on a thread of its own behind a modal progress that says `text`, so that a
    // device that has fallen silent freezes no window while the transport waits for it. `step` shows nothing: what
    // it has to tell is told once it has returned. `text` empty: a progress that the caller shows keeps the input
    // out already. Inside another exchange, or without a prompter, it runs `step` itself.
    bool exchange(const wxString& text, const std::function<bool()>& step);
    // The same behind a progress of `maximum` steps that `step` reports to from its thread.
    bool exchange(const wxString& text, int maximum, const std::function<bool(const std::function<void(int)>&)>& step);
    bool exchanging() const { return m_exchanging; }

private:
    void setAcceptance(uint32_t lowest, uint32_t highest) { port.setAcceptanceRange(lowest, highest); }
    // The enumeration and the identity reads of `enumAllDevicesAndKeypads`, before any row is activated.
    bool findDevicesAndKeypads();
    // The device's half of `setComment`: reads its identity block and writes it back with the comment.
    bool writeComment(eTSDevice& device, const wxString& comment, wxString& error);
    // After a failed step of an upgrade, which may still have been done (a lost acknowledgement of the switch leaves
    // the device in its bootloader, one of the finishing request leaves it running the new firmware), asks the
    // device where it is, as Refresh does, so that its row and the message tell what it holds. True when it runs the
    // new firmware of `fileVersion` (tenths, 0 when the file does not say; none when no page was programmed): the
    // upgrade then succeeded, and `error` is cleared.
    bool locateAfterFailedStep(eTSDevice& device, int row, std::optional<uint16_t> fileVersion, wxString& error);
    // Programs the firmware's pages into the bootloader behind the progress of the programming.
    bool programFirmware(eFirmwareUpgraderTarsel& upgrader, size_t pageSize, wxString& error);
    void waitForHealthyBus();
    // Puts the device's variables and rows back to what the device holds; the lines that name each value not written.
    wxString restoreHeldVariables(eTSDevice& device);

    wxString m_status;
    std::atomic<bool> m_exchanging = false;
};

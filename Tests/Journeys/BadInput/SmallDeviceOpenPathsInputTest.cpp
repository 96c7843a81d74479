// Damaged files and devices met the ways the small-device window meets them, through its session: a project loaded
// into the active device or mounted into the device list, firmware chosen for an upgrade, and devices whose
// descriptors or replies are damaged as the list finds and activates them.
#include "Common/SettingsStore.h"
#include "Driver.h"
#include "Samples.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/Session.h"
#include "SmallDeviceInput.h"
#include "Support/Test.h"

namespace
{
using namespace SmallDevice;

class eOpenAdapter final : public eITSAdapter
{
public:
    bool connect() override { return true; }
    void setListenOnly(bool) override {}
    wxString statusText() override { return "OK"; }
    void flush() override {}
    void recoverIfLost() override {}
};

// A bus with one device on it and the window's session, found as the window finds it at its start. Each input
// meets a bench of its own.
struct eBench
{
    explicit eBench(const eSimDescriptorBuilder& builder)
    {
        bus.add(firstAddress, builder).clockMs = [this] { return clock.now; };
        EXPECT_TRUE(session.activation.build(false, false, 1));
        EXPECT_EQ(session.devices.size(), 1u);
    }

    // What the window shows: its rows, and the values of each device.
    std::string shown() const
    {
        std::string text = std::to_string(session.rowCount()) + " rows\n";
        for (const auto& device : session.devices)
            text += deviceState(*device);
        return text;
    }

    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eDamagingPort port{bus};
    eOpenAdapter adapter;
    eTSDeviceSession session{port, adapter, clock, *theSettingsStore, [this] { return clock.now * 1000; }};
};

// What a device holds, read anew past the session's model.
std::string heldBy(eTSDeviceSession& session, const eTSDevice& shown)
{
    eTSDevice fresh;
    fresh.setRecord(shown.record());
    wxString error;
    EXPECT_TRUE(fresh.readFromDevice(session.transport, error)) << error;
    return deviceState(fresh);
}

using BadSmallDeviceOpenedInput = eTest;

TEST_F(BadSmallDeviceOpenedInput, ProjectsLoadedAndMounted)
{
    const eSimDescriptorBuilder builders[] = {simBigEndianDevice(), simLittleEndianDevice()};
    std::vector<eEntries> samples;
    for (const eSimDescriptorBuilder& builder : builders)
    {
        eBench bench{builder};
        const wxString path = tempPath("sample.tsl-Pendix");
        prompter.files = {path};
        bench.session.files.saveProject();
        samples.push_back(unzipped(path));
        ASSERT_FALSE(samples.back().empty());
    }

    const wxString input = tempPath("in.tsl-Pendix");
    std::optional<eBench> bench;
    bool mounting = false;
    wxString mountError;
    const auto read = [&](eMutator& mutator) {
        bench.emplace(mutator.pick(builders));
        damageProject(mutator, mutator.pick(samples), input);
        mounting = mutator.oneIn(2);
        const std::string before = bench->shown();
        const std::string file = readFile(input);
        bool read = false;
        if (mounting)
            read = bench->session.activation.mountDeviceFile(input, mountError);
        else
        {
            // The window's load command, as the user picks the file.
            prompter.files = {input};
            read = bench->session.files.loadProject();
        }
        EXPECT_EQ(readFile(input), file) << "the project was changed by opening it";
        if (!read)
        {
            EXPECT_EQ(bench->shown(), before) << "a refused project changed what the window shows";
        }
        return read;
    };
    const auto use = [&](eMutator&) {
        eTSDeviceSession& session = bench->session;
        for (int tick = 0; tick < 3; ++tick)
            session.tick();
        eTSDevice* device = session.currentDevice();
        ASSERT_NE(device, nullptr);
        // A loaded project went to the device: it holds what the window shows.
        if (!mounting)
        {
            EXPECT_EQ(heldBy(session, *device), deviceState(*device));
        }
        // Saved again, it reads back as it is shown.
        if (!device->isReady())
            return;
        const wxString saved = tempPath("saved.tsl-Pendix");
        // What the grid cannot show was a warning as the project came in.
        prompter.messages.clear();
        prompter.files = {saved};
        session.files.saveProject();
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
        eTSDevice again;
        wxString error;
        ASSERT_TRUE(readPackage(again, saved, error)) << error;
        // A file has no serial number of its own.
        const auto values = [](const std::string& state) { return state.substr(state.find('\n')); };
        EXPECT_EQ(values(deviceState(again)), values(deviceState(*device)));
        EXPECT_EQ(again.comment(), device->comment());
    };
    // A refused mount is told by the window with the session's reason; a refused load by the session itself.
    const auto told = [&] {
        if (!mounting)
            return prompter.messages.empty() ? std::string{} : prompter.messages.front();
        return std::exchange(mountError, {}).utf8_string();
    };
    feedBadInput(prompter, {100, read, [] { return std::string{}; }, use, told});
}

TEST_F(BadSmallDeviceOpenedInput, FirmwareChosenForAnUpgrade)
{
    // A plain device takes ".bin" files; one of the packaged architecture takes ".package" files from its wizard.
    constexpr uint8_t plain = 0x21, packaged = 0x21 | packagedArchitectureBit;
    struct eKind
    {
        eSimDescriptorBuilder device;
        const char* fileName;
        std::vector<eBytes> files;
    };
    std::vector<eKind> kinds;
    for (const uint8_t architecture : {plain, packaged})
    {
        eSimDescriptorBuilder next = simLittleEndianDevice();
        next.architecture(architecture);
        const std::vector<uint8_t> payload = simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000);
        eSimDescriptorBuilder running = simBigEndianDevice();
        running.architecture(architecture);
        // The short serial 1234-5678 carries the type code 0x34.
        kinds.push_back(
            {running,
             architecture == plain ? "dev_1.3.bin" : "dev_1.3.package",
             {simFirmwareFile(payload, 13, 0x34, architecture), simFirmwareFile(payload, 13, 0xFF, architecture),
              simFirmwareFile(payload, 13, 0x34, architecture, 1, "Pendix")}});
    }

    std::optional<eBench> bench;
    const auto read = [&](eMutator& mutator) {
        const eKind& kind = mutator.pick(kinds);
        bench.emplace(kind.device);
        eBytes file = mutator.mutateBytes(mutator.pick(kind.files));
        if (!mutator.oneIn(4))
            repairFirmwareCrcs(file);
        const wxString path = writeInput(tempPath(kind.fileName), file);
        eTSDeviceSession& session = bench->session;
        session.upgrade.chooseFirmware = [&](const eTSDevice&) { return path; };
        const std::optional<eTSActivation> activation = session.upgrade.upgradeCurrentDevice();
        EXPECT_TRUE(activation);
        // The window tells a failed upgrade once its rows show what the device holds now.
        if (activation && !activation->failure.empty())
            prompter.messages.push_back(activation->failure.ToStdString());
        if (prompter.messages.empty())
            return true;

        // Whatever the file did, the device takes a sound firmware next, as the window offers it again: to a device
        // that runs its firmware, or has none, or waits in its bootloader, and says it can be upgraded. A payload that
        // was damaged before its check sums were made may run as it is and tell nothing that could be read; such a
        // device needs its maker.
        const std::vector<std::string> told = prompter.messages;
        eTSDevice* device = session.currentDevice();
        EXPECT_NE(device, nullptr);
        const bool inBootloader = device && device->descriptor() && device->descriptor()->isBootloader();
        if (!device || !device->canUpgrade() ||
            !(device->isReady() || device->state() == eTSDevice::noFirmware || inBootloader))
            return false;
        const wxString sound = writeInput(tempPath(kind.fileName), kind.files[0]);
        session.upgrade.chooseFirmware = [&](const eTSDevice&) { return sound; };
        prompter.messages.clear();
        const std::optional<eTSActivation> again = session.upgrade.upgradeCurrentDevice();
        EXPECT_TRUE(again && again->failure.empty()) << (again ? again->failure.ToStdString() : std::string{});
        EXPECT_TRUE(prompter.messages.empty())
            << testing::PrintToString(prompter.messages) << " after " << testing::PrintToString(told);
        EXPECT_EQ(device->versionText(), "FW 1.3");
        prompter.messages = told;
        return false;
    };
    const auto use = [&](eMutator&) {
        // The new firmware runs, and the window shows what it holds.
        eTSDeviceSession& session = bench->session;
        eTSDevice* device = session.currentDevice();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->versionText(), "FW 1.3");
        session.tick();
        EXPECT_EQ(heldBy(session, *device), deviceState(*device));
    };
    feedBadInput(prompter, {100, read, [] { return std::string{}; }, use});
}

TEST_F(BadSmallDeviceOpenedInput, DevicesFoundAndActivated)
{
    const eSimDescriptorBuilder builders[] = {simBigEndianDevice(), simLittleEndianDevice()};
    std::optional<eBench> bench;
    const auto read = [&](eMutator& mutator) {
        bench.emplace(mutator.pick(builders));
        // A second device whose descriptor is damaged, and replies of both damaged on the way.
        const eSimDescriptorBuilder& other = mutator.pick(builders);
        bench->bus.devices.push_back(std::make_unique<eSimSmallDevice>(
            secondAddress, mutator.mutateBytes(other.build()), simDefaultVariables(other)));
        if (mutator.oneIn(4))
            mutator.overwrite(bench->bus.devices.back()->identity);
        eTSDeviceSession& session = bench->session;
        bench->port.mutator = &mutator;
        bench->port.damageOneIn = mutator.oneIn(3) ? SIZE_MAX : 1 + mutator.below(40);
        session.activation.enumAllDevicesAndKeypads();
        for (int row = 0; row < static_cast<int>(session.rowCount()); ++row)
        {
            wxString error;
            session.activation.activateDevice(row, mutator.oneIn(2), false, error);
            for (int tick = 0; tick < 3; ++tick)
                session.tick();
        }
        bench->port.mutator = nullptr;
        return true;
    };
    const auto use = [&](eMutator&) {
        // Once the line is sound, the sound device is found again, and the window shows what it holds.
        eTSDeviceSession& session = bench->session;
        prompter.messages.clear();
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        const auto sound = std::ranges::find_if(session.devices, [](const auto& device) {
            return std::equal(firstAddress.begin(), firstAddress.end(), device->record().begin()) && device->isReady();
        });
        ASSERT_NE(sound, session.devices.end());
        wxString error;
        const int row = static_cast<int>(sound - session.devices.begin());
        ASSERT_TRUE(session.activation.activateDevice(row, true, false, error).ok) << error;
        EXPECT_EQ(heldBy(session, **sound), deviceState(**sound));
    };
    feedBadInput(prompter, {100, read, [] { return std::string{}; }, use});
}
} // namespace

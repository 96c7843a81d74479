#include "SmallDeviceBus.h"

#include "Common/Files.h"
#include "SmallDevice/Package.h"

#include "Support/Sandbox.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace SmallDevice;

namespace
{
class Package : public testing::Test
{
protected:
    eSandbox sandbox;
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    wxString message;

    // A device read from the bus, with a comment and a changed value.
    eTSDevice liveDevice(const eSimDescriptorBuilder& builder)
    {
        eSimSmallDevice& sim = bus.add(firstAddress, builder);
        const char kind[] = "Pendix";
        std::copy(std::begin(kind), std::end(kind) - 1, sim.identity.begin() + (kindNameAt - commentAt));
        eTSRecord record{};
        EXPECT_TRUE(transport.readDeviceIdentity(record, firstAddress, message));
        eTSDevice device;
        device.setRecord(record);
        EXPECT_TRUE(device.readFromDevice(transport, message)) << message;
        device.setComment("Left pump");
        return device;
    }

    using eEntries = std::map<std::string, std::string>;

    static eEntries entriesOf(const eTSDevice& device)
    {
        auto text = [](eByteSpan bytes) { return std::string(bytes.begin(), bytes.end()); };
        const eTSRecord& r = device.record();
        eEntries entries{{"version.bin", text({&r[8], 8})},
                         {"signature.bin", text({&r[36], 11})},
                         {"comment.bin", text({&r[16], 20})},
                         {"descriptor.bin", text(device.rawDescriptor())},
                         {"variables.bin", text(device.variables())}};
        return entries;
    }

    // `method`: how the entries are compressed; stored, their bytes stand in the file as they are.
    wxString archive(const eEntries& entries, wxZipMethod method = wxZIP_METHOD_DEFAULT)
    {
        const wxString path = sandbox.tempPath("made.tsl-Pendix");
        wxFFileOutputStream file{path};
        wxZipOutputStream zip{file};
        for (const auto& [name, content] : entries)
        {
            auto* entry = new wxZipEntry(name);
            entry->SetMethod(method);
            zip.PutNextEntry(entry);
            zip.Write(content.data(), content.size());
        }
        zip.Close();
        return path;
    }

    wxString refusal(const eEntries& entries)
    {
        eTSDevice device;
        EXPECT_FALSE(readPackage(device, archive(entries), message));
        return message;
    }
};
} // namespace

TEST_F(Package, ASavedProjectLoadsAsAMountedDeviceWithTheSameVariables)
{
    eTSDevice device = liveDevice(simBigEndianDevice());
    const eTSVariableEntry& gain = device.descriptor()->entries()[2];
    device.setRawValue(gain, -321);
    const wxString path = sandbox.tempPath("pump." + packageExtension(device));
    ASSERT_TRUE(writePackage(device, path, message)) << message;
    EXPECT_TRUE(path.EndsWith(".tsl-Pendix"));

    eTSDevice mounted;
    ASSERT_TRUE(readPackage(mounted, path, message)) << message;
    EXPECT_TRUE(mounted.isReady());
    EXPECT_FALSE(mounted.isLive());
    EXPECT_EQ(mounted.serialText(), "FILE");
    EXPECT_TRUE(
        std::all_of(mounted.record().begin(), mounted.record().begin() + 8, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(mounted.kindName(), "Pendix");
    EXPECT_EQ(mounted.comment(), "Left pump");
    EXPECT_EQ(mounted.versionText(), "FW 1.2");
    EXPECT_EQ(mounted.getValue(mounted.descriptor()->entries()[2]), -321);
    // The descriptor is stored as the device sent it, not in host order.
    EXPECT_TRUE(std::ranges::equal(mounted.rawDescriptor(), bus.devices[0]->descriptor));
    EXPECT_TRUE(std::ranges::equal(mounted.variables(), device.variables()));
}

TEST_F(Package, AMountedDeviceSendsNothing)
{
    eTSDevice device = liveDevice(simLittleEndianDevice());
    const wxString path = sandbox.tempPath("a.tsl-Pendix");
    ASSERT_TRUE(writePackage(device, path, message));
    bus.written.clear();
    eTSDevice mounted;
    ASSERT_TRUE(readPackage(mounted, path, message)) << message;
    mounted.resetToDefaults();
    EXPECT_TRUE(bus.written.empty());
    EXPECT_FALSE(mounted.canUpgrade());
}

TEST_F(Package, AFailedSaveLeavesTheOldProjectWhole)
{
    eTSDevice device = liveDevice(simBigEndianDevice());
    const wxString path = sandbox.tempPath("keep.tsl-Pendix");
    ASSERT_TRUE(writePackage(device, path, message));
    const std::string before = eSandbox::readFile(path);

    device.setRawValue(device.descriptor()->entries()[2], 5);
    {
        eFullDisk full{100};
        EXPECT_FALSE(writePackage(device, path, message));
    }
    EXPECT_EQ(message, wxString::Format("Failed to write to file '%s'.", path));
    EXPECT_EQ(eSandbox::readFile(path), before);

    EXPECT_FALSE(writePackage(device, sandbox.tempPath("no/such/folder/x.tsl-Pendix"), message));
    EXPECT_TRUE(message.StartsWith("Failed to create file '"));
}

TEST_F(Package, RefusesArchivesWithMissingOrMisshapenEntries)
{
    eTSDevice device = liveDevice(simBigEndianDevice());
    const eEntries good = entriesOf(device);
    const auto without = [&](const std::string& name) {
        eEntries e = good;
        e.erase(name);
        return e;
    };
    const auto with = [&](const std::string& name, std::string content) {
        eEntries e = good;
        e[name] = std::move(content);
        return e;
    };

    EXPECT_EQ(refusal(without("version.bin")), "Entry 'version.bin' is missing.");
    EXPECT_EQ(refusal(without("descriptor.bin")), "Entry 'descriptor.bin' is missing.");
    EXPECT_EQ(refusal(without("variables.bin")), "Entry 'variables.bin' is missing.");
    EXPECT_EQ(refusal(with("version.bin", std::string(9, 0))), "File 'version.bin' too big.");
    EXPECT_EQ(refusal(with("version.bin", std::string(7, 0))), "Entry 'version.bin' has wrong size: 7 bytes.");
    EXPECT_EQ(refusal(with("comment.bin", "short")), "Entry 'comment.bin' has wrong size: 5 bytes.");
    EXPECT_EQ(refusal(with("variables.bin", std::string(65537, 0))), "File 'variables.bin' too big.");
    const std::string variables = good.at("variables.bin");
    EXPECT_EQ(refusal(with("variables.bin", variables.substr(1))), "Wrong size of variable file.");
    std::string newer = good.at("descriptor.bin");
    newer[versionMajorAt] = 3;
    EXPECT_EQ(refusal(with("descriptor.bin", newer)), "Tarsel v3.8+ required.");

    eTSDevice extra;
    EXPECT_TRUE(readPackage(extra, archive(with("notes.txt", "anything")), message)) << message;
    EXPECT_FALSE(readPackage(extra, sandbox.tempPath("absent.tsl-Pendix"), message));
    EXPECT_EQ(message, "Could not open file.");
    const wxString folder = sandbox.tempPath("folder.tsl-Pendix"), fifo = sandbox.tempPath("fifo.tsl-Pendix");
    createFolders(folder);
    ASSERT_EQ(mkfifo(fifo.utf8_str(), 0600), 0);
    EXPECT_FALSE(readPackage(extra, folder, message));
    EXPECT_EQ(message, "Opened path is a folder, not a file!");
    EXPECT_FALSE(readPackage(extra, fifo, message));
    EXPECT_EQ(message, "Opened path is not a regular file and cannot be loaded!");
}

TEST_F(Package, TheCustomWebAddressIsStoredWhenTheDescriptorHasOne)
{
    eSimDescriptorBuilder builder = simLittleEndianDevice();
    builder.addFlags(customWebAddressFlag);
    eSimSmallDevice& sim = bus.add(secondAddress, builder);
    const std::string address = "http://own.example/fw";
    sim.webAddress.assign(address.begin(), address.end());
    eTSRecord record{};
    std::copy(secondAddress.begin(), secondAddress.end(), record.begin());
    ASSERT_TRUE(transport.setDevice(record, message));
    eTSDevice device;
    device.setRecord(record);
    ASSERT_TRUE(device.readFromDevice(transport, message)) << message;

    const wxString path = sandbox.tempPath("web.tsl-x");
    ASSERT_TRUE(writePackage(device, path, message));
    eTSDevice mounted;
    ASSERT_TRUE(readPackage(mounted, path, message)) << message;
    EXPECT_EQ(mounted.webFolder(), "http://own.example/fw/");

    eEntries entries = entriesOf(device);
    EXPECT_EQ(refusal(entries), "Entry 'customUrl.bin' is missing.");
}

// An entry whose bytes were damaged after it was written fails its CRC-32: the project is refused with the entry's
// name, and none of its damaged bytes is taken.
TEST_F(Package, AnEntryThatFailsItsChecksumIsRefusedByName)
{
    eEntries entries = entriesOf(liveDevice(simBigEndianDevice()));
    entries["version.bin"] = "VERSION!";
    entries["variables.bin"].replace(0, 9, "VARIABLES");
    for (const char* damaged : {"version.bin", "variables.bin"})
    {
        SCOPED_TRACE(damaged);
        const std::string bytes = sandbox.readFile(archive(entries, wxZIP_METHOD_STORE));
        std::string file = bytes;
        const std::string marker = damaged == std::string("version.bin") ? "VERSION!" : "VARIABLES";
        const size_t at = file.find(marker);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(file.find(marker, at + 1), std::string::npos);
        file[at + 2] ^= 0x01;
        eTSDevice device;
        message.clear();
        EXPECT_FALSE(readPackage(device, sandbox.writeFile("damaged.tsl-Pendix", file), message));
        EXPECT_EQ(message, wxString::Format("File '%s' could not be read.", damaged));
        EXPECT_TRUE(readPackage(device, sandbox.writeFile("whole.tsl-Pendix", bytes), message))
            << "undamaged, the same archive is read: " << message;
    }
}

// The toolkit's complaints about a damaged archive would come up in boxes of their own, after the one that tells why
// the project was refused.
TEST_F(Package, ADamagedArchiveIsRefusedWithOneMessageAndNoneFromTheToolkit)
{
    class eCollectingLog : public wxLog
    {
    public:
        void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
        {
            if (level <= wxLOG_Warning)
                texts.push_back(text.utf8_string());
        }
        std::vector<std::string> texts;
    };
    const wxString good = archive(entriesOf(liveDevice(simBigEndianDevice())));
    const std::string bytes = sandbox.readFile(good);
    const struct
    {
        const char* damage;
        std::string file;
    } cases[] = {
        {"a broken first entry", "XX" + bytes.substr(2)},
        {"a cut in the middle", bytes.substr(0, 40) + bytes.substr(80)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.damage);
        auto* log = new eCollectingLog;
        wxLog* previous = wxLog::SetActiveTarget(log);
        eTSDevice device;
        message.clear();
        const bool read = readPackage(device, sandbox.writeFile("damaged.tsl-Pendix", c.file), message);
        wxLog::SetActiveTarget(previous);
        EXPECT_FALSE(read);
        EXPECT_FALSE(message.empty());
        EXPECT_TRUE(log->texts.empty()) << testing::PrintToString(log->texts) << " after " << message;
        delete log;
    }
}

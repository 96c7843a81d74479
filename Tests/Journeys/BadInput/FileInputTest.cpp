// Damaged firmware files, and damage to the small files in the user's folder.
#include "Common/ClientSettings.h"
#include "Common/Crc16.h"
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Core/Alarms.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Core/LogChannelSettings.h"
#include "Driver.h"
#include "Model/Channels/LogMap.h"
#include "Samples.h"
#include "Support/ConnectedTest.h"
#include "Support/TestLog.h"
#include "UI/wx/KeyBindings.h"

namespace
{
// The block starts zeroed, so the bytes after the name stay zero and an empty name leaves its
// field blank. The serial keeps the identities apart.
eConnectedDevice deviceNamed(const wxString& name, uint8_t serial)
{
    eIdentityBlock identity{};
    identity[identityLayout::serialTail] = serial;
    std::ranges::copy(name.utf8_string(), &identity[identityLayout::name]);
    return eConnectedDevice{identity};
}

class BadFileInput : public eTest
{
protected:
    // Puts a damaged copy in the place of a file of the user's folder. A file that is refused must be kept.
    bool loadUserFile(const wxString& name, const eBytes& content, const std::function<void()>& load)
    {
        const wxString kept = userPath(name + ".damaged");
        // A copy left by an earlier input would satisfy the check below even if this load kept
        // nothing.
        unlink(kept.utf8_str());
        writeInput(userPath(name), content);
        load();
        // The load returns nothing, so a refusal is inferred: either the user got a message, or
        // the content is not XML at all. In both cases the kept copy must match the damaged
        // content byte for byte.
        const bool refused = !prompter.messages.empty() || !parseXml(content);
        EXPECT_TRUE(!refused || (wxFileExists(kept) && std::ranges::equal(asBytes(readFile(kept)), content)));
        return !refused;
    }
};

// The read and use steps share the damaged file and the upgrader, so use can compare the loaded
// payload with the header of the very file it came from.
TEST_F(BadFileInput, Firmware)
{
    const eBytes sample = eFirmwareHeader{.firmwareVersion = 903}.fileWith(eBytes(100, 0x42));
    std::optional<eFirmwareUpgraderBase> firmware{std::in_place};
    eBytes file;
    const auto read = [&](eMutator& mutator) {
        file = mutator.mutateBytes(sample);
        // Most inputs get matching CRCs again, since otherwise nearly all damage would end at the
        // checksum and never reach the code behind it.
        if (!mutator.oneIn(4))
            repairFirmwareCrcs(file);
        const wxString path = writeInput(tempPath(mutator.oneIn(2) ? "vellix_90_3.bin" : "any.bin"), file);
        return firmware->loadFirmwareFile(path, {.smallDevice = mutator.oneIn(4)});
    };
    // The payload must match the CRC in the damaged file's own header, and its paged form must
    // fill whole pages. A fresh upgrader then replaces the used one, so the next input does not
    // start with this payload loaded.
    const auto use = [&](eMutator&) {
        EXPECT_EQ(crc16Modbus(firmware->payload()), eFirmwareHeader::decode(file)->payloadCrc);
        EXPECT_EQ(firmware->payloadInPages(flashLayout::textPageSize).size() % flashLayout::textPageSize, 0u);
        firmware.emplace();
    };
    // The payload's size stands for the state: a refused file must not alter what an earlier one
    // left loaded.
    feedBadInput(prompter, {1000, read, [&] { return std::to_string(firmware->payload().size()); }, use});
}

// The sample is written by the program's own save, so the mutations start from a file with the
// real structure.
TEST_F(BadFileInput, Settings)
{
    // The bindings mix printable characters, special keys and modifiers, so that damage can strike
    // each kind of entry.
    theSettings->storedBindings = {{"eKEY_TABLE_INCREASE_VALUE", '=', false, false, false},
                                   {"eKEY_TABLE_DELETE_ROW", WXK_BACK, false, true, true},
                                   {"eKEY_GRAPH_LOG_ZOOM_IN", WXK_UP, false, false, false},
                                   {"eKEY_GLOBAL_SAVE_PROJECT", 'S', true, false, false},
                                   {"eKEY_GLOBAL_DESKTOP_1", '1', true, false, false},
                                   {"eKEY_SCOPE_GET_DATA", WXK_SPACE, false, false, false}};
    ASSERT_TRUE(theSettings->save());
    const std::string sample = readFile(userPath("config.xml"));

    const auto read = [&](eMutator& mutator) {
        return loadUserFile("config.xml", mutator.mutateXml(sample), [] { theSettings->load(); });
    };
    // Compares every setting's value, and the action and key of each binding in their stored
    // order.
    const auto state = [] {
        std::string text;
        for (const eSettingDef& setting : eClientSettings::definitions())
            text += std::to_string(theSettings->getSettingValue(setting.id));
        for (const eStoredBinding& binding : theSettings->storedBindings)
            text += binding.action.utf8_string() + std::to_string(binding.key);
        return text;
    };
    // A file that was accepted may still hold odd numbers, so each setting must lie within its
    // definition's limits, both ends included. Only two of the six stored actions are registered
    // here, so loading the bindings also meets names that have no action.
    const auto use = [](eMutator&) {
        for (const eSettingDef& setting : eClientSettings::definitions())
            EXPECT_THAT(theSettings->getSettingValue(setting.id),
                        testing::AllOf(testing::Ge(setting.minimum), testing::Le(setting.maximum)));
        eKeyBindings bindings;
        bindings.addAction(eKey{0}, "eKEY_TABLE_INCREASE_VALUE", eKeyContext::table, "Increase value", {'='});
        bindings.addAction(eKey{73}, "eKEY_GLOBAL_SAVE_PROJECT", eKeyContext::global, "File->Save project",
                           {'S', true});
        bindings.loadFromSettings();
        for (const eKey action : bindings.actions())
            bindings.shortcutText(action);
    };
    feedBadInput(prompter, {200, read, state, use});
}

// The list reads its file when it is constructed, so every input builds a new one through emplace.
TEST_F(BadFileInput, DeviceList)
{
    const eConnectedDevice devices[] = {deviceNamed("Car", 1), deviceNamed("Boat", 2), deviceNamed("", 3)};
    std::optional<eDeviceManager> list{std::in_place};
    for (const eConnectedDevice& device : devices)
        list->identify(device);
    list->setLastUsedDevice(devices[0]);
    // The sample is taken while the list still exists, so identify and setLastUsedDevice must have
    // written the file by then.
    const std::string sample = readFile(userPath("devices.xml"));
    list.reset();

    const auto read = [&](eMutator& mutator) {
        return loadUserFile("devices.xml", mutator.mutateXml(sample), [&] { list.emplace(); });
    };
    // A damaged folder name must not lead out of the user's folder. With "../Boat" the dots are
    // resolved first, and removing the last folder then leaves the parent of userPath(), which
    // fails the comparison. Without the normalizing, the dots would remain in the path.
    const auto use = [&](eMutator& mutator) {
        list->identify(mutator.pick(devices));
        wxFileName folder{list->getCurrentDeviceDir()};
        folder.Normalize(wxPATH_NORM_DOTS);
        folder.RemoveLastDir();
        EXPECT_EQ(folder.GetPath(), userPath());
        list.reset();
    };
    // After an accepted input there is no list and the state is empty. A refused file does leave a
    // list behind, so that list must have no last used device for the states to agree.
    feedBadInput(prompter, {200, read, [&] { return list ? list->getLastUsedDevice().utf8_string() : ""; }, use});
}

// The objects are declared in the order they need each other, and are destroyed in reverse: the
// settings go first and the model last.
TEST_F(BadFileInput, LogChannels)
{
    const eModelObjects modelObjects;
    eDescriptionTexts::small().load(*this);
    const eCoreObjects coreObjects;
    eLogChannelSettings settings;

    std::string sample = "<LogChannelsConfiguration version=\"1.0\">";
    std::vector<uint16_t> channels;
    for (const char* name : {"engine/rpm", "engine/state", "ecu/boardTemperature", "ecu/metersOdometer"})
    {
        sample +=
            "<channel id=\"" + std::string{name} +
            R"(" min="0.00" max="90.00" redline="70.00" alarm="5.00" alarmEnabled="1" alarmCondition="1" color="2" filterSamples="3"/>)";
        channels.push_back(channelNamed(name));
        // Gives every channel recorded values, so that the alarm update in use has samples to work
        // on.
        appendLogSamples(channels.back(), eLogFrequency::hz25, {1, 9, 4, 7});
    }
    sample += "</LogChannelsConfiguration>";

    const auto read = [&](eMutator& mutator) {
        return loadUserFile("logChannels.xml", mutator.mutateXml(sample), [&] { settings.loadLogChannelsXml(); });
    };
    // Reads the channel definitions themselves, since that is where a half-applied file would
    // show.
    const auto state = [&] {
        std::string text;
        for (const uint16_t id : channels)
        {
            const eChannelDef& channel = theLogMap->getChannelDef(id);
            text += testing::PrintToString(
                std::tuple{channel.gaugeMin, channel.gaugeMax, channel.alarmValue, channel.color});
        }
        return text;
    };
    // Runs the alarms over all four channels with the limits just loaded, then requires those
    // limits to be finite: damaged text could otherwise bring in an infinity or a NaN, with which
    // comparisons are meaningless.
    const auto use = [&](eMutator&) {
        eAlarms alarms;
        alarms.alarmChannels.assign(channels.begin(), channels.end());
        alarms.update();
        for (const uint16_t id : channels)
        {
            const eChannelDef& channel = theLogMap->getChannelDef(id);
            EXPECT_TRUE(std::isfinite(channel.gaugeMin) && std::isfinite(channel.gaugeMax) &&
                        std::isfinite(channel.redline) && std::isfinite(channel.alarmValue));
        }
    };
    feedBadInput(prompter, {200, read, state, use});
}
}

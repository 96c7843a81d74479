// The link's lower parts stand on their own: each is built here on the parts below it and on a stand-in for what it
// shows of those above, with no link around them.
#include "Common/Product.h"
#include "Core/ConnectionHost.h"
#include "Core/DeviceList.h"
#include "Core/DeviceManager.h"
#include "Core/LinkState.h"
#include "Support/Test.h"

namespace
{
using LinkParts = eTest;

// Answers what the state asks of the parts above it: a test sets the fields and the overrides
// return them. connectionEnding() just counts, so a test can tell whether the state called it.
struct eFakeSources final : eLinkState::eSources
{
    bool isInBootloader() const override { return bootloader; }
    eDeviceRefusal refusal() const override { return refused; }
    std::optional<wxString> firmwareVersionText() const override { return firmware; }
    bool isLogFileLoaded() const override { return false; }
    size_t damagedLogFrames() const override { return 0; }
    std::optional<wxString> adapterStatusText() override { return std::nullopt; }
    void connectionEnding() override { ++endings; }

    bool bootloader = false;
    eDeviceRefusal refused = eDeviceRefusal::None;
    std::optional<wxString> firmware;
    int endings = 0;
};

eConnectedDevice deviceWith(uint8_t serial, std::string_view name)
{
    eIdentityBlock block{1};
    // The serial number differs in its last byte alone, which is enough to make two units
    // distinct.
    block[identityLayout::serialTail + 3] = serial;
    std::ranges::copy(name, &block[identityLayout::name]);
    return eConnectedDevice{block};
}

TEST_F(LinkParts, TheStateSaysWhyNoUnitIsConnected)
{
    const eSingleOwner<eProductFlags> flags{theProductFlags};
    struct eCase
    {
        bool connected, bootloader, upgrading, offline;
        eDeviceRefusal refusal;
        const char* text;
        eStatusLevel level;
    };
    using enum eDeviceRefusal;
    // The rows fix the precedence: the bootloader wins over a plain connection, and upgrading and
    // offline each win over a refusal. A refusal in turn wins over NO DEVICE, which is what
    // remains when nothing else applies.
    const eCase cases[] = {
        {true, false, false, false, None, "CONNECTED", eStatusLevel::Good},
        {true, true, false, false, None, "BOOTLOADER", eStatusLevel::Warning},
        {false, false, true, false, Locked, "UPGRADING", eStatusLevel::Warning},
        {false, false, false, true, Locked, "OFFLINE", eStatusLevel::Plain},
        {false, false, false, false, Locked, "LOCKED", eStatusLevel::Warning},
        {false, false, false, false, Incompatible, "MISMATCH", eStatusLevel::Warning},
        {false, false, false, false, None, "NO DEVICE", eStatusLevel::Bad},
    };
    for (const eCase& test : cases)
    {
        eLinkEvents events;
        eFakeSources sources;
        eLinkState state{events, sources};
        std::vector<eStatusText> shown;
        const auto seen = events.statusChanged.subscribe([&](eStatusField field, const eStatusText& status) {
            if (field == eStatusField::Connection)
                shown.push_back(status);
        });
        sources.bootloader = test.bootloader;
        sources.refused = test.refusal;
        // The flags live through the whole loop, unlike the state, so offline has to be set in
        // each round. Left over from the OFFLINE row, it would hide the LOCKED that the next one
        // expects.
        theProductFlags->offline = test.offline;
        state.setConnectedFlag(test.connected);
        state.setUpgrading(test.upgrading);

        state.updateConnectionField();
        const eStatusText expected{test.text, test.level};
        EXPECT_EQ(state.getStatus(eStatusField::Connection), expected) << test.text;
        // A single announcement is the total for the two setters and the update together.
        EXPECT_THAT(shown, testing::ElementsAre(expected)) << test.text;
        // Even setting the connected flag to false does not report an ending to the sources.
        EXPECT_EQ(sources.endings, 0) << test.text;
    }
}

TEST_F(LinkParts, TheFirmwareFieldsWaitForAUnit)
{
    eLinkEvents events;
    eFakeSources sources;
    eLinkState state{events, sources};
    state.updateFirmwareFields();
    // With no firmware version to show, the field stays blank instead of taking a placeholder.
    EXPECT_EQ(state.getStatus(eStatusField::Firmware), eStatusText{});

    sources.firmware = "1.2";
    state.updateFirmwareFields();
    EXPECT_EQ(state.getStatus(eStatusField::Firmware).text, "1.2");
    EXPECT_EQ(state.getStatus(eStatusField::DeviceType).text, theProductName);
}

TEST_F(LinkParts, TheDeviceListNeedsOnlyTheStateBelowIt)
{
    const eSingleOwner<eProductFlags> flags{theProductFlags};
    const eSingleOwner<eDeviceManager> manager{theDeviceManager};
    eLinkEvents events;
    eFakeSources sources;
    eLinkState state{events, sources};
    // Nothing is put into the slot, so the list has to manage without a connection host.
    const eConnectionHostSlot host;
    eDeviceList devices{state, events, host};
    int changes = 0;
    const auto seen = events.devicesChanged.subscribe([&] { ++changes; });

    // This refusal must be gone once devices arrive: replaceDevices() resets it to None. Both
    // calls together raise a single change event.
    devices.setRefusal(eDeviceRefusal::Locked);
    devices.replaceDevices({deviceWith(1, "Car"), deviceWith(2, "")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(devices.refusal(), eDeviceRefusal::None);
    EXPECT_EQ(devices.getDeviceButtonLabel(0), "#1: Car");
    EXPECT_EQ(devices.getDeviceButtonLabel(1), "#2: " + devices.getDevices()[1].getSerialNumberText());
    // Labels count from 1 while the index counts from 0. A unit without a name is labelled with
    // its serial number, and an index past the table, here 2 of two units, gives a dash.
    EXPECT_EQ(devices.getDeviceButtonLabel(2), "#3: -");
    // The state shows the table as the device list leaves it.
    EXPECT_EQ(state.getStatus(eStatusField::Connection).text, "NO DEVICE");

    // These are newly built objects with the same contents, so the list has to compare what the
    // devices hold to see that nothing changed.
    devices.replaceDevices({deviceWith(1, "Car"), deviceWith(2, "")});
    EXPECT_EQ(changes, 1) << "the same units are no change";
    devices.replaceDevices({});
    EXPECT_EQ(changes, 2);
    // An empty table has no current device, so callers get a null pointer here and must check for
    // it, while the version text falls back to a dash.
    EXPECT_EQ(devices.getCurrentDevice(), nullptr);
    EXPECT_EQ(devices.getFirmwareVersionText(), "-");
}
}

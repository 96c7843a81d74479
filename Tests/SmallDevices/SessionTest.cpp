/*
 * Runs a device session against simulated devices on a test CAN bus and checks both ends: what the
 * session's rows, texts and messages show, and what the simulated device holds. build() comes
 * first, since it finds the devices and fills the rows; edits then go through onPropertyChanged(),
 * and tick() does the periodic work. Questions to the user are answered from the prompter's
 * queues, which a test fills beforehand, and takeMessages() empties the list of what was shown.
 * Faults are switched on in the bus, the adapter or the device between calls.
 */
#include "SmallDeviceBus.h"

#include "SmallDevice/Package.h"
#include "SmallDevice/ServerListing.h"
#include "SmallDevice/Session.h"

#include "LoopbackDownloads.h"

#include "Common/Files.h"
#include "Common/SettingsStore.h"
#include "Support/Sandbox.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

using namespace SmallDevice;
using testing::ElementsAre;
using testing::Not;

namespace
{
// Adapter without hardware. Its fixed status text is what a tick reports as "Status: OK".
class eTestAdapter final : public eITSAdapter
{
public:
    bool connect() override { return open; }
    void setListenOnly(bool on) override { listenOnly = on; }
    wxString statusText() override { return "OK"; }
    void flush() override {}
    void recoverIfLost() override {}
    // Result of connect(). A test clears it to make an online build() fail.
    bool open = true;
    bool listenOnly = false;
};

// Layout that the tests count on: entry 0 is the section, then come "Level" in byte 0, "Base" in
// bytes 2 and 3 and "Shown" in byte 4. The rows have the same indexes, so adding or moving an
// entry here shifts rows[1] to rows[3] in nearly every test.
eSimDescriptorBuilder meterDescriptor()
{
    eSimDescriptorBuilder b;
    // A divider of 10 makes raw 255 read as 25.5. The rule compares the raw value, so "Shown"
    // appears once "Level" is above 10.0. The stream item also subtracts 40 after dividing: raw
    // 500 becomes 10.0.
    b.section("Setup")
        .variable({.text = "Level\n%", .offset = 0, .type = u8Type, .detail = 1, .divider = 10})
        .variable({.text = "Base",
                   .offset = 2,
                   .type = u16Type,
                   .semantic = outCanIdSemantic << 4,
                   .maximum = 0x7FF,
                   .defaultValue = 0x601})
        .variable({.text = "Shown", .offset = 4, .type = u8Type, .showRule = 0})
        .condition(greaterThan | ruleConstantBit, 1, 100) // Entry 1 is "Level".
        .endRule()
        .streamItem({.text = "Temp\ndegC", .frame = 0, .type = u16Type, .detail = 1, .divider = 10, .offset = -40})
        .tool("Calibrate", 4, alwaysRule, {"Too cold"})
        .tool("", 0, 0, {})
        .tool("Reset", 1, alwaysRule, {});
    return b;
}

// Writes the kind name into the device's identity bytes, which begin at the comment, hence the
// subtraction.
void nameDevice(eSimSmallDevice& device, const char* kind)
{
    // No terminator is copied. The byte after the name must already be zero, or simulated() would
    // read past the name and find no match.
    std::copy_n(kind, std::strlen(kind), device.identity.begin() + (kindNameAt - commentAt));
}

// Fixture with two live devices of the same descriptor. Tests reach a device's model through the
// session and its simulated counterpart through simulated(), and compare the two.
class Session : public ::testing::Test, protected eSandbox
{
protected:
    Session()
    {
        // Both devices must be on the bus before build() looks for them. "Ctrl" is added first,
        // yet the session lists "Bridge" as row 0 and "Ctrl" as row 1, so rows do not follow the
        // order of adding.
        nameDevice(bus.add(secondAddress, meterDescriptor()), "Ctrl");
        nameDevice(bus.add(firstAddress, meterDescriptor()), "Bridge");
    }

    // Finds a simulated device by the kind name in its identity bytes. It returns a reference, so
    // an unknown name throws instead of yielding null.
    eSimSmallDevice& simulated(const char* kind)
    {
        for (auto& d : bus.devices)
            if (std::string(reinterpret_cast<const char*>(d->identity.data()) + (kindNameAt - commentAt)) == kind)
                return *d;
        throw std::runtime_error("no such device");
    }

    size_t releaseFrames() const
    {
        // A frame counts only when its ID and all its data bytes match. The total covers what
        // bus.written has gathered since it was last cleared.
        return static_cast<size_t>(std::count_if(bus.written.begin(), bus.written.end(), [](const eCanFrame& f) {
            return f.id == requestHeaderId && std::equal(f.data.begin(), f.data.end(), std::begin(releaseFrame));
        }));
    }

    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTestAdapter adapter;
    // Session time in microseconds, moved by hand: the session reads it through the lambda below,
    // so no time passes for the trace unless a test changes it.
    uint64_t now = 0;
    // Declared last because it is built from the bus, adapter and clock above and is destroyed
    // before them.
    eTSDeviceSession session{bus, adapter, clock, *theSettingsStore, [this] { return now; }};
};
} // namespace

TEST_F(Session, FindsTheDevicesAndReleasesTheLastOneOnce)
{
    // The second argument asks for offline work and the third is the index of the bit rate; index
    // 1 is 500 kbps.
    ASSERT_TRUE(session.activation.build(false, false, 1));
    EXPECT_EQ(session.rate.windowTitle(), "Halvorn VELLIX Client: 500 kbps");
    EXPECT_EQ(bus.bitRate, 1);
    ASSERT_EQ(session.devices.size(), 2u);
    EXPECT_EQ(session.devices[0]->kindName(), "Bridge");
    EXPECT_EQ(session.devices[0]->serialText(), "1234-5678");
    EXPECT_EQ(session.devices[0]->versionText(), "FW 1.2");
    EXPECT_EQ(session.selectedDevice, 0);
    // The section heading takes a row too: one section and three variables.
    EXPECT_EQ(session.variableRows.rows().size(), 4u);
    EXPECT_EQ(session.devices[0]->statusText(), "Out: 601");
    // The search for devices must leave the receive filter open from 0 to the highest ID, or later
    // stream frames would not get through.
    EXPECT_EQ(bus.lowest(), 0u);
    EXPECT_EQ(bus.highest(), 0xFFFFFFFFu);

    // The second call finds nothing left to release, so just one frame may appear on the bus.
    session.activation.unfinalize();
    session.activation.unfinalize();
    EXPECT_EQ(releaseFrames(), 1u);

    // Nothing is left pointing at the models that a refresh deletes.
    session.activation.clearDevices();
    // Rows, stream and selection refer to the models in session.devices, so clearing the devices
    // has to reset all of them together.
    EXPECT_EQ(session.selectedDevice, -1);
    EXPECT_TRUE(session.variableRows.rows().empty());
    EXPECT_FALSE(session.streamState.bound());
    EXPECT_EQ(session.currentDevice(), nullptr);
}

TEST_F(Session, AnEditReachesTheDeviceOrIsReportedOnce)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    auto& rows = session.variableRows.rows();
    // "Level" is not above its limit yet, so the rule hides the row.
    EXPECT_FALSE(rows[3].shown);
    // An edit is made as the window does it: change the row, then report its index. 25.5 times the
    // divider 10 gives raw 255, which is above 100 and brings up row 3.
    rows[1].scaled = 25.5f;
    session.variables.onPropertyChanged(1);
    EXPECT_EQ(simulated("Bridge").variables[0], 255);
    EXPECT_TRUE(rows[3].shown);
    EXPECT_TRUE(session.pendingMessage.empty());

    // From here the device answers nothing, so the write of 5.0 cannot be confirmed.
    simulated("Bridge").silent = true;
    rows[1].scaled = 5.0f;
    session.variables.onPropertyChanged(1);
    // Two ticks but one expected message: a report that has been shown must not come back with the
    // next tick.
    session.tick();
    session.tick();
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Device disconnected.\nLevel: 5.0 % was not written; the device keeps 25.5 %."));
    // Model and row both return to the last value known to be in the device, raw 255 or 25.5. If
    // one of them kept 5.0, the window would show a value that is not in force.
    EXPECT_EQ(session.devices[0]->getValue(session.devices[0]->descriptor()->entries()[1]), 255);
    EXPECT_EQ(rows[1].scaled, 25.5f);
}

// A write that the device refuses or leaves unanswered: the rows show what the device holds, the user is told
// which value did not go in, and the next edit's block does not carry it in.
TEST_F(Session, AWriteThatTheDeviceDidNotTakeIsUndoneAndNamed)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    eSimSmallDevice& device = simulated("Bridge");
    auto& rows = session.variableRows.rows();
    rows[1].scaled = 25.5f;
    session.variables.onPropertyChanged(1);
    ASSERT_EQ(device.variables[0], 255);

    device.refuseWrites = true;
    rows[1].scaled = 5.0f;
    session.variables.onPropertyChanged(1);
    // The refused 5.0 is raw 50 and would hide row 3. The row stays visible because the rules are
    // worked out again from the restored 255.
    EXPECT_EQ(rows[1].scaled, 25.5f);
    EXPECT_TRUE(rows[3].shown) << "the rules follow the value that the device holds";
    session.tick();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to set variables in the device.\n(ack failed: 5)\n"
                                                     "Level: 5.0 % was not written; the device keeps 25.5 %."));

    device.refuseWrites = false;
    // An edit of "Base" sends a block that covers "Level" as well. Had the model kept the refused
    // 50, this write would now put it into the device unnoticed.
    rows[2].raw = 0x602;
    session.variables.onPropertyChanged(2);
    EXPECT_EQ(device.variables[0], 255) << "the refused value slipped in with another edit";
    EXPECT_EQ(loadU16(&device.variables[2]), 0x602);
    EXPECT_EQ(session.devices[0]->statusText(), "Out: 602");

    // The device takes the block but its acknowledgement is lost: the rows keep what it took.
    bus.dropReply = [](const eCanFrame& reply) { return reply.id == replyHeaderId && reply.data[5] == ackCrcOk; };
    // 7.5 becomes raw 75 and is stored before the reply gets lost. The session cannot tell that
    // from the missing reply alone, so the row is right only if it follows what the device holds.
    rows[1].scaled = 7.5f;
    session.variables.onPropertyChanged(1);
    bus.dropReply = nullptr;
    EXPECT_EQ(device.variables[0], 75);
    EXPECT_EQ(rows[1].scaled, 7.5f);
    session.tick();
    // The message lacks the "was not written" line of the refused write, because here the value
    // did go in.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to set variables in the device.\n(reply time out)"));
}

TEST_F(Session, ATickSendsDueFramesAndDecodesWhatArrived)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    eTSCanFrame frame;
    frame.id = 0x123;
    frame.length = 2;
    frame.data = {0x11, 0x22};
    frame.frequency = 10;
    session.trace.transmitList.add(frame);

    // Drops the frames that the search for devices sent, so that the size check below counts the
    // transmit list alone.
    bus.written.clear();
    // ID 0x601 is the default of "Base", which the stream is received on. The bytes 01 F4 are 500
    // with the high byte first, and 500 / 10 - 40 gives the "10.0" expected below.
    bus.inject({.id = 0x601, .dlc = 2, .data = {0x01, 0xF4}, .timestampUs = 5000});
    now = 100;
    const auto first = session.tick();
    EXPECT_TRUE(first.channelsChanged);
    EXPECT_EQ(first.status, "Status: OK");
    EXPECT_EQ(session.channels.rows()[0].value, "10.0");
    now = 50100;
    session.tick();
    ASSERT_EQ(bus.written.size(), 1u);
    EXPECT_EQ(bus.written[0].id, 0x123u);

    // A refused frame is neither traced nor counted: after two more ticks the trace still has two
    // entries and the frame's count is still 1.
    bus.refuseWrites = true;
    now = 100100;
    session.tick();
    session.tick();
    ASSERT_EQ(session.trace.recorder.entries().size(), 2u);
    EXPECT_TRUE(session.trace.recorder.entries()[0].received);
    EXPECT_EQ(session.trace.recorder.entries()[0].timeStamp, 0u); // The first frame fixes the time base.
    EXPECT_FALSE(session.trace.recorder.entries()[1].received);
    // 50100 - 100 = 50000: the time base is the session's time at the first tick, not the 5000
    // that the received frame carries.
    EXPECT_EQ(session.trace.recorder.entries()[1].timeStamp, 50000u);
    EXPECT_EQ(session.trace.transmitList.frames()[0].count, 1u);

    // A tick run from inside the previous one's message box still sends, but reads nothing.
    bus.refuseWrites = false;
    bus.inject({.id = 0x601, .dlc = 2, .data = {0x02, 0x00}});
    // Set by hand to imitate a tick that is still waiting in a message box.
    session.tickBusy = true;
    session.tick();
    session.tick();
    // The injected 02 00 would read 512 / 10 - 40 = 11.2, so an unchanged "10.0" shows that it was
    // not decoded.
    EXPECT_EQ(session.channels.rows()[0].value, "10.0");
    // Two ticks at the same time add just one: the frame refused earlier was still due, and once
    // sent it is not due again until time moves on.
    EXPECT_EQ(session.trace.transmitList.frames()[0].count, 2u);
}

TEST_F(Session, ChangesTheBitRateOnlyWhenTheDevicesWereTold)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    bus.written.clear();
    // With true as the second argument the devices are told of the new rate before the bus changes
    // over.
    ASSERT_TRUE(session.rate.setSpeed(3, true));
    ASSERT_FALSE(bus.written.empty());
    // The last byte, 0x7D, is 125 in decimal, the same number as the new rate in kbps.
    EXPECT_THAT(bus.written[0].data, ElementsAre(0x05, 0xE7, 0x59, 0xEE, 0xD0, 0x00, 0x00, 0x7D));
    EXPECT_EQ(bus.bitRate, 3);
    EXPECT_EQ(session.rate.windowTitle(), "Halvorn VELLIX Client: 125 kbps");
    // Both devices must still be found after the change.
    EXPECT_TRUE(session.activation.enumAllDevicesAndKeypads());
    EXPECT_EQ(session.devices.size(), 2u);

    bus.refuseWrites = true;
    // When the announcement cannot be sent, the bus has to keep its old rate. Otherwise it would
    // run at one rate and the devices at another.
    EXPECT_FALSE(session.rate.setSpeed(0, true));
    EXPECT_EQ(bus.bitRate, 3);
    EXPECT_EQ(session.rate.bitRateText(), "Bit rate: 125 kbps");
    EXPECT_EQ(prompter.takeMessages().size(), 1u);

    bus.written.clear();
    bus.refuseWrites = false;
    // With false the rate changes without an announcement, so no frame that starts with 0x05 may
    // be written.
    ASSERT_TRUE(session.rate.setSpeed(1, false));
    EXPECT_EQ(bus.bitRate, 1);
    EXPECT_TRUE(std::none_of(bus.written.begin(), bus.written.end(), [](auto& f) { return f.data[0] == 0x05; }));
}

TEST_F(Session, ACommentIsWrittenOverWhatTheDeviceHolds)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    wxString error;
    ASSERT_TRUE(session.variables.setComment("pump room", error)) << error;
    eSimSmallDevice& device = simulated("Bridge");
    // Read up to the first zero, so this also checks that the new comment is terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(device.identity.data())), "pump room");
    // The kind name follows the 20 bytes of the comment and must survive a write of the comment.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(device.identity.data()) + 20), "Bridge");

    device.silent = true;
    // The model takes a new comment only after the device has accepted it. With no answer, as with
    // the refusal further down, "pump room" stays.
    EXPECT_FALSE(session.variables.setComment("cellar", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(session.devices[0]->comment(), "pump room");

    device.silent = false;
    device.refuseWrites = true;
    EXPECT_FALSE(session.variables.setComment("cellar", error));
    EXPECT_EQ(session.devices[0]->comment(), "pump room");
}

// "Set comment" asks again, with the text cut to fit, until the comment fits the device.
TEST_F(Session, ACommentThatDoesNotFitIsAskedForAgain)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    // Two answers for two rounds: the first text has 23 characters and is turned down against the
    // limit of 20, the second fits.
    prompter.texts = {"a comment much too long", "pump room"};
    EXPECT_TRUE(session.variables.editComment());
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Enter comment: ",
                            "Comment too long. It has 23 characters after encoding, but 20 characters is allowed.",
                            "Enter comment: "));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(simulated("Bridge").identity.data())), "pump room");

    simulated("Bridge").silent = true;
    prompter.texts = {"cellar"};
    EXPECT_FALSE(session.variables.editComment());
    const std::vector<std::string> told = prompter.takeMessages();
    // The comment fits this time, so the dialog asks once; the second text is the failure to write
    // it.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_THAT(told[1], testing::StartsWith("Failed to set user comment.\n("));
    EXPECT_EQ(session.currentDevice()->comment(), "pump room");

    // The queue of texts is used up, which the prompter treats as the user cancelling.
    EXPECT_FALSE(session.variables.editComment()) << "cancelled";
    EXPECT_EQ(session.currentDevice()->comment(), "pump room");
}

// A device that keeps its own bit rate is named before the rate is changed, and the dialog is told of it.
TEST_F(Session, ABitRateChangeWarnsOfADeviceWithAFixedRate)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    // With no device of a fixed rate the change is confirmed without a question, which the empty
    // message list proves.
    EXPECT_TRUE(session.rate.confirmBitRateChange());
    EXPECT_TRUE(prompter.takeMessages().empty()) << "nothing to warn of";
    EXPECT_FALSE(session.rate.offer(session.rowCount() > 0).fixedRateDevice);

    constexpr std::array<uint8_t, 8> thirdAddress{0xA0, 0x01, 0x02, 0x00, 0x55, 0x66, 0x77, 0x88};
    nameDevice(bus.add(thirdAddress, meterDescriptor().addFlags(fixedBitRateFlag)), "Fixed");
    // The session learns of the new device, and of its fixed-rate flag, only by searching the bus
    // again.
    ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
    ASSERT_EQ(session.devices.size(), 3u);
    // Cancelling must stop the change. The same question answered with OK, under the label "Change
    // anyway", lets it go on.
    prompter.answers = {wxCANCEL};
    EXPECT_FALSE(session.rate.confirmBitRateChange());
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("One of devices connected to the CAN bus supports only fixed bitrate.\n"
                            "Please disconnect this device to continue safely."));
    EXPECT_EQ(prompter.boxes.back().labels, (std::vector<wxString>{"Change anyway"}));
    prompter.answers = {wxOK};
    EXPECT_TRUE(session.rate.confirmBitRateChange());

    const eTSBitRateOffer offer = session.rate.offer(session.rowCount() > 0);
    EXPECT_TRUE(offer.devicesPresent);
    EXPECT_TRUE(offer.fixedRateDevice);
    EXPECT_FALSE(offer.threeColourKeypad);
    EXPECT_EQ(offer.rateIndex, 1);
}

TEST_F(Session, ExportsTheStreamDefinitionWhereTheUserSays)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    const wxString canx = tempPath("bridge.canx"), dbc = tempPath("bridge.dbc");
    // Two file names serve three exports, so the third dialog finds no name and counts as
    // cancelled, though it is still recorded as a request.
    prompter.files = {canx, dbc};
    session.files.exportStream(eTSStreamFormat::canx);
    session.files.exportStream(eTSStreamFormat::dbc);
    session.files.exportStream(eTSStreamFormat::dbc); // Cancelled.
    ASSERT_EQ(prompter.fileRequests.size(), 3u);
    EXPECT_EQ(prompter.fileRequests[0].title, "Save .CANX file");
    EXPECT_EQ(prompter.fileRequests[0].wildcard, "CANX file (*.canx)|*.canx");
    EXPECT_EQ(prompter.fileRequests[0].name, session.currentDevice()->kindFileName());
    EXPECT_EQ(prompter.fileRequests[1].title, "Save .DBC file");
    EXPECT_THAT(readFile(canx), testing::HasSubstr("Temp"));
    EXPECT_THAT(readFile(dbc), testing::HasSubstr("Temp"));

    // Without a selected device there is nothing to export, so the file dialog must not even open.
    session.selectedDevice = -1;
    session.files.exportStream(eTSStreamFormat::canx);
    EXPECT_EQ(prompter.fileRequests.size(), 3u) << "no device, nothing asked";
}

// What the user is told when a row, a project file, the manual or the trace cannot be had.
TEST_F(Session, TellsTheUserWhyARowAFileOrTheManualIsRefused)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    // The device was found by build() and falls silent afterwards, so its row exists but
    // activating it fails.
    simulated("Ctrl").silent = true;
    EXPECT_FALSE(session.activation.activateRow(1).ok);
    std::vector<std::string> told = prompter.takeMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], testing::StartsWith("Failed to activate device.\n("));
    EXPECT_TRUE(session.activation.activateRow(0).ok);
    EXPECT_TRUE(prompter.takeMessages().empty());

    const wxString broken = writeFile("broken.tsl-Bridge", "not an archive");
    EXPECT_FALSE(session.activation.mountProject(broken).has_value());
    told = prompter.takeMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], testing::StartsWith("Failed to load file " + broken.utf8_string() + ".\n("));
    // A file that cannot be read must not leave a row behind.
    EXPECT_EQ(session.devices.size(), 2u);
    wxString error;
    const wxString project = tempPath("bridge.tsl-Bridge");
    ASSERT_TRUE(writePackage(*session.devices[0], project, error)) << error;
    const std::optional<eTSActivation> mounted = session.activation.mountProject(project);
    ASSERT_TRUE(mounted.has_value());
    EXPECT_TRUE(mounted->ok && mounted->ready && mounted->smallDevice);
    // A mounted project becomes the current device, with "FILE" in place of a serial number. The
    // manual checks below therefore act on this model, not on the live "Bridge".
    EXPECT_EQ(session.currentDevice()->serialText(), "FILE");

    const char* const notAWebPage = "file:///etc/passwd";
    // Setting the address is not enough: the next call, applyCustomWebAddress(), puts it into use,
    // as in the other tests of the manual.
    session.currentDevice()->setCustomWebAddress(
        eByteSpan{reinterpret_cast<const uint8_t*>(notAWebPage), std::strlen(notAWebPage)});
    session.currentDevice()->applyCustomWebAddress();
    session.files.openManual();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("This device names no web address for its manual."));
    {
        // The desktop finds no program that opens the address.
        const wxString opener = writeFile("bin/xdg-open", "#!/bin/sh\nexit 3\n");
        // The script must be executable to be run as the opener. Its exit status 3 then stands for
        // a desktop that could not open the page.
        ASSERT_TRUE(wxFileName(opener).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
        wxString path;
        wxGetEnv("PATH", &path);
        // The folder goes in front of the old PATH, so this xdg-open is found first and other
        // programs stay within reach. The old value is put back after the call, since the
        // environment belongs to the whole test process.
        wxSetEnv("PATH", tempPath("bin") + ":" + path);
        const char* const manual = "https://example.com/BridgeManual.pdf";
        session.currentDevice()->setCustomWebAddress(
            eByteSpan{reinterpret_cast<const uint8_t*>(manual), std::strlen(manual)});
        session.currentDevice()->applyCustomWebAddress();
        const wxString address = session.files.manualAddress();
        ASSERT_THAT(address.utf8_string(), testing::StartsWith("https://"));
        session.files.openManual();
        wxSetEnv("PATH", path);
        EXPECT_THAT(prompter.takeMessages(),
                    ElementsAre("Could not open '" + address.utf8_string() + "' in a browser."));
    }

    session.tick();
    const wxString trace = tempPath("bus.trace");
    // The second name is the temporary folder itself, which cannot be written as a file, so the
    // second save has to fail and be reported.
    prompter.files = {trace, tempPath("")};
    session.files.saveTrace();
    EXPECT_TRUE(prompter.takeMessages().empty());
    EXPECT_TRUE(wxFileExists(trace));
    EXPECT_EQ(prompter.fileRequests.back().wildcard, "Trace files (*.trace)|*.trace");
    session.files.saveTrace(); // Into a folder's name.
    EXPECT_EQ(prompter.takeMessages().size(), 1u) << "the failed write was not told";
}

TEST_F(Session, NumbersToolsAsTheDeviceDoes)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    const std::vector<eTSToolRecord> tools = session.tools.toolList();
    // The tool without a name is left out of the list but still takes up a number, so a list index
    // must not be sent to the device in place of the number.
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].name, "Calibrate");
    EXPECT_EQ(tools[0].number, 0);
    EXPECT_EQ(tools[1].name, "Reset");
    EXPECT_EQ(tools[1].number, 3); // Two extra empty entries lie before it.
    // Result 0 is success, and 1 picks the first of the tool's own texts. "Calibrate" has one
    // text, so 2 falls back to the code in hexadecimal, while 255 has a meaning of its own.
    EXPECT_EQ(eTSDeviceTools::toolResultText(tools[0], 0), "OK");
    EXPECT_EQ(eTSDeviceTools::toolResultText(tools[0], 1), "Too cold");
    EXPECT_EQ(eTSDeviceTools::toolResultText(tools[0], 2), "Error code 0x02");
    EXPECT_EQ(eTSDeviceTools::toolResultText(tools[0], 255), "<NOT IMPLEMENTED>");
}

TEST_F(Session, OfflineTouchesNoAdapter)
{
    // Offline is asked for by the second argument; the rate index 0 then plays no part in the
    // title.
    ASSERT_TRUE(session.activation.build(false, true, 0));
    EXPECT_EQ(session.rate.windowTitle(), "Halvorn VELLIX Client: Offline");
    EXPECT_EQ(session.rate.bitRateText(), "Bit rate: Offline");
    session.tick();
    EXPECT_TRUE(bus.written.empty());

    // The same adapter state matters once the session is to go online: connect() fails, and
    // build() with it.
    adapter.open = false;
    EXPECT_FALSE(session.activation.build(false, false, 1));
}

namespace
{
// Fixture for upgrades of a single device. The device starts big-endian and the firmware brings a
// little-endian one, so an upgrade that succeeds has to replace the descriptor and the way values
// are read, not just the version.
class SessionUpgrade : public ::testing::Test, protected eSandbox
{
protected:
    void SetUp() override
    {
        // Gives the simulated device the same clock that the session works with, so that waiting
        // on one side passes time on the other.
        sim.clockMs = [this] { return clock.now; };
        ASSERT_TRUE(session.activation.build(false, false, 1));
        ASSERT_EQ(session.devices.size(), 1u);
    }

    // Writes a firmware file and returns its path. Version 13 reads as "FW 1.3", and payload and
    // file header agree on it; a later test makes them differ.
    wxString firmware() const
    {
        const eSimDescriptorBuilder next = simLittleEndianDevice();
        // The short serial 1234-5678 carries the type code 0x34.
        return writeFile("dev_1.3.bin",
                         eByteSpan{simFirmwareFile(
                             simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000), 13, 0x34)});
    }

    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    // A reference to the device that the bus holds, so the bus has to be declared before it.
    eSimSmallDevice& sim = bus.add(firstAddress, simBigEndianDevice());
    eTestAdapter adapter;
    eTSDeviceSession session{bus, adapter, clock, *theSettingsStore, [] { return uint64_t{0}; }};
};
} // namespace

TEST_F(SessionUpgrade, AFailedUpgradeLeavesNothingEditingTheOldModelAndCanBeRepeated)
{
    eTSDevice& device = *session.devices[0];
    wxString error;
    // An empty path means that no firmware was chosen. That returns false with an empty error,
    // which a caller can tell from a failure, and the rows stay as they were.
    EXPECT_FALSE(session.upgrade.upgradeDevice(device, 0, true, "", error)); // The wizard was cancelled.
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(session.variableRows.rows().empty());

    // Refuses a single page, so the attempt further down goes through without resetting this.
    sim.refusePages = 1;
    EXPECT_FALSE(session.upgrade.upgradeDevice(device, 0, true, firmware(), error));
    EXPECT_EQ(error, "The device has rejected the upgrade.");
    EXPECT_EQ(device.statusText(), "Upgrade failed");
    // Switching to the bootloader drops the old descriptor. Rows or a stream still bound to it
    // would refer to a model that is gone.
    EXPECT_TRUE(session.variableRows.rows().empty());
    EXPECT_FALSE(session.streamState.bound());
    EXPECT_TRUE(device.descriptor()->isBootloader());

    // The device waits in its bootloader; the next attempt goes straight to the pages.
    error.clear();
    // The third argument says whether the device still runs its firmware and must first be
    // switched over. Here it is false.
    ASSERT_TRUE(session.upgrade.upgradeDevice(device, 0, false, firmware(), error)) << error;
    EXPECT_EQ(device.versionText(), "FW 1.3");
    EXPECT_TRUE(device.isReady());
    EXPECT_FALSE(session.variableRows.rows().empty());
}

// The bootloader takes every page and the finishing request, yet the device does not run the new firmware: the
// upgrade has failed, and the user is told why.
TEST_F(SessionUpgrade, AnUpgradeCountsOnlyWhenTheDeviceRunsTheNewFirmware)
{
    const eSimDescriptorBuilder next = simLittleEndianDevice();
    // The file's header says version 13 and the right type for any payload, so the upgrade begins
    // and the fault shows only once the device has restarted.
    const auto fileOf = [&](const std::vector<uint8_t>& payload) {
        return writeFile("dev_1.3.bin", eByteSpan{simFirmwareFile(payload, 13, 0x34)});
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> payload;
        wxString error;
    } cases[] = {
        {"a payload that does not start", std::vector<uint8_t>(1000, 0x11),
         "The new firmware did not start: the device is still in its bootloader."},
        {"a payload of another version", simFirmwarePayload(12, next.build(), simDefaultVariables(next), 1000),
         "The device runs FW 1.2, not the new firmware FW 1.3."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first case leaves the device in its bootloader. Searching again lets the session see
        // that, and replaces the models, which is why the reference is fetched anew in each round.
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        eTSDevice& device = *session.devices[0];
        wxString error;
        // isReady() decides whether the switch to the bootloader is needed, so the second case can
        // start straight with the pages.
        EXPECT_FALSE(session.upgrade.upgradeDevice(device, 0, device.isReady(), fileOf(c.payload), error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(device.statusText(), "Upgrade failed");
    }
}

// The last page's acknowledgement arrives twice and the device refuses the finishing request: the duplicate is not
// taken as the answer.
TEST_F(SessionUpgrade, AStaleDuplicateAcknowledgementIsNotTheNextAnswer)
{
    eTSDevice& device = *session.devices[0];
    sim.refuseFinish = true;
    bool repeated = false;
    // The four pages of this firmware make pagesTaken 4 after the last one. std::exchange returns
    // the old flag while setting it, so just the first reply from then on is doubled.
    bus.repeatReply = [&](const eCanFrame& reply) {
        return reply.id == replyHeaderId && sim.pagesTaken == 4 && !std::exchange(repeated, true);
    };
    wxString error;
    EXPECT_FALSE(session.upgrade.upgradeDevice(device, 0, true, firmware(), error));
    EXPECT_TRUE(repeated);
    // This is the device's true answer to the finishing request. Had the spare acknowledgement of
    // the last page been taken for it, the upgrade would have gone on as if accepted.
    EXPECT_EQ(error, "ack failed: 5");
    EXPECT_EQ(device.statusText(), "Upgrade failed");
    EXPECT_TRUE(device.descriptor()->isBootloader());
}

// A step's acknowledgement is lost though the device did what it asked. Before the user is told, the device is asked
// where it is: after the switch it sits in its bootloader, and its row says so; after the finishing request it runs
// the new firmware, and the upgrade has succeeded.
TEST_F(SessionUpgrade, AfterALostAcknowledgementTheDeviceIsAskedWhereItIs)
{
    // The order matters: the first case ends with a device that runs its firmware, as the check at
    // the start of the next round requires, whereas the second leaves it in the bootloader.
    const struct
    {
        const char* lost;
        std::function<bool()> isTheAcknowledgement;
        bool upgraded;
        wxString error, version;
    } cases[] = {
        {"of the finishing request", [this] { return sim.finishRequests == 1; }, true, "", "FW 1.3"},
        {"of the switch to the bootloader", [this] { return sim.bootloaderRequests == 1; }, false, "reply time out",
         "BL3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lost);
        // The conditions wait for a count of exactly 1, so the counters start from zero in each
        // round.
        sim.bootloaderRequests = sim.finishRequests = 0;
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        eTSDevice& device = *session.devices[0];
        ASSERT_TRUE(device.isReady());
        bool dropped = false;
        // Drops the first matching reply and lets later ones through, since the session must still
        // get an answer when it asks the device where it is.
        bus.dropReply = [&](const eCanFrame&) { return c.isTheAcknowledgement() && !std::exchange(dropped, true); };
        wxString error;
        EXPECT_EQ(session.upgrade.upgradeDevice(device, 0, true, firmware(), error), c.upgraded);
        bus.dropReply = nullptr;
        EXPECT_TRUE(dropped);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(device.versionText(), c.version) << "what the device holds";
        EXPECT_EQ(device.isReady(), c.upgraded);
        // Rows exist exactly when the device runs its firmware; a device in its bootloader has no
        // variables to show.
        EXPECT_EQ(session.variableRows.rows().empty(), !c.upgraded);
    }
}

// The line dies at some point of an upgrade. The user is told, and once the line is back the device gets the new
// firmware as the window offers it: a device left in its bootloader when its row is chosen, one that still runs its
// old firmware by another upgrade.
TEST_F(SessionUpgrade, ALinkThatDiesIsToldAndTheDeviceIsUpgradedWhenItIsBack)
{
    // The conditions look at the simulated device's progress, not at a time, so the line fails at
    // the same step on every run.
    const struct
    {
        const char* when;
        std::function<bool(const eSimSmallDevice&)> dead;
    } cuts[] = {
        {"as the upgrade starts", [](const eSimSmallDevice&) { return true; }},
        {"as the bootloader starts", [](const eSimSmallDevice& d) { return d.inBootloader; }},
        {"after three pages", [](const eSimSmallDevice& d) { return d.pagesTaken >= 3; }},
        {"after the last page", [](const eSimSmallDevice& d) { return d.pagesTaken > 3 && !d.inBootloader; }},
    };
    // Used when choosing the row of a device without firmware starts an upgrade by itself, as
    // happens after a cut that leaves the bootloader running.
    session.upgrade.chooseFirmware = [this](const eTSDevice&) { return firmware(); };
    // By the time the line is back the bootloader has long started, and answers the first selection.
    sim.unansweredSelections = 0;
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.when);
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        ASSERT_EQ(session.devices.size(), 1u);
        // A count left over from the round before would meet the conditions on pagesTaken too
        // early and cut the line at the wrong step.
        sim.pagesTaken = 0;
        eTSDevice& device = *session.devices[0];
        ASSERT_TRUE(device.isReady());
        wxString error;
        bus.lineIsDead = [this, &cut] { return cut.dead(sim); };
        EXPECT_FALSE(session.upgrade.upgradeDevice(device, 0, true, firmware(), error));
        EXPECT_FALSE(error.empty()) << "the user was not told";
        // Rows may remain only if the device still runs its old firmware, as when the line dies
        // before the switch to the bootloader.
        EXPECT_TRUE(session.variableRows.rows().empty() || device.isReady());

        // The line must be back before the search, or no device would be found.
        bus.lineIsDead = nullptr;
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        ASSERT_EQ(session.devices.size(), 1u);
        eTSDevice& found = *session.devices[0];
        error.clear();
        // The device waits in its bootloader: agreeing to the message installs the firmware. If
        // the device already reports FW 1.3, neither branch runs, because the cut came after the
        // new firmware was in place.
        if (found.state() == eTSDevice::noFirmware)
        {
            prompter.answers = {wxOK};
            EXPECT_TRUE(session.activation.activateDevice(0, true, true, error).ok) << error;
            EXPECT_THAT(prompter.takeMessages(),
                        ElementsAre("The device does not contain a firmware. Please install firmware."));
        }
        else if (found.versionText() != "FW 1.3")
        {
            EXPECT_TRUE(session.upgrade.upgradeDevice(found, 0, true, firmware(), error)) << error;
        }
        ASSERT_NE(session.currentDevice(), nullptr);
        EXPECT_EQ(session.currentDevice()->versionText(), "FW 1.3");
        EXPECT_TRUE(session.currentDevice()->isReady());
        EXPECT_FALSE(session.variableRows.rows().empty());
    }
}

// "&Upgrade" asks for firmware only from a device that can take it, says why another cannot, and leaves the bus's
// filter open again whatever happened.
TEST_F(SessionUpgrade, TheUpgradeCommandChecksTheDeviceBeforeAskingForFirmware)
{
    int asked = 0;
    session.upgrade.chooseFirmware = [&](const eTSDevice&) {
        ++asked;
        return firmware();
    };
    // In both cases the refusal must come before firmware is asked for, so asked stays 0.
    const struct
    {
        const char* what;
        uint8_t bootloaderVersion;
        bool silent; // Once found.
        const char* message;
    } refusals[] = {
        {"without a bootloader", 0xFF, false,
         "Device does not contain the bootloader.\nPlease ask technical support for help."},
        {"gone silent", 3, true, "Device disconnected.\n(failed to get setDevice reply)"},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.what);
        // The version bytes are read while searching, so they are changed before it. Silence is
        // switched on after it, or the device would not be found at all.
        sim.versionBytes[1] = refusal.bootloaderVersion;
        ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
        sim.silent = refusal.silent;
        // The result holds a value whenever an upgrade was tried on a device, even a refused one;
        // it is empty only when no device is selected.
        ASSERT_TRUE(session.upgrade.upgradeCurrentDevice().has_value());
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(refusal.message));
        EXPECT_EQ(asked, 0);
        // A refusal leaves early, and the filter must be open again on that path as well as after
        // success.
        EXPECT_EQ(bus.lowest(), 0u);
        EXPECT_EQ(bus.highest(), eTSDeviceSession::allIds);
        sim.silent = false;
    }

    sim.versionBytes[1] = 3;
    sim.silent = false;
    ASSERT_TRUE(session.activation.enumAllDevicesAndKeypads());
    const std::optional<eTSActivation> upgraded = session.upgrade.upgradeCurrentDevice();
    ASSERT_TRUE(upgraded.has_value());
    // One question in all, although the refused attempts came before.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prompter.takeMessages().empty());
    EXPECT_EQ(session.currentDevice()->versionText(), "FW 1.3");
    EXPECT_TRUE(upgraded->ok && upgraded->ready && upgraded->smallDevice);
    EXPECT_EQ(bus.highest(), eTSDeviceSession::allIds);

    session.selectedDevice = -1;
    EXPECT_FALSE(session.upgrade.upgradeCurrentDevice().has_value()) << "no device, nothing tried";
    EXPECT_EQ(asked, 1);
}

TEST_F(Session, OpensOnlyAWebPageAsTheManual)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    // Without an address of its own the device gets one made from its kind name.
    EXPECT_TRUE(session.files.manualAddress().StartsWith("https://")) << session.files.manualAddress();
    EXPECT_TRUE(session.files.manualAddress().EndsWith("BridgeManual.pdf"));
    // Only http and https count, in upper or lower case; for other schemes manualAddress() comes
    // back empty.
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {{"http://devices.example/bridge", true},
                 {"HTTPS://devices.example/", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases)
    {
        session.devices[0]->setCustomWebAddress(
            eByteSpan{reinterpret_cast<const uint8_t*>(c.address), std::strlen(c.address)});
        session.devices[0]->applyCustomWebAddress();
        EXPECT_EQ(!session.files.manualAddress().empty(), c.opened) << c.address;
    }
}

TEST_F(Session, RunsAToolAndReportsACancelThatFailed)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    eSimSmallDevice& device = simulated("Bridge");
    // Tool numbers count the nameless entries too, so 0 to 3 need four places in the device.
    device.tools.resize(4);
    const std::vector<eTSToolRecord> tools = session.tools.toolList();
    session.tools.startTool(tools[0]);
    EXPECT_THAT(prompter.takeMessages(), testing::Contains("Calibrate FINISHED SUCCESSFULLY\n\nOK"));

    // Returning false from the progress callback is how the user cancels. The device has forgotten
    // the tool by then, so it refuses the cancel and the session has to say so.
    prompter.onProgress = [&](int, int) {
        device.runningTool = -1; // The device refuses to cancel what it does not run.
        return false;
    };
    session.tools.startTool(tools[0]);
    const std::vector<std::string> messages = prompter.takeMessages();
    EXPECT_THAT(messages, testing::Contains(testing::StartsWith("The tool could not be cancelled")));
    // The filter must be open again even after a run that ended badly.
    EXPECT_EQ(bus.lowest(), 0u);
    EXPECT_EQ(bus.highest(), 0xFFFFFFFFu);
}

namespace
{
// A project of the device "Bridge" with "Level" at 25.5, saved on the file server's folder for its kind.
class MountedProject : public Session, protected eLoopbackDownloads
{
protected:
    // Builds the live session, saves its first device as a project and serves that file next to
    // links that must be passed over.
    void SetUp() override
    {
        ASSERT_TRUE(session.activation.build(false, false, 1));
        eTSDevice& bridge = *session.devices[0];
        // Changes the model alone: the value 255 goes into the saved file while the simulated
        // device keeps its own.
        bridge.setRawValue(bridge.descriptor()->entries()[1], 255);
        const wxString saved = tempPath("saved." + packageExtension(bridge));
        ASSERT_TRUE(writePackage(bridge, saved, message)) << message;
        server.serve("/Bridge/", listingPage({{"readme.txt", "2024-01-02 10:00"},
                                              {"pump.tsl-Bridge", "2024-02-03 11:00"},
                                              {"../escape.tsl-Bridge", "2024-02-03 11:00"}}));
        server.serve("/Bridge/pump.tsl-Bridge", readFile(saved));
        // Served but left out of the listing, so downloadFirstProject() does not meet it; a test
        // fetches it by name.
        server.serve("/Bridge/broken.tsl-Bridge", "not an archive");
    }

    // What the project browser does with the folder's listing and its first project file.
    wxString downloadFirstProject(const wxString& folder)
    {
        const auto links = readServerListing(downloads, at(folder.utf8_string()));
        // An unreadable listing and one without projects both give an empty path.
        if (!links)
            return {};
        const auto files = projectFileEntries(*links);
        if (files.empty())
            return {};
        // The name from the listing becomes part of a local path here, which is why
        // projectFileEntries() has to drop "../escape.tsl-Bridge" first.
        return downloads.downloadFile(projectCacheFolder() + files[0].name, at(folder.utf8_string()) + files[0].name);
    }

    wxString message;
    // A second session on the same bus as the live one, so anything it sent would show up in
    // bus.written.
    eTSDeviceSession offline{bus, adapter, clock, *theSettingsStore, [] { return uint64_t{0}; }};
};
} // namespace

TEST_F(MountedProject, AProjectFromTheServerIsMountedOfflineAndSendsNothing)
{
    ASSERT_TRUE(offline.activation.build(false, true, 0));
    ASSERT_TRUE(offline.devices.empty());
    // The live session wrote frames during SetUp(); without this the checks for silence below
    // would fail.
    bus.written.clear();

    const wxString path = downloadFirstProject("Bridge/");
    ASSERT_EQ(path, projectCacheFolder() + "pump.tsl-Bridge");
    // Mounting adds the file as a device and selects it, so an offline session with no devices
    // gets its first row.
    ASSERT_TRUE(offline.activation.mountDeviceFile(path, message)) << message;
    ASSERT_EQ(offline.devices.size(), 1u);
    EXPECT_EQ(offline.selectedDevice, 0);
    const eTSDevice& mounted = *offline.devices[0];
    EXPECT_FALSE(mounted.isLive());
    EXPECT_EQ(mounted.serialText(), "FILE");
    EXPECT_EQ(mounted.kindName(), "Bridge");
    EXPECT_EQ(mounted.statusText(), "Out: 601");
    auto& rows = offline.variableRows.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FLOAT_EQ(rows[1].scaled, 25.5f);
    EXPECT_TRUE(rows[3].shown) << "the rules follow the mounted values";

    // Edits and a new comment stay in the model.
    rows[1].scaled = 1.0f;
    // Same path as an edit of a live device: 1.0 becomes raw 10, but for a device that is not live
    // it ends in the model.
    offline.variables.onPropertyChanged(1);
    EXPECT_EQ(mounted.getValue(mounted.descriptor()->entries()[1]), 10);
    EXPECT_TRUE(offline.variables.setComment("bench", message)) << message;
    offline.tick();
    EXPECT_TRUE(bus.written.empty());
    EXPECT_TRUE(offline.pendingMessage.empty());
    // The link out of the folder must not merely stay unsaved: it must not be asked for.
    EXPECT_THAT(server.requests(), Not(testing::Contains(testing::HasSubstr("escape"))));
}

TEST_F(MountedProject, MountsAfterTheLiveDevicesAndABadFileChangesNothing)
{
    ASSERT_EQ(session.devices.size(), 2u);
    // Selects the second row, so that a selection reset to 0 or -1 by a failed mount would be
    // noticed.
    session.activation.activateDevice(1, false, false, message);

    const wxString broken =
        downloads.downloadFile(projectCacheFolder() + "broken.tsl-Bridge", at("Bridge/broken.tsl-Bridge"));
    ASSERT_FALSE(broken.empty());
    EXPECT_FALSE(session.activation.mountDeviceFile(broken, message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(session.activation.mountDeviceFile(tempPath("missing.tsl-Bridge"), message));
    EXPECT_EQ(session.devices.size(), 2u);
    EXPECT_EQ(session.selectedDevice, 1);

    bus.written.clear();
    // The mounted file goes behind the two live devices, so their row numbers stay valid, and it
    // becomes the selected row 2.
    ASSERT_TRUE(session.activation.mountDeviceFile(downloadFirstProject("Bridge/"), message)) << message;
    ASSERT_EQ(session.devices.size(), 3u);
    EXPECT_EQ(session.selectedDevice, 2);
    EXPECT_EQ(session.currentDevice()->serialText(), "FILE");
    EXPECT_EQ(session.devices[0]->serialText(), "1234-5678") << "the live rows stay";
    // Looks for the two request IDs instead of demanding an empty list, as the point is that no
    // device is spoken to.
    EXPECT_TRUE(std::none_of(bus.written.begin(), bus.written.end(), [](const eCanFrame& frame) {
        return frame.id == requestHeaderId || frame.id == requestDataId;
    })) << "mounting addresses no device";
}

// "Load project..." takes the project's values into the device; one of another major firmware version only once the
// user agrees, and a file that cannot be read changes nothing.
TEST_F(Session, AProjectIsLoadedIntoTheDeviceAfterItsChecks)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    eTSDevice& bridge = *session.devices[0];
    eSimSmallDevice& device = simulated("Bridge");
    // Raw 200 is put into the model just long enough to save it, then taken back, so a later 200
    // in the device can come only from the file.
    bridge.setRawValue(bridge.descriptor()->entries()[1], 200);
    const wxString project = tempPath("level." + packageExtension(bridge));
    wxString error;
    ASSERT_TRUE(writePackage(bridge, project, error)) << error;
    bridge.setRawValue(bridge.descriptor()->entries()[1], 0);
    const wxString broken = writeFile("broken." + packageExtension(bridge), "not an archive");

    prompter.files = {broken};
    // An unreadable file ends the load before anything is written to the device.
    EXPECT_FALSE(session.files.loadProject());
    const std::vector<std::string> refused = prompter.takeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], testing::StartsWith("Failed to load file " + broken.utf8_string() + ".\n("));
    EXPECT_NE(device.variables[0], 200);

    // The device now runs 2.2; the project was saved from 1.2.
    storeU16(&bridge.record()[firmwareVersionAt], 22);
    prompter.files = {project};
    prompter.answers = {wxCANCEL};
    EXPECT_FALSE(session.files.loadProject());
    // The stored number 12 reads as 1.2 and 22 as 2.2; the major versions 1 and 2 differ, so the
    // user is asked.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Loading project from OLDER major version of firmware (1.2 => 2.2)."));
    EXPECT_EQ(prompter.boxes.back().labels, (std::vector<wxString>{"Load anyway"}));
    EXPECT_NE(device.variables[0], 200);
    ASSERT_EQ(prompter.fileRequests.size(), 2u);
    EXPECT_EQ(prompter.fileRequests[0].folder, joinPath(smallDeviceProjectFolder(), bridge.kindFileName()));

    // The first attempt used up the file name, so it is queued again along with the new answer.
    prompter.files = {project};
    prompter.answers = {wxOK};
    EXPECT_TRUE(session.files.loadProject());
    EXPECT_EQ(device.variables[0], 200);
    // The rows are filled again from the loaded values: raw 200 is 20.0, which is above the limit
    // of 100 and shows row 3.
    EXPECT_FLOAT_EQ(session.variableRows.rows()[1].scaled, 20.0f);
    EXPECT_TRUE(session.variableRows.rows()[3].shown) << "the rules follow the loaded values";
}

TEST_F(Session, TheDefaultsAreRestoredOnlyWhenTheUserAgrees)
{
    ASSERT_TRUE(session.activation.build(false, false, 1));
    eSimSmallDevice& device = simulated("Bridge");
    auto& rows = session.variableRows.rows();
    // Moves "Base" away from its default first; otherwise restoring would change nothing and the
    // test would prove nothing.
    rows[2].raw = 0x602;
    session.variables.onPropertyChanged(2);
    ASSERT_EQ(loadU16(&device.variables[2]), 0x602);

    prompter.answers = {wxNO};
    EXPECT_FALSE(session.files.restoreDefaults());
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("You are about restoring all parameters to default values. Are you sure?"));
    // After No, the device still has the edited value.
    EXPECT_EQ(loadU16(&device.variables[2]), 0x602);

    prompter.answers = {wxYES};
    EXPECT_TRUE(session.files.restoreDefaults());
    // 0x601 is the default given in the descriptor. Device, row and status text must all return to
    // it.
    EXPECT_EQ(loadU16(&device.variables[2]), 0x601);
    EXPECT_EQ(session.variableRows.rows()[2].raw, 0x601);
    EXPECT_EQ(session.currentDevice()->statusText(), "Out: 601");
}

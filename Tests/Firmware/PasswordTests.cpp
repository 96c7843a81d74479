/*
 * Checks a password-protected device from the client's side: what a wrong password, a right one, a
 * changed one and a factory reset lead to. The fixture plugs in a locked unit with a known value
 * in memory and flash; prompter.texts and prompter.answers then script the user, in the order in
 * which questions appear. Some tests go below the command manager, calling the transport directly
 * or watching raw bus frames, to see what the unit itself gives away.
 */
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Trace.h"
#include "Core/Transport.h"
#include "FirmwareTest.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Protocol/PacketBuilder.h"

#include <wx/dir.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
constexpr const char* secret = "opensesame123456";

// Reads into an int because wxEOF has to stay distinct from the byte 0xFF. The rvalue reference
// lets callers pass a temporary stream.
std::string readAll(wxInputStream&& stream)
{
    std::string bytes;
    for (int byte = stream.GetC(); byte != wxEOF; byte = stream.GetC())
        bytes += static_cast<char>(byte);
    return bytes;
}

class Password : public eFirmwareTest
{
protected:
    Password()
    {
        plugIn({{.password = secret}});
        setInDevice(1234);
        const auto unit = device();
        // Saved to flash too, so that 1234 is still there after a reboot.
        unit->flash.store(unit->memory);
    }

    // Lets the client tick until it shows the locked state, and returns false if that never comes
    // about in the time tickUntil() allows.
    static bool staysLocked()
    {
        return tickUntil([] { return theCommManager->getStatus(eStatusField::Connection).text == "LOCKED"; });
    }
};

TEST_F(Password, AWrongOneGetsNothing)
{
    // The first attempt differs from the password in its last character only. wxYES asks for
    // another try, the empty text fails as well, and wxCANCEL gives up.
    prompter.texts = {"opensesame123457", ""};
    prompter.answers = {wxYES, wxCANCEL};
    ASSERT_TRUE(staysLocked());
    // Further ticks must not bring the prompt back, or the message list below would grow beyond
    // four.
    for (int tick = 0; tick < 12; ++tick)
        theCommManager->tick();
    EXPECT_THAT(prompter.messages,
                ElementsAre(HasSubstr("Password:"), "Wrong password.", HasSubstr("Password:"), "Wrong password."));
    EXPECT_TRUE(theMemoryMap->isSameAsReference());

    // Nor does a client that asks all the same.
    ASSERT_TRUE(theCommManager->deviceList().selectDevice(0, 2000));
    // Opens the session on the client's side alone, so the requests below really go out and the
    // refusals come from the unit.
    theTransport->setSessionOpen(true);
    simulator->advanceClock(1000);
    const eAdapterLock lock;
    eBytes bytes(64);
    EXPECT_FALSE(theTransport->requestBuffer(deviceBuffer::variables, bytes));
    EXPECT_FALSE(theTransport->requestBuffer(deviceBuffer::uberBuffer, bytes));
    EXPECT_FALSE(theTransport->sendCommandPacket(eItem::beginUpload));
    EXPECT_FALSE(theTransport->sendCommandPacket(eItem::enterBootloader));
    EXPECT_FALSE(theTransport->sendCommand(rawCommand::makePermanent));
    // Tells a refusal apart from a unit that simply did not answer.
    EXPECT_TRUE(theTransport->wasRefused());
    EXPECT_NE(theTransport->pollLogFrame(), eTransport::ePollResult::Frame);
}

// Selecting a unit locks it again and ends whatever another tool was doing with it.
TEST_F(Password, AUnitThatWasGivenUpIsNotSelectedUntilItComesBackOrIsPicked)
{
    const auto selections = std::make_shared<std::atomic<int>>(0);
    const auto countSelections = [&] {
        // Adds one for each select request. The unfinalize frame starts with the same kind byte
        // and has to be left out.
        bus()->monitor = [selections](const eCanFrame& frame) {
            *selections +=
                frame.id == canId::request && frame.data[0] == frameKind::select && frame.data != unfinalizeFrame;
        };
    };
    ASSERT_TRUE(staysLocked());
    // Counting starts once the unit is locked, since getting there takes a selection of its own.
    countSelections();
    for (int tick = 0; tick < 30; ++tick)
        theCommManager->tick();
    EXPECT_EQ(*selections, 0);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "LOCKED");
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("Password:")));

    // Off the bus and back it is a unit like any other.
    device()->setPluggedIn(false);
    // The unit must vanish from the list before it returns, otherwise the client would see no
    // change and not ask a second time.
    ASSERT_TRUE(tickUntil([] { return theCommManager->getDevices().empty(); }));
    device()->setPluggedIn(true);
    ASSERT_TRUE(tickUntil([&] { return prompter.messages.size() == 2; }));
    EXPECT_TRUE(staysLocked());
    EXPECT_GT(*selections, 0);

    bus()->monitor = nullptr;
    prompter.texts = {secret};
    // Picking the unit by hand is the other way back. The right password is scripted just before,
    // and connecting follows only if the switch succeeds.
    EXPECT_TRUE(theCommManager->switchToDevice(0, 2000) && theCommManager->connectDevice(true));
}

TEST_F(Password, TheRightOneGetsEverythingAndIsWrittenNowhere)
{
    // Collects the data bytes of the frames in order. The monitor is removed before the string is
    // searched, so nothing is appended meanwhile.
    const auto onBus = std::make_shared<std::string>();
    bus()->monitor = [onBus](const eCanFrame& frame) { onBus->append(frame.data.begin(), frame.data.end()); };
    openTraceFile(userPath() + ".trace");
    // Image dumps are switched on to have them among the files searched below.
    theProductFlags->dumpImages = true;
    prompter.texts = {secret};
    ASSERT_TRUE(connectClient());
    EXPECT_EQ(onScreen(), 1234);
    EXPECT_TRUE(deviceHoldsImage());
    receiveFrames(5);
    ASSERT_TRUE(theCommManager->rebootDevice());
    // Still a single prompt after the reboot, so the client used the password it already had.
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("Password:")));
    bus()->monitor = nullptr;
    EXPECT_THAT(*onBus, Not(HasSubstr("sesame")));

    ASSERT_TRUE(sendAllDataToQARNO());
    ASSERT_TRUE(theCommManager->saveLog(tempPath("run.vellixlog")));
    theCommManager->setConnected(false);
    openTraceFile();
    wxStringOutputStream project;
    ASSERT_TRUE(writeProjectXml(project));
    EXPECT_FALSE(project.GetString().Contains("sesame"));

    wxArrayString files;
    wxDir::GetAllFiles(home.path(), &files);
    // Guards against a search that passes merely because the files were not written or not found.
    EXPECT_GE(files.size(), 9u);
    for (const wxString& file : files)
    {
        // Logs are compressed, so the text could not be found in their raw bytes. The zlib stream
        // takes ownership of the file stream passed by pointer.
        const std::string bytes =
            file.EndsWith(".vellixlog") ? readAll(wxZlibInputStream{new wxFileInputStream{file}}) : readFile(file);
        EXPECT_EQ(bytes.find("sesame"), std::string::npos) << file;
    }
}

TEST_F(Password, OneThatIsChangedOrSwitchedOffHoldsAtOnce)
{
    prompter.texts = {secret};
    ASSERT_TRUE(connectClient());
    uint8_t* const image = theMemoryMap->workingImage.data();
    variableAt("ecu/passwordStr").setStringValue(image, "new");
    ASSERT_TRUE(theCommManager->writeSingleVariable(variableAt("ecu/passwordStr")));
    // The unit comes back with the changed password, and the client has to use that one: the last
    // line of the test allows no second prompt.
    ASSERT_TRUE(theCommManager->makeMapsPermanent() && theCommManager->rebootDevice());

    variableAt("ecu/passwordEnabled").setBool(image, false);
    ASSERT_TRUE(theCommManager->writeSingleVariable(variableAt("ecu/passwordEnabled")));
    ASSERT_TRUE(theCommManager->commands().readAllDataToTransfer());
    EXPECT_FALSE(theMemoryMap->differsFromDevice());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(Password, AFactoryResetErasesTheConfiguration)
{
    prompter.texts = {"forgotten", "forgotten"};
    // The answers are used up in order, three refusals and then the consent. The check that none
    // is left proves that the last question was reached.
    prompter.answers = {wxNO, wxNO, wxNO, wxYES};
    ASSERT_TRUE(connectClient());
    EXPECT_THAT(prompter.answers, IsEmpty());
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
    // Booting reloads the unit from flash, which shows that the reset was stored and did not just
    // change its memory.
    device()->boot();
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_THAT(device()->memory.password(), IsEmpty());
}
}

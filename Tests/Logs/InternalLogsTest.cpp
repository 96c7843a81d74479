/*
 * Stores logs in the memory of a simulated unit and checks what comes out of it: the downloaded
 * file, the raw blocks, the directory and the dialog that lists, opens and erases logs. The
 * InternalLogs tests talk to the unit over a connected client, enter receive mode through
 * eReceiveLogMode, download the newest log and read the saved file back packet by packet. The
 * InternalLogDialog tests run the application instead and must call start() before anything else.
 * Both rely on the one fixed start time, from which the file name and the listed date follow.
 */
#include "Common/Product.h"
#include "Core/DeviceManager.h"
#include "Core/InternalLogs/InternalLogDownload.h"
#include "Core/InternalLogs/ReceiveLogMode.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Simulator/UnitLogMemory.h"
#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Logs/Downloads/DownloadLogDialogSTRELL.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/listctrl.h>

#include <random>

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace
{
// Months count from 0 and years from 1900, so this is 5 January 2023, 14:30:09, the time in
// logPath's default name.
constexpr std::tm startTime{.tm_sec = 9, .tm_min = 30, .tm_hour = 14, .tm_mday = 5, .tm_mon = 0, .tm_year = 123};
constexpr size_t frameSize = 1000; // Frames cross the ends of blocks and sectors.

// Frames that fill the sectors but for a rest: noise in the first sector, and much repetition after it.
eBytes makeFrames(size_t sectors)
{
    // The engine has its default seed, so each run gets the same noise. The size is rounded down
    // to whole frames: two sectors of 131072 bytes hold 262 frames, 262000 bytes, and leave 144.
    std::minstd_rand random;
    eBytes bytes(sectors * internalLog::sectorSize / frameSize * frameSize);
    for (size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<uint8_t>(at < internalLog::sectorSize ? random() >> 8 : at % 700);
    // This has to follow the filling, whose bytes it overwrites at the start of each frame. The
    // length is stored in units of eight bytes, less one: 1000 / 8 - 1 = 124.
    for (size_t at = 0; at < bytes.size(); at += frameSize)
        storeU16(&bytes[at], logPacket::selfDescribingFrame << 8 | (frameSize / 8 - 1));
    return bytes;
}

class InternalLogs : public eLinkTest
{
protected:
    void SetUp() override
    {
        plugIn({{.internalLogMemory = true}});
        ASSERT_TRUE(connectClient());
    }

    void store(uint32_t sector, eByteSpan packets)
    {
        device()->feature<eUnitLogMemory>().addLog(sector, packets, startTime, 75);
    }

    // The directory lists the oldest log first, so the newest is the last. `mode` lives until the
    // download has returned; after that the unit is expected to be out of receive mode again.
    static wxString downloadNewest(eInternalDownloadOptions options = {})
    {
        eReceiveLogMode mode;
        EXPECT_EQ(mode.readDirectory(), internalLog::statusReady);
        return downloadInternalLog(mode.logs.at(mode.logs.size() - 1), options);
    }

    static wxString logPath(const wxString& name = "20230105_1430_09.strelllog")
    {
        return theDeviceManager->getCurrentDeviceDir() + "Logs/" + name;
    }

    // The header must be read before the packets. An empty packet ends the loop, and since damage
    // could end it too, foundDamage() is asked afterwards.
    static eBytes savedPackets()
    {
        eLogFileReader reader{logPath()};
        EXPECT_TRUE(reader.readHeader());
        eBytes bytes;
        for (eByteSpan packet = reader.nextPacket(); !packet.empty(); packet = reader.nextPacket())
            eByteWriter{bytes}.bytes(packet);
        EXPECT_FALSE(reader.foundDamage());
        return bytes;
    }
};

class InternalLogDialog : public eApplicationTest
{
protected:
    // Does not call the base's SetUp, so the application is not started yet: each test first picks
    // its device through start().
    void SetUp() override { theProductFlags->internalLogDownload = true; }

    // The device is plugged in before the application starts, so that the start finds it and
    // connects.
    void start(bool internalLogMemory)
    {
        plugIn({{.internalLogMemory = internalLogMemory}});
        eOfflineApplicationTest::SetUp();
        ASSERT_TRUE(theCommManager->isConnected());
    }

    void browse(const std::function<void(wxDialog&, wxListCtrl&)>& use)
    {
        withModalDialog([&] { runCommand(command::browseFlashDrive); },
                        [&](wxDialog& dialog) { use(dialog, *findWindows<wxListCtrl>(&dialog).at(0)); });
    }
};
}

TEST_F(InternalLogs, TheFileHoldsWhatTheMemoryDoes)
{
    const eBytes frames = makeFrames(2);
    // From sector 256 on a block's number has more than 16 bits.
    for (const auto& [sector, compressed] : {std::pair{0, true}, {10, false}, {255, false}, {2047, true}})
    {
        SCOPED_TRACE(sector);
        // The two sectors stored at 255 reach into sector 256, and with 256 blocks to a sector
        // that is block 65536, the first number beyond 16 bits.
        store(sector, frames);
        EXPECT_EQ(downloadNewest({.compressed = compressed}), logPath());
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(AllOf(StartsWith("OKAY\n\nfile#"), HasSubstr("(256.0 kB,"),
                                                               HasSubstr("logging 1 min 15 sec"))));
        EXPECT_TRUE(savedPackets() == frames);
        // Each round yields the same file name. With the file gone, the next round can read only
        // what it downloaded itself.
        wxRemoveFile(logPath());
    }

    EXPECT_FALSE(device()->feature<eUnitLogMemory>().isInReceiveMode());
    // Live frames must flow again once the unit has left receive mode.
    receiveFrames(2);
    EXPECT_GT(theLogStore->endTick(), 0);
}

TEST_F(InternalLogs, RawBlocksGoIntoAFileEach)
{
    const eBytes frames = makeFrames(1);
    store(7, frames);
    downloadNewest({.rawBlocks = true});
    // A block has 512 bytes, so block 2 of sector 7 starts at byte 1024. The frames end at byte
    // 131000, inside the last block, 255, which still gets its file.
    EXPECT_TRUE(std::ranges::equal(asBytes(readFile(logPath("0_7_2.bin"))), eByteSpan{frames}.subspan(1024, 512)));
    EXPECT_TRUE(wxFileExists(logPath("0_7_255.bin")));
}

TEST_F(InternalLogs, WhatPrecedesDamageIsKept)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0xFFFFFFFF, "Log Imported, but truncated (128 KB left)."},
        {0xE8800000, "Log Imported with errors.\n\nFound frame with invalid size: 0xE8800000 (128 KB left)."},
        {0xE9000000, "Log Imported with errors.\n\nFound frame with invalid size: 0xE9000000 (128 KB left)."},
        {0x12345678, "Log Imported with errors.\n\nFound frame with invalid magic: 0x12345678 (128 KB left)."},
    };
    for (uint32_t sector = 0; const auto& [word, message] : cases)
    {
        eBytes frames = makeFrames(2);
        // The word replaces the start of the fourth frame, number 3 counted from 0. The three
        // before it, 3000 bytes, must be in the file although the download returns an empty path.
        storeU32(&frames[3 * frameSize], word);
        // Steps of two keep the logs, two sectors each, from overlapping: they start at 2, 4, 6
        // and 8.
        store(sector += 2, frames);
        EXPECT_EQ(downloadNewest(), "");
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(AllOf(StartsWith(message), HasSubstr("\n\npacket: #3\n"))));
        EXPECT_EQ(savedPackets().size(), 3 * frameSize);
    }
}

TEST_F(InternalLogs, ADownloadThatDoesNotEndLeavesTheEarlierFile)
{
    const eBytes frames = makeFrames(2);
    store(0, frames);
    downloadNewest();
    prompter.takeMessages();

    // Returning false cancels. The start, 0, is let through, so the cancel comes when the download
    // is under way.
    prompter.onProgress = [](int value, int) { return value == 0; };
    EXPECT_EQ(downloadNewest(), "");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("The download was cancelled."));

    prompter.onProgress = {};
    {
        const eFullDisk disk{1000};
        EXPECT_EQ(downloadNewest(), "");
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith("The log could not be saved")));

    // The replies are dropped only after the first progress, which breaks the connection in the
    // middle of the transfer. The file read at the end is still that of the first download, after
    // three failures.
    prompter.onProgress = [&](int value, int) {
        if (value > 0)
            bus()->addFault(
                {eFrameFault::eKind::Drop, [](const eCanFrame& frame) { return frame.id == canId::replyRest; }});
        return true;
    };
    EXPECT_EQ(downloadNewest(), "");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith("Device disconnected.")));
    EXPECT_TRUE(savedPackets() == frames);
}

TEST_F(InternalLogs, TheDirectoryIsARingOfRecordsInTwoCopies)
{
    // 130 logs of one sector, 16 sectors apart: the first two records are replaced, and the next is overwritten.
    eUnitLogMemory memory;
    // The last log starts at sector 2078, exactly 2046 after log 2 at sector 32, which is the one
    // that counts as overwritten.
    for (uint32_t log = 0; log < 130; ++log)
        memory.addLog(log < 129 ? log * 16 : 2 * 16 + 2046, hexBytes("E8 00"), startTime, 0);
    const auto spoil = [&](size_t entry) { memory.directory[entry * internalLog::entrySize + 16] ^= 1; };
    // Record n has its copies in entries 2n and 2n + 1. Spoiling 6 leaves record 3 its second
    // copy, entry 7; spoiling 8 and 9 loses record 4. So 128 records less the overwritten one and
    // record 4 make 126, and log 129, in record 1, comes last with entry 2.
    spoil(6);
    spoil(8);
    spoil(9);

    const std::vector<eInternalLogEntry> logs = parseInternalLogDirectory(memory.directory);
    ASSERT_EQ(logs.size(), 126);
    EXPECT_EQ(logs[0].index, 7);
    EXPECT_EQ(logs[1].index, 10);
    EXPECT_EQ(logs.back().index, 2);
}

TEST_F(InternalLogs, ADeviceThatNeverFinishesIsGivenUp)
{
    eReceiveLogMode mode{0.1};
    // With no step done per request the erasing never ends, and eraseAll has to give up by itself.
    device()->feature<eUnitLogMemory>().eraseStepsPerRequest = 0;
    EXPECT_FALSE(mode.eraseAll());

    // The upper byte, 0x15, is 0x10 + 0x04 + 0x01: two of these bits have names, and the one left
    // over is reported as a number.
    device()->feature<eUnitLogMemory>().status = 0x1500;
    EXPECT_EQ(
        eReceiveLogMode::describeStatus(mode.readDirectory()),
        "Unable to enter Receive Log Mode.\n  - (HARDWARE_NOT_FOUND)\n  - (INPUT_OVERFLOW)\nUnknown error code: 0x10.");
}

TEST_F(InternalLogDialog, OpensALogAndErasesOnlyWhenConfirmed)
{
    start(true);
    const uint16_t pressure = channelNamed("sensors/map");
    eBytes log;
    for (uint8_t frame = 0; frame < 3; ++frame)
    {
        eByteWriter out{log};
        // The second byte is the length as in makeFrames: ten bytes of content are padded to 16,
        // and 16 / 8 - 1 = 1. The channel's number sits above the four bits of the frequency code.
        out.u8(logPacket::selfDescribingFrame).u8(1).u8(frame).u8(1);
        out.u16(pressure << 4 | logFrequencyCode(eLogFrequency::hz25)).u16(1).u16(1000 + frame).padTo(8);
    }
    device()->feature<eUnitLogMemory>().addLog(0, makeFrames(2), startTime, 5);
    device()->feature<eUnitLogMemory>().addLog(2, log, startTime, 75);

    browse([&](wxDialog& dialog, wxListCtrl& list) {
        std::vector<wxString> cells;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            cells.push_back(list.GetItemText(0, column));
        // Row 0 is the log stored last: 75 seconds show as 1:15, and its single sector, 2, as the
        // range 2..2.
        EXPECT_THAT(cells, ElementsAre("2", "#2", "2023/1/05 14:30", "1:15", "128 KB", "  ", "2..2"));
        selectListItem(&list, 0, true);
        click(dialog.FindWindow(wxID_OPEN));
    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(StartsWith("OKAY"), StartsWith("The live recording has stopped")));
    EXPECT_THAT(loggedSamples(pressure), ElementsAre(1000, 1001, 1002));

    browse([&](wxDialog& dialog, wxListCtrl& list) {
        // Cancel comes first and must leave both logs in the list, so that the second round still
        // has something to erase.
        for (const auto& [answer, rowsLeft] : {std::pair{wxCANCEL, 2}, {wxOK, 0}})
        {
            prompter.answers = {answer};
            click(dialog.FindWindow(wxID_CLEAR));
            EXPECT_EQ(list.GetItemCount(), rowsLeft);
        }
    });
}

TEST_F(InternalLogDialog, NeedsADeviceWithAMemory)
{
    start(false);
    // The command is run directly and not through browse(), because a message is expected here in
    // place of the dialog.
    runCommand(command::browseFlashDrive);
    EXPECT_THAT(prompter.messages, ElementsAre("Log To Internal Memory functionality requires STRELL-L hardware."));
}

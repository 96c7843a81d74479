/*
 * Checks how recorded logs on drives are found, described and loaded. The fixture points
 * VELLIX_DRIVES at three temporary folders, so the files a test writes there are what
 * listDriveLogs and the flash drive dialog come to read. The listing tests need no more than a
 * made-up header, whose fields return as the texts of a row. The dialog test also saves a real
 * recording, because a bare header that promises records does not load.
 */
#include "UI/Logs/Downloads/DriveLogs.h"
#include "Core/LogFiles/LogFile.h"
#include "Model/Channels/LogMap.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Logs/Downloads/LogDates.h"
#include "UI/Panes/Commands.h"

#include <wx/listctrl.h>

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

namespace
{
// Three drives, of which the first stays empty.
template <class Fixture>
class eWithDrives : public Fixture
{
protected:
    eWithDrives()
    {
        this->writeFile("a/notes.txt", "text");
        wxSetEnv("VELLIX_DRIVES", this->tempPath("a") + ":" + this->tempPath("b") + ":" + this->tempPath("c"));
    }
    // The variable belongs to the whole process: left set, it would still name these folders in
    // the tests that run afterwards.
    ~eWithDrives() override { wxUnsetEnv("VELLIX_DRIVES"); }

    // The header is padded with zeros up to `size`; the default leaves a file with no records
    // behind its header.
    void writeLog(const wxString& name, const eLogFileHeader& header, size_t size = sizeof(eLogFileHeader))
    {
        eBytes bytes{header.begin(), header.end()};
        bytes.resize(size);
        this->writeFile(name, bytes);
    }
};

using DriveLogs = eWithDrives<eModelTest>;
using FlashDriveDialog = eWithDrives<eApplicationTest>;

eLogFileHeader headerOf(uint32_t records)
{
    return makeLogFileHeader({.firmwareVersion = 903}, records);
}

// The counts are written as given, even where no user area could hold that many, so a test can
// describe an impossible layout. The hex text itself must fit between logHeader::userArea and the
// header's end.
eLogFileHeader headerWith(uint8_t sizeCode, uint8_t counters, uint8_t variables, std::string_view userArea)
{
    eLogFileHeader header = headerOf(0);
    header[logHeader::userAreaSizeCode] = sizeCode;
    header[logHeader::counterCount] = counters;
    header[logHeader::variableCount] = variables;
    std::ranges::copy(hexBytes(userArea), &header[logHeader::userArea]);
    return header;
}
}

TEST_F(DriveLogs, TheFirstDriveWithLogsIsListedNewestNameFirst)
{
    EXPECT_THAT(listDriveLogs(), IsEmpty());
    // 1500 records at 25 a second make the 1:00 expected below, and 2621440 bytes are 2.5 * 1024 *
    // 1024. By name the 10:00 file stands between the two logs; it gets no row, yet the ids are 3
    // and 1. Drive c is not listed, since b already has logs.
    writeLog("b/20230105_1015.vellixlog", headerOf(1500), 2621440);
    writeLog("b/20230105_0930.VELLIXLOG", headerOf(logHeader::unknownRecordCount));
    writeFile("b/20230105_1000.vellixlog", "no log");
    writeLog("b/folder.vellixlog/20230106_0000.vellixlog", headerOf(0));
    writeLog("c/20240101_0000.vellixlog", headerOf(0));

    std::vector<wxString> rows;
    for (const eDriveLog& log : listDriveLogs())
        rows.push_back(wxString::Format("%i|%s|%s|%s|%s", log.id, log.date, log.duration, log.firmware, log.size));
    EXPECT_THAT(rows, ElementsAre("3|05/01/2023   10:15|1:00|90.3|2.5 MB", "1|05/01/2023     9:30|???|90.3|0.1 MB"));
}

TEST_F(DriveLogs, HeaderValuesLieWhereTheHeaderSaysAndEndWithIt)
{
    // A counter takes eight bytes. In the first, 0x03E8 is 1000 records, 40 seconds at 25 a
    // second, followed by the bits 5 and the count 3. The third has a count of 0 and so an empty
    // text; the fourth's 24 records fall short of a second.
    writeLog("b/4.vellixlog", headerWith(0, 4, 3,
                                         "00 00 03 E8 00 05 00 03  00 00 0B B8 00 00 00 03 "
                                         "00 00 01 00 00 00 00 00  00 00 00 18 00 00 00 01 "
                                         "1C 20  07 D1  FF F6  00 01"));
    writeLog("b/3.vellixlog", headerWith(255, 255, 255, "00 00 00 00 00 00 00 00  00 00 00 19 00 00 00 02"));
    // Like the first log this one has size code 0, but it claims twelve counters: it is left out,
    // hence two logs and not three.
    writeLog("b/2.vellixlog", headerWith(0, 12, 1, "00"));

    const std::vector<eDriveLog> logs = listDriveLogs();
    ASSERT_EQ(logs.size(), 2);
    const wxString bits = theLogMap->counters.at(0).bitsToText(5);
    EXPECT_THAT(logs[0].counters, ElementsAre("3X  40 sec (" + bits + ")", "3X  2 min", "", "1X  <1 sec", ""));
    EXPECT_THAT(logs[0].variables, ElementsAre("7200", "201", "-10", ""));
    EXPECT_THAT(logs[1].counters, ElementsAre("", "2X  1 sec", "", "", ""));
    EXPECT_THAT(logs[1].variables, Each(wxString{}));
}

TEST_F(DriveLogs, DatesAreShorterTheNearerTheyAre)
{
    // Today is passed in, so the texts do not depend on the clock. The months 13 and 00 give the
    // same fallback date as a name without a date.
    const wxDateTime today{5, wxDateTime::Mar, 2026};
    const std::pair<const char*, const char*> names[] = {
        {"20260305_0907.vellixlog", "today    9:07"},       {"20260105_1015.vellixlog", "5 Jan   10:15"},
        {"20250305_1015.vellixlog", "05/03/2025   10:15"},  {"log.vellixlog", "01/01/2000     1:01"},
        {"20261305_1015.vellixlog", "01/01/2000     1:01"}, {"20260005_1015.vellixlog", "01/01/2000     1:01"},
    };
    for (const auto& [name, text] : names)
        EXPECT_EQ(formatDriveLogDate(name, today), text);

    EXPECT_EQ(formatInternalLogDate({2026, 3, 5, 9, 7}, today), "  9:07");
    EXPECT_EQ(formatInternalLogDate({2026, 1, 5, 10, 15}, today), "1/05 10:15");
    EXPECT_EQ(formatInternalLogDate({2025, 3, 5, 10, 15}, today), "2025/3/05 10:15");
}

TEST_F(FlashDriveDialog, ADoubleClickLoadsTheLogAndAFailureIsTold)
{
    writeLog("b/20230105_1015.vellixlog", headerOf(1500));
    const wxString recorded = tempPath("b/20230105_0930.vellixlog");
    ASSERT_TRUE(processEventsUntil([] { return theLogStore->endTick() > 0; }));
    ASSERT_TRUE(theCommManager->saveLog(recorded));

    const auto openRow = [&](long row) {
        withModalDialog([&] { runCommand(command::browseFlashDrive); },
                        [&](wxDialog& dialog) {
                            // Open is clicked with no row selected first, and must leave the
                            // dialog up. Newest name first puts the bare header of 10:15 in row 0
                            // and the real recording of 9:30 in row 1.
                            click(dialog.FindWindow(wxID_OPEN));
                            ASSERT_TRUE(dialog.IsModal()) << "Nothing is selected.";
                            wxListCtrl* list = findWindows<wxListCtrl>(&dialog).at(0);
                            wxRect cell;
                            list->GetItemRect(row, cell);
                            clickAt(list, cell.GetTopLeft() + wxPoint{30, cell.height / 2}, 1, 2);
                        });
    };

    openRow(0);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Corrupted file (2)"));
    EXPECT_FALSE(theCommManager->liveLog().isLogFileLoaded());

    openRow(1);
    EXPECT_THAT(prompter.messages, ElementsAre(testing::StartsWith("The live recording has stopped")));
    EXPECT_THAT(theLogStore->files(), ElementsAre(Field(&eLogFileInfo::fileName, recorded)));
}

/*
 * Checks the pinout page at two levels. The first tests fill placeholders in short texts from an
 * ePinoutValues, with no files involved. The PinoutCommand tests then write the real page into the
 * current device's folder and look at the file, the address handed to the browser and the messages
 * shown. The browser is a function passed in, except in the last test, where the program's own
 * command looks up an opener on the PATH.
 */
#include "Model/Keypads/PinoutPage.h"
#include "Core/DeviceManager.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Keypads/PinoutCommand.h"
#include "UI/Panes/Commands.h"

#include <wx/filename.h>
#include <wx/utils.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
ePinoutValues sampleValues()
{
    ePinoutValues values;
    // The first identifier carries the flag bit 0x20000000, so it prints without the flag and with
    // eight digits, as 0x00000123. The second has no flag and prints with three.
    values.keyboards = {{"", "kb_<left>", 1, 0x20000123}, {"Grayhill", "kb_2", 0, 0x123}};
    values.created = wxDateTime(5, wxDateTime::Mar, 2024, 9, 7);
    values.clientVersion = "90.3";
    values.serial = "A&B 0042";
    values.model = "VELLIX";
    values.firmwareVersion = "9.0";
    return values;
}
} // namespace

TEST(PinoutPage, EveryPlaceholderIsReplacedEverywhere)
{
    // A placeholder that is not known, such as a third keyboard, and one that is never closed stay
    // in the text as they are. Names and serials are escaped for HTML on the way in.
    const wxString page = "$(keyboard1.id)|$(keyboard1.name)|$(keyboard2.id)|$(keyboard2.type)|$(can1.speed)|"
                          "$(can2.speed)|$(can2.terminator)|$(timeCreated)|$(clientVersion)|$(serial)|$(model)|"
                          "$(firmwareVersion)|$(serial)|$(keyboard3.id)|$(unclosed";
    EXPECT_EQ(fillPinoutPlaceholders(page, sampleValues()),
              ", CAN2, 0x00000123|kb_&lt;left&gt;|Grayhill, CAN1, 0x123|Grayhill|1 Mbps|500 Kbps|???|"
              "2024/03/05 09:07|90.3|A&amp;B 0042|VELLIX|9.0|A&amp;B 0042|$(keyboard3.id)|$(unclosed");
}

TEST(PinoutPage, ValuesAreNotSearchedForPlaceholders)
{
    ePinoutValues values = sampleValues();
    // The name looks like a placeholder itself and must come out unchanged, so inserted text is
    // not scanned again. With one keyboard given, the placeholders of the second become empty,
    // unlike those of a third, which stay.
    values.keyboards = {{"", "$(serial)", 0, 0x180}};
    EXPECT_EQ(fillPinoutPlaceholders("$(keyboard1.name) $(keyboard2.name)|$(keyboard2.id)|$(serial)", values),
              "$(serial) |" + wxString("|A&amp;B 0042"));
}

TEST(PinoutPage, WithoutADeviceTheDeviceTextsAreNotAvailable)
{
    ePinoutValues values = sampleValues();
    // An empty serial stands for having no device: model and firmware version are still set here,
    // but print as n/a too.
    values.serial.clear();
    EXPECT_EQ(fillPinoutPlaceholders("$(serial) $(model) $(firmwareVersion)", values), "n/a n/a n/a");
}

class PinoutCommand : public eOfflineApplicationTest
{
protected:
    wxString pagePath() const { return theDeviceManager->getCurrentDeviceDir() + "pinout.html"; }

    std::vector<wxString> opened;
    // Stands in for the desktop's browser: it notes the address and reports success, so nothing
    // opens during the test.
    std::function<bool(const wxString&)> browser = [this](const wxString& url) {
        opened.push_back(url);
        return true;
    };
};

TEST_F(PinoutCommand, WritesAUtf8PageIntoTheDeviceFolderAndOpensIt)
{
    const wxString written = writePinoutPage(browser);
    ASSERT_EQ(written, pagePath());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], wxFileName::FileNameToURL(wxFileName(written)));
    EXPECT_TRUE(opened[0].StartsWith("file://"));

    const std::string page = readFile(written);
    EXPECT_THAT(page, HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(page, HasSubstr("<td>1 Mbps</td>"));
    EXPECT_THAT(page, HasSubstr("<td>n/a</td>"));
    // No placeholder may be left over, so each one in the page's template must be known to the
    // code that fills it.
    EXPECT_THAT(page, Not(HasSubstr("$(")));
    EXPECT_TRUE(prompter.takeMessages().empty());
}

TEST_F(PinoutCommand, APageThatCannotBeWrittenIsReportedAndNothingOpens)
{
    // A folder where the page should be.
    ASSERT_TRUE(wxFileName::Mkdir(pagePath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_EQ(writePinoutPage(browser), "");
    EXPECT_TRUE(opened.empty());
    EXPECT_THAT(prompter.takeMessages(), testing::ElementsAre(HasSubstr("Could not write the pinout page")));
}

TEST_F(PinoutCommand, TheCommandOfTheProgramWritesThePage)
{
    // The desktop's opener, as the program finds it on the path: it notes what it was asked to show.
    const wxString record = tempPath("opened.txt");
    const wxString opener =
        writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.utf8_string() + "'\n");
    ASSERT_TRUE(wxFileName(opener).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    wxString path;
    wxGetEnv("PATH", &path);
    // The script's folder goes first, so it is found before an opener installed on the system. The
    // old PATH is put back right after the command, since the environment is shared by the whole
    // process.
    wxSetEnv("PATH", tempPath("bin") + ":" + path);
    runCommand(command::pinoutPage);
    wxSetEnv("PATH", path);

    EXPECT_THAT(readFile(pagePath()), HasSubstr("<td>1 Mbps</td>"));
    EXPECT_EQ(wxString::FromUTF8(readFile(record)), wxFileName::FileNameToURL(wxFileName(pagePath())));
}

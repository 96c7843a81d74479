#include "SmallDevice/Windows/TarselDialogs.h"

#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/HelpManual.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>

namespace
{
class SmallDeviceDialogHelp : public eOfflineApplicationTest
{
protected:
    void TearDown() override
    {
        releaseHelpManual();
        eOfflineApplicationTest::TearDown();
    }
};

// F1 in each small dialog of the small-device window opens the manual at the part that tells how to use it.
TEST_F(SmallDeviceDialogHelp, f1InADialogOpensItsPartOfTheChapter)
{
    const struct
    {
        std::function<void()> open;
        const char* topic;
        const char* page;
    } cases[] = {
        {[] {
             eTSFrameToTransmitDialog{nullptr, eTSCanFrame{.id = 0x500, .length = 8}}.ShowModal();
         },
         "Small device traces", "small-devices.htm#traces"},
        {[] {
             eTSChangeSpeedDialog{nullptr, true, false, 1, false}.ShowModal();
         },
         "Small device bit rate", "small-devices.htm#bus"},
        {[] {
             eTSSpeedDialog{nullptr, "Halvorn VELLIX Client"}.ShowModal();
         },
         "Small device bit rate", "small-devices.htm#bus"},
    };
    for (const auto& [open, topic, page] : cases)
    {
        wxString opened;
        withModalDialog(open, [&](wxDialog& running) {
            pressKey("F1");
            if (theHelpManual().controller())
                opened = theHelpManual().controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
            running.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(theHelpManual().getTopic().utf8_string(), topic);
        EXPECT_THAT(opened.utf8_string(), testing::EndsWith(page)) << topic;
    }
}
} // namespace

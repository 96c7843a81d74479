/*
 * Exercises the channels' display settings, their alarms and the log diagnostics in a running
 * application. Settings are changed through the dialog, directly or from the XML file, and must
 * then survive a restart, a renumbering of channels or a failed save. Alarms are observed through
 * the alarmsChanged event while application events are processed. Diagnostics are drawn into a
 * bitmap and judged by its pixels.
 */
#include "Common/ClientSettings.h"
#include "Common/Paths.h"
#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Model/Image/UberBuffer.h"
#include "Protocol/PacketBuilder.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Properties/LogChannelWindow2.h"

#include <wx/dcmemory.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
class ChannelProperties : public eApplicationTest
{
protected:
    // Looks the channel up on each call, so no reference is held across restartApplication.
    static eChannelDef& coolant() { return theLogMap->getChannelDef(channelNamed("sensors/clt")); }

    // Waits until that label has been shown in both of its colours.
    static bool blinks(const wxString& label)
    {
        std::set<bool> phases;
        // Displays count only if they show this label and no other. The subscription is declared
        // after phases and so ends before the set that its callback fills.
        const eSubscription watch = theCommManager->alarmsChanged.subscribe([&](const eAlarmDisplay& display) {
            if (display.labels == std::vector{label})
                phases.insert(display.whiteOnRed);
        });
        return processEventsUntil([&] { return phases.size() == 2; });
    }
};

using LogDiagnostics = eOfflineApplicationTest;
}

TEST_F(ChannelProperties, AnAlarmIsKeptOverARestartAndBlinksWhenExceeded)
{
    // The first function opens the modal dialog, the second works in it while it is open.
    withModalDialog([] { showChannelProperties(theMainFrame.get(), coolant().channelId); },
                    [](wxDialog& dialog) {
                        ePropertyGrid* grid = dynamic_cast<ePropertyWindow&>(dialog).grid();
                        wxPGProperty* value = grid->GetPropertyByLabel(" Alarm value");
                        EXPECT_FALSE(value->IsEnabled());
                        EXPECT_FALSE(grid->GetPropertyByLabel(" Gauge redline")->IsVisible());
                        // ChangePropertyValue acts like an edit by the user and sends the change
                        // event, which is what enables the value below.
                        grid->ChangePropertyValue(grid->GetPropertyByLabel(" Enable alarm"), true);
                        EXPECT_TRUE(value->IsEnabled());

                        // Passing true moves the focus into the editor, where the typed text has
                        // to go.
                        grid->SelectProperty(value, true);
                        typeText("104.5");
                        pressKey("Return");
                        // Return may have closed the dialog already.
                        if (dialog.IsModal())
                            dialog.Close();
                    });

    restartApplication();
    EXPECT_TRUE(coolant().alarmEnabled);
    // 104.5 has an exact float representation, so it can be compared for equality. The 105 driven
    // next lies just above it.
    EXPECT_EQ(coolant().alarmValue, 104.5f);
    device()->driveChannel(coolant().channelId, [](int64_t) { return 105; });
    EXPECT_TRUE(blinks(" Sensors Coolant temperature "));
}

TEST_F(ChannelProperties, AnAlarmFollowsAnElementToItsNewChannel)
{
    ASSERT_TRUE(addNumber("n_first") && addNumber("n_second"));
    eChannelDef& second = theLogMap->getChannelDef(channelNamed("n_second"));
    second.alarmEnabled = true;
    second.alarmCondition = eAlarmCondition::lower;
    second.alarmValue = 30000;
    // The alarm fields were set directly, so the list of channels with alarms has to be brought up
    // to date by hand.
    theLogChannelSettings->updateAlarmChannelsList();

    ePacketBuilder builder;
    // Removing the first element moves n_second to another channel, and its alarm has to move
    // along. The limit of 30000 with the lower condition keeps the alarm raised.
    ASSERT_TRUE(theAdapterRegistry->program().removeElements(0, 1, builder) && theUberBuffer->commitEdits(builder));
    EXPECT_TRUE(blinks(" n_second "));
}

TEST_F(ChannelProperties, TheFileGivesWhatParsesAndAFailedSaveIsTriedAgain)
{
    const eChannelDisplaySettings before = coolant().getDisplaySettings();
    const std::string original = "<x><channel id='gone'/><channel id='sensors/clt' min='abc' max='99,5' "
                                 "redline='12.3456' alarmCondition='3' color='7' filterSamples='20'/></x>";
    const wxString path = writeFile("VELLIX/logChannels.xml", original);
    // Makes sure that the loader will read the very file just written.
    ASSERT_EQ(path, userPath("logChannels.xml"));
    theLogChannelSettings->loadLogChannelsXml();

    // Starts from the old settings because min='abc' and color='7' must change nothing, and the
    // unknown channel must be skipped. The comma in '99,5' is accepted as a decimal point.
    eChannelDisplaySettings expected = before;
    expected.gaugeMax = 99.5f;
    expected.redline = 12.3456f;
    expected.alarmCondition = eAlarmCondition{3};
    expected.filterSamples = 20;
    EXPECT_EQ(coolant().getDisplaySettings(), expected);

    // Saving does nothing unless a change has been marked.
    theLogChannelSettings->markChanged();
    {
        const eFullDisk full{1000};
        theLogChannelSettings->saveLogChannelsXmlIfChanged();
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("could not be saved")));
    // The failed save must leave the earlier file as it was.
    EXPECT_EQ(readFile(path), original);

    // There is no second markChanged: the failed save has to leave the mark set, or nothing would
    // be written here.
    theLogChannelSettings->saveLogChannelsXmlIfChanged();
    const std::string saved = readFile(path);
    EXPECT_THAT(saved, HasSubstr(R"(<LogChannelsConfiuguration version="1.0">)"));
    // Numbers are saved with two decimals, so 12.3456 becomes 12.35.
    EXPECT_THAT(saved, HasSubstr(R"(max="99.50" redline="12.35" alarm="0.00" alarmEnabled="0" alarmCondition="3")"));
    EXPECT_THAT(saved, Not(testing::AnyOf(HasSubstr("placeholder"), HasSubstr(R"(id="zero")"))));
}

TEST_F(LogDiagnostics, AreDrawnOnlyWhenSwitchedOnAndTracedEveryFiveMinutes)
{
    const auto drawsInCorner = [] {
        wxBitmap bitmap{400, 300, 24};
        {
            // The inner block ends the device context, which releases the bitmap before it is
            // converted.
            wxMemoryDC dc{bitmap};
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            theLogDiagnostics->drawLogDiagnosticsIfEnabled(dc, {0, 0, 400, 300});
        }
        // The background is black, so any red near the lower right corner comes from the
        // diagnostics.
        return bitmap.ConvertToImage().GetRed(395, 295) != 0;
    };
    // 301 samples at 1 Hz put the log at 5 min 1 s, the time expected in the trace.
    appendLogSamples(channelNamed("engine/rpm"), eLogFrequency::hz1, std::vector(301, 900));

    openTraceFile(tempPath("trace.txt"));
    EXPECT_FALSE(drawsInCorner());
    theSettings->setSettingValue(eSetting::logShowDiagnosticInformation, 1);
    EXPECT_TRUE(drawsInCorner() && drawsInCorner());
    openTraceFile();
    // The whole file is compared: the call while switched off and the second drawing must add no
    // line of their own.
    EXPECT_EQ(readFile(tempPath("trace.txt")),
              "[0h 05m 01s]: MEM: 0.00 MB + 0.00 MB, 1 channels, 1 buffers, 1 pages\n");
}

TEST_F(LogDiagnostics, CountTheLiveFramesThatArrivedDamaged)
{
    theSettings->setSettingValue(eSetting::logShowDiagnosticInformation, 1);
    const auto picture = [] {
        wxBitmap bitmap{400, 300, 24};
        {
            wxMemoryDC dc{bitmap};
            dc.Clear();
            theLogDiagnostics->drawLogDiagnosticsIfEnabled(dc, {0, 0, 400, 300});
        }
        const wxImage image = bitmap.ConvertToImage();
        // Three colour bytes for each pixel, so two pictures can be compared as strings.
        return std::string(image.GetData(), image.GetData() + 400 * 300 * 3);
    };
    const std::string before = picture();

    eBytes frame(16);
    frame[0] = logPacket::dataFrame;
    // The low byte of the size, which is stored high byte first. Type and length fit the frame,
    // but the zeros elsewhere make it count as damaged.
    frame[logPacket::sizeOffset + 1] = 16;
    theCommThread->queuePacket(frame);
    // Empties the queue here and now, so the count can be read without waiting.
    theCommManager->liveLog().drainLogQueue();
    EXPECT_EQ(theCommManager->getDamagedLogFrames(), 1u);
    EXPECT_NE(picture(), before);
}

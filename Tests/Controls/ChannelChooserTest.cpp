#include "Model/Channels/LogMap.h"
#include "Model/Image/ChannelReference.h"
#include "Support/ModelTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Dialogs/ChooseChannelDialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>

using testing::ElementsAre;

namespace
{
class ChannelChooser : public eWindowed<eModelTest>
{
protected:
    const uint32_t rpm = theLogMap->findChannel("engine/rpm");

    // What the graph log's C gives after those keys; nothing when the chooser was left open or cancelled.
    std::optional<std::vector<uint32_t>> chooseChannels(const std::function<void(wxDialog&)>& use)
    {
        std::vector<uint32_t> chosen;
        bool accepted = false;
        withModalDialog([&] { accepted = eChooseChannelDialog::chooseChannels(nullptr, chosen); }, use);
        return accepted ? std::optional{chosen} : std::nullopt;
    }

    static wxListView& listOf(wxDialog& dialog) { return *findWindows<wxListView>(&dialog).at(0); }
};

TEST_F(ChannelChooser, EnterChoosesNothingUntilAChannelIsTypedOrCurrent)
{
    EXPECT_EQ(chooseChannels([](wxDialog& dialog) {
                  EXPECT_EQ(listOf(dialog).GetSelectedItemCount(), 0);
                  EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
                  pressKey("Return");
              }),
              std::nullopt);

    EXPECT_THAT(chooseChannels([](wxDialog&) {
                    typeText("engine/rpm");
                    pressKey("Return");
                }),
                testing::Optional(ElementsAre(rpm)));

    uint32_t chosen = 0;
    withModalDialog([&] { chosen = eChooseChannelDialog::chooseChannel(nullptr, rpm); },
                    [](wxDialog&) { pressKey("Return"); });
    EXPECT_EQ(chosen, rpm);
    withModalDialog([&] { chosen = eChooseChannelDialog::chooseChannel(nullptr, channelRef::undefined); },
                    [](wxDialog&) { pressKey("Return"); });
    EXPECT_EQ(chosen, channelRef::none);
}

TEST_F(ChannelChooser, AListOfChannelsOffersNoEmptyOne)
{
    chooseChannels([](wxDialog& dialog) {
        typeText("undefined");
        EXPECT_EQ(listOf(dialog).GetItemCount(), 0);
    });
    uint32_t chosen = 0;
    withModalDialog([&] { chosen = eChooseChannelDialog::chooseChannel(nullptr, channelRef::none); },
                    [](wxDialog&) {
                        typeText("undefined");
                        pressKey("Return");
                    });
    EXPECT_EQ(chosen, channelRef::undefined);
}

TEST_F(ChannelChooser, LongLabelsAreShownWholeAndInTheirTip)
{
    chooseChannels([](wxDialog& dialog) {
        typeText("communication can2 obd2 air coolant barometric high");
        wxListView& list = listOf(dialog);
        ASSERT_EQ(list.GetItemCount(), 1);
        const wxString label = list.GetItemText(0, 0);
        EXPECT_GT(list.GetColumnWidth(0), list.GetTextExtent(label).x);
        EXPECT_GT(list.GetColumnWidth(2), list.GetTextExtent(list.GetItemText(0, 2)).x);
        EXPECT_LE(dialog.GetSize().x, wxGetDisplaySize().x);

        // The rows are the list's child that is not the row of headings.
        wxRect row;
        list.GetItemRect(0, row);
        for (wxWindow* child : list.GetChildren())
        {
            wxMouseEvent motion{wxEVT_MOTION};
            motion.SetPosition(row.GetPosition() + wxSize{4, 2} - child->GetPosition());
            motion.SetEventObject(child);
            child->ProcessWindowEvent(motion);
        }
        std::vector<wxString> tips;
        for (wxWindow* child : list.GetChildren())
            tips.push_back(child->GetToolTipText());
        EXPECT_THAT(tips, testing::Contains(label + "\n" + list.GetItemText(0, 2)));
    });
}

// Enter takes the first row: a channel named by the typed words before one that only holds them, words at the starts
// of words before words inside, the sensors and the engine before the flags and the streams. The first case is the
// README's tour.
TEST_F(ChannelChooser, EnterTakesTheChannelThatTheWordsName)
{
    const struct
    {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"coolant temp", "sensors/clt"}, // Not the stream's error flag of the same name.
        {"engine rpm", "engine/rpm"},    // Not the cut request "Engine Cut requests RPM limiter".
        {"rpm", "engine/rpm"},           // Before "Drivetrain Gearbox RPM matching ...".
        {"map", "sensors/map"},          // By its stored name.
        {"lambda", "sensors/lambda1"},   // Before "Communication CAN2 OBD2 lambda faults".
        {"oolant temp", "sensors/clt"},  // Inside words, the sensor still before the flags.
        {"speed, rpm", "engine/rpm"},    // The nearer of the alternatives.
    };
    for (const auto& [typed, chosen] : cases)
    {
        SCOPED_TRACE(typed);
        EXPECT_THAT(chooseChannels([&](wxDialog&) {
                        typeText(typed);
                        pressKey("Return");
                    }),
                    testing::Optional(ElementsAre(theLogMap->findChannel(chosen))));
    }

    // The stream's flag is still offered, below.
    chooseChannels([](wxDialog& dialog) {
        typeText("coolant temp");
        wxListView& list = listOf(dialog);
        EXPECT_EQ(list.GetItemText(0, 0), "Sensors Coolant temperature");
        std::vector<wxString> labels;
        for (int row = 0; row < list.GetItemCount(); ++row)
            labels.push_back(list.GetItemText(row, 0));
        EXPECT_THAT(labels, testing::Contains("Communication Dravik stream Error flags Coolant temperature"));
    });
}
} // namespace

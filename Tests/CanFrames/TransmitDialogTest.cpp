#include "UI/CanFrames/TransmitDialog.h"
#include "Elements/DialogUser.h"
#include "Model/CanFrames/TransmitFrame.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Support/ConnectedTest.h"
#include "Support/TestElements.h"
#include "Support/Windows/ScrollBars.h"
#include "UI/CanFrames/TransmitChannelDialog.h"

#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class TransmitDialog : public eWindowed<eConnectedTest>
{
protected:
    TransmitDialog() { theAdapterRegistry->registerEditor("eCanbusTransmitFrame", editTransmitFrame); }

    eCanbusTransmitAdapter& frames = theAdapterRegistry->transmitFrames();
};

eCanbusTransmitDialog& transmitDialog(wxDialog& dialog)
{
    return dynamic_cast<eCanbusTransmitDialog&>(dialog);
}

void fillSlot(wxDialog& dialog, int slot, const wxString& format, const std::string& channel)
{
    const wxString label = wxString::Format("Channel #%i:", slot);
    choose(dialog, label, format);
    focusWindow(controlAfter(dialog, label)->GetNextSibling());
    pressKey("ctrl+a");
    typeText(channel);
}

void fillId(wxDialog& dialog, const std::string& hex)
{
    focusWindow(controlAfter(dialog, "ID (hex):"));
    pressKey("ctrl+a");
    typeText(hex);
}

wxString attribute(const wxXmlNode* node, const char* name)
{
    return node->GetAttribute(name, "(none)");
}
}

TEST_F(TransmitDialog, TheChecksNameWhatIsWrongAndKeepTheDialogOpen)
{
    for (const char* name : {"tx_a", "tx_b", "tx_c", "tx_d"})
        ASSERT_TRUE(addTransmitFrame(name, 0x200, {}, 100));
    ASSERT_TRUE(addTransmitFrame("tx_e", 0x201, {}, 50));
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        fillId(dialog, "12");
                        clickOk(dialog);
                        EXPECT_TRUE(dialog.IsModal());
                        choose(dialog, "CANbus:", "CAN2");
                        fillIn(dialog, "Frequency [Hz]:", "51");
                        clickOk(dialog);
                        EXPECT_FALSE(dialog.IsModal());
                    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("ID=0x12 on CAN1 is used internally by PC<=>device "
                                                               "communication.")));
    ASSERT_EQ(frames.count(), 6);
    EXPECT_EQ(frames.canId(5), 0x12u);
    EXPECT_EQ(frames.canBus(5), 1);
    EXPECT_TRUE(tickUntil([&] { return deviceHoldsImage(); }));

    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        fillId(dialog, "300");
                        fillIn(dialog, "Frequency [Hz]:", "51");
                        fillIn(dialog, " DLC:", "3");
                        fillSlot(dialog, 0, "16-bit unsigned", "engine/rpm");
                        fillSlot(dialog, 1, "16-bit unsigned", "sensors/lambda1");
                        // A slot that starts inside the frame but ends beyond it is marked.
                        EXPECT_EQ(transmitDialog(dialog).slotLabel(1)->GetForegroundColour(), wxColour(255, 0, 0));
                        EXPECT_NE(transmitDialog(dialog).slotLabel(0)->GetForegroundColour(), wxColour(255, 0, 0));
                        clickOk(dialog);
                        fillIn(dialog, " DLC:", "4");
                        EXPECT_NE(transmitDialog(dialog).slotLabel(1)->GetForegroundColour(), wxColour(255, 0, 0));
                        clickOk(dialog);
                        EXPECT_TRUE(dialog.IsModal());
                        fillIn(dialog, "Frequency [Hz]:", "50");
                        clickOk(dialog);
                        EXPECT_FALSE(dialog.IsModal());
                    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("No space in CAN frame for channel 'sensors/lambda1'.",
                                                     "Too many frames exported to CAN1: 501 (500 frames maximum)."));
    EXPECT_EQ(frames.count(), 7);
}

TEST_F(TransmitDialog, ACustomFormatIsKeptPerSlotAndCancelInItsDialogMeansEightBits)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        fillId(dialog, "100");
                        withModalDialog([&] { choose(dialog, "Channel #0:", "(custom)"); },
                                        [](wxDialog& format) {
                                            fillIn(format, "Bit count:", "12");
                                            choose(format, "Signess:", "Signed");
                                            EXPECT_EQ(dynamic_cast<eCanbusTransmitChannelDialog&>(format).getFormat(),
                                                      0x2B);
                                            clickOk(format);
                                        });
                        EXPECT_EQ(transmitDialog(dialog).formatChoice(0)->GetStringSelection(), "12-bit signed");
                        choose(dialog, "Channel #0:", "8-bit signed");
                        choose(dialog, "Channel #0:", "12-bit signed");
                        EXPECT_EQ(transmitDialog(dialog).settings().slots[0].format, 0x2B);

                        withModalDialog([&] { choose(dialog, "Channel #1:", "(custom)"); },
                                        [](wxDialog& format) { click(format.FindWindow(wxID_CANCEL)); });
                        EXPECT_EQ(transmitDialog(dialog).formatChoice(1)->GetStringSelection(), "8-bit unsigned");
                        clickOk(dialog);
                    });
    ASSERT_EQ(frames.count(), 1);
    withModalDialog([&] { frames.onEdit(0); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(transmitDialog(dialog).formatChoice(0)->GetStringSelection(), "12-bit signed");
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
}

TEST_F(TransmitDialog, SaveCanxWritesTheFrameAsOneToReceive)
{
    const wxString path = tempPath("engine.canx");
    prompter.files.push_back(path);
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        fillIn(dialog, "Name:", "tx_engine");
                        fillId(dialog, "123");
                        choose(dialog, "Endian:", "little");
                        fillSlot(dialog, 0, "8-bit unsigned", "engine/rpm");
                        fillSlot(dialog, 1, "16-bit signed", "sensors/lambda1");
                        fillSlot(dialog, 2, "32-bit unsigned", "sensors/map");
                        click(buttonOf(dialog, "Save .CANX File"));
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
    EXPECT_EQ(frames.count(), 0);
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    EXPECT_EQ(prompter.fileRequests[0].name, "tx_engine");
    // The file dialog opens in the user's CANX folder, which is made for it.
    EXPECT_TRUE(wxDirExists(prompter.fileRequests[0].folder)) << prompter.fileRequests[0].folder;
    EXPECT_TRUE(prompter.fileRequests[0].folder.EndsWith(wxFileName{"CANX", "USER"}.GetFullPath()));

    wxXmlDocument document;
    ASSERT_TRUE(document.Load(path));
    ASSERT_EQ(document.GetRoot()->GetName(), "CANbuseXport");
    const wxXmlNode* message = document.GetRoot()->GetChildren();
    while (message && message->GetType() != wxXML_ELEMENT_NODE)
        message = message->GetNext();
    ASSERT_TRUE(message);
    EXPECT_EQ(attribute(message, "id"), "rx_engine");
    EXPECT_EQ(attribute(message, "canbusID"), "123");
    EXPECT_EQ(attribute(message, "ext"), "0");
    std::vector<std::string> channels;
    for (const wxXmlNode* frame = message->GetChildren(); frame; frame = frame->GetNext())
    {
        for (const wxXmlNode* channel = frame->GetChildren(); channel; channel = channel->GetNext())
        {
            if (channel->GetType() == wxXML_ELEMENT_NODE)
                channels.push_back(
                    (attribute(channel, "type") + " at " + attribute(channel, "byteOffset")).utf8_string());
        }
    }
    EXPECT_THAT(channels, ElementsAre("u8 at 0", "s16-le at 1", "u32-le at 3"));
}

TEST_F(TransmitDialog, CtrlEnterRunsTheChecksAndStoresLikeOk)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        fillId(dialog, "12");
                        pressKey("ctrl+Return");
                        EXPECT_TRUE(dialog.IsModal());
                        fillId(dialog, "345");
                        fillIn(dialog, "Frequency [Hz]:", "20");
                        pressKey("ctrl+Return");
                        EXPECT_FALSE(dialog.IsModal());
                    });
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("ID=0x12 on CAN1 is used internally")));
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(frames.canId(0), 0x345u);
}

TEST_F(TransmitDialog, OnAScaledScreenAScrollBarShowsTheRowsBelow)
{
    const eSmallerWorkArea scaledScreen{960, 540};
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& dialog) {
                        auto* body = findWindows<wxScrolledWindow>(&dialog).at(0);
                        EXPECT_TRUE(showsScrollBar(body, wxVERTICAL, "the frame's rows"));
                        dialog.EndModal(wxID_CANCEL);
                    });
}

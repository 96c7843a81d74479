#include "SmallDevice/StreamHtml.h"
#include "SmallDevice/Device.h"

#include "Simulator/SmallDeviceDescriptors.h"
#include "Support/Sandbox.h"

#include <gmock/gmock.h>
#include <wx/filename.h>
#include <wx/utils.h>

using namespace SmallDevice;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// One channel row as the page writes it.
std::string row(const std::vector<std::string>& cells)
{
    std::string out = "<TR VALIGN=TOP>\n";
    for (const std::string& cell : cells)
        out += "<TD><P><FONT size=\"2\">" + cell + "</FONT></P></TD>\n";
    return out + "</TR>\n";
}

std::string frameRow(const std::string& text)
{
    return "<TR VALIGN=TOP>\n<TD COLSPAN=9 VALIGN=TOP BGCOLOR=\"#CCCCCC\"><P><FONT size=\"2\"><B>" + text +
           "</B></FONT></P></TD>\n</TR>\n";
}

constexpr uint8_t little = streamLittleEndianBit;

eSimDescriptorBuilder streamDevice()
{
    eSimDescriptorBuilder b;
    b.variable({.text = "Mode", .offset = 0});
    b.enumItem(0, "Off").enumItem(1, "<Boost> & more").endEnum();
    // Frame 1 comes first in the descriptor, and is written after frame 0.
    // The descriptor's plain ASCII, which the page writes as the screen shows it.
    b.streamItem({.text = "Temp\ndegC", .frame = 1, .divider = 10, .offset = -40});
    b.streamItem({.text = "Speed\nkm/h", .byteInFrame = 2, .type = u16Type, .slotByte = little});
    b.streamItem({.text = "Flag", .byteInFrame = 3, .bitCount = 1, .bitPosition = 5});
    b.streamItem({.text = "Temp", .byteInFrame = 1, .frame = 1, .offset = -40});
    b.streamItem({.text = "<b>&", .byteInFrame = 4, .type = s8Type});
    b.streamItem({.text = "Wide", .byteInFrame = 4, .frame = 2, .type = s32Type, .multiplier = 2});
    b.streamItem({.text = "Mode", .byteInFrame = 5, .type = u8Type | enumeratedTypeBit, .detail = 0});
    b.streamItem({.text = "Hidden", .byteInFrame = 6, .rule = 3});
    b.streamItem({.text = "Array", .byteInFrame = 7, .type = u8Type | arrayTypeBit});
    b.streamItem({.text = "Compound", .byteInFrame = 7, .slotByte = streamCompoundBit});
    b.streamItem({.text = "Unsent", .slotByte = 2});
    b.streamItem({.text = "Second", .type = u32Type, .slotByte = 1});
    b.bankSeparator();
    b.streamItem({.text = "OtherBank"});
    return b;
}

eTSStreamHtmlLayout layoutFor()
{
    eTSStreamHtmlLayout layout;
    layout.ruleResults.fill(1);
    layout.ruleResults[3] = 0;
    layout.slots[0] = {0x100, 0x10, "Out <id>"};
    layout.slots[1] = {static_cast<int32_t>(0x20000000u | 0x1ABCDE), 0, "Ext"};
    return layout;
}

class StreamHtml : public testing::Test
{
protected:
    eSandbox sandbox;
    eTSDevice device;
    wxString message;

    void SetUp() override { ASSERT_TRUE(device.setDescriptorBytes(streamDevice().build(), message)) << message; }
    std::string page() { return streamHtmlPage(*device.descriptor(), layoutFor()).page.utf8_string(); }
};

TEST_F(StreamHtml, DocumentsEveryChannelOfTheChosenBankFrameByFrame)
{
    const std::string html = page();
    const std::string frame0 = frameRow("Out &lt;id&gt;+0 (default: 0x110)");
    const std::string frame1 = frameRow("Out &lt;id&gt;+1 (default: 0x111)");
    const std::string frame2 = frameRow("Out &lt;id&gt;+2 (default: 0x112)");
    const std::string slot1 = frameRow("Ext+0 (default: 0x001ABCDE)");
    const size_t at0 = html.find(frame0), at1 = html.find(frame1), at2 = html.find(frame2), atSlot1 = html.find(slot1);
    ASSERT_NE(at0, std::string::npos);
    EXPECT_LT(at0, at1);
    EXPECT_LT(at1, at2);
    EXPECT_LT(at2, atSlot1);

    EXPECT_EQ(html.find(frame0 +
                        row({"2..3", "Speed", "16bit unsigned", "little", "0 &ndash; 65535", "1", "1", "0", "km/h"}) +
                        row({"3 (5)", "Flag", "1bit flag", "", "0 &ndash; 1", "1", "1", "0", ""}) +
                        row({"4", "&lt;b&gt;&amp;", "8bit signed", "", "-128 &ndash; 127", "1", "1", "0", ""}) +
                        row({"5", "Mode<SUP>1)</SUP>", "8bit unsigned", "", "enumeration", "1", "1", "0", ""})),
              at0);
    // Names that occur twice are numbered; an offset below zero stays below zero.
    EXPECT_EQ(html.find(frame1 +
                        row({"0", "Temp1", "8bit unsigned", "", "-40.0 &ndash; -14.5", "1", "10", "-40",
                             "\xC2\xB0"
                             "C"}) +
                        row({"1", "Temp2", "8bit unsigned", "", "-40 &ndash; 215", "1", "1", "-40", ""})),
              at1);
    EXPECT_EQ(html.find(frame2 + row({"4..7", "Wide", "32bit signed", "big", "-4294967296 &ndash; 4294967294", "2", "1",
                                      "0", ""})),
              at2);
    EXPECT_EQ(
        html.find(slot1 + row({"0..3", "Second", "32bit unsigned", "big", "0 &ndash; 4294967295", "1", "1", "0", ""})),
        atSlot1);
    for (const char* absent : {"Hidden", "Array", "Compound", "Unsent", "OtherBank"})
        EXPECT_THAT(html, Not(HasSubstr(absent)));

    EXPECT_THAT(html, HasSubstr("<BR>\n<BR>\n<SUP>1)</SUP> Values for channel: <B>Mode</B>\n"));
    EXPECT_THAT(html, HasSubstr(row({"0", "Off"}) + row({"1", "&lt;Boost&gt; &amp; more"}) + "</TABLE>\n"));
    EXPECT_THAT(html, HasSubstr("CONTENT=\"text/html; charset=utf-8\""));
}

TEST_F(StreamHtml, AStreamWithNothingCollectedHasTheHeaderRowAlone)
{
    eTSStreamHtmlLayout layout;
    const std::string html = streamHtmlPage(*device.descriptor(), layout).page.utf8_string();
    EXPECT_THAT(html, HasSubstr("<B>Unit</B></FONT></P></TD>\n</TR>\n</TABLE>\n</BODY>\n</HTML>\n"));
}

TEST(StreamHtmlRange, CutsTheZerosBothEndsHave)
{
    EXPECT_EQ(formatHtmlRange(0, 255), "0 &ndash; 255");
    EXPECT_EQ(formatHtmlRange(0.5, 1), "0.5 &ndash; 1.0");
    EXPECT_EQ(formatHtmlRange(0, 25.5), "0.0 &ndash; 25.5");
    EXPECT_EQ(formatHtmlRange(-1.25, 2.125), "-1.250 &ndash; 2.125");
}

TEST_F(StreamHtml, TheExportWritesThePageAndOpensIt)
{
    // The desktop's opener, as the program finds it on the path: it notes what it was asked to show.
    const wxString record = sandbox.tempPath("opened.txt");
    const wxString opener =
        sandbox.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.utf8_string() + "'\n");
    ASSERT_TRUE(wxFileName(opener).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", sandbox.tempPath("bin") + ":" + path);

    const wxString page = sandbox.tempPath("stream.html");
    EXPECT_TRUE(device.exportHtml(layoutFor(), page));
    EXPECT_THAT(sandbox.prompter.takeMessages(),
                ElementsAre("Arrays not supported.", "Compound Index not supported.\n"));
    const std::string written = eSandbox::readFile(page);
    EXPECT_THAT(written, HasSubstr("<HTML>\r\n<HEAD>\r\n"));
    EXPECT_THAT(written, HasSubstr("Temp1"));
    EXPECT_EQ(wxString::FromUTF8(eSandbox::readFile(record)), wxFileName::FileNameToURL(wxFileName(page)));

    wxRemoveFile(record);
    const wxString chosen = sandbox.tempPath("chosen.html");
    sandbox.prompter.files.push_back(chosen);
    EXPECT_EQ(exportStreamHtmlAs(device, layoutFor(), sandbox.tempPath("")), chosen);
    ASSERT_EQ(sandbox.prompter.fileRequests.size(), 1u);
    EXPECT_EQ(sandbox.prompter.fileRequests[0].title, "Save .HTML file");
    EXPECT_EQ(sandbox.prompter.fileRequests[0].wildcard, "HTML file (*.html)|*.html");
    EXPECT_THAT(eSandbox::readFile(chosen), HasSubstr("Temp1"));
    EXPECT_EQ(exportStreamHtmlAs(device, layoutFor(), {}), "") << "cancelled";
    sandbox.prompter.takeMessages();
    wxRemoveFile(record);
    const wxString nowhere = sandbox.tempPath("missing/folder/stream.html");
    EXPECT_FALSE(device.exportHtml(layoutFor(), nowhere));
    EXPECT_THAT(sandbox.prompter.takeMessages(),
                ElementsAre("Arrays not supported.", "Failed to create file '" + nowhere.utf8_string() + "'.",
                            "Compound Index not supported.\n"));
    EXPECT_FALSE(wxFileExists(record)) << "nothing is opened when the page was not written";
    wxSetEnv("PATH", path);
}
} // namespace

/*
 * Checks the keypad model with plain values: which keys a keypad type shows, the texts of a key's
 * cell, CAN identifiers, speed messages, the XML export, the key cap order and the rows for
 * editing a button. No state passes from one test to the next. Keypad types below 10 follow rules
 * of their own for grid, colours and identifiers, while the larger types tested here carry their
 * grid size in their decimal digits. Buttons often start out from latching() and are then changed
 * in place.
 */
#include "Model/Keypads/KeypadLayout.h"
#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Keypads/ButtonRows.h"
#include "Model/Keypads/KeyboardSettings.h"
#include "Support/Test.h"

#include <wx/sstream.h>
#include <wx/xml/xml.h>

using namespace keypad;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
const wxString dark = wxString(wchar_t{0x25A1});
const wxString lit = wxString(wchar_t{0x25A0});

// Spells an indicator row in plain characters so that expectations stay readable. A hash becomes
// the lit square and a dot the dark one; anything else is kept, so "#?" means a lit square and a
// question mark.
wxString leds(const char* pattern)
{
    wxString text;
    for (const char* c = pattern; *c; ++c)
        text += *c == '#' ? lit : *c == '.' ? dark : wxString(*c);
    return text;
}

// Makes a button of type 1 and leaves colours, image and channels at their defaults. Tests
// overwrite those or the type afterwards when they need another kind.
eButton latching(const wxString& name, uint8_t first, uint8_t last, uint8_t defaultState)
{
    eButton button;
    button.name = name;
    button.type = 1;
    button.firstState = first;
    button.lastState = last;
    button.defaultState = defaultState;
    return button;
}
} // namespace

TEST(KeypadGrid, MakerKeypadsShowTwoRowsAndTheBottomRowStartsAtKeySix)
{
    const eKeyGrid nine = keyGridOf(9);
    EXPECT_EQ(nine.columns, 6);
    EXPECT_EQ(nine.rows, 2);
    EXPECT_THAT(nine.keys, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    // Key numbers run through a full width of six, so the second row starts at 6 even when fewer
    // columns are shown. Type 1 has two columns and shows 0 and 1 above 6 and 7, skipping 2 to 5.
    EXPECT_THAT(keyGridOf(1).keys, ElementsAre(0, 1, 6, 7));
    EXPECT_THAT(keyGridOf(8).keys, ElementsAre(0, 1, 2, 3, 6, 7, 8, 9));
}

TEST(KeypadGrid, OtherMakersHaveTensAsColumnsAndUnitsAsRowsAndNeverMoreThanTwentyKeys)
{
    // The last two digits give the size and a hundreds digit is dropped: 234 makes 3 columns by 4
    // rows, 12 keys. Type 55 would need 25 keys but gets 20, while its columns and rows stay 5 by
    // 5. A zero digit, as in 10 or 100, leaves no keys.
    struct Case
    {
        uint8_t type;
        int columns, rows;
        size_t keys;
    } cases[] = {{234, 3, 4, 12}, {45, 4, 5, 20}, {254, 5, 4, 20}, {142, 4, 2, 8}, {10, 1, 0, 0},
                 {100, 0, 0, 0},  {55, 5, 5, 20}, {99, 9, 9, 20},  {255, 5, 5, 20}};
    for (const Case& c : cases)
    {
        const eKeyGrid grid = keyGridOf(c.type);
        EXPECT_EQ(grid.columns, c.columns) << int(c.type);
        EXPECT_EQ(grid.rows, c.rows) << int(c.type);
        EXPECT_EQ(grid.keys.size(), c.keys) << int(c.type);
    }
}

TEST(KeypadTexts, KeyLabelsButtonTypesAndColourLetters)
{
    EXPECT_EQ(keyLabel(0), "???");
    EXPECT_EQ(keyLabel(5), "left");
    EXPECT_EQ(keyLabel(52), "-");
    // The two tables treat numbers past their end differently: label 53 gives an empty text, while
    // button type 7 gives question marks. For 0 it is the other way round.
    EXPECT_EQ(keyLabel(53), "");
    EXPECT_EQ(buttonTypeText(0), "");
    EXPECT_EQ(buttonTypeText(6), "indicator3");
    EXPECT_EQ(buttonTypeText(7), "???");
    EXPECT_EQ(colourLetter(3), "R");
    EXPECT_EQ(colourLetter(7), "W");
    EXPECT_EQ(colourLetter(8), "?");
}

TEST(KeypadTexts, CellOfALatchingSwitchOnAMakerKeypad)
{
    eButton button = latching("k_button1", 1, 3, 2);
    // One letter is shown for each state, read from the front of the colours. The three states 1
    // to 3 take the entries 0, 1 and 3, giving N, G and R, and the fourth entry is left out.
    button.colours = {0, 1, 3, 0};
    const eCellTexts texts = cellTextsOf(button, 0, 9, 9);
    EXPECT_EQ(texts.type, "latching sw");
    EXPECT_EQ(texts.states, "1..3/2, color: NGR");

    // A colour without a letter becomes a question mark in its own place, so the letters after it
    // still line up with their states.
    button.colours = {9, 1, 3, 0};
    EXPECT_EQ(cellTextsOf(button, 0, 9, 9).states, "1..3/2, color: ?GR");
    EXPECT_EQ(cellTextsOf(button, 0, 234, 234).states, "1..3/2");
}

TEST(KeypadTexts, RadioButtonsSayOnlyWhetherTheyAreTheDefault)
{
    eButton radio = latching("r", 0, 1, 1);
    radio.type = 4;
    EXPECT_EQ(cellTextsOf(radio, 0, 234, 234).states, "default");
    radio.defaultState = 0;
    EXPECT_EQ(cellTextsOf(radio, 0, 234, 234).states, "");
    // The range is not printed for a radio button but still sets the number of letters: states 0
    // to 1 give two.
    EXPECT_EQ(cellTextsOf(radio, 0, 9, 9).states, "color: NN");
}

TEST(KeypadTexts, IndicatorRows)
{
    EXPECT_EQ(cellTextsOf(eButton{}, 5, 45, 45).indicator, leds("..."));
    EXPECT_EQ(cellTextsOf(latching("a", 0, 2, 0), 0, 45, 45).indicator, leds("#?"));
    EXPECT_EQ(cellTextsOf(latching("a", 0, 2, 0), 1, 45, 45).indicator, leds("??"));
    EXPECT_EQ(cellTextsOf(latching("a", 1, 2, 1), 5, 234, 234).indicator, leds("#.."));

    eButton indicator3 = latching("i", 1, 3, 1);
    indicator3.type = 6;
    // Type 6 has one square for each channel entry, lit where a channel is set, so the gap in the
    // middle must stay dark.
    indicator3.valueChannels = {17, noValueChannel, 18};
    EXPECT_EQ(cellTextsOf(indicator3, 0, 234, 234).indicator, leds("#.#"));
}

TEST(KeypadIds, NodeIdsAndIdentifiersGoBothWays)
{
    // Types 9 and 234 add the node to 0x180: node 21 is 0x15, which gives 0x195.
    EXPECT_EQ(keypadCanId(9, 21), 0x195u);
    EXPECT_EQ(keypadCanId(234, 10), 0x18Au);
    // Types 100 and 142 use slots 0x10 apart, from 0x506 for node 10 to 0x5F6 for node 25. A node
    // outside that range gets the nearest slot, so 9 lands on the first and 127 on the last.
    EXPECT_EQ(keypadCanId(142, 9), 0x506u);
    EXPECT_EQ(keypadCanId(142, 11), 0x516u);
    EXPECT_EQ(keypadCanId(100, 26), 0x5F6u);
    EXPECT_EQ(keypadCanId(142, 127), 0x5F6u);
    // The round trip stays within nodes 10 to 25, because beyond them several nodes share one slot
    // and the way back would be ambiguous.
    for (uint8_t type : {uint8_t{9}, uint8_t{100}, uint8_t{142}, uint8_t{200}, uint8_t{234}})
        for (int node : {10, 11, 17, 25})
            EXPECT_EQ(nodeIdOf(type, keypadCanId(type, node)), node) << int(type) << " " << node;
    // Identifiers outside the range give the nearest end instead of an error.
    EXPECT_EQ(nodeIdOf(9, 0x100), firstNodeId);
    EXPECT_EQ(nodeIdOf(9, 0x2FF), lastNodeId);
}

TEST(KeypadSpeed, TheWarningButtonAndItsMessage)
{
    // Bus 0 runs at 1 Mbps and bus 1 at 500 kbps. Buses count from 0 in the code and from 1 in the
    // messages, where they are CAN1 and CAN2.
    const eBusSpeeds speeds{1, "500 kbps"};
    EXPECT_TRUE(hasSpeedWarning(2, speeds.indexOf(0)));
    EXPECT_FALSE(hasSpeedWarning(2, speeds.indexOf(1)));
    EXPECT_FALSE(hasSpeedWarning(45, speeds.indexOf(0)));
    EXPECT_TRUE(hasSpeedWarning(142, speeds.indexOf(1)));
    EXPECT_FALSE(hasSpeedWarning(234, speeds.indexOf(1)));
    EXPECT_FALSE(hasSpeedWarning(234, speeds.indexOf(0)));

    const eSpeedMessage fourColours = speedMessage(2, 0, speeds);
    EXPECT_TRUE(fourColours.isWarning);
    EXPECT_EQ(fourColours.text, "Incompatible CANbus speed.\n\nHalvorn (3 colors) keyboard does NOT support CANbus "
                                "speed 1 Mbps,\nbut CAN1 uses 1 Mbps.");
    // For type 9 the 500 kbps is a default that may have been changed, so a different bus speed
    // gives a request to verify and not a warning.
    const eSpeedMessage sevenColours = speedMessage(9, 0, speeds);
    EXPECT_FALSE(sevenColours.isWarning);
    EXPECT_EQ(sevenColours.text, "Please verify CANbus speed.\n\nDefault CANbus speed of Halvorn keyboard is 500 "
                                 "kbps, but CAN1 uses 1 Mbps.");
    EXPECT_EQ(
        speedMessage(45, 1, speeds).text,
        "Incompatible CANbus speed.\n\nLife Racing keyboard requires CANbus speed 1 Mbps, but CAN2 uses 500 kbps.");
    EXPECT_TRUE(speedMessage(142, 1, speeds).text.Contains("MoTeC/RaceGrade"));
}

TEST(KeypadExport, MakerButtonsAreNibblesWithTheEvenColumnHigh)
{
    // Buttons without a name are left out of the export. Button 7 has a name but no type or
    // states, and is still written, with the range 0..0.
    std::vector<eButton> buttons(20);
    buttons[0] = latching("k_button1", 1, 3, 2);
    buttons[1] = latching("k_button2", 0, 1, 0);
    buttons[6] = latching("k_button3", 0, 2, 0);
    buttons[7].name = "named_but_typeless";
    buttons[11] = latching("k_button4", 0, 3, 0);
    const eCanxDocument document = keyboardCanxDocument("kb_pad", 9, {true, 1, 0x309, 20}, buttons);

    wxStringOutputStream out;
    // Saving and parsing again lets the checks see what a reader of the written text gets, not the
    // objects in memory.
    ASSERT_TRUE(canxToXml(document)->Save(out, 2));
    wxStringInputStream in(out.GetString());
    wxXmlDocument xml(in);
    const wxXmlNode* mob = xml.GetRoot()->GetChildren();
    EXPECT_EQ(mob->GetAttribute("id"), "kb_pad");
    EXPECT_EQ(mob->GetAttribute("canbusID"), "309");
    EXPECT_EQ(mob->GetAttribute("canbusIF"), "2");
    const wxXmlNode* frame = mob->GetChildren();
    EXPECT_EQ(frame->GetAttribute("frequency"), "20");
    EXPECT_EQ(frame->GetAttribute("id"), "keyboard");

    // What a reader of the file takes from each channel, by the file's own bit rule.
    std::vector<std::tuple<wxString, int, int, wxString>> read;
    // Differs for each channel and is never 0, which is what the rest of the frame holds, so
    // reading the wrong half of a byte shows up. Five channels keep it within four bits.
    int value = 1;
    for (const wxXmlNode* channel = frame->GetChildren(); channel; channel = channel->GetNext(), ++value)
    {
        const eCanValueType& type = findCanValueType(channel->GetAttribute("type").utf8_string());
        const int byteOffset = wxAtoi(channel->GetAttribute("byteOffset"));
        const int bitPosition = wxAtoi(channel->GetAttribute("bitPosition"));
        const int bitCount = wxAtoi(channel->GetAttribute("bitCount"));
        EXPECT_EQ(bitCount, 4);
        read.emplace_back(channel->GetAttribute("id"), byteOffset, bitPosition,
                          channel->GetAttribute("min") + ".." + channel->GetAttribute("max"));
        // Each button's nibble, written where the file says, reads back alone.
        eCanData frameBytes{};
        frameBytes[byteOffset] = static_cast<uint8_t>(value << bitPosition);
        EXPECT_EQ(readCanValue(frameBytes, type, byteOffset, bitPosition, bitCount), static_cast<uint32_t>(value));
        // The start bit counts up from the last byte: byte 3, bit 4 gives (7 - 3) * 8 + 4 = 36.
        EXPECT_EQ(canStartBit(type, byteOffset, bitPosition), (7 - byteOffset) * 8 + bitPosition);
    }
    // Two keys share a byte, so half the key index is the byte offset and an even index takes the
    // upper four bits. Key 6 gives byte 3, bit 4; key 11 gives byte 5, bit 0.
    EXPECT_THAT(read, ElementsAre(std::tuple{"k_button1", 0, 4, "1..3"}, std::tuple{"k_button2", 0, 0, "0..1"},
                                  std::tuple{"k_button3", 3, 4, "0..2"}, std::tuple{"named_but_typeless", 3, 0, "0..0"},
                                  std::tuple{"k_button4", 5, 0, "0..3"}));
}

TEST(KeypadExport, OtherMakersExportOnlyTheFirstSixteenButtons)
{
    // Sixteen buttons of four bits fill the eight bytes of a frame, which leaves no room for the
    // last four of these twenty.
    std::vector<eButton> buttons;
    for (int i = 0; i < 20; ++i)
        buttons.push_back(latching(wxString::Format("b%i", i), 0, 1, 0));
    const eCanxDocument document = keyboardCanxDocument("kb", 45, {}, buttons);
    const auto& channels = document.messages.at(0).frames.at(0).channels;
    ASSERT_EQ(channels.size(), 16u);
    EXPECT_EQ(channels[15].id, "b15");
    EXPECT_EQ(channels[15].byteOffset, 7);
    EXPECT_EQ(channels[15].bitPosition, 0);
    EXPECT_EQ(channels[14].bitPosition, 4);
}

TEST(KeypadOrder, KeyCapsAreCountedByCodeInCodeOrder)
{
    // Type 1 shows the keys 0, 1, 6 and 7, which end up with the codes 10007, 16, 16 and 3. Codes
    // are ordered as numbers; ordered as text, 10007 would come before 16.
    std::vector<eButton> buttons(20);
    for (eButton& button : buttons)
        button.image = 16;
    buttons[0].image = 10007;
    buttons[7].image = 3;
    buttons[2].image = 3; // Not on a two-column keypad.
    const wxString text = keyCapOrderText(1, buttons, [](uint16_t code) { return wxString::Format("#%u", code); });
    const wxString line = wxString('=', 60) + "\n";
    EXPECT_EQ(text, line + "1 x #3\n2 x #16\n1 x #10007\n" + line);
}

TEST(ButtonRows, NonLatchingSwitchHasTwoStatesFromZero)
{
    // A switch of type 2 gets the states 0 and 1 whatever is passed in: the range 1..3 is replaced
    // and the default 3 comes down to 1.
    const eButtonRows rows = buttonRowsOf(2, 1, 3, 3, 0, 2);
    EXPECT_EQ(rows.firstState, 0);
    EXPECT_TRUE(rows.firstStateReadOnly);
    EXPECT_EQ(rows.lastState, 1);
    EXPECT_EQ(rows.defaultState, 1);
    EXPECT_THAT(rows.showColour, ElementsAre(true, true, false, false));
    EXPECT_EQ(rows.colourLabels[0], "s0.color");
    EXPECT_EQ(rows.colourLabels[1], "s1.color");
    EXPECT_EQ(rows.colourChoices, 4u);
    EXPECT_EQ(rows.buttonTypeChoices, 6u);
}

TEST(ButtonRows, LatchingSwitchShowsItsStatesColoursAndChannels)
{
    // The default 9 is pulled back to the last state. At most four states are possible, so the
    // last one can reach the first plus 3.
    const eButtonRows rows = buttonRowsOf(1, 0, 3, 9, 0, 9);
    EXPECT_EQ(rows.lastState, 3);
    EXPECT_EQ(rows.defaultState, 3);
    EXPECT_FALSE(rows.colourChoices);
    EXPECT_THAT(rows.showColour, ElementsAre(true, true, true, true));
    EXPECT_THAT(rows.showSetChannel, ElementsAre(true, true, true, true));
    EXPECT_EQ(rows.setChannelLabels[3], "s3.setChannel");
    EXPECT_EQ(rows.lastStateMax, 3);
    EXPECT_EQ(rows.defaultStateMax, 3);

    EXPECT_EQ(buttonRowsOf(1, 2, 1, 0, 0, 9).lastState, 3); // last = first - 1: two states
    EXPECT_EQ(buttonRowsOf(1, 2, 0, 0, 0, 9).lastState, 5); // further below: the most
    EXPECT_EQ(buttonRowsOf(2, 2, 0, 0, 0, 9).lastState, 1);
    EXPECT_THAT(buttonRowsOf(1, 0, 3, 0, 0, 234).showColour, ElementsAre(false, false, false, false));
    EXPECT_FALSE(buttonRowsOf(1, 0, 3, 0, 0, 142).buttonTypeChoices);
}

TEST(ButtonRows, IndicatorsShowTheirSetValueRows)
{
    // Type 0 hides the state rows, yet the default is still limited to the last state, from 7 to
    // 3.
    const eButtonRows none = buttonRowsOf(0, 1, 3, 7, 0, 9);
    EXPECT_FALSE(none.showFirstState || none.showLastState || none.showDefaultState);
    EXPECT_THAT(none.showColour, ElementsAre(false, false, false, false));
    EXPECT_EQ(none.defaultState, 3);

    const eButtonRows indicator = buttonRowsOf(5, 0, 1, 0, 0, 9);
    EXPECT_FALSE(indicator.showDefaultState);
    EXPECT_TRUE(indicator.showValueOperation);
    EXPECT_THAT(indicator.showValueChannel, ElementsAre(true, false, false, false));
    // The fifth argument decides how many channels are offered: 0 gives one, 1 gives all four.
    EXPECT_THAT(buttonRowsOf(5, 0, 1, 0, 1, 9).showValueChannel, ElementsAre(true, true, true, true));
    EXPECT_FALSE(indicator.valueChannelLabels);

    const eButtonRows three = buttonRowsOf(6, 0, 1, 0, 0, 234);
    EXPECT_FALSE(three.showFirstState);
    EXPECT_THAT(three.showValueChannel, ElementsAre(true, true, true, false));
    ASSERT_TRUE(three.valueChannelLabels);
    EXPECT_EQ((*three.valueChannelLabels)[2], "LED#3 channel");
}

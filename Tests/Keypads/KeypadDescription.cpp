/*
 * Makes a project description with keypad support inside the sandbox and loads it as the firmware
 * configuration. Three XML fragments are spliced into the description read from the data folder,
 * each just before the closing tag of its section. They build on each other by name: the scopes
 * use a structure, and the structures use the value lists. The log description goes along
 * unchanged.
 */
#include "KeypadDescription.h"

#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"

namespace
{
// The type attributes below refer to these lists by name, and the emulator tests pick sizes by
// their exact text, so a renamed entry breaks them. A value is not a position in the list: the
// seventh size has index 6 but value 142.
constexpr std::string_view paramLists = R"xml(
    <paramlist name="eKeyboardSize">
      <item value="1" name="2x2 Halvorn (7 colors)"/>
      <item value="3" name="3x2 Halvorn (7 colors)"/>
      <item value="8" name="4x2 Halvorn (7 colors)"/>
      <item value="6" name="6x2 Halvorn (3 colors)"/>
      <item value="9" name="6x2 Halvorn (7 colors)"/>
      <item value="45" name="Life Racing Keyboard"/>
      <item value="142" name="RaceGrade/MoTeC 4x2"/>
      <item value="153" name="RaceGrade/MoTeC 5x3"/>
      <item value="224" name="Grayhill 2x4"/>
      <item value="234" name="Grayhill 3x4"/>
      <item value="242" name="Grayhill 4x2"/>
      <item value="253" name="Grayhill 5x3"/>
      <item value="254" name="Grayhill 5x4"/>
    </paramlist>
    <paramlist name="eKeyboardButtonType">
      <item value="0" name="none"/>
      <item value="1" name="latching switch"/>
      <item value="2" name="non-latching switch"/>
      <item value="3" name="radio group"/>
      <item value="4" name="radio"/>
      <item value="5" name="indicator"/>
      <item value="6" name="indicator3"/>
    </paramlist>
    <paramlist name="eKeyboardColor">
      <item value="0" name="none"/>
      <item value="1" name="green"/>
      <item value="2" name="orange"/>
      <item value="3" name="red"/>
      <item value="4" name="blue"/>
      <item value="5" name="cyan"/>
      <item value="6" name="violet"/>
      <item value="7" name="white"/>
    </paramlist>
    <paramlist name="eCanSpeed">
      <item value="0" name="1 Mbps"/>
      <item value="1" name="500 kbps"/>
      <item value="2" name="250 kbps"/>
    </paramlist>
)xml";

// Defaults are raw values, not positions or texts: keyboardSize 9 is the 6x2 entry with 7 colors.
// The identifiers stop at 2047, which is 0x7FF, the highest 11-bit CAN identifier. A button's
// states may run up to 15, but only states 0 to 3 have a color and a setChannel field of their
// own.
constexpr std::string_view structs = R"xml(
    <struct id="eCanbusKeyboard" name="CAN keyboard">
      <variable id="keyboardSize" name="Size" type="eKeyboardSize" default="9"/>
      <variable id="canbusID" name="CAN identifier" type="u16" radix="16" max="2047" default="0x195"/>
      <variable id="canifChannel" name="CAN bus" type="u8" max="1"/>
      <variable id="showOpenCeremony" name="Opening show" type="bool"/>
      <variable id="exportEnabled" name="Export" type="bool" default="1"/>
      <variable id="exportCanbusID" name="Export identifier" type="u16" radix="16" max="2047" default="0x309"/>
      <variable id="exportCanifChannel" name="Export bus" type="u8" max="1"/>
      <variable id="exportFrequency" name="Export frequency" type="u8" unit="Hz" min="1" max="100" default="10"/>
      <variable id="backLightColor" name="Backlight" type="eKeyboardColor"/>
      <variable id="alternativeBackLightColor" name="Alternative backlight" type="eKeyboardColor"/>
      <variable id="backLightBrightness" name="Backlight brightness" type="u8" default="100"/>
      <variable id="alternativeBackLightBrightness" name="Alternative brightness" type="u8" default="100"/>
    </struct>
    <struct id="eCanbusKeyboardButton" name="Keyboard button">
      <variable id="name" name="Name" type="string32"/>
      <variable id="image" name="Image" type="u16" max="65535" default="16"/>
      <variable id="buttonType" name="Button type" type="eKeyboardButtonType"/>
      <variable id="firstState" name="First state" type="u8" max="15"/>
      <variable id="lastState" name="Last state" type="u8" max="15" default="1"/>
      <variable id="defaultState" name="Default state" type="u8" max="15"/>
      <variable id="color0" name="s0.color" type="eKeyboardColor"/>
      <variable id="color1" name="s1.color" type="eKeyboardColor"/>
      <variable id="color2" name="s2.color" type="eKeyboardColor"/>
      <variable id="color3" name="s3.color" type="eKeyboardColor"/>
      <variable id="setChannel0" name="s0.setChannel" type="channel"/>
      <variable id="setChannel1" name="s1.setChannel" type="channel"/>
      <variable id="setChannel2" name="s2.setChannel" type="channel"/>
      <variable id="setChannel3" name="s3.setChannel" type="channel"/>
      <variable id="setValueOperation" name="Set value operation" type="u8" max="1"/>
      <variable id="setValueChannel1" name="Set value channel 1" type="channel"/>
      <variable id="setValueChannel2" name="Set value channel 2" type="channel"/>
      <variable id="setValueChannel3" name="Set value channel 3" type="channel"/>
      <variable id="setValueChannel4" name="Set value channel 4" type="channel"/>
    </struct>
)xml";

// The buttons form one array of 24 records, not one array for each keyboard. The default CAN2
// speed of 1 means 500 kbps in eCanSpeed.
constexpr std::string_view scopes = R"xml(
    <scope id="general" name="General">
      <variable id="speedCAN2" name="CAN2 speed" type="eCanSpeed" default="1"/>
      <variable id="terminatorCAN2" name="CAN2 terminator" type="bool" default="1"/>
    </scope>
    <scope id="elements" name="Keyboards">
      <variable id="canbusKeyboardsButtons" name="Button $" type="eCanbusKeyboardButton" count="24"/>
    </scope>
)xml";
} // namespace

// Both fixtures call this before plugIn and connectClient, so that the client already works with
// the extended description when it connects.
void loadKeypadDescription(const eSandbox& sandbox)
{
    // The same number picks the files to read, names the files to write and goes to the loader, so
    // the three have to agree.
    constexpr int version = 90;
    // The edits are made to a string in memory; the file in the data folder stays as it is.
    std::string project = eSandbox::readFile(projectDescriptionPath(getDataFolder(), version));
    // Each position is searched for afresh, because an insertion moves the text behind it. If a
    // closing tag is absent, find gives npos and insert throws std::out_of_range, so a base
    // description of another shape stops the test here.
    project.insert(project.find("</paramlists>"), paramLists);
    project.insert(project.find("</structures>"), structs);
    project.insert(project.find("</configuration>"), scopes);
    sandbox.writeFile(projectDescriptionPath("keypads", version), project);
    sandbox.writeFile(logDescriptionPath("keypads", version),
                      eSandbox::readFile(logDescriptionPath(getDataFolder(), version)));
    // Reads the folder filled above, so both descriptions have to be written first.
    loadFirmwareConfiguration({sandbox.tempPath("keypads")}, version);
}

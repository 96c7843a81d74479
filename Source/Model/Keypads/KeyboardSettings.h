// The keyboard editor's rules that need no window: the keypad's CAN identifier from its node id and back, the bus
// speed that a keypad expects, the CANX file of the keyboard's export frame and the list of key caps to order.
#pragma once

#include "Model/CanFiles/CanxDocument.h"
#include "Model/Keypads/KeypadLayout.h"

#include <functional>
#include <span>

namespace keypad
{
constexpr int firstNodeId = 1;
constexpr int lastNodeId = 127;
constexpr int makerDefaultNodeId = 21;
constexpr int thirdPartyDefaultNodeId = 10;
constexpr uint32_t canOpenBaseId = 0x180;
constexpr uint32_t raceGradeBaseId = 0x506;
constexpr uint32_t lifeRacingIds[] = {0x741, 0x751}; // The identifier choice of type 45.
constexpr uint8_t lifeRacingChoiceType = 45;

// The identifier that a keypad of this type has at this node id: 0x506 + 16 x (node - 10) for types 100 to 200,
// held to 0x506..0x5F6, else 0x180 + node.
uint32_t keypadCanId(uint8_t type, int nodeId);
// The node id that gives this identifier, within 1..127.
int nodeIdOf(uint8_t type, uint32_t canId);

// CAN1 always runs at speed index 0 ("1 Mbps"); index 1 is 500 kbps.
struct eBusSpeeds
{
    int can2Index = 1;
    wxString can2Text = "500 kbps";

    int indexOf(int bus) const { return bus == 0 ? 0 : can2Index; }
    wxString textOf(int bus) const { return bus == 0 ? wxString{"1 Mbps"} : can2Text; }
};

// Whether the "i" button warns about the bus: the maker's keypads want index 1, Life Racing and MoTeC/RaceGrade 0;
// Grayhill is never warned about.
bool hasSpeedWarning(uint8_t type, int speedIndex);

struct eSpeedMessage
{
    wxString text;
    bool isWarning = false; // Otherwise information.
};
eSpeedMessage speedMessage(uint8_t type, int bus, const eBusSpeeds& speeds);

// What the keyboard exports as one CAN frame.
struct eExportSettings
{
    bool enabled = true;
    int bus = 0; // 0 CAN1, 1 CAN2
    uint16_t canId = 0;
    int frequency = 10;
};

// The export frame of a keyboard of type `type` named `name`, with its buttons by index (up to 20): four bits a
// button, the even column in the high nibble. Unused buttons are left out; buttons 16 to 19 do not fit.
eCanxDocument keyboardCanxDocument(const wxString& name, uint8_t type, const eExportSettings& settings,
                                   std::span<const eButton> buttons);

// The key caps of a maker keypad for an order: "%i x %s" a distinct image code, in code order, between two lines of
// "=". `codeText` names a code as the palette does.
wxString keyCapOrderText(uint8_t type, std::span<const eButton> buttons,
                         const std::function<wxString(uint16_t)>& codeText);
} // namespace keypad

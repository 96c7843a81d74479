// The page that documents a device's installation: the installed template with its $(...) placeholders replaced by
// the keypads, the bus speeds and the device.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

struct ePinoutKeyboard
{
    wxString type; // The keyboard's type text.
    wxString name;
    int bus = 0;        // 0 CAN1, 1 CAN2
    uint32_t canId = 0; // Bit 29 marks an extended identifier.
};

struct ePinoutValues
{
    std::vector<ePinoutKeyboard> keyboards; // The first two are shown.
    wxString can2Speed = "500 Kbps";
    wxString can2Terminator = "???";
    wxDateTime created;
    wxString clientVersion;
    wxString serial; // Empty when no device is current.
    wxString model;
    wxString firmwareVersion;
};

// "%s, CAN%i, 0x%03X", or 0x and eight digits for an extended identifier.
wxString pinoutKeyboardId(const ePinoutKeyboard& keyboard);

// Replaces every placeholder of the page in one pass: a value is never searched for placeholders itself. Every value
// is escaped for HTML; placeholders that the page does not know stay as they are.
wxString fillPinoutPlaceholders(const wxString& page, const ePinoutValues& values);

// The CAN2 texts from the device parameters "general/speedCAN2" and "general/terminatorCAN2" of the working image.
wxString pinoutCan2Speed();
wxString pinoutCan2Terminator();

// A page that documents a small device's CAN stream for its user: one table of every frame with each value's place,
// type, byte order, range and scaling, then one table of the texts of each enumerated value.
#pragma once

#include "Protocol/SmallDeviceLayout.h"

#include <array>
#include <cstdint>
#include <wx/string.h>

class eTSDescriptor;

// What of the device's current settings the page needs: which rules hold, the bank chosen, and where each stream
// slot's frames go.
struct eTSStreamHtmlLayout
{
    struct eSlot
    {
        int32_t baseId = -1; // Unset: the slot's frames are not documented. Bit 29 marks an extended id.
        uint8_t idOffset = 0;
        wxString name; // Of the variable that holds the slot's id.
    };

    std::array<uint8_t, 256> ruleResults{}; // 1 where rule n holds.
    int bank = 0;
    std::array<eSlot, SmallDevice::streamSlotCount> slots;
};

class eTSDevice;

// Asks where the page goes ("Save .HTML file", in `folder`) and exports it there. The path chosen, or an empty text
// when the user cancelled.
wxString exportStreamHtmlAs(const eTSDevice& device, const eTSStreamHtmlLayout& layout, const wxString& folder);

struct eTSStreamHtml
{
    wxString page;             // With "\n" line ends.
    size_t arrayItems = 0;     // Left out: "Arrays not supported." for each.
    bool compoundItem = false; // Left out: "Compound Index not supported." once.
};

eTSStreamHtml streamHtmlPage(const eTSDescriptor& descriptor, const eTSStreamHtmlLayout& layout);

// "1.5 &ndash; 25.5": both ends with three decimals, then the zeros and points that both have at their end cut.
wxString formatHtmlRange(double lowest, double highest);

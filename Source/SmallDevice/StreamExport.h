// The exports of a small device's CAN stream: the items of the active bank whose rules hold, chosen once for
// both, written as a CANX file for the CANX import or as a DBC file for other tools. The writers show their own
// messages.
#pragma once

#include "SmallDevice/StreamState.h"

#include <map>
#include <set>
#include <vector>

class eTSDevice;

struct eTSSelectedItem
{
    const eTSStreamItem* item;
    uint32_t frameId; // The slot's first id plus the item's frame number.
};

struct eTSStreamSelection
{
    // By slot, then by frame number, the items in descriptor order.
    std::array<std::map<uint8_t, std::vector<eTSSelectedItem>>, SmallDevice::streamSlotCount> slots;
    bool compound = false; // A compound-indexed item was met, and left out.
    int arrays = 0;        // Array items left out, each reported.
    // Items whose slot has no CAN identifier: the device sends them nowhere that a file could name.
    std::vector<wxString> withoutId;
};

// Slots without a base id give nothing but the names of their items.
eTSStreamSelection selectStreamItems(const eTSStreamState& state);

// Names that occur more than once get a number, going on past numbers that another name already is.
class eTSUniqueNames
{
public:
    explicit eTSUniqueNames(const std::vector<wxString>& names);
    wxString next(const wxString& name);

private:
    std::map<wxString, int> m_counts;
    std::map<wxString, unsigned> m_used;
    std::set<wxString> m_taken;
};

void writeCanxFile(const eTSDevice& device, const eTSStreamState& state, const wxString& path);
void writeDbcFile(const eTSDevice& device, const eTSStreamState& state, const wxString& path);

wxString makeDbcMessagePrefix(const wxString& kindName);
wxString makeDbcSignalName(const wxString& text);
wxString formatScaleText(int32_t numerator, uint32_t divider);

// One horizontal band of the graph log: its value axes, one for each unit, and the channels drawn against them.
#pragma once

#include "Model/Channels/ChannelSelection.h"

#include <optional>
#include <vector>

class eParamList;

// How a channel, an axis or a row is to be shown.
struct eDisplayRange
{
    bool valid = false;
    bool enumeration = false; // The parameter list names values,
    bool bitList = false;     // or bits.
    bool u8x16 = false;
    const eParamList* parameterList = nullptr;
    double divider = 1;
    double min = 0;
    double max = 100;

    // Keeps of the flags and the list what both have in common.
    void mergeKind(const eDisplayRange& other);
};

// The logged values with the hot-spot band, or the channel's graph range when it has no data. Invalid when unbound.
eDisplayRange getDisplayRange(const eChannelSelection& selection);

struct eGraphAxis
{
    wxString unit;
    std::vector<eChannelSelection> selections;
    bool autoscale = true;
    double min = 0; // The scale while autoscale is off.
    double max = 100;
    bool seeded = false; // A channel has given min and max their first values.

    void addChannel(const eChannelSelection& selection);
    eDisplayRange getDisplayRange() const;

    // Over the bound channels; 1, 0 and 0 without any.
    double maxDivider() const;
    double minValueLimit() const;
    double maxValueLimit() const;
};

// An item is a channel entry, counted across the axes in their order.
struct eGraphRow
{
    static constexpr int maxItems = 256;

    std::vector<eGraphAxis> axes;
    double heightFraction = 1;
    int bottomY = 100;  // Set by eGraphTab::layoutRows.
    int activeAxis = 0; // The one with the focused channel.

    // To the axis of the channel's unit. A full row takes nothing.
    void addChannel(const eChannelSelection& selection);
    void addChannel(uint32_t reference);
    void addChannelByName(const wxString& name);
    // An axis goes with its last entry.
    void removeItem(int item);

    int itemCount() const;
    std::vector<eChannelSelection> items() const;
    // Null, and 0, for an item that the row does not have.
    const eChannelSelection* itemAt(int item) const;
    int axisIndexOfItem(int item) const;
    void selectAxisOfItem(int item) { activeAxis = axisIndexOfItem(item); }
    bool containsChannel(uint32_t reference) const;

    void rebindChannels() { rebindAll(&eChannelSelection::rebind); }
    void rebindChannelsByName() { rebindAll(&eChannelSelection::rebindByName); }

private:
    struct eItemPlace
    {
        int axis;
        int index;
    };

    std::optional<eItemPlace> findItem(int item) const;
    void rebindAll(void (eChannelSelection::*rebind)());
};

/*
 * Turns one edited value into a write to the image and a single packet. applyEdit() stores the
 * value first and publishes it afterwards, so that whoever onValueChanged() notifies already reads
 * the new one. For an output selector, chooseOutput() also updates the selectors that waited for
 * the old output, and their fields join the same packet.
 */
#include "UI/SmartGrid/SettingEdit.h"

#include "Model/Description/ProjectStructure.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MapItem.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>

namespace
{
void store(const ePProperty& setting, int32_t raw)
{
    setting.item->setRawValue(getValuePointer(setting.base), raw);
}

// A setting takes no undo step, and keeps its value when other steps are undone.
void publish(ePProperty& setting, ePacketBuilder& packet)
{
    prepareSingleField(packet, *setting.item, setting.base);
    theUndoHistory->keepVariable(setting.base + setting.item->offset, setting.item->getStorageSize());
    setting.onValueChanged();
}

void chooseOutput(const ePProperty& selector, int32_t output, ePacketBuilder& packet)
{
    // Read before the store overwrites it, as the old value tells which output is given up.
    const int32_t previous = selector.getRawValue();
    store(selector, theProjectStructure->isOutputConflict(output, &selector) ? output | outputConflictMark : output);
    // A selector that was itself marked did not hold the output, so nobody gains by its leaving.
    if ((previous & outputConflictMark) != 0)
        return;
    for (ePProperty* waiting : theProjectStructure->selectorsForOutput(previous))
    {
        store(*waiting, waiting->getRawValue() & ~outputConflictMark);
        publish(*waiting, packet);
    }
}

bool limitsCountBelow(const ePItem& parent, const eMapItem& variable)
{
    // Searches the whole subtree. Limits are compared by address, not by name or value.
    return std::ranges::any_of(parent.children, [&](const auto& child) {
        return child->countLimit == &variable || limitsCountBelow(*child, variable);
    });
}
}

bool applyEdit(ePProperty& setting, int32_t raw, eSendFailure onFailure)
{
    ePacketBuilder packet;
    if (setting.isOutputSelector())
        chooseOutput(setting, raw, packet);
    else
        store(setting, raw);
    publish(setting, packet);

    // Sampled before queuing, so a link that drops during the send still counts as a failure.
    // Without a device the stored value is success enough.
    const bool connected = deviceLink().isConnected();
    const bool acknowledged = deviceLink().queuePacket(packet, std::move(onFailure));
    // Rows of other panes come and go with a count, such as that of the cylinders.
    if (limitsCountBelow(theProjectStructure->root, *setting.item))
        theModelEvents->dataChanged.emit();
    return acknowledged || !connected;
}

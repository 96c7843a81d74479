// The commands of a graph tab that ask the user first.

#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/Graphs/AxisPropertyDialog.h"
#include "UI/Graphs/GraphTab.h"
#include "UI/Properties/LogChannelWindow2.h"
#include "UI/wx/DialogHelpers.h"

void eGraphTab::insertChannelsAsRow(bool before)
{
    // Hands the chosen channels to the overload that takes references, which ignores an empty
    // list.
    if (std::vector<uint32_t> chosen; eChooseChannelDialog::chooseChannels(defaultDialogParent(), chosen))
        insertChannelsAsRow(chosen, before);
}

void eGraphTab::insertChannels()
{
    if (std::vector<uint32_t> chosen; eChooseChannelDialog::chooseChannels(defaultDialogParent(), chosen))
        insertChannels(chosen);
}

void eGraphTab::changeChannel()
{
    // Without rows there is no entry to replace, so the command creates the first graph instead.
    if (rows.empty())
        return createGraph();
    const eChannelSelection* item = focusedItem();
    if (!item)
        return;
    const uint32_t chosen = eChooseChannelDialog::chooseChannel(defaultDialogParent(), item->id(), item->getName());
    // With no channel chosen the entry stays. `item` must not be used after the call, which
    // removes that entry.
    if (chosen != channelRef::none)
        changeChannel(chosen);
}

void eGraphTab::editAxisProperties()
{
    if (eGraphAxis* axis = focusedAxis())
        eAxisPropertyDialog{defaultDialogParent(), "Axis Properties", *axis}.showModal();
}

void eGraphTab::editChannelProperties()
{
    // Asks for the axis only to learn that the focused entry exists and is bound.
    if (focusedAxis())
        showChannelProperties(defaultDialogParent(), focusedItem()->id());
}

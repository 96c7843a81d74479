/*
 * Supplies the rows for channel settings, logged values and pins on top of the general grid rows.
 * A channel row is edited in a chooser that stores and closes within begin(). A log row keeps its
 * text between calls of updateText(), and a pin row splits the raw value into a number and a
 * conflict flag.
 */
#include "UI/SmartGrid/SettingRows.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Log/LogValueText.h"
#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/wx/Theme.h"

namespace
{

// Runs the channel chooser, and so never stays open.
class eSGChannelEditor : public wxSGEditor
{
public:
    bool keepsValueVisible() const override { return true; }

private:
    void begin(int) override
    {
        const uint32_t chosen = eChooseChannelDialog::chooseChannel(wxGetTopLevelParent(m_grid), m_property->value(),
                                                                    {}, 0, eChooseChannelDialog::anyChannel, true);
        // This answer leaves the setting as it was, so the edit ends before anything is stored.
        if (chosen == channelRef::none)
            return cancel();
        store(static_cast<int32_t>(chosen));
        accept();
    }
};
}

eSGChannelProperty::eSGChannelProperty(const wxString& rowLabel, const wxString& rowUnits)
    : wxSGProperty(rowLabel, rowUnits)
{
    // Without this the settings tree's binding would not pass the item's value to setValue().
    valued = true;
}

wxString eSGChannelProperty::getValueText() const
{
    return channelRefToName(value());
}

std::shared_ptr<wxSGEditor> eSGChannelProperty::getEditor()
{
    return std::make_shared<eSGChannelEditor>();
}

eSGTextLogProperty::eSGTextLogProperty(const wxString& rowLabel, uint32_t reference)
    : wxSGProperty(rowLabel), channelRef(reference)
{
    // The channel's unit describes the whole value, not one bit of it.
    if (!channelRef::isBit(reference))
        units = theLogMap->getChannelDef(reference).getUnitName();
}

eRgb eSGTextLogProperty::getTextColour() const
{
    // The bit is stripped from the reference, so a bit row has its channel's colour.
    return theSettings->getGraphColour(theLogMap->getChannelDef(channelRef::id(channelRef)).color);
}

bool eSGTextLogProperty::updateText()
{
    const wxString text = formatValueAtCursor(channelRef).value_or("?");
    // The exchange hands back the old text, so the result is true only when the text has changed.
    return std::exchange(m_valueText, text) != text;
}

void eSGResourceIndexProperty::setValue(int32_t raw)
{
    // Keeps the bits below the mark, which works because the mark is a single bit: mark + 5 gives
    // pin 5 and a set flag.
    wxSGEnumProperty::setValue(raw & (outputConflictMark - 1));
    m_conflict = (raw & outputConflictMark) != 0;
}

eRgb eSGResourceIndexProperty::getTextColour() const
{
    return m_conflict ? drawnColour(eDrawnColour::gridConflict) : wxSGEnumProperty::getTextColour();
}

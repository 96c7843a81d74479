// What an edit in the variables grid stores, and which other rows follow it.
#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/Dialogs/VariableFields.h"
#include "UI/Dialogs/VariablesGrid.h"

#include <wx/propgrid/advprops.h>

#include <algorithm>

// Null for the host's extra rows, for categories and for a null property. The pointer leads into
// m_rows and holds only until the next fillProperties.
const eVariablesGrid::eRow* eVariablesGrid::rowOf(const wxPGProperty* property) const
{
    const auto found = std::ranges::find(m_rows, property, &eRow::property);
    return found == m_rows.end() ? nullptr : &*found;
}

void eVariablesGrid::onPropertyChanged(wxPropertyGridEvent& event)
{
    // The host's own rows are its business.
    const eRow* row = rowOf(event.GetProperty());
    // Skipping lets the event travel on to the host, which handles the rows it added.
    if (!row)
        return event.Skip();
    m_values.beginChange(*row->binding.field);
    storeValue(*row, event.GetProperty()->GetValue());
    // The value may have been limited, cut or refused, so it is read back: with a maximum of 100,
    // an entry of 300 turns into 100.
    showValue(*row);
    showDependentRows(row->binding);
    // Comes last, so the row is no longer used once the host's code has run.
    m_values.endChange(*row->binding.field);
}

void eVariablesGrid::storeValue(const eRow& row, const wxVariant& value)
{
    // An emptied row stores nothing, and the caller then shows the old value again.
    if (value.IsNull())
        return;
    switch (fieldKind(*row.binding.field))
    {
    case eFieldKind::category: break;
    case eFieldKind::choice:
    case eFieldKind::unit: m_values.setInt(row.binding, static_cast<int>(value.GetLong())); break;
    case eFieldKind::boolean: m_values.setInt(row.binding, value.GetBool()); break;
    case eFieldKind::text: storeText(row, value.GetString()); break;
    case eFieldKind::channel: storeChannelText(row, value.GetString()); break;
    case eFieldKind::number: storeNumber(row, value); break;
    case eFieldKind::colour:
    {
        wxColour colour;
        colour << value;
        // A color3 field has no alpha to edit, so its lowest byte is forced to 255: pure red is
        // stored as 0xFF0000FF. For color4 the chosen alpha is kept.
        const int opaque = row.binding.field->storage == eStorageType::color3 ? wxALPHA_OPAQUE : 0;
        m_values.setInt(row.binding, colourToRaw(colour) | opaque);
    }
    }
}

// The pane shortens a long name silently, while the dialog measures it as encoded and warns.
// Twenty letters of two bytes each count as 40 there.
void eVariablesGrid::storeText(const eRow& row, wxString text)
{
    const bool isName = row.binding.field->storage == eStorageType::name;
    if (isName && m_host == eHost::pane)
        text.Truncate(maxElementNameBytes);
    else if (isName && utf8Length(text) > maxElementNameBytes)
    {
        showMessageBox(
            wxString::Format("Name too long.\n\nIt has %i characters after encoding, but %i characters is allowed.",
                             static_cast<int>(utf8Length(text)), static_cast<int>(maxElementNameBytes)));
        // The shortened name is stored even after the warning, and the caller shows it in the row.
        text = truncateToUtf8Length(text, maxElementNameBytes);
    }
    m_values.setText(row.binding, text);
}

// Text that does not parse changes nothing: the message is shown, and the caller puts the old
// channel name back.
void eVariablesGrid::storeChannelText(const eRow& row, const wxString& text)
{
    wxString message;
    const uint32_t reference = parseChannelRef(text, &message);
    if (reference == channelRef::none)
        showMessageBox(message);
    else
        storeChannel(row.binding, reference);
}

void eVariablesGrid::storeNumber(const eRow& row, const wxVariant& value)
{
    const eMapItem& field = *row.binding.field;
    double number = 0;
    if (!value.Convert(&number))
        return;
    if (hasDomain(field))
    {
        // The entry is in the channel's scale. The raw result is held to 16 bits, so 40000 becomes
        // 32767.
        const int32_t raw = channelOf(row.binding.sibling(field.domainVariableField)).valueToRaw(number);
        m_values.setInt(row.binding, saturate<int16_t>(raw));
    }
    else if (isFractional(field))
    {
        // The limits are raw and must be scaled like the entry: with multiplier 1 and divider 10,
        // a maximum of 1000 limits it to 100.
        const double scale = field.multiplier / field.divider;
        m_values.setFloat(row.binding,
                          static_cast<float>(std::max(std::min(number, field.max * scale), field.min * scale)));
    }
    else
    {
        const bool isLimitedByChannel = m_host == eHost::pane && field.maxdpChannelField;
        const int maximum =
            isLimitedByChannel ? m_values.getMaxDecimals(row.binding.sibling(field.maxdpChannelField)) : field.max;
        // Saturating first keeps an entry beyond the range of int from overflowing. The minimum is
        // applied last and so wins over a lower maximum.
        m_values.setInt(row.binding, std::max(std::min(saturate<int>(number), maximum), field.min));
    }
}

// Stores the reference and brings the linked unit and decimal places in line. The caller refreshes
// the rows linked to the channel itself.
void eVariablesGrid::storeChannel(const eVariableBinding& binding, uint32_t reference)
{
    const eMapItem& field = *binding.field;
    m_values.setInt(binding, static_cast<int>(reference));
    if (field.unitOverrideField)
    {
        const eVariableBinding unit = binding.sibling(field.unitOverrideField);
        // The old unit may belong to another quantity, so the new channel's own one replaces it.
        // channelOf reads the reference back, so that must be stored before.
        m_values.setInt(unit, channelOf(binding).getUnitRef().unit);
        showDependentRows(unit);
    }
    if (field.maxdpUser && m_host == eHost::pane)
    {
        const eVariableBinding decimals = binding.sibling(field.maxdpUser);
        // Decimals are only ever lowered: with a limit of 3, 5 becomes 3 and 2 stays.
        if (m_values.getInt(decimals).value_or(0) > maxDecimalsForChannel(reference))
            m_values.setInt(decimals, maxDecimalsForChannel(reference));
        showDependentRows(decimals);
    }
}

// Follows one link only and stores nothing, so it cannot loop. That is why storeChannel also calls
// it for the unit and the decimals, whose own followers do not link to the channel.
void eVariablesGrid::showDependentRows(const eVariableBinding& source)
{
    for (const eRow& row : m_rows)
    {
        const eMapItem& field = *row.binding.field;
        const eMapItem* links[] = {field.decimalPlacesField, field.unitOverrideField, field.unitOverrideUser,
                                   field.domainVariableField, field.maxdpChannelField};
        // Equal offsets mean the same instance; the same field in another nested structure is left
        // alone.
        if (row.binding.offset == source.offset && std::ranges::count(links, source.field) > 0)
            showValue(row);
    }
}

void eVariablesGrid::chooseChannel(wxPGProperty* property)
{
    const eRow* row = rowOf(property);
    // The call arrives delayed with whatever is selected by then, which need not be a channel row.
    if (!row || fieldKind(*row->binding.field) != eFieldKind::channel)
        return;
    const uint32_t current = m_values.getInt(row->binding).value_or(channelRef::undefined);
    const uint32_t chosen = eChooseChannelDialog::chooseChannel(wxGetTopLevelParent(this), current);
    if (chosen == channelRef::none)
        return;
    // The choice raises no change event of the grid, so the steps of onPropertyChanged are carried
    // out here.
    m_values.beginChange(*row->binding.field);
    storeChannel(row->binding, chosen);
    showValue(*row);
    showDependentRows(row->binding);
    m_values.endChange(*row->binding.field);
}

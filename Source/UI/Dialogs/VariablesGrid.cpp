// The rows of the variables grid: which kind a field gets, and what it shows.
#include "UI/Dialogs/VariablesGrid.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "UI/Dialogs/VariableFields.h"
#include "UI/Properties/FullValueFloatProperty.h"
#include "UI/Properties/PropertyGrid.h"
#include "UI/Properties/PropertyRows.h"
#include "UI/wx/IdleHandling.h"
#include "UI/wx/Theme.h"

#include <wx/propgrid/advprops.h>

#include <algorithm>

namespace
{
constexpr int maxVariableTextLength = 250;
// A stored unit of 255 means that no unit was picked, and the channel's own unit is shown.
constexpr int channelsOwnUnit = 255;

// A text with a "..." button, which, like F4, opens the channel chooser.
class eChannelPropertyVE : public wxStringProperty
{
public:
    using wxStringProperty::wxStringProperty;

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }

    bool OnEvent(wxPropertyGrid* grid, wxWindow*, wxEvent& event) override
    {
        // The event type is tested first, since the cast to wxKeyEvent holds only for a key event.
        const bool isF4 =
            event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_F4;
        // The editor must not be replaced while it handles the event.
        if (isF4 || event.GetEventType() == wxEVT_BUTTON)
            grid->CallAfter([grid] { static_cast<eVariablesGrid*>(grid)->chooseChannel(grid->GetSelection()); });
        // False reports no change of value: chooseChannel runs later and stores the channel
        // itself.
        return false;
    }
};

// Counts the powers of ten below the divider, which gives the decimals needed to tell raw steps
// apart: 1 gives 0, 10 gives 1, 250 and 1000 give 3. Anything above 1000 stays at 4.
int precisionForDivider(double divider)
{
    if (divider < 1)
        return 1;
    constexpr double steps[] = {1, 10, 100, 1000};
    return static_cast<int>(std::ranges::count_if(steps, [&](double step) { return divider > step; }));
}

// The row's limit counts characters, but the name limit is in bytes. A name with multi-byte
// characters can therefore pass the row and still be too long, which storeText deals with for the
// dialog.
int maxTextLength(const eMapItem& field)
{
    if (field.storage == eStorageType::name)
        return maxElementNameBytes;
    return field.storage == eStorageType::stringv ? maxVariableTextLength : field.getStorageSize();
}
}

// A divider of 1000 allows 3 decimals, one of 1000000 allows 6.
int maxDecimalsForChannel(uint32_t reference)
{
    return theLogMap->getChannelDef(channelRef::id(reference)).getDivider() >= 1e6 ? 6 : 3;
}

int eIVariableValues::getMaxDecimals(const eVariableBinding& channel)
{
    return maxDecimalsForChannel(getInt(channel).value_or(channelRef::undefined));
}

eVariablesGrid::eVariablesGrid(wxWindow* parent, eIVariableValues& values, eHost host)
    : wxPropertyGrid{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPG_SPLITTER_AUTO_CENTER}, m_values{values},
      m_host{host}
{
    SetExtraStyle(GetExtraStyle() | wxPG_EX_HELP_AS_TOOLTIPS);
    receiveIdleEvents(*this); // The grid's own handler finishes what its events left for later.
    AddActionTrigger(wxPG_ACTION_EDIT, WXK_RETURN);
    applyPropertyGridColours(*this);
    // The dialog subtracts this minimum height when it works out how much taller the rows make it.
    SetMinSize({-1, 260});
    Bind(wxEVT_PG_CHANGED, &eVariablesGrid::onPropertyChanged, this);
}

// Uses the client width of the moment: a fraction of 0.5 in a grid 300 pixels wide puts the
// splitter at 150.
void eVariablesGrid::setSplitterFraction(double fraction)
{
    SetSplitterPosition(static_cast<int>(GetClientSize().x * fraction));
}

// Rebuilds all rows from scratch. Clear deletes the properties that m_rows points to, so both are
// emptied together. Without a type only the extra rows remain.
void eVariablesGrid::fillProperties(const eStructDef* type, const std::function<void()>& addExtraRows)
{
    const eRow* selectedRow = rowOf(GetSelection());
    // The binding is copied, because the row and its property are gone after the clearing below.
    // With no field row selected it stays empty and matches no new row.
    const eVariableBinding selected = selectedRow ? selectedRow->binding : eVariableBinding{};
    Clear();
    m_rows.clear();
    if (addExtraRows)
        addExtraRows();
    if (type)
        addFields(*type);

    // A binding compares field and offset, so the same field in two nested structures is told
    // apart.
    if (const auto found = std::ranges::find(m_rows, selected, &eRow::binding); found != m_rows.end())
        SelectProperty(found->property);
    Refresh();
}

// Adds the rows of the base structure first, then the type's own. For a field b inside a structure
// a at offset 16, the dialog gets a row with the binding {b, 16} and the name "a.b" under the
// heading of a; the pane leaves structures out.
void eVariablesGrid::addFields(const eStructDef& type)
{
    if (const eStructDef* base = type.getBase())
        addFields(*base);
    for (const eMapItem& field : type.fields)
    {
        if (field.hidden)
            continue;
        if (!field.isStruct())
            addRow(nullptr, {&field}, field.id);
        else if (m_host == eHost::dialog && field.getStruct())
        {
            wxPGProperty* category = Append(new wxPropertyCategory{field.name, field.id});
            // The outer id in the name keeps rows apart when two fields have the same structure
            // type. A structure nested deeper gets no row, as makeRow returns null for it.
            for (const eMapItem& inner : field.getStruct()->fields)
                addRow(category, {&inner, field.offset}, field.id + "." + inner.id);
        }
    }
}

// Returns null for a field that the host does not show. A category is added but not recorded in
// m_rows, as it has no value to show or store.
wxPGProperty* eVariablesGrid::addRow(wxPGProperty* category, const eVariableBinding& binding, const wxString& name)
{
    const eMapItem& field = *binding.field;
    wxPGProperty* property = makeRow(field, name);
    if (!property)
        return nullptr;
    category ? AppendIn(category, property) : Append(property);
    if (property->IsCategory())
        return property;

    // These settings go through the grid, so the property must have been added to it before.
    SetPropertyBackgroundColour(property, eClientSettings::getPastelColour(field.color));
    SetPropertyTextColour(property, drawnColour(eDrawnColour::pastelText));
    if (fieldKind(field) == eFieldKind::text)
        SetPropertyMaxLength(property, maxTextLength(field));
    if (m_host == eHost::pane && field.readonly)
        DisableProperty(property);
    // Values come from m_values and not from other rows, so a row can be shown before the row of
    // the channel or unit that it depends on exists.
    showValue(m_rows.emplace_back(eRow{binding, property}));
    return property;
}

// Picks the property class by the field's kind and, for numbers, by how the value is scaled. The
// value and whatever depends on other fields are set later by showValue.
wxPGProperty* eVariablesGrid::makeRow(const eMapItem& field, const wxString& name) const
{
    // Each host leaves out one storage type: the dialog gradientv, the pane texture.
    const eStorageType skipped = m_host == eHost::dialog ? eStorageType::gradientv : eStorageType::texture;
    if (field.isStruct() || field.storage == skipped)
        return nullptr;
    // Returns the property, so that attributes can be chained inside a return statement.
    const auto with = [](wxPGProperty* property, const wxString& attribute, const wxVariant& value) {
        property->SetAttribute(attribute, value);
        return property;
    };

    switch (fieldKind(field))
    {
    case eFieldKind::category: return new wxPropertyCategory{field.name, name};
    case eFieldKind::boolean: return with(new wxBoolProperty{field.name, name}, wxPG_BOOL_USE_CHECKBOX, true);
    case eFieldKind::text: return new wxStringProperty{field.name, name};
    case eFieldKind::channel: return new eChannelPropertyVE{field.name, name};
    case eFieldKind::colour:
        return with(new wxColourProperty{field.name, name}, wxPG_COLOUR_HAS_ALPHA,
                    field.storage == eStorageType::color4);
    // Made without choices: they depend on the channel, and showUnitChoice fills them in.
    case eFieldKind::unit: return new wxEnumProperty{field.name, name};
    case eFieldKind::choice:
    {
        wxPGChoices choices;
        // Each choice carries the raw value, so the row's value can be stored without translation.
        for (const eParamListEntry& entry : field.getParamList()->entries)
            choices.Add(entry.name, entry.value);
        return new wxEnumProperty{field.name, name, choices};
    }
    case eFieldKind::number: break;
    }

    // Tested before the fractional case, because the precision of these rows follows another field
    // and can change while the grid is open.
    if (hasDomain(field) || field.decimalPlacesField)
        return new wxFullValueFloatProperty{field.name, name};
    if (isFractional(field))
        return new wxFloatProperty{field.name, name};
    // Hexadecimal without a prefix: 255 appears as FF.
    if (field.radix == 16)
        return with(with(new wxUIntProperty{field.name, name}, wxPG_UINT_BASE, wxPG_BASE_HEX), wxPG_UINT_PREFIX,
                    wxPG_PREFIX_NONE);
    return new wxIntProperty{field.name, name};
}

// Used for making, showing and storing a row alike, so in the pane such a field is treated as a
// number like the others in all three.
bool eVariablesGrid::hasDomain(const eMapItem& field) const
{
    return m_host == eHost::dialog && field.domainVariableField;
}

// Without a value the undefined channel is looked up. A constant reference holds a number and not
// a channel id, so the definition of channelRef::one is used for it.
const eChannelDef& eVariablesGrid::channelOf(const eVariableBinding& binding)
{
    const uint32_t reference = m_values.getInt(binding).value_or(channelRef::undefined);
    return theLogMap->getChannelDef(channelRef::isConstant(reference) ? channelRef::one : channelRef::id(reference));
}

// The quantity comes from the channel, and the unit field only selects a unit within it. The field
// must have unitOverrideUser set, which showNumber checks before calling.
wxString eVariablesGrid::unitNameOf(const eVariableBinding& unitField)
{
    const eUnitRef own = channelOf(unitField.sibling(unitField.field->unitOverrideUser)).getUnitRef();
    const int unit = m_values.getInt(unitField).value_or(channelsOwnUnit);
    return theUnitRegistry->getUnit(own.quantity, unit == channelsOwnUnit ? own.unit : unit).name;
}

// Reads the value afresh and puts it in the row. Setting it on the property raises no
// wxEVT_PG_CHANGED, so showing a value never stores it again.
void eVariablesGrid::showValue(const eRow& row)
{
    const eFieldKind kind = fieldKind(*row.binding.field);
    // A getter that answers with nothing blanks the row.
    const auto show = [&](const auto& value, auto toVariant) {
        row.property->SetValue(value ? toVariant(*value) : wxNullVariant);
    };
    // A boolean is ticked only for a raw value above 0, so -1 shows as clear. Numbers come last,
    // those with a domain ahead of the rest.
    if (kind == eFieldKind::text)
        show(m_values.getText(row.binding), [](const wxString& text) { return wxVariant{text}; });
    else if (kind == eFieldKind::choice)
        show(m_values.getInt(row.binding), [](int raw) { return wxVariant{long{raw}}; });
    else if (kind == eFieldKind::boolean)
        show(m_values.getInt(row.binding), [](int raw) { return wxVariant{raw > 0}; });
    else if (kind == eFieldKind::channel)
        show(m_values.getInt(row.binding), [](int raw) { return wxVariant{channelRefToName(raw)}; });
    else if (kind == eFieldKind::colour)
        show(m_values.getInt(row.binding), [](int raw) { return WXVARIANT(colourFromRaw(raw)); });
    else if (kind == eFieldKind::unit)
        showUnitChoice(row);
    else if (hasDomain(*row.binding.field))
        showDomainValue(row);
    else
        showNumber(row);
    RefreshProperty(row.property);
}

// The list holds the units of the channel's quantity, so it is built again whenever the row is
// shown; another channel may measure something else.
void eVariablesGrid::showUnitChoice(const eRow& row)
{
    const eVariableBinding channel = row.binding.sibling(row.binding.field->unitOverrideUser);
    const eUnitRef own = channelOf(channel).getUnitRef();
    std::vector<eLabelledValue> units;
    theUnitRegistry->fillUnitChoice(units, own.quantity, true);
    wxPGChoices choices;
    for (const eLabelledValue& unit : units)
        choices.Add(unit.label, unit.value);
    // Keeps one entry in the list when the quantity offers no units.
    if (units.empty())
        choices.Add("?", 0);
    row.property->SetChoices(choices);

    // If the channel's own unit is 3, a stored 3 and a stored 255 both select entry 3. The stored
    // value is left as it is.
    const std::optional<int> unit = m_values.getInt(row.binding);
    row.property->SetValue(unit ? wxVariant{long{*unit == channelsOwnUnit ? own.unit : *unit}} : wxNullVariant);
    // Only the presence of a channel value is tested, so a reference of 0 still enables the row.
    if (m_host == eHost::pane)
        EnableProperty(row.property, !row.binding.field->readonly && m_values.getInt(channel));
}

// Converts the raw value with the scale of the domain channel: a divider of 10 gives one decimal.
// A missing value is shown as raw 0, where other rows turn blank.
void eVariablesGrid::showDomainValue(const eRow& row)
{
    const eChannelDef& channel = channelOf(row.binding.sibling(row.binding.field->domainVariableField));
    row.property->SetAttribute(wxPG_FLOAT_PRECISION, precisionForDivider(channel.getDivider()));
    row.property->SetAttribute(wxPG_ATTR_SPINCTRL_STEP, 1 / channel.getDivider());
    row.property->SetAttribute(wxPG_ATTR_UNITS, channel.getUnitName());
    row.property->SetValue(channel.rawToValue(m_values.getInt(row.binding).value_or(0)));
}

void eVariablesGrid::showNumber(const eRow& row)
{
    const eMapItem& field = *row.binding.field;
    wxPGProperty& property = *row.property;
    // Both links are needed, from the number to its unit field and from there to the channel;
    // otherwise the field's fixed unit is shown.
    const bool followsUnit =
        m_host == eHost::dialog && field.unitOverrideField && field.unitOverrideField->unitOverrideUser;
    property.SetAttribute(wxPG_ATTR_UNITS,
                          followsUnit ? unitNameOf(row.binding.sibling(field.unitOverrideField)) : field.unit);
    property.SetEditor(spinEditor());
    property.SetAttribute(wxPG_ATTR_SPINCTRL_MOTION, true);

    // No limits are given to the row: it would refuse a value beyond them, and such a value is to be limited.
    if (!isFractional(field))
    {
        const std::optional<int> raw = m_values.getInt(row.binding);
        property.SetValue(raw ? wxVariant{long{*raw}} : wxNullVariant);
        return;
    }
    // The decimals come from the linked field if there is one, or else from the divider, where 100
    // gives 2.
    const int decimals = field.decimalPlacesField ? m_values.getDecimals(row.binding.sibling(field.decimalPlacesField))
                                                  : precisionForDivider(field.divider);
    property.SetAttribute(wxPG_FLOAT_PRECISION, decimals);
    property.SetAttribute(wxPG_ATTR_SPINCTRL_STEP, 1 / field.divider);
    const std::optional<float> value = m_values.getFloat(row.binding);
    property.SetValue(value ? wxVariant{double{*value}} : wxNullVariant);
}

// Ignores the offset, so for a field shown in several nested structures the first row is returned.
// Null for a field without a row and for a category.
wxPGProperty* eVariablesGrid::findRow(const eMapItem& field) const
{
    const auto found = std::ranges::find(m_rows, &field, [](const eRow& row) { return row.binding.field; });
    return found == m_rows.end() ? nullptr : found->property;
}

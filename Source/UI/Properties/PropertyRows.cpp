/*
 * Builds the toolkit's row for an item and moves values between the two. createPropertyRow picks a
 * property class by kind, loadPropertyRow brings label, attributes and value into the row, and
 * storePropertyRow takes an accepted edit back to the variable. The three must agree on what a
 * row's value is: a double for float and double rows, a long for integers, enumerations, graph
 * colours and CAN ids, a string for texts, files and channels. The classes before them supply
 * drawing, editors and the handling of F4 and buttons.
 */
#include "UI/Properties/PropertyRows.h"

#include "Common/ClientSettings.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "UI/Dialogs/ColorEditor.h"
#include "UI/Properties/CanbusIDProperty.h"
#include "UI/Properties/FullValueFloatProperty.h"
#include "UI/Properties/PropertyGrid.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/combo.h>
#include <wx/propgrid/advprops.h>

namespace
{
// Draws in the theme's colours, and so that a row which cannot be edited looks it.
class eDarkModePGRenderer : public wxPGDefaultRenderer
{
public:
    bool Render(wxDC& dc, const wxRect& rect, const wxPropertyGrid* grid, wxPGProperty* row, int column, int item,
                int flags) const override
    {
        // Selected cells, entries of a drop-down and editor controls keep the colours that the
        // toolkit gives them.
        if ((flags & (Selected | ChoicePopup | Control)) == 0)
        {
            // Column 0 is the label. A disabled row is dimmed in all columns, a read-only one only
            // from the value on, so its label stays readable.
            const bool isFixed = !row->IsEnabled() || (column > 0 && row->HasFlag(wxPG_PROP_READONLY));
            dc.SetTextForeground(themeColour(isFixed ? eThemeColour::dimText : eThemeColour::text));
            // Without this flag the default renderer would replace the colour just set with the
            // cell's own text colour.
            flags |= DontUseCellFgCol;
        }
        return wxPGDefaultRenderer::Render(dc, rect, grid, row, column, item, flags);
    }
};

// Puts the renderer above under any property class. The constructors are inherited, so a themed
// row is created with the same arguments as a plain one.
template <typename Property>
class eThemed : public Property
{
public:
    using Property::Property;

    wxPGCellRenderer* GetCellRenderer(int) const override { return &m_renderer; }

private:
    // Mutable because GetCellRenderer is const but has to return a pointer to a non-const
    // renderer.
    mutable eDarkModePGRenderer m_renderer;
};

bool isF4(const wxEvent& event)
{
    // The type is tested first, since the cast is valid only for a key event.
    return event.GetEventType() == wxEVT_KEY_DOWN && static_cast<const wxKeyEvent&>(event).GetKeyCode() == WXK_F4;
}

// Shows a channel's name, which can be typed, or chosen with the button or F4. The row must live
// in an ePropertyGrid, because the cast to it is unchecked.
class eChannelPropertyPW : public wxStringProperty
{
public:
    using wxStringProperty::wxStringProperty;

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }

    bool OnEvent(wxPropertyGrid* grid, wxWindow*, wxEvent& event) override
    {
        // Later: the choice replaces the editor whose event this is.
        if (isF4(event) || event.GetEventType() == wxEVT_BUTTON)
            grid->CallAfter([grid, this] { static_cast<ePropertyGrid*>(grid)->chooseChannel(this); });
        // Nothing has changed yet: chooseChannel will write the variable and refresh the row
        // itself.
        return false;
    }
};

class eFilePropertyPW : public wxImageFileProperty
{
public:
    using wxImageFileProperty::wxImageFileProperty;

    bool OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) override
    {
        // The base class handles the button; F4 is added here and opens the same file dialog.
        if (!isF4(event))
            return wxImageFileProperty::OnEvent(grid, control, event);
        wxVariant path = GetValue();
        if (!DisplayEditorDialog(grid, path))
            return false;
        // Hands the path to the grid as this event's new value. Returning true makes the grid
        // validate and commit it like a typed one, so the change event follows as usual.
        SetValueInEvent(path);
        return true;
    }
};

// GTK's spin buttons cannot be made as low as a row, so they are let stand out a little.
class ePGSpinEditor : public wxPGSpinCtrlEditor
{
public:
    // The toolkit keeps registered editors by name, so each editor class needs a name of its own.
    wxString GetName() const override { return "ePGSpinEditor"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* row, const wxPoint& position,
                                  const wxSize& size) const override
    {
        const wxPGWindowList controls = wxPGSpinCtrlEditor::CreateControls(grid, row, position, size);
        // Buttons that want 30 pixels in a row of 24 get (30 - 24 + 1) / 2 = 3 more above and
        // below; the 1 rounds odd differences up. Buttons that fit give 0 and keep their size.
        if (wxWindow* buttons = controls.GetSecondary())
            buttons->SetSize(buttons->GetRect().Inflate(0, std::max(buttons->GetBestSize().y - size.y + 1, 0) / 2));
        return controls;
    }
};

// The list of graph colours, with a button that edits that list.
class ePGComboBoxEditor : public wxPGChoiceAndButtonEditor
{
public:
    wxString GetName() const override { return "ePGComboBoxEditor"; }
};

// One of the user's graph colours, shown as a bar.
class eColorProperty : public wxEnumProperty
{
public:
    // The choices are filled at once because loadPropertyRow needs their count to bring the
    // variable into range.
    eColorProperty(const wxString& label, const wxString& name) : wxEnumProperty(label, name) { updateColours(); }

    const wxPGEditor* DoGetEditorClass() const override { return registeredEditor<ePGComboBoxEditor>(); }
    wxSize OnMeasureImage(int) const override { return {barWidth, wxDefaultCoord}; }

    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& data) override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        // The drop-down of the selected row has filled its text area with the highlight colour of a focused label,
        // and ours is empty: it shows the bar alone, as the row does.
        const auto* combo = GetGrid() ? dynamic_cast<wxComboCtrl*>(GetGrid()->GetEditorControl()) : nullptr;
        if (combo && dc.GetWindow() == combo)
        {
            dc.SetBrush(combo->GetBackgroundColour());
            dc.DrawRectangle(combo->GetTextRect());
        }
        // While the drop-down list is painted, m_choiceItem is the entry's index. It is negative
        // when the row's own value is painted, and the current index is used instead.
        dc.SetBrush(wxColour{theSettings->getGraphColour(data.m_choiceItem >= 0 ? data.m_choiceItem : GetIndex())});
        // Centres the bar: in a rectangle 24 high it starts (24 - 4) / 2 = 10 below the top.
        dc.DrawRectangle(rect.x, rect.y + (rect.height - barHeight) / 2, barWidth, barHeight);
    }

    bool OnEvent(wxPropertyGrid* grid, wxWindow*, wxEvent& event) override
    {
        // The dialog waits until the button's event has been dealt with, as with the channel
        // chooser.
        if (event.GetEventType() == wxEVT_BUTTON)
            grid->CallAfter([this] { editColours(); });
        return false;
    }

private:
    static constexpr int barWidth = 160;
    static constexpr int barHeight = 4;

    void editColours()
    {
        eColorEditor editor{GetGrid(), GetIndex()};
        if (showModalPaused(editor) != wxID_OK)
            return;
        // Read before updateColours replaces the choices that the index refers to.
        const int index = GetIndex();
        updateColours();
        // An index that the edited list no longer has becomes 0: with index 7 and a list cut to 5
        // colours, the first one is shown.
        GetGrid()->SetPropertyValue(this, index < std::ssize(theSettings->getGraphColours()) ? index : 0);
        GetGrid()->Refresh();
    }

    void updateColours()
    {
        wxPGChoices colours;
        // Each entry's value is its index in the settings' list, and its label is empty because
        // only the bar is shown.
        for (int index = 0; index < std::ssize(theSettings->getGraphColours()); ++index)
            colours.Add(wxString{}, index);
        SetChoices(colours);
    }
};

template <typename Property>
wxPGProperty* createSpinRow(const ePropertyItem& item, const wxString& name)
{
    wxPGProperty* row = new eThemed<Property>(item.label, name);
    row->SetEditor(spinEditor());
    // Lets the user change the number by dragging the mouse on the spin buttons as well.
    row->SetAttribute(wxPG_ATTR_SPINCTRL_MOTION, true);
    return row;
}

wxPGProperty* createEnumRow(const ePropertyItem& item, const wxString& name)
{
    wxPGChoices choices;
    // The row's value is the choice's own value, not its position, so it goes to and from the
    // variable without translation.
    for (const ePropertyChoice& choice : item.choices)
        choices.Add(choice.label, choice.value);
    return new eThemed<wxEnumProperty>(item.label, name, choices);
}

// Each attribute that is set has the grid work out its rows again (several milliseconds a row): what a row holds
// already is left as it is.
void setAttribute(wxPGProperty& row, const wxString& name, const wxVariant& value)
{
    const wxVariant now = row.GetAttribute(name);
    // The values are compared only when both exist. A null, as passed for empty units, is set only
    // if the row holds something.
    if (now.IsNull() != value.IsNull() || (!now.IsNull() && now != value))
        row.SetAttribute(name, value);
}

// The same for the value: a row that shows it already is not drawn again.
template <typename T>
void setValue(wxPGProperty& row, const T& value)
{
    const wxVariant next{value};
    if (row.GetValue().IsNull() || row.GetValue() != next)
        row.SetValue(next);
}

void setLimits(wxPGProperty& row, const wxVariant& minimum, const wxVariant& maximum, const wxVariant& step)
{
    setAttribute(row, wxPG_ATTR_MIN, minimum);
    setAttribute(row, wxPG_ATTR_MAX, maximum);
    setAttribute(row, wxPG_ATTR_SPINCTRL_STEP, step);
}
}

const wxPGEditor* spinEditor()
{
    return registeredEditor<ePGSpinEditor>();
}

// `name` has to be unique within the grid, while the label may repeat. Kind `none` gives null, and
// ePropertyGrid::addItem then adds no row. A new row has no limits or value until loadPropertyRow
// has run.
wxPGProperty* createPropertyRow(const ePropertyItem& item, const wxString& name)
{
    switch (item.kind)
    {
    case ePropertyKind::floatNumber:
    case ePropertyKind::doubleNumber:
        return item.fullValue ? createSpinRow<wxFullValueFloatProperty>(item, name)
                              : createSpinRow<wxFloatProperty>(item, name);
    case ePropertyKind::integer:
        // Hexadecimal display is an attribute of the unsigned property only, hence the different
        // class.
        return item.hex ? createSpinRow<wxUIntProperty>(item, name) : createSpinRow<wxIntProperty>(item, name);
    case ePropertyKind::boolean: return new eThemed<wxBoolProperty>(item.label, name);
    case ePropertyKind::enumeration: return createEnumRow(item, name);
    case ePropertyKind::text: return new eThemed<wxStringProperty>(item.label, name);
    case ePropertyKind::colour: return new eThemed<wxColourProperty>(item.label, name);
    case ePropertyKind::graphColour: return new eThemed<eColorProperty>(item.label, name);
    case ePropertyKind::channel: return new eThemed<eChannelPropertyPW>(item.label, name);
    case ePropertyKind::category: return new wxPropertyCategory(item.label, name);
    case ePropertyKind::file: return new eThemed<eFilePropertyPW>(item.label, name);
    case ePropertyKind::canId: return new eThemed<wxCanbusIDProperty>(item.label, name);
    case ePropertyKind::none: break;
    }
    return nullptr;
}

void loadPropertyRow(const ePropertyItem& item)
{
    wxPGProperty& row = *item.row;
    if (row.GetLabel() != item.label)
        row.SetLabel(item.label);
    row.ChangeFlag(wxPG_PROP_READONLY, item.readOnly);
    setAttribute(row, wxPG_ATTR_UNITS, item.units.empty() ? wxVariant{} : wxVariant{item.units});
    switch (item.kind)
    {
    case ePropertyKind::floatNumber:
    case ePropertyKind::doubleNumber:
        setLimits(row, item.minimum, item.maximum, item.step);
        setAttribute(row, wxPG_FLOAT_PRECISION, long{item.precision});
        return setValue(row, item.getNumber());
    case ePropertyKind::integer:
        if (item.hex)
            setAttribute(row, wxPG_UINT_BASE, long{wxPG_BASE_HEX});
        setLimits(row, long{item.intMinimum}, long{item.intMaximum}, long{item.intStep});
        return setValue(row, long{item.variable<int>()});
    case ePropertyKind::boolean:
        setAttribute(row, wxPG_BOOL_USE_CHECKBOX, true);
        return setValue(row, item.variable<bool>());
    case ePropertyKind::graphColour:
        // Corrects the variable itself, even though the item is const. Negative numbers become 0,
        // and those past the end wrap: 10 with 8 colours gives 2. The lower bound of 1 avoids a
        // division by zero when there are no colours.
        item.variable<int>() = std::max(item.variable<int>(), 0) % std::max<int>(row.GetChoices().GetCount(), 1);
        return setValue(row, long{item.variable<int>()});
    // The CAN id row receives `extended` as 0 or 1 under the name of the precision attribute. Its
    // value is then loaded like an enumeration's.
    case ePropertyKind::canId: setAttribute(row, wxPG_FLOAT_PRECISION, long{item.extended}); [[fallthrough]];
    case ePropertyKind::enumeration: return setValue(row, long{item.variable<int>()});
    case ePropertyKind::text:
    case ePropertyKind::file: return setValue(row, item.text);
    // wxVariant has no constructor for a colour, so the setValue template cannot be used, and the
    // value is set without comparing.
    case ePropertyKind::colour: return row.SetValue(WXVARIANT(item.variable<wxColour>()));
    // The row holds the name while the variable holds the reference; storePropertyRow parses the
    // name back.
    case ePropertyKind::channel: return setValue(row, channelRefToName(item.variable<int>()));
    case ePropertyKind::category:
    case ePropertyKind::none: return;
    }
}

// False only for a channel text that gives no reference. The variable is then unchanged, and the
// caller is expected to show `problem` and reload the row.
bool storePropertyRow(ePropertyItem& item, wxString& problem)
{
    const wxVariant value = item.row->GetValue();
    // An emptied cell has no value, and the variable keeps its own.
    const bool isText = item.kind == ePropertyKind::text || item.kind == ePropertyKind::file;
    // Texts and files go on, since empty is a proper value for them. Channels go on so that the
    // parser decides about the empty text.
    if (value.IsNull() && !isText && item.kind != ePropertyKind::channel)
        return true;

    switch (item.kind)
    {
    case ePropertyKind::floatNumber:
    case ePropertyKind::doubleNumber: item.setNumber(value.GetDouble()); break;
    case ePropertyKind::integer:
    case ePropertyKind::enumeration:
    case ePropertyKind::graphColour:
    case ePropertyKind::canId: item.variable<int>() = static_cast<int>(value.GetLong()); break;
    case ePropertyKind::boolean: item.variable<bool>() = value.GetBool(); break;
    case ePropertyKind::text:
    case ePropertyKind::file:
        item.text = value.MakeString();
        // The pointer is null for a text row set up without a variable; the new text is then kept
        // in the item alone.
        if (wxString* variable = std::get<wxString*>(item.value))
            *variable = item.text;
        break;
    case ePropertyKind::colour:
    {
        wxColour colour;
        colour << value;
        // Only red, green and blue are taken over; Set() makes the colour opaque.
        item.variable<wxColour>().Set(colour.Red(), colour.Green(), colour.Blue());
        break;
    }
    case ePropertyKind::channel:
    {
        const uint32_t reference = parseChannelRef(value.MakeString(), &problem);
        // Leaves before the assignment, so that the variable never receives `none` from a typed
        // text.
        if (reference == channelRef::none)
            return false;
        item.variable<int>() = static_cast<int>(reference);
        break;
    }
    case ePropertyKind::category:
    case ePropertyKind::none: break;
    }
    return true;
}

/*
 * Ties each row to its ePropertyItem through the row's client data, and the item to its row
 * through `row`. An edit accepted by the toolkit arrives as a change event, is stored in the
 * item's variable and then reported to the listener. refreshItem goes the other way, from item to
 * row, and reports nothing. The channel chooser bypasses the editor and writes the variable
 * itself. Refusals pass through DoShowPropertyError, which leaves a flag for commitEdit.
 */
#include "UI/Properties/PropertyGrid.h"

#include "Common/Prompter.h"
#include "Model/Image/ChannelReference.h"
#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/Properties/PropertyRows.h"
#include "UI/wx/IdleHandling.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>

namespace
{
constexpr int rowSpacing = 5;
constexpr int labelMargin = 16;

ePropertyItem* itemOf(const wxPGProperty* row)
{
    // Rows made by addCategory carry no client data and give null here. Nothing but an
    // ePropertyItem may be stored there, since the cast is unchecked.
    return row ? static_cast<ePropertyItem*>(row->GetClientData()) : nullptr;
}
}

void applyPropertyGridColours(wxPropertyGrid& grid)
{
    const wxColour background = themeColour(eThemeColour::window);
    applyThemeColours(&grid);
    grid.SetCaptionBackgroundColour(drawnColour(eDrawnColour::propertyCaption));
    grid.SetCaptionTextColour(drawnColour(eDrawnColour::propertyCaptionText));
    grid.SetCellBackgroundColour(background);
    grid.SetCellTextColour(themeColour(eThemeColour::text));
    grid.SetCellDisabledTextColour(themeColour(eThemeColour::dimText));
    grid.SetMarginColour(background);
    grid.SetEmptySpaceColour(background);
    grid.SetLineColour(themeColour(eThemeColour::line));
    grid.SetSelectionBackgroundColour(themeColour(eThemeColour::selection));
    grid.SetSelectionTextColour(contrastingTextColour(themeColour(eThemeColour::selection)));
    grid.SetVerticalSpacing(rowSpacing);
}

ePropertyGrid::ePropertyGrid(wxWindow* parent, eIPropertyGridListener* listener, long style)
    : wxPropertyGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style), m_listener(listener)
{
    // The grid's own back buffer kept the edge of an old heading below the last row at twice the scale; GTK buffers.
    SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS | wxPG_EX_NATIVE_DOUBLE_BUFFERING);
    receiveIdleEvents(*this); // The grid's own handler finishes what its events left for later.
    AddActionTrigger(wxPG_ACTION_EDIT, WXK_RETURN);
    // Return opens the selected row's editor; dedicating the key keeps it from being passed on to
    // the editor control.
    DedicateKey(WXK_RETURN);
    SetValidationFailureBehavior(wxPG_VFB_SHOW_MESSAGE);
    applyPropertyGridColours(*this);
    Bind(wxEVT_PG_CHANGED, &ePropertyGrid::onPropertyGridChanged, this);
}

wxString ePropertyGrid::uniqueName(const wxString& label) const
{
    wxString name = label;
    // The toolkit finds rows by name, so repeated labels are numbered: a second "Offset" is named
    // "Offset 2", a third "Offset 3". The label on screen stays the same.
    for (int number = 2; name.empty() || GetPropertyByName(name); ++number)
        name = wxString::Format("%s %i", label, number);
    return name;
}

void ePropertyGrid::addItem(ePropertyItem* item)
{
    item->row = createPropertyRow(*item, uniqueName(item->label));
    if (!item->row)
        return;
    item->row->SetClientData(item);
    Append(item->row);
    loadPropertyRow(*item);
}

void ePropertyGrid::addCategory(const wxString& title)
{
    Append(new wxPropertyCategory{title, uniqueName(title)});
}

void ePropertyGrid::clear()
{
    // The items outlive their rows. Both links are cut before Clear() deletes the rows, or a later
    // refreshItem would reach a deleted one.
    for (auto row = GetIterator(wxPG_ITERATE_ALL); !row.AtEnd(); ++row)
    {
        if (ePropertyItem* item = itemOf(*row))
            item->row = nullptr;
        (*row)->SetClientData(nullptr);
    }
    Clear();
}

void ePropertyGrid::refreshItem(ePropertyItem* item)
{
    if (!item->row)
        return;
    loadPropertyRow(*item);
    Refresh();
}

bool ePropertyGrid::commitEdit()
{
    // The toolkit's result is not enough. storePropertyRow may refuse a value in the change event,
    // after the toolkit has accepted it, and only the flag tells of that.
    m_editRefused = false;
    return CommitChangesFromEditor() && !m_editRefused;
}

void ePropertyGrid::DoShowPropertyError(wxPGProperty*, const wxString& message)
{
    m_editRefused = true;
    showMessageBox(message);
}

void ePropertyGrid::onPropertyGridChanged(wxPropertyGridEvent& event)
{
    event.Skip();
    ePropertyItem* item = itemOf(event.GetProperty());
    if (!item)
        return;
    if (wxString problem; !storePropertyRow(*item, problem))
    {
        DoShowPropertyError(item->row, problem);
        // The variable still has its old value, so the row returns to it.
        refreshItem(item);
    }
    if (m_listener)
        m_listener->onPropertyChanged(item);
}

void ePropertyGrid::chooseChannel(wxPGProperty* row)
{
    ePropertyItem* item = itemOf(row);
    if (!item || item->readOnly)
        return;
    // Whatever was being typed gives way to the choice, and must not be judged when the chooser takes the focus.
    EditorsValueWasNotModified();
    const uint32_t chosen = eChooseChannelDialog::chooseChannel(this, item->variable<int>());
    if (chosen != channelRef::none)
        item->variable<int>() = static_cast<int>(chosen);
    refreshItem(item);
    if (chosen != channelRef::none && m_listener)
        m_listener->onPropertyChanged(item);
}

int ePropertyGrid::getContentHeight() const
{
    int rows = 0;
    for (auto row = GetIterator(wxPG_ITERATE_ALL); !row.AtEnd(); ++row)
        ++rows;
    // Headings count as rows too: 2 headings and 7 items make 9 row heights.
    return rows * GetRowHeight();
}

int ePropertyGrid::getLabelsWidth()
{
    int widest = 0;
    for (auto row = GetIterator(wxPG_ITERATE_ALL); !row.AtEnd(); ++row)
    {
        // Headings are left out, as their captions are not confined to the label column.
        if (!(*row)->IsCategory())
            widest = std::max(widest, GetTextExtent((*row)->GetLabel()).x);
    }
    return GetMarginWidth() + widest + labelMargin;
}

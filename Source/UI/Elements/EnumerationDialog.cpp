/*
 * Lets the user edit a named list of valued, coloured texts in memory, and the caller reads the
 * result through the accessors. Each change goes to m_items first, and refreshList then rebuilds
 * the rows from it, so the list control holds no data of its own. Adding and editing pass through
 * askItem, which runs the second dialog on a single entry and returns nothing when it is
 * cancelled. Row numbers double as item indexes, with the default entry in the row after the last
 * item.
 */
#include "UI/Elements/EnumerationDialog.h"

#include "Common/Prompter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "UI/Dialogs/ListEditorLayout.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

namespace
{
constexpr int border = 8;

// The first column of a list cannot be aligned to the right, so it is an empty one.
enum eColumn
{
    valueColumn = 1,
    colourColumn,
    textColumn,
};
}

eEnumerationDialog::eEnumerationDialog(wxWindow* parent, const wxString& title, const eAdapter& adapter, int index,
                                       int itemCapacity)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, {501, 562}}, m_adapter{adapter}, m_index{index},
      m_itemCapacity{itemCapacity}
{
    SetIcon(theIconLibrary->getIcon("strell_enumeration"));
    SetSizer(new wxBoxSizer{wxVERTICAL});
    m_name = addNameRow(this, {});
    buildList();

    auto* column = new wxBoxSizer{wxVERTICAL};
    addColumnButton(this, column, "&Add", [this] { addItem(); });
    addColumnButton(this, column, "&Delete", [this] { deleteItem(); });
    addColumnButton(this, column, "&Edit", [this] { editItem(); });
    addColumnButton(this, column, "Dele&te all", [this] { deleteAll(); });
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, border));
    row->Add(column);
    GetSizer()->Add(row, wxSizerFlags(1).Expand().Border(wxALL, border));

    m_bitfield = new wxCheckBox{this, wxID_ANY, "Bitfield"};
    GetSizer()->Add(m_bitfield, wxSizerFlags().Border(wxLEFT | wxBOTTOM, border));
    addOkCancelRow(this, [this] { return onOK(); });
    bindOkShortcut(this);
    scaleDialogLayout(this);
    refreshList(wxNOT_FOUND);
    m_name->SetFocus();
}

void eEnumerationDialog::buildList()
{
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL};
    m_list->AppendColumn({}, wxLIST_FORMAT_LEFT, 0);
    m_list->AppendColumn("Value", wxLIST_FORMAT_RIGHT, dpiScaleX(65));
    m_list->AppendColumn("Color", wxLIST_FORMAT_LEFT, dpiScaleX(70));
    m_list->AppendColumn("Text", wxLIST_FORMAT_LEFT, dpiScaleX(250));
    // The edit waits until the event is over, because it refills the list that sent it.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { CallAfter([this] { editItem(); }); });
    bindListKeys(
        m_list, m_name,
        {[this] { addItem(); }, [this] { deleteItem(); }, [this] { editItem(); }, [this] { return selectFirstRow(); }});
}

wxString eEnumerationDialog::name() const
{
    return m_name->GetValue();
}

bool eEnumerationDialog::isBitfield() const
{
    return m_bitfield->IsChecked();
}

// With three items, these take rows 0 to 2 and the default entry takes row 3, which is
// m_items.count(). deleteItem and editItem rely on this match. Clearing the list loses the
// selection, so the caller names the row to select, or wxNOT_FOUND for none.
void eEnumerationDialog::refreshList(int selectedRow)
{
    const wxWindowUpdateLocker frozen{m_list};
    const auto append = [&](const wxString& value, const eEnumerationItem& item) {
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString{});
        m_list->SetItem(row, valueColumn, value);
        m_list->SetItem(row, colourColumn, item.colourText());
        m_list->SetItem(row, textColumn, item.text);
    };
    m_list->DeleteAllItems();
    for (const eEnumerationItem& item : m_items.items())
        append(wxString::Format("%i", item.value), item);
    append("default", m_items.defaultItem);
    if (selectedRow != wxNOT_FOUND)
        selectListItem(m_list, selectedRow, true);
}

std::optional<eEnumerationItem> eEnumerationDialog::askItem(const wxString& title, const eEnumerationItem& item,
                                                            int index)
{
    eEnumerationItemDialog dialog{this, title, m_items, item, index};
    return dialog.ShowModal() == wxID_OK ? std::optional{dialog.item()} : std::nullopt;
}

void eEnumerationDialog::addItem()
{
    if (m_items.items().size() >= eEnumerationItems::maxItems)
        return;
    // noItem tells the value check that no existing item is being edited. insertItem returns the
    // row where the new one landed, which becomes the selection.
    if (const auto item = askItem("New item", {m_items.proposedValue()}, eEnumerationItems::noItem))
    {
        refreshList(m_items.insertItem(*item));
        m_list->SetFocus();
    }
}

void eEnumerationDialog::deleteItem()
{
    const int row = getSelectedListItem(m_list);
    if (row == wxNOT_FOUND || row == m_items.count())
        return;
    m_items.removeItem(row);
    // The next entry has moved into this row and becomes selected. After deleting row 2 of three
    // items, that is the default entry, now in row 2.
    refreshList(row);
}

void eEnumerationDialog::editItem()
{
    const int row = getSelectedListItem(m_list);
    if (row == wxNOT_FOUND)
        return;
    // The default entry is held outside items(), so indexing items() with its row would run past
    // the end.
    const bool isDefault = row == m_items.count();
    const auto item = askItem("Edit item", isDefault ? m_items.defaultItem : m_items.items()[row], row);
    if (!item)
        return;
    if (isDefault)
        m_items.defaultItem = *item;
    else
    {
        // Taken out and inserted again, as insertItem picks the position itself and the value may
        // have changed.
        m_items.removeItem(row);
        m_items.insertItem(*item);
    }
    refreshList(row);
}

void eEnumerationDialog::deleteAll()
{
    // This resets the default entry too, as it is part of m_items.
    m_items = {};
    refreshList(wxNOT_FOUND);
}

// Returns true only when it made a selection. Row 0 exists even without items, because the default
// entry is then in it.
bool eEnumerationDialog::selectFirstRow()
{
    if (getSelectedListItem(m_list) != wxNOT_FOUND)
        return false;
    selectListItem(m_list, 0, true);
    return true;
}

bool eEnumerationDialog::onOK()
{
    if (!theAdapterRegistry->checkChannelNameCtrl(&m_adapter, m_index, m_name, -1, true))
        return false;
    // The default entry is not counted. With a capacity of 10, ten items pass and eleven bring up
    // the message.
    if (m_items.count() > m_itemCapacity)
        showMessageBox("Too many enumerations items in project.");
    return m_items.count() <= m_itemCapacity;
}

eEnumerationItemDialog::eEnumerationItemDialog(wxWindow* parent, const wxString& title, const eEnumerationItems& items,
                                               const eEnumerationItem& item, int index)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, {380, 203}}
{
    SetIcon(theIconLibrary->getIcon("strell_keyboardButton"));
    SetSizer(new wxBoxSizer{wxVERTICAL});
    wxSizer* row = addLabelledRow(this, "&Text:");
    m_text = new wxTextCtrl{this, wxID_ANY, item.text};
    row->Add(m_text, wxSizerFlags(1));

    row = addLabelledRow(this, "&Value:");
    // The default entry has no value of its own, so m_value stays null, and both the OK check and
    // item() test for that.
    if (index == items.count())
        row->Add(new wxStaticText{this, wxID_ANY, "default"});
    else
    {
        m_value = new wxSpinCtrl{this,      wxID_ANY,  {},        wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                 INT16_MIN, INT16_MAX, item.value};
        row->Add(m_value);
    }

    row = addLabelledRow(this, "&Color:");
    wxColour colour;
    colour.SetRGB(item.colour);
    m_colour = new wxColourPickerCtrl{this, wxID_ANY, colour};
    row->Add(m_colour);

    GetSizer()->Add(0, border, 1);
    // items is captured by reference, so it must outlive the dialog. askItem meets this by passing
    // its own m_items to a modal dialog.
    addOkCancelRow(this, [this, &items, index] {
        const bool isFree = !m_value || items.isValueFree(m_value->GetValue(), index);
        if (!isFree)
            showMessageBox(wxString::Format("Value '%i' already used.", m_value->GetValue()));
        return isFree;
    });
    scaleDialogLayout(this);
    m_text->SetFocus();
}

eEnumerationItem eEnumerationItemDialog::item() const
{
    // GetRGB leaves the top byte at zero, so it is set here. Pure red comes back as 0x000000FF and
    // is stored as 0xFF0000FF.
    constexpr uint32_t opaque = 0xFF000000;
    return {m_value ? m_value->GetValue() : 0, m_text->GetValue(), opaque | m_colour->GetColour().GetRGB()};
}

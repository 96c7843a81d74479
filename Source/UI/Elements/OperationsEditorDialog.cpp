/*
 * Edits a whole element, either a function or a number, as a name and an ordered list of
 * operations. The base dialog keeps the operations in m_operations, whose changing methods return
 * the row to select next, and refreshList shows the result. A derived constructor may add rows of
 * its own and then calls addListAndButtons, which creates the list and buttons that the other
 * methods use. editOperation and storeToElement are the steps that differ between the two kinds of
 * element. On OK the name and rows are checked before operations and properties are written to the
 * item.
 */
#include "UI/Elements/OperationsEditorDialog.h"

#include "Common/Prompter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ProgramAdapter.h"
#include "UI/Dialogs/ListEditorLayout.h"
#include "UI/Elements/OperationDialogs.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
const wxSize designedSize{500, 735};
const wxSize smallestListSize{380, 250};
constexpr int border = 8;
constexpr int gapBeforeDeleteAll = 44;
constexpr int maxDecimalPlaces = 9;

template <class Dialog>
bool runOperationDialog(wxWindow* parent, const wxString& title, eProgramOperation& operation)
{
    // On cancel the caller's operation stays as it was, because only an accepted dialog writes to
    // it.
    Dialog dialog{parent, title, operation};
    dialog.showModal();
    if (dialog.accepted())
        dialog.storeOperation(operation);
    return dialog.accepted();
}

// The last text stands for any stored value beyond them.
wxChoice* makeChoice(wxWindow* parent, const std::vector<wxString>& texts, size_t selection)
{
    auto* choice = new wxChoice{parent, wxID_ANY};
    choice->Append(texts);
    // With three texts, a stored 7 selects index 2. texts must not be empty, or size() - 1 would
    // wrap round to a huge number.
    choice->SetSelection(static_cast<int>(std::min(selection, texts.size() - 1)));
    return choice;
}
}

// item() reads m_edit, so m_edit has to be initialised before m_operations, which means declared
// before it in the class.
eOperationsEditorDialog::eOperationsEditorDialog(wxWindow* parent, eElementEdit& edit,
                                                 const eOperationsHandler& handler)
    : wxDialog{parent, wxID_ANY, edit.title, wxDefaultPosition, designedSize}, m_edit{edit}, m_handler{handler},
      m_operations{handler.info().type, handler.loadOperations(item().data())}
{
    // A new item gets its initial content here, before a derived constructor reads its name and
    // record.
    if (edit.isNew)
        handler.initNew(item(), edit.name);
    SetIcon(theIconLibrary->getIcon(handler.info().iconName));
    SetSizer(new wxBoxSizer{wxVERTICAL});
    m_name = addNameRow(this, edit.name);
}

eUberItem& eOperationsEditorDialog::item() const
{
    return m_edit.items.front();
}

void eOperationsEditorDialog::addListAndButtons()
{
    // Not a list box: GTK's keeps Enter to itself, with or without Ctrl.
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, smallestListSize,
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL};
    m_list->AppendColumn({});
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { updateButtons(); });
    // Moving the selection deselects the old row first. The delayed update reads the selection
    // after the new row is in place.
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { CallAfter([this] { updateButtons(); }); });
    // The list is refilled afterwards, which must not happen inside its own click.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { CallAfter([this] { onEditOperation(); }); });
    bindListKeys(m_list, m_name,
                 {[this] { onAddOperation(); }, [this] { onDeleteOperation(); }, [this] { onEditOperation(); },
                  [this] { return selectFirstRow(); }});

    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, border));
    row->Add(makeButtonColumn());
    GetSizer()->Add(row, wxSizerFlags(1).Expand().Border(wxALL, border));
    addOkCancelRow(this, [this] { return onOk(); });
    m_toolBar.create(this, m_edit.adapter);

    fitToScreen();
    // An existing element opens with row 1 selected, the row that selectFirstRow also picks. A new
    // one opens with no selection and the focus on the name.
    refreshList(m_edit.isNew ? eOperationList::noRow : 1);
    (m_edit.isNew ? static_cast<wxWindow*>(m_name) : m_list)->SetFocus();
}

wxSizer* eOperationsEditorDialog::makeButtonColumn()
{
    auto* column = new wxBoxSizer{wxVERTICAL};
    addColumnButton(this, column, "&Add", [this] { onAddOperation(); });
    m_delete = addColumnButton(this, column, "&Delete", [this] { onDeleteOperation(); });
    m_editButton = addColumnButton(this, column, "&Edit", [this] { onEditOperation(); });
    m_moveUp = addColumnButton(this, column, "Move &up", [this] { refreshList(m_operations.moveUp(selectedRow())); });
    m_moveDown =
        addColumnButton(this, column, "Move d&own", [this] { refreshList(m_operations.moveDown(selectedRow())); });
    m_gapBeforeDeleteAll = column->AddSpacer(gapBeforeDeleteAll);
    m_deleteAll = addColumnButton(this, column, "Dele&te all", [this] { onDeleteAllOperations(); });
    return column;
}

// As designed where the screen has room. On a low one, such as 1920 x 1080 at twice the scale, the gap above "Delete
// all" closes and the list gives up height, never a button.
void eOperationsEditorDialog::fitToScreen()
{
    const int room = getClientAreaLimit().y;
    if (GetSizer()->GetMinSize().y > room)
    {
        // The spacer shrinks from 44 to 8 and the list's minimum height of 250 is dropped, while
        // its minimum width stays.
        m_gapBeforeDeleteAll->AssignSpacer(0, border);
        m_list->SetMinSize({smallestListSize.x, -1});
    }
    setClampedSizeCentred(this, designedSize.x, designedSize.y);
}

int eOperationsEditorDialog::selectedRow() const
{
    static_assert(eOperationList::noRow == wxNOT_FOUND);
    return getSelectedListItem(m_list);
}

void eOperationsEditorDialog::refreshList(int row)
{
    m_list->DeleteAllItems();
    for (const eOperationList::eRow& each : m_operations.rows())
        m_list->InsertItem(m_list->GetItemCount(), each.text);
    // The column first takes the width of the longest text, then widens to fill the list. In a
    // client area of 380, a text of 300 gives 380 and one of 500 gives 500.
    m_list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    m_list->SetColumnWidth(0, std::max(m_list->GetColumnWidth(0), m_list->GetClientSize().x));
    if (row != eOperationList::noRow)
        selectListItem(m_list, row, true);
    updateButtons();
}

void eOperationsEditorDialog::updateButtons()
{
    const int row = selectedRow();
    // Taken before the buttons change, as disabling the focused one can move the focus. If that
    // window ends up disabled, the list gets the focus and the keyboard goes on working there.
    const wxWindow* focus = FindFocus();
    m_delete->Enable(m_operations.isOperation(row));
    m_editButton->Enable(m_operations.isOperation(row));
    m_moveUp->Enable(m_operations.canMoveUp(row));
    m_moveDown->Enable(m_operations.canMoveDown(row));
    m_deleteAll->Enable(!m_operations.operations().empty());
    if (focus && !focus->IsThisEnabled())
        m_list->SetFocus();
}

bool eOperationsEditorDialog::selectFirstRow()
{
    if (selectedRow() != eOperationList::noRow)
        return false;
    selectListItem(m_list, 1, true);
    updateButtons();
    return true;
}

void eOperationsEditorDialog::onAddOperation()
{
    const int row = selectedRow();
    if (eProgramOperation operation; editOperation(operation, "Add operation", true))
        refreshList(m_operations.add(row, operation));
}

void eOperationsEditorDialog::onEditOperation()
{
    const int row = selectedRow();
    // Editing with no operation selected adds one instead, so activating such a row in the list
    // does the same.
    if (!m_operations.isOperation(row))
        return onAddOperation();
    if (eProgramOperation operation = m_operations.operationAt(row); editOperation(operation, "Edit operation", false))
        refreshList(m_operations.replace(row, operation));
}

void eOperationsEditorDialog::onDeleteOperation()
{
    // The list keys call this even while the Delete button is disabled, so remove must accept a
    // row that is no operation, noRow included.
    refreshList(m_operations.remove(selectedRow()));
}

void eOperationsEditorDialog::onDeleteAllOperations()
{
    // Cancel is the default button, so a stray Enter deletes nothing.
    const long style = wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING;
    if (showMessageBox("Do you want to delete all operations?", style, GetTitle()) == wxOK)
        refreshList(m_operations.removeAll());
}

bool eOperationsEditorDialog::onOk()
{
    // Nothing is written unless both checks pass, and the rows are validated only after the name
    // is accepted.
    if (!theAdapterRegistry->checkChannelNameCtrl(&m_edit.adapter, m_edit.index, m_name, -1, true) || !validateRows())
        return false;
    m_handler.saveOperations(item(), m_operations.operations());
    storeToElement(m_name->GetValue());
    return true;
}

eFunctionEditorDialog::eFunctionEditorDialog(wxWindow* parent, eElementEdit& edit)
    : eOperationsEditorDialog{parent, edit, theAdapterRegistry->program().logicals}
{
    addListAndButtons();
}

bool eFunctionEditorDialog::editOperation(eProgramOperation& operation, const wxString& title, bool)
{
    return runOperationDialog<eEditFunctionOperationDialog>(this, title, operation);
}

void eFunctionEditorDialog::storeToElement(const wxString& name)
{
    item().setName(nameKind::x8, 0, name);
}

eNumberEditorDialog::eNumberEditorDialog(wxWindow* parent, eElementEdit& edit)
    : eOperationsEditorDialog{parent, edit, theAdapterRegistry->program().numbers}
{
    const eUnifiedChannel& channel = item().names.at(0).channel;
    const eBytes& record = item().data();

    wxSizer* row = addLabelledRow(this, "&Quantity/Unit:");
    auto* quantity = new wxChoice{this, wxID_ANY};
    auto* unit = new wxChoice{this, wxID_ANY};
    row->Add(quantity, wxSizerFlags(3).Border(wxRIGHT, border));
    row->Add(unit, wxSizerFlags(2));
    m_unit.setupForUnit(true, channel.unitId, quantity, unit, row);

    row = addLabelledRow(this, "&Format:");
    // The order of the texts is the stored encoding, since storeToElement writes the selected
    // index to the record as it is.
    m_format = makeChoice(this, {"signed 8-bit", "signed 16-bit", "signed 32-bit"}, record.at(blockRecord::format));
    row->Add(m_format);

    row = addLabelledRow(this, "Decimal &places:");
    m_decimalPlaces = new wxSpinCtrl{this,
                                     wxID_ANY,
                                     {},
                                     wxDefaultPosition,
                                     wxDefaultSize,
                                     wxSP_ARROW_KEYS,
                                     0,
                                     maxDecimalPlaces,
                                     channel.decimalPlaces};
    row->Add(m_decimalPlaces);
    row->Add(new wxStaticText{this, wxID_ANY, "Calculation &method:"},
             wxSizerFlags().CentreVertical().Border(wxLEFT | wxRIGHT, border));
    m_method = makeChoice(this, {"Integer (raw)", "Floating (real)"}, record.at(blockRecord::method));
    row->Add(m_method);

    // Comes after the rows above so that the list and the OK row sit below them.
    addListAndButtons();
}

bool eNumberEditorDialog::editOperation(eProgramOperation& operation, const wxString& title, bool isNew)
{
    // Scales of 1 are set only where the firmware has them, the same test that gives the channel
    // rows their scales. An edited operation keeps its own.
    if (isNew && firmwareHas(sinceConfiguration::operandScales))
        operation.scaleA = operation.scaleB = operation.scaleC = 1;
    return runOperationDialog<eEditNumberOperationDialog>(this, title, operation);
}

void eNumberEditorDialog::storeToElement(const wxString& name)
{
    const uint16_t unit = m_unit.getUnitIndex();
    // An integer-only unit overrides the spin control, so a 2 entered there is stored as 0 in both
    // the record and the name.
    const int decimalPlaces = theUnitRegistry->isIntegerOnlyUnit(unit) ? 0 : m_decimalPlaces->GetValue();
    // Fetched anew, as saveOperations has worked on this item since the constructor read its
    // record.
    eBytes& record = item().data();
    record.at(blockRecord::decimalPlaces) = static_cast<uint8_t>(decimalPlaces);
    record.at(blockRecord::format) = static_cast<uint8_t>(m_format->GetSelection());
    record.at(blockRecord::method) = static_cast<uint8_t>(m_method->GetSelection());
    item().setNumberName(unifiedChannelClass(m_format->GetSelection()), name, true, decimalPlaces, unit);
}

/*
 * Shows an element's record as rows of the base dialog's property grid and adds a row for the
 * element's name. A changed name goes through onPropertyChanged into the item, and OK validates
 * and stores it once more before the base finishes.
 */
#include "UI/CanFrames/AdapterVariablesDialog.h"

#include "Common/ClientSettings.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/MemoryMap.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
const eStructDef& structOf(const eUberItem& item)
{
    return theMemoryMap->findStructChecked(item.array->structName);
}

uint8_t* recordOf(eUberItem& item)
{
    return item.data().data();
}
}

eAdapterVariablesDialog::eAdapterVariablesDialog(wxWindow* parent, const eAdapter& adapter, int index, eUberItem& item,
                                                 const wxString& title, const wxString& name)
    : eVariablesDialog{parent, structOf(item), scratchAddress, title}, m_adapter{adapter}, m_index{index}, m_item{item},
      m_name{name}, m_scratch{recordOf(item)}
{
    // The base's own tools give way to the element's.
    toolBar()->Hide();
    toolBar()->Enable(false);
    // Hiding alone would leave the bar managed by the sizer; detaching takes it out of the layout
    // without destroying it.
    GetSizer()->Detach(toolBar());
    m_toolBar.createForElementDialog(this, this, adapter, name);
    grid()->Bind(wxEVT_PG_CHANGED, &eAdapterVariablesDialog::onPropertyChanged, this);
    // Runs in the body, when m_scratch exists and this class's overrides are in force.
    fillProperties();
}

eAdapterVariablesDialog::~eAdapterVariablesDialog()
{
    // The grid belongs to the base part and outlives this one, so it must not call back into it.
    grid()->Unbind(wxEVT_PG_CHANGED, &eAdapterVariablesDialog::onPropertyChanged, this);
}

void eAdapterVariablesDialog::addExtraRows()
{
    m_nameRow = grid()->Append(new wxStringProperty{"Name", "Name", m_name});
    m_nameRow->SetMaxLength(static_cast<int>(nameLimit));
    grid()->SetPropertyBackgroundColour(m_nameRow, eClientSettings::getPastelColour(0));
}

void eAdapterVariablesDialog::onPropertyChanged(wxPropertyGridEvent& event)
{
    if (event.GetProperty() != m_nameRow)
        return event.Skip();
    m_name = m_nameRow->GetValueAsString();
    storeToElement();
}

bool eAdapterVariablesDialog::validate()
{
    // Text still in the cell editor raises its change event here, which updates m_name before the
    // check.
    grid()->CommitChangesFromEditor();
    return theAdapterRegistry->checkChannelName(&m_adapter, m_index, m_name, -1, true);
}

void eAdapterVariablesDialog::storeToElement()
{
    // An existing first name keeps its kind.
    const uint8_t kind = m_item.names.empty() ? nameKind::plain : m_item.names.front().kind;
    m_item.setName(kind, 0, m_name);
}

bool eAdapterVariablesDialog::onOk()
{
    if (!validate())
        return false;
    storeToElement();
    return eVariablesDialog::onOk();
}

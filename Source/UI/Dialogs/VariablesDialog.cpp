/*
 * Shows one structure instance in a dialog made of a tool bar, a property grid and an OK and
 * Cancel row, and supplies the grid with its values. The grid passes a binding, which is turned
 * into an address inside the instance where the field reads or writes; a stringv field goes
 * through a pair of virtual methods instead. The constructor leaves the grid empty, because
 * addExtraRows, called from there, would not reach a derived class.
 */
#include "UI/Dialogs/VariablesDialog.h"

#include "Model/Description/StructDef.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Dialogs/ListEditorLayout.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
// Estimates the rows for the dialog's height. A structure field counts as its heading plus its own
// fields, so two plain fields and one structure of three give 2 + 1 + 3 = 6. Hidden fields count
// too, so the estimate can exceed the rows shown.
int countFields(const eStructDef& type)
{
    int count = type.getBase() ? countFields(*type.getBase()) : 0;
    for (const eMapItem& field : type.fields)
        count += 1 + (field.isStruct() && field.getStruct() ? countFields(*field.getStruct()) : 0);
    return count;
}
}

eVariablesDialog::eVariablesDialog(wxWindow* parent, const eStructDef& type, eItemAddress location,
                                   const wxString& title)
    : wxDialog{parent, wxID_ANY, title}, m_type{type}, m_location{location}, m_toolBar{makeElementToolBar(
                                                                                 this, {elementTool::openParameters,
                                                                                        elementTool::saveParameters,
                                                                                        elementTool::restoreDefaults})},
      m_grid{new eVariablesGrid{this, *this, eVariablesGrid::eHost::dialog}}
{
    SetIcon(theIconLibrary->getIcon("listView"));
    appendHelpTool(m_toolBar);
    m_toolBar->Realize();
    bindDialogHelp(this, [this] { return GetTitle(); });
    SetSizer(new wxBoxSizer{wxVERTICAL});
    GetSizer()->Add(m_toolBar, wxSizerFlags().Expand());
    GetSizer()->Add(m_grid, wxSizerFlags(1).Expand().Border(wxBOTTOM));
    addOkCancelRow(this, [this] { return onOk(); });

    constexpr int width = 360;
    // The best size already holds the grid's minimum height, so only the excess is added: 400
    // pixels of rows over a minimum of 260 add 140, and 200 pixels add nothing.
    const int rowsHeight = countFields(type) * m_grid->GetRowHeight();
    const int height = GetBestSize().y + std::max(rowsHeight - m_grid->GetMinSize().y, 0);
    setClampedSizeCentred(this, dpiScaleX(width), height);
}

void eVariablesDialog::fillProperties()
{
    m_grid->fillProperties(&m_type, [this] { addExtraRows(); });
}

// The binding's offset is 0 for the structure's own fields, and the nested structure's offset for
// the fields inside it.
uint8_t* eVariablesDialog::instance(const eVariableBinding& binding) const
{
    return getValuePointer(m_location) + binding.offset;
}

std::optional<int> eVariablesDialog::getInt(const eVariableBinding& binding)
{
    return binding.field->getRawValue(instance(binding));
}

void eVariablesDialog::setInt(const eVariableBinding& binding, int raw)
{
    binding.field->setRawValue(instance(binding), raw);
}

std::optional<float> eVariablesDialog::getFloat(const eVariableBinding& binding)
{
    return static_cast<float>(binding.field->getScaledValue(instance(binding)));
}

void eVariablesDialog::setFloat(const eVariableBinding& binding, float value)
{
    binding.field->setScaledValue(instance(binding), value);
}

std::optional<wxString> eVariablesDialog::getText(const eVariableBinding& binding)
{
    const eMapItem& field = *binding.field;
    return field.storage == eStorageType::stringv ? getStringV(field) : field.getStringValue(instance(binding));
}

void eVariablesDialog::setText(const eVariableBinding& binding, const wxString& text)
{
    if (binding.field->storage == eStorageType::stringv)
        storeStringV(*binding.field, text);
    else
        binding.field->setStringValue(instance(binding), text);
}

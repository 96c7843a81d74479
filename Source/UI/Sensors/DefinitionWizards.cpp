/*
 * Offers predefined definitions in an enumeration row and, in the table wizards, writes the chosen
 * one to the project and the unit on OK. An edit lands in m_choice, and onPropertyChanged() copies
 * it to m_selected only when it names a definition. eTableRowWizard::onOK() makes all its checks
 * before it changes anything. The injector and coil classes supply just the list, its length and
 * its values.
 */
#include "UI/Sensors/DefinitionWizards.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Undo/UndoHistory.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Sensors/SensorWizardHelpers.h"

namespace
{
template <class Definition>
std::vector<ePropertyChoice> choicesOf(const std::vector<Definition>& definitions)
{
    return predefinedChoices(
        definitions, [](const Definition& definition) { return definition.name(); }, false);
}

// The value of an enumeration row, when it names one of `count` definitions.
std::optional<int> chosenIndex(const ePropertyItem& item, size_t count)
{
    const int value = item.variable<int>();
    // The sign is tested before the cast, which would turn a negative value into a huge one. With
    // 5 definitions, 4 is accepted and 5 gives no index.
    if (value >= 0 && static_cast<size_t>(value) < count)
        return value;
    return std::nullopt;
}
} // namespace

eMAFWizard::eMAFWizard(wxWindow* parent, const wxString& title) : ePropertyWindow{parent, title}, m_choice{0}
{
    // The row works on m_choice through this pointer, so the variable is a member that lives as
    // long as the window.
    m_item.initEnum("Predefined MAF sensor", choicesOf(theCalibrationManager->mafSensors), &m_choice);
    addItem(&m_item);
}

void eMAFWizard::onPropertyChanged(ePropertyItem* item)
{
    ePropertyWindow::onPropertyChanged(item);
    // A value that names no definition leaves the last good selection in place.
    if (item->kind == ePropertyKind::enumeration)
        m_selected = chosenIndex(*item, theCalibrationManager->mafSensors.size()).value_or(m_selected);
}

void eMAFWizard::onOK()
{
    // There is no MAF calibration to write yet.
    showCalibrationError(this);
    ePropertyWindow::onOK();
}

// Opens on the entry whose index the variable already holds. The class declares m_choice before
// m_selected, so it has its value when m_selected copies it.
eTableRowWizard::eTableRowWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable,
                                 const wxString& label, std::vector<ePropertyChoice> choices,
                                 const wxString& undoStepName)
    : ePropertyWindow{parent, title}, m_table{table}, m_variable{variable},
      m_undoStepName{undoStepName}, m_choice{variable.getRawValueAt()}, m_selected{m_choice}
{
    m_item.initEnum(label, std::move(choices), &m_choice);
    addItem(&m_item);
}

void eTableRowWizard::onPropertyChanged(ePropertyItem* item)
{
    ePropertyWindow::onPropertyChanged(item);
    if (item->kind == ePropertyKind::enumeration)
        m_selected = chosenIndex(*item, definitionCount()).value_or(m_selected);
}

void eTableRowWizard::onOK()
{
    // The variable's value when the window opened may name no definition, and the list may be empty.
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= definitionCount())
    {
        showMessageBox("Please choose one of the predefined entries.");
        return;
    }
    // Like the check above, this returns before the undo step is pushed, so a refusal changes
    // nothing and leaves the window open.
    if (!m_table.isIntact() || m_table.width() != valueCount || m_table.height() > 1)
    {
        showMessageBox(
            wxString::Format("The table %s must have %d columns and one row for this wizard.", m_table.id, valueCount));
        return;
    }

    const auto index = static_cast<size_t>(m_selected);
    // Pushed before the first cell changes, so that one step covers the table and the selection
    // variable.
    theUndoHistory->push(m_undoStepName);
    for (int column = 0; column < valueCount; ++column)
        m_table.setCellValue(column, 0, definitionValue(index, column));
    // Sent once, after the loop has set all 12 cells.
    theCommManager->writeWholeTable(m_table);
    // The index is stored, not the name, so reordering the definitions would change what a stored
    // value means.
    m_variable.setRawValue(getValuePointer(0), m_selected);
    theCommManager->writeSingleVariable(m_variable);
    theChildrenManager->refreshAllPaneValues(false);
    ePropertyWindow::onOK();
}

// The names are listed once, here, while definitionCount() and definitionValue() read the manager
// at each call. Its injectors must therefore keep their order while the wizard is open.
eInjectorsWizard::eInjectorsWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable)
    : eTableRowWizard{
          parent,           title, table, variable, "Predefined injectors", choicesOf(theCalibrationManager->injectors),
          "Injector wizard"}
{
}

size_t eInjectorsWizard::definitionCount() const
{
    return theCalibrationManager->injectors.size();
}

// The index is not checked here: it must be below definitionCount(), which onOK() makes sure of
// before its loop. The column runs from 0 to 11.
float eInjectorsWizard::definitionValue(size_t index, int column) const
{
    return theCalibrationManager->injectors[index].value(column);
}

eCoilsWizard::eCoilsWizard(wxWindow* parent, const wxString& title, eMapTable& table, eMapVariable& variable)
    : eTableRowWizard{parent,
                      title,
                      table,
                      variable,
                      "Predefined coils",
                      choicesOf(theCalibrationManager->coils),
                      "Ignition coil wizard"}
{
}

// The bound for both the edits in onPropertyChanged() and the last check in onOK(), read anew each
// time.
size_t eCoilsWizard::definitionCount() const
{
    return theCalibrationManager->coils.size();
}

float eCoilsWizard::definitionValue(size_t index, int column) const
{
    return theCalibrationManager->coils[index].value(column);
}

/*
 * Fills one choice control with the registry's quantities and another with the units of the chosen
 * quantity, and turns the two selections back into a unit. m_quantities and m_units hold the
 * entries in the order of the controls' lines, so a selected position is an index into them. When
 * the user picks a quantity, the units are refilled before the listener is told.
 */
#include "UI/Properties/QuantityUnitHelper.h"

#include "Common/Prompter.h"

#include <wx/choice.h>
#include <wx/sizer.h>

namespace
{
// The control must not sort its lines, or a position would no longer match the index in `entries`.
// A value that no entry has leaves nothing selected.
void fillChoice(wxChoice& choice, const std::vector<eLabelledValue>& entries, int selectedValue)
{
    choice.Clear();
    for (const eLabelledValue& entry : entries)
    {
        const int position = choice.Append(entry.label);
        if (entry.value == selectedValue)
            choice.SetSelection(position);
    }
}

bool requireSelection(wxChoice* choice, const wxString& request)
{
    if (choice->GetSelection() != wxNOT_FOUND)
        return true;
    showMessageBox(request);
    choice->SetFocus();
    return false;
}
}

void eQuantityUnitHelper::setupForUnit(bool enabled, unsigned unitId, wxChoice* quantityChoice, wxChoice* unitChoice,
                                       wxSizer* quantitySizer, wxSizer* unitSizer)
{
    // Ids index the registry's names: with 100 names, 99 is looked up and 100 becomes
    // unitNotFound.
    const bool known = unitId < theUnitRegistry->xmlNames().size();
    setup(enabled, known ? theUnitRegistry->getUnitRefById(unitId) : unitNotFound, quantityChoice, unitChoice,
          quantitySizer, unitSizer);
}

void eQuantityUnitHelper::setup(bool enabled, eUnitRef unit, wxChoice* quantityChoice, wxChoice* unitChoice,
                                wxSizer* quantitySizer, wxSizer* unitSizer)
{
    if (!enabled)
    {
        for (wxSizer* sizer : {quantitySizer, unitSizer})
        {
            if (sizer)
                sizer->ShowItems(false);
        }
        // The control pointers are left alone. If they were never set, they are null, and
        // validate() passes without asking.
        return;
    }

    m_quantityChoice = quantityChoice;
    m_unitChoice = unitChoice;
    // The helper is itself an event handler, so the toolkit drops these bindings when the helper
    // is destroyed before the controls.
    for (wxChoice* choice : {quantityChoice, unitChoice})
        choice->Bind(wxEVT_CHOICE, &eQuantityUnitHelper::onChoiceSelected, this);
    m_quantities.clear();
    theUnitRegistry->fillQuantityChoice(m_quantities);
    fillChoice(*m_quantityChoice, m_quantities, unit.quantity);
    fillUnits(unit.quantity, unit.unit);
}

void eQuantityUnitHelper::fillUnits(unsigned quantity, int selectedUnit)
{
    // Without a chosen quantity the list stays empty, so the quantity number of an unknown unit is
    // not looked up.
    m_units.clear();
    if (m_quantityChoice->GetSelection() != wxNOT_FOUND)
        theUnitRegistry->fillUnitChoice(m_units, quantity, false);
    fillChoice(*m_unitChoice, m_units, selectedUnit);
}

void eQuantityUnitHelper::onChoiceSelected(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_quantityChoice && m_quantityChoice->GetSelection() != wxNOT_FOUND)
    {
        const unsigned quantity = m_quantities[m_quantityChoice->GetSelection()].value;
        const std::vector<eQuantity>& known = theUnitRegistry->quantities();
        // The old unit means nothing under a new quantity, so the selection moves to that
        // quantity's default, or to unit 0 if the registry's table does not reach so far.
        fillUnits(quantity, quantity < known.size() ? known[quantity].defaultUnit : 0);
    }
    if (m_listener)
        m_listener->onUnitChanged();
}

eUnitRef eQuantityUnitHelper::getSelection() const
{
    if (!m_quantityChoice || m_quantityChoice->GetSelection() == wxNOT_FOUND ||
        m_unitChoice->GetSelection() == wxNOT_FOUND)
        return unitNotFound;
    return {static_cast<uint8_t>(m_quantities[m_quantityChoice->GetSelection()].value),
            static_cast<uint8_t>(m_units[m_unitChoice->GetSelection()].value)};
}

uint16_t eQuantityUnitHelper::getUnitIndex() const
{
    const eUnitRef unit = getSelection();
    return unit == unitNotFound ? 0 : theUnitRegistry->getUnitId(unit.quantity, unit.unit);
}

wxString eQuantityUnitHelper::getUnitName() const
{
    const eUnitRef unit = getSelection();
    return unit == unitNotFound ? wxString{"?"} : theUnitRegistry->getUnit(unit.quantity, unit.unit).name;
}

bool eQuantityUnitHelper::validate() const
{
    // The quantity is asked for first, and the unit only once there is one, so the user gets one
    // message at a time.
    return !m_quantityChoice || (requireSelection(m_quantityChoice, "Please specify quantity.") &&
                                 requireSelection(m_unitChoice, "Please specify unit."));
}

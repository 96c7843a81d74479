#pragma once

#include "Model/Channels/UnitRegistry.h"

#include <wx/event.h>

class wxChoice;
class wxSizer;

// Is told when the user chooses another quantity or unit.
class eIUnitChangedListener
{
public:
    virtual void onUnitChanged() = 0;

protected:
    ~eIUnitChangedListener() = default;
};

// Ties two choice controls, for a quantity and its unit, to the unit registry.
class eQuantityUnitHelper : public wxEvtHandler
{
public:
    // Not enabled, it only hides what the sizers hold. An unknown unit leaves nothing selected.
    void setupForUnit(bool enabled, unsigned unitId, wxChoice* quantityChoice, wxChoice* unitChoice,
                      wxSizer* quantitySizer = nullptr, wxSizer* unitSizer = nullptr);
    void setup(bool enabled, eUnitRef unit, wxChoice* quantityChoice, wxChoice* unitChoice,
               wxSizer* quantitySizer = nullptr, wxSizer* unitSizer = nullptr);
    // Told when the user has chosen another quantity or unit.
    void setListener(eIUnitChangedListener* listener) { m_listener = listener; }

    // The global unit id; 0, no unit, while the selection is incomplete.
    uint16_t getUnitIndex() const;
    // "?" while the selection is incomplete.
    wxString getUnitName() const;
    // Asks the user for what is missing.
    bool validate() const;

private:
    eUnitRef getSelection() const;
    void fillUnits(unsigned quantity, int selectedUnit);
    void onChoiceSelected(wxCommandEvent& event);

    wxChoice* m_quantityChoice = nullptr;
    wxChoice* m_unitChoice = nullptr;
    std::vector<eLabelledValue> m_quantities;
    std::vector<eLabelledValue> m_units;
    eIUnitChangedListener* m_listener = nullptr;
};

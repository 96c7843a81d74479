#include "UI/Properties/CanbusIdInput.h"

#include "Model/Image/MemoryMap.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>

namespace
{
constexpr int extendedItem = 1;

void setRange(wxSpinCtrl* spin, uint32_t mask)
{
    spin->SetRange(0, static_cast<int>(mask));
}
}

void eCanbusIdInput::attach(uint32_t id, wxSpinCtrl* spin, wxChoice* choice)
{
    m_spin = spin;
    m_choice = choice;
    if (theMemoryMap && theMemoryMap->configurationVersion < firstExtendedVersion)
    {
        choice->Hide();
        id &= standardMask;
    }
    const bool extended = (id & extendedFlag) != 0;
    const uint32_t mask = extended ? extendedMask : standardMask;
    setRange(spin, mask);
    choice->SetSelection(extended ? extendedItem : 0);
    spin->SetValue(static_cast<int>(id & mask));
}

bool eCanbusIdInput::isExtended() const
{
    return m_choice && m_choice->GetSelection() == extendedItem;
}

uint32_t eCanbusIdInput::typedValue() const
{
    // As the spin control reads it: hexadecimal with an optional "0x", limited to the range; anything else is 0.
    wxString text = m_spin->GetTextValue().Strip(wxString::both);
    if (text.StartsWith("0x") || text.StartsWith("0X"))
        text = text.Mid(2);
    unsigned long value = 0;
    if (text.empty() || !text.ToULong(&value, 16))
        return static_cast<uint32_t>(m_spin->GetValue());
    return static_cast<uint32_t>(std::min<unsigned long>(value, static_cast<unsigned long>(m_spin->GetMax())));
}

uint32_t eCanbusIdInput::getId() const
{
    if (!m_spin)
        return 0;
    return typedValue() | (isExtended() ? extendedFlag : 0);
}

void eCanbusIdInput::onTypeChanged()
{
    const uint32_t mask = isExtended() ? extendedMask : standardMask;
    const uint32_t value = typedValue() & mask;
    setRange(m_spin, mask);
    m_spin->SetValue(static_cast<int>(value));
    // Shows the value afresh in the width of the new range.
    m_spin->SetBase(10);
    m_spin->SetBase(16);
}

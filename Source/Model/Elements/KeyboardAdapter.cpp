/*
 * Looks up the keyboard and button structures of the description once, in the constructor, and
 * from then on reads and writes records through the field descriptors kept from there. Keyboard
 * settings are read at the address of an element of the bound array, while button fields are
 * reached at the offset of a memory map variable, found from a keyboard number and a button
 * number. A descriptor that was not found stays null, and the accessors then answer with a
 * fallback value or leave the write out. A disabled kind ends the constructor before these
 * lookups, so isComplete() is false for it.
 */
#include "Model/Elements/KeyboardAdapter.h"

#include "Common/Product.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

#include <set>

namespace
{
constexpr uint8_t maskOff = 1;
// The shift binds tighter than the or, so this is 1 | 8 = 9: the off mask with bit 3 added.
constexpr uint8_t maskOn = maskOff | 1 << 3;
constexpr const char* keyboardStructName = "eCanbusKeyboard";
constexpr const char* buttonStructName = "eCanbusKeyboardButton";
constexpr const char* buttonScope = "elements";
constexpr const char* buttonArray = "canbusKeyboardsButtons0";
} // namespace

// A null theProductFlags counts as the feature being off, so the flags are tested before they are
// read.
eCanbusKeyboardAdapter::eCanbusKeyboardAdapter()
    : eAdapter{"CANbus &Keyboard", "kb_", "strell_keyboard",
               theProductFlags && theProductFlags->keyboardElements ? maskOn : maskOff}
{
    if (!isEnabled())
        return;
    // elementAddress() takes the array from the front of bindings(), so it needs this binding and
    // with it an enabled kind.
    addBinding("canbusKeyboards", "CanbusKeyboards");

    m_keyboardStruct = theMemoryMap->findStruct(keyboardStructName);
    // The braces fill eKeyboardFields by position. The lookups must therefore keep the order in
    // which the members are declared; as all of them have the same pointer type, the compiler
    // would accept a swapped pair.
    if (const eStructDef* keyboard = m_keyboardStruct)
        m_keyboard = {keyboard->findField("keyboardSize"),   keyboard->findField("canbusID"),
                      keyboard->findField("canifChannel"),   keyboard->findField("exportEnabled"),
                      keyboard->findField("exportCanbusID"), keyboard->findField("exportCanifChannel"),
                      keyboard->findField("exportFrequency")};

    m_buttonStruct = theMemoryMap->findStruct(buttonStructName);
    if (const eStructDef* button = m_buttonStruct)
    {
        m_button.name = button->findField("name");
        m_button.image = button->findField("image");
        m_button.buttonType = button->findField("buttonType");
        m_button.firstState = button->findField("firstState");
        m_button.lastState = button->findField("lastState");
        m_button.defaultState = button->findField("defaultState");
        // These names count from 0, color0 to color3, so the array index is also the number in the
        // name.
        for (int i = 0; i < stateCount; ++i)
        {
            m_button.color[i] = button->findField(wxString::Format("color%i", i));
            m_button.setChannel[i] = button->findField(wxString::Format("setChannel%i", i));
        }
        m_button.setValueOperation = button->findField("setValueOperation");
        // These names count from 1, so setValueChannel1 lands in element 0 and setValueChannel4 in
        // element 3.
        for (int i = 0; i < valueChannelCount; ++i)
            m_button.setValueChannel[i] = button->findField(wxString::Format("setValueChannel%i", i + 1));
    }

    // Only the first button variable is looked up. The others are taken to follow it directly in
    // the variables of the map, as many as its count says.
    if (const eMapVariable* first = theMemoryMap->findVar(buttonScope, buttonArray); first && first->count > 0)
    {
        const auto& variables = theMemoryMap->variables;
        // The accessors need an index and not a pointer, so the position is found by comparing
        // addresses. Without a match m_firstButton stays -1, and buttonVariableIndex() then
        // answers -1 for every button.
        for (size_t i = 0; i < variables.size(); ++i)
            if (&variables[i] == first)
                m_firstButton = static_cast<int>(i);
        m_buttonCount = first->count;
    }
}

bool eCanbusKeyboardAdapter::isComplete() const
{
    const eButtonFields& b = m_button;
    const eKeyboardFields& k = m_keyboard;
    // m_firstButton stands for the button variables here: it leaves -1 only after the array was
    // found with a count above 0.
    bool complete = isEnabled() && m_keyboardStruct && m_buttonStruct && m_firstButton >= 0 && k.keyboardSize &&
                    k.canbusID && k.canifChannel && k.exportEnabled && k.exportCanbusID && k.exportCanifChannel &&
                    k.exportFrequency && b.name && b.image && b.buttonType && b.firstState && b.lastState &&
                    b.defaultState && b.setValueOperation;
    for (int i = 0; i < stateCount; ++i)
        complete = complete && b.color[i] && b.setChannel[i];
    for (int i = 0; i < valueChannelCount; ++i)
        complete = complete && b.setValueChannel[i];
    return complete;
}

eItemAddress eCanbusKeyboardAdapter::elementAddress(int index) const
{
    return theUberBuffer->itemAddress(*bindings().front().array, index);
}

uint8_t eCanbusKeyboardAdapter::keyboardType(int index) const
{
    // The range is tested first because elementAddress() passes the index on unchecked. The
    // fallback is 6 here, where canId() and canBus() fall back to 0.
    if (index < 0 || index >= count() || !m_keyboard.keyboardSize)
        return 6;
    return static_cast<uint8_t>(m_keyboard.keyboardSize->getRawValueAt(elementAddress(index)));
}

uint32_t eCanbusKeyboardAdapter::canId(int index) const
{
    if (index < 0 || index >= count() || !m_keyboard.canbusID)
        return 0;
    return static_cast<uint16_t>(m_keyboard.canbusID->getRawValueAt(elementAddress(index)));
}

uint8_t eCanbusKeyboardAdapter::canBus(int index) const
{
    if (index < 0 || index >= count() || !m_keyboard.canifChannel)
        return 0;
    return static_cast<uint8_t>(m_keyboard.canifChannel->getRawValueAt(elementAddress(index)));
}

int eCanbusKeyboardAdapter::buttonVariableIndex(int keyboard, int button) const
{
    const int number = static_cast<uint8_t>(keyboard * buttonsPerKeyboard + button);
    if (m_firstButton < 0 || keyboard < 0 || button < 0 || number >= m_buttonCount)
        return -1;
    // Button 3 of keyboard 1 has the number 1 * 12 + 3 = 15. `button` may go past 11: button 12 of
    // keyboard 0 gives 12, the same record as button 0 of keyboard 1, which is how a larger keypad
    // reaches its further keys.
    return m_firstButton + number;
}

const eMapVariable* eCanbusKeyboardAdapter::buttonVariable(int keyboard, int button) const
{
    const int index = buttonVariableIndex(keyboard, button);
    return index < 0 ? nullptr : &theMemoryMap->variables[static_cast<size_t>(index)];
}

int32_t eCanbusKeyboardAdapter::buttonField(int keyboard, int button, const eMapItem* field) const
{
    const eMapVariable* variable = buttonVariable(keyboard, button);
    // A missing button and a missing descriptor both read as 0, which a caller cannot tell from a
    // stored 0.
    return variable && field ? field->getRawValueAt(variable->offset) : 0;
}

void eCanbusKeyboardAdapter::setButtonField(int keyboard, int button, const eMapItem* field, int32_t raw)
{
    if (const eMapVariable* variable = buttonVariable(keyboard, button); variable && field)
        field->setRawValue(getValuePointer(variable->offset), raw);
}

uint8_t eCanbusKeyboardAdapter::buttonColor(int keyboard, int button, int state) const
{
    // Tested before the state indexes the color array, whose operator[] does not check its bounds.
    if (state < 0 || state >= stateCount)
        return 0;
    return static_cast<uint8_t>(buttonField(keyboard, button, m_button.color[state]));
}

void eCanbusKeyboardAdapter::setButtonColor(int keyboard, int button, int state, uint8_t colour)
{
    if (state >= 0 && state < stateCount)
        setButtonField(keyboard, button, m_button.color[state], colour);
}

uint8_t eCanbusKeyboardAdapter::buttonType(int keyboard, int button) const
{
    return static_cast<uint8_t>(buttonField(keyboard, button, m_button.buttonType));
}

void eCanbusKeyboardAdapter::setButtonType(int keyboard, int button, uint8_t type)
{
    setButtonField(keyboard, button, m_button.buttonType, type);
}

wxString eCanbusKeyboardAdapter::buttonNameAt(int variableIndex) const
{
    // The index must be a valid one in the variables; buttonName() rules out -1 before it calls
    // this.
    const eMapVariable& variable = theMemoryMap->variables[static_cast<size_t>(variableIndex)];
    return m_button.name ? m_button.name->getStringValueAt(variable.offset) : wxString{};
}

wxString eCanbusKeyboardAdapter::buttonName(int keyboard, int button) const
{
    const int index = buttonVariableIndex(keyboard, button);
    return index < 0 ? wxString{} : buttonNameAt(index);
}

wxString eCanbusKeyboardAdapter::makeUniqueButtonName(const wxString& prefix) const
{
    std::set<wxString> used;
    int named = 0;
    for (int i = 0; i < m_buttonCount; ++i)
        if (const wxString name = buttonNameAt(m_firstButton + i); !name.empty())
        {
            used.insert(name);
            ++named;
        }
    // With three named buttons the search starts at 4; if prefix4 is taken, prefix5 is the answer.
    // Lower numbers are not tried even when they are free. The loop ends because the set holds at
    // most `named` names, so one of the first named + 1 candidates must be free.
    for (int number = named + 1;; ++number)
        if (const wxString candidate = wxString::Format("%s%i", prefix, number); !used.contains(candidate))
            return candidate;
}

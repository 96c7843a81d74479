// The CAN keyboard element kind: a keypad on the bus whose buttons and button LEDs the unit handles. A keyboard is an
// element with its keypad settings; its buttons are the button variables of the description, 12 a keyboard, and a
// keypad of another maker that has more keys uses the records of the second keyboard for keys 12 to 19. The kind is
// off in this product; its descriptors are looked up only when it is on.
#pragma once

#include "Model/Elements/Adapter.h"

#include <array>

class eMapVariable;
struct eStructDef;

class eCanbusKeyboardAdapter : public eAdapter
{
public:
    static constexpr int buttonsPerKeyboard = 12;
    static constexpr int stateCount = 4;
    static constexpr int valueChannelCount = 4;

    // The fields of the keyboard record.
    struct eKeyboardFields
    {
        const eMapItem* keyboardSize = nullptr;
        const eMapItem* canbusID = nullptr;
        const eMapItem* canifChannel = nullptr;
        const eMapItem* exportEnabled = nullptr;
        const eMapItem* exportCanbusID = nullptr;
        const eMapItem* exportCanifChannel = nullptr;
        const eMapItem* exportFrequency = nullptr;
    };

    // The fields of a button record.
    struct eButtonFields
    {
        const eMapItem* name = nullptr;
        const eMapItem* image = nullptr;
        const eMapItem* buttonType = nullptr;
        const eMapItem* firstState = nullptr;
        const eMapItem* lastState = nullptr;
        const eMapItem* defaultState = nullptr;
        std::array<const eMapItem*, stateCount> color{};
        std::array<const eMapItem*, stateCount> setChannel{};
        const eMapItem* setValueOperation = nullptr;
        std::array<const eMapItem*, valueChannelCount> setValueChannel{}; // setValueChannel1 to 4
    };

    eCanbusKeyboardAdapter();

    bool canAdd() const override { return false; }

    // Whether the description has everything a keyboard needs: the structures and the button variables.
    bool isComplete() const;
    const eStructDef* keyboardStruct() const { return m_keyboardStruct; }
    const eStructDef* buttonStruct() const { return m_buttonStruct; }
    const eKeyboardFields& keyboardFields() const { return m_keyboard; }
    const eButtonFields& buttonFields() const { return m_button; }

    // Where the record of keyboard `index` lies.
    eItemAddress elementAddress(int index) const;
    uint8_t keyboardType(int index) const;
    // The keypad's identifier word (bit 29 marks an extended identifier) and bus (0 CAN1, 1 CAN2).
    uint32_t canId(int index) const;
    uint8_t canBus(int index) const;

    // The variable of button `button` of keyboard `keyboard`; null where the description has no such button.
    const eMapVariable* buttonVariable(int keyboard, int button) const;
    int buttonVariableIndex(int keyboard, int button) const;
    // How many button records the description has in all.
    int buttonVariableCount() const { return m_buttonCount; }

    // The fields of a button; a missing button reads as 0 and takes no writes.
    uint8_t buttonColor(int keyboard, int button, int state) const;
    void setButtonColor(int keyboard, int button, int state, uint8_t colour);
    uint8_t buttonType(int keyboard, int button) const;
    void setButtonType(int keyboard, int button, uint8_t type);
    wxString buttonName(int keyboard, int button) const;

    // The prefix and the first number, from the count of named buttons + 1 upward, that no button uses.
    wxString makeUniqueButtonName(const wxString& prefix) const;

private:
    int32_t buttonField(int keyboard, int button, const eMapItem* field) const;
    void setButtonField(int keyboard, int button, const eMapItem* field, int32_t raw);
    wxString buttonNameAt(int variableIndex) const;

    const eStructDef* m_keyboardStruct = nullptr;
    const eStructDef* m_buttonStruct = nullptr;
    eKeyboardFields m_keyboard;
    eButtonFields m_button;
    int m_firstButton = -1;
    int m_buttonCount = 0;
};

// Plays one CAN keypad on the bus: its keys send key states while pressed, and it shows the LEDs and the backlight
// brightness that the device sends it. Frames come from the Brannoc adapter only, which hands each frame it reads to
// the one registered listener on whichever thread reads it; they are shown on the GUI thread at the next refresh tick.
#pragma once

#include "CAN/UsbInterface.h"
#include "Model/Keypads/KeypadLayout.h"
#include "Model/Keypads/KeypadProtocol.h"
#include "UI/Keypads/KeypadEmulatorDialogBase.h"
#include "UI/Panes/TimerUpdatable.h"

#include <array>
#include <mutex>
#include <vector>

class eCanbusKeyboardPalette;
class eParamList;

class eKeypadEmulatorDialog : public eKeypadEmulatorDialogBase, public eICanbusListener, public eITimerUpdatable
{
public:
    explicit eKeypadEmulatorDialog(wxWindow* parent);
    ~eKeypadEmulatorDialog() override;

    // On the adapter's reading thread, with the adapter lock held: it only queues the frame.
    void onCanFrame(const eCanFrame& frame) override;
    void onTimerUpdate() override;

    const keypad::eKeypadProtocol& protocol() const { return m_protocol; }
    wxChoice* sizeChoice() const { return m_sizeChoice; }
    wxSpinCtrl* canIdSpin() const { return m_canIdSpin; }
    wxChoice* canIdChoice() const { return m_canIdChoice; }
    wxStaticText* brightness() const { return m_brightnessValue; }
    wxBitmapButton* keyButton(int key) const { return m_cells[key].key; }
    wxStaticText* ledLabel(int key) const { return m_cells[key].indicator; }
    // The keys now in the grid, in grid order.
    const std::vector<int>& shownKeys() const { return m_shownKeys; }

    // What the size choice changing does: the keys, the identifier of the type's family, the size, a boot-up frame.
    void applyKeyboardType();
    // The type chosen in the size choice; the first of the list when none is.
    uint8_t selectedKeyboardType() const;

private:
    void OnChoice(wxCommandEvent& event) override;
    void OnCanIdSpin(wxSpinEvent&) override { onCanIdChanged(); }
    void OnCanIdText(wxCommandEvent&) override { onCanIdChanged(); }
    void OnCanIdEnter(wxCommandEvent&) override { onCanIdChanged(); }
    void OnOK(wxCommandEvent& event) override;

    void resetToDefaults();
    void bindKey(int key);
    void onKeyDown(int key);
    void onKeyUp(int key);
    void sendKeyState(int key, bool pressed);
    void onCanIdChanged();
    void sendBootUp();
    void clearGrid();
    void resetKeys();
    void clearKey(int key);
    void clearKeyToDefaultImage(int key);
    void resetKey(int key);
    void setKeyImage(int key, uint16_t code);
    void updateIndicator(int key, unsigned bits);
    void send(const eCanFrame& frame);

    const eParamList* m_types = nullptr;
    keypad::eKeypadProtocol m_protocol;
    uint16_t m_defaultImage = keypad::makerDefaultKey;
    eCanbusKeyboardPalette* m_palette = nullptr;
    std::array<bool, cellCount> m_pressed{};
    std::vector<int> m_shownKeys;

    // Filled by the reader, emptied by the refresh tick.
    std::mutex m_receivedLock;
    std::vector<eCanFrame> m_received;
};

// Opens the emulator modally when the Brannoc adapter is in use; otherwise says that only it is supported.
void openKeypadEmulator(wxWindow* parent);

// The keypad types that the emulator offers: the value list of the keyboard element's `keyboardSize`.
const eParamList* keypadTypeList();

// Plays one CAN keypad on the bus: its keys send key states while pressed, and it shows the LEDs and the backlight
// brightness that the device sends it. Frames come from the Brannoc adapter only, which hands each frame it reads to
// the one registered listener on whichever thread reads it; they are shown on the GUI thread at the next refresh tick.
#pragma once

#include "CAN/UsbInterface.h"
#include "Model/Keypads/KeypadLayout.h"
#include "Model/Keypads/KeypadProtocol.h"
#include "UI/Panes/TimerUpdatable.h"

#include <wx/dialog.h>

#include <array>
#include <mutex>
#include <vector>

class eCanbusKeyboardPalette;
class eParamList;
class wxBitmapButton;
class wxBoxSizer;
class wxChoice;
class wxGridSizer;
class wxScrolledWindow;
class wxSpinCtrl;
class wxStaticText;

class eKeypadEmulatorDialog : public wxDialog, public eICanbusListener, public eITimerUpdatable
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
    wxStaticText* brightness() const { return m_brightness; }
    wxBitmapButton* keyButton(int key) const { return m_keys[key].button; }
    wxStaticText* ledLabel(int key) const { return m_keys[key].leds; }
    // The keys now in the grid, in grid order.
    const std::vector<int>& shownKeys() const { return m_shownKeys; }

    // What the size choice changing does; public for the choice's handler and for tests.
    void applyKeyboardType();

private:
    struct eKey
    {
        wxBoxSizer* cell = nullptr;
        wxStaticText* leds = nullptr;
        wxBitmapButton* button = nullptr;
        bool pressed = false;
    };

    void buildLayout();
    void bindKey(int key);
    void pressKey(int key);
    void releaseKey(int key);
    void onCanIdChanged();
    void resetKeys();
    void showLeds(uint64_t bits);
    void send(const eCanFrame& frame);
    uint8_t chosenType() const;

    const eParamList* m_types = nullptr;
    keypad::eKeypadProtocol m_protocol;
    uint16_t m_defaultImage = keypad::makerDefaultKey;
    eCanbusKeyboardPalette* m_palette = nullptr;
    std::array<eKey, keypad::maxKeys> m_keys;
    std::vector<int> m_shownKeys;
    wxChoice* m_sizeChoice = nullptr;
    wxStaticText* m_brightness = nullptr;
    wxSpinCtrl* m_canIdSpin = nullptr;
    wxChoice* m_canIdChoice = nullptr;
    wxScrolledWindow* m_keyArea = nullptr;
    wxGridSizer* m_grid = nullptr;

    // Filled by the reader, emptied by the refresh tick.
    std::mutex m_receivedLock;
    std::vector<eCanFrame> m_received;
};

// Opens the emulator modally when the Brannoc adapter is in use; otherwise says that only it is supported.
void openKeypadEmulator(wxWindow* parent);

// The keypad types that the emulator offers: the value list of the keyboard element's `keyboardSize`.
const eParamList* keypadTypeList();

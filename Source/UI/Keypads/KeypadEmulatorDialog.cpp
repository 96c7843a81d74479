#include "UI/Keypads/KeypadEmulatorDialog.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Keypads/KeyboardSettings.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Properties/EnumChoice.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/ScrolledBody.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* keyboardStruct = "eCanbusKeyboard";
constexpr const char* buttonStruct = "eCanbusKeyboardButton";
constexpr size_t maxQueuedFrames = 256; // The LEDs show the latest state; older frames may go.
constexpr uint32_t tracedAbove = 0x40;
constexpr int bitsPerKey = 3;
constexpr int keyAreaLeastHeight = 120;

const eMapItem* structField(const char* structure, const char* field)
{
    const eStructDef* definition = theMemoryMap ? theMemoryMap->findStruct(structure) : nullptr;
    return definition ? definition->findField(field) : nullptr;
}

uint32_t defaultMakerCanId()
{
    const eMapItem* canId = structField(keyboardStruct, "canbusID");
    return canId ? static_cast<uint32_t>(canId->defaultRaw) : keypad::keypadCanId(0, keypad::makerDefaultNodeId);
}

uint16_t defaultButtonImage()
{
    const eMapItem* image = structField(buttonStruct, "image");
    return image ? static_cast<uint16_t>(image->defaultRaw) : keypad::makerDefaultKey;
}
} // namespace

const eParamList* keypadTypeList()
{
    const eMapItem* size = structField(keyboardStruct, "keyboardSize");
    return size ? size->getParamList() : nullptr;
}

eKeypadEmulatorDialog::eKeypadEmulatorDialog(wxWindow* parent)
    : eKeypadEmulatorDialogBase{parent}, m_types{keypadTypeList()}, m_protocol{defaultMakerCanId()},
      m_defaultImage{defaultButtonImage()}
{
    loadKeyboardPalettes();
    SetIcon(theIconLibrary->getIcon("strell_keyboard"));
    m_okButton->SetDefault();
    m_brightnessValue->SetLabel("???");
    for (int k = 0; k < cellCount; ++k)
        bindKey(k);
    resetToDefaults();

    // Last, once everything the listener and the tick use is in place.
    theChildrenManager->addTimerUpdatable(this);
    theCommManager->setCanbusListener(this);
}

eKeypadEmulatorDialog::~eKeypadEmulatorDialog()
{
    // First: the adapter lock, taken here, waits for a call in progress on the reading thread.
    theCommManager->setCanbusListener(nullptr);
    theChildrenManager->removeTimerUpdatable(this);
}

void eKeypadEmulatorDialog::resetToDefaults()
{
    fillChoiceWithEnum(m_sizeChoice, m_types, keypad::emulatorDefaultType);
    m_protocol = keypad::eKeypadProtocol{defaultMakerCanId()};
    m_protocol.setType(keypad::emulatorDefaultType);
    m_palette = &keyboardPaletteOf(keypad::emulatorDefaultType);
    m_canIdSpin->SetValue(static_cast<int>(m_protocol.canId()));
    resetKeys();
    applyKeyboardType();
    sendBootUp();
}

void eKeypadEmulatorDialog::bindKey(int k)
{
    wxBitmapButton* button = m_cells[k].key;
    // A quick second click comes as a double click. The release comes to the button even off it, since the
    // display grabs the pointer for the widget that was pressed; capturing the mouse here as well loses quick clicks.
    // The events stop here, so the button itself never sees the click.
    const auto down = [this, k](wxMouseEvent&) { onKeyDown(k); };
    button->Bind(wxEVT_LEFT_DOWN, down);
    button->Bind(wxEVT_LEFT_DCLICK, down);
    button->Bind(wxEVT_LEFT_UP, [this, k](wxMouseEvent&) { onKeyUp(k); });
}

void eKeypadEmulatorDialog::onKeyDown(int k)
{
    m_pressed[k] = true;
    sendKeyState(k, true);
}

void eKeypadEmulatorDialog::onKeyUp(int k)
{
    if (std::exchange(m_pressed[k], false))
        sendKeyState(k, false);
}

void eKeypadEmulatorDialog::sendKeyState(int k, bool pressed)
{
    send(m_protocol.keyStateFrame(k, pressed));
}

void eKeypadEmulatorDialog::sendBootUp()
{
    send(m_protocol.bootUpFrame());
}

void eKeypadEmulatorDialog::send(const eCanFrame& frame)
{
    // The adapter link takes the adapter lock around the write.
    theCommManager->sendDataID_N(frame, false);
}

void eKeypadEmulatorDialog::OnChoice(wxCommandEvent& event)
{
    // The protocol version of type 45 selects nothing yet.
    if (event.GetEventObject() == m_sizeChoice)
        applyKeyboardType();
}

void eKeypadEmulatorDialog::OnOK(wxCommandEvent&)
{
    EndDialog(wxID_OK);
}

uint8_t eKeypadEmulatorDialog::selectedKeyboardType() const
{
    return static_cast<uint8_t>(getChoiceEnumValue(m_sizeChoice, m_types));
}

void eKeypadEmulatorDialog::clearGrid()
{
    while (!m_keyGrid->IsEmpty())
        m_keyGrid->Detach(static_cast<int>(m_keyGrid->GetItemCount()) - 1);
}

void eKeypadEmulatorDialog::applyKeyboardType()
{
    const uint8_t old = m_protocol.type();
    const uint8_t type = selectedKeyboardType();
    m_protocol.setType(type);
    m_canIdSpin->SetValue(static_cast<int>(m_protocol.canId()));
    m_palette = &keyboardPaletteOf(type);

    clearGrid();
    const bool choosesVersion = type == keypad::lifeRacingChoiceType;
    m_canIdChoice->Show(choosesVersion);
    m_canIdSpin->Show(!choosesVersion);

    const keypad::eKeyGrid grid = keypad::keyGridOf(type);
    // The toolkit's grid wants a column; a type whose digits give none shows an empty one.
    m_keyGrid->SetCols(std::max(grid.columns, 1));
    m_keyGrid->SetRows(std::max(grid.rows, 1));
    m_keyGrid->SetVGap(FromDIP(keypad::isMakerType(type) ? 6 : 3));
    m_shownKeys = grid.keys;
    std::vector<bool> shown(cellCount, false);
    for (int k : grid.keys)
    {
        m_keyGrid->Add(m_cells[k].sizer);
        shown[k] = true;
    }
    for (int k = 0; k < cellCount; ++k)
    {
        m_cells[k].sizer->ShowItems(shown[k]);
        m_cells[k].indicator->Show(shown[k] && !keypad::isMakerType(type));
        resetKey(k);
    }
    if (keypad::isMakerType(old) != keypad::isMakerType(type))
        resetKeys();

    // Sized for all keys, within the screen; then the key area may shrink and scroll.
    const wxSize keys = m_keyArea->GetSizer()->GetMinSize();
    m_keyArea->SetMinSize(keys);
    const int width = std::max(grid.columns * keypad::cellMinimumWidth, keypad::gridMinimumWidth);
    fitDialogToContent(this, false, FromDIP(width));
    m_keyArea->SetMinSize({keys.x, std::min(keys.y, FromDIP(keyAreaLeastHeight))});
    Layout();
    m_keyArea->FitInside();
    Refresh();
    sendBootUp();
}

void eKeypadEmulatorDialog::resetKeys()
{
    // A maker's keypad has the keys of one keyboard; the keys beyond them show the button's default image.
    const bool maker = keypad::isMakerType(m_protocol.type());
    const int blank = maker ? keypad::buttonsPerKeyboard : cellCount;
    for (int k = 0; k < blank; ++k)
        clearKey(k);
    for (int k = blank; maker && k < cellCount; ++k)
        clearKeyToDefaultImage(k);
}

void eKeypadEmulatorDialog::clearKey(int k)
{
    resetKey(k);
    setKeyImage(k, keypad::blankKey);
}

void eKeypadEmulatorDialog::clearKeyToDefaultImage(int k)
{
    resetKey(k);
    setKeyImage(k, m_defaultImage);
}

void eKeypadEmulatorDialog::resetKey(int k)
{
    updateIndicator(k, 0);
}

void eKeypadEmulatorDialog::setKeyImage(int k, uint16_t code)
{
    const wxBitmap& bitmap = m_palette->getKeyBitmap(code);
    if (bitmap.IsOk())
        m_cells[k].key->SetBitmap(bitmap, wxLEFT);
}

void eKeypadEmulatorDialog::updateIndicator(int k, unsigned bits)
{
    m_cells[k].indicator->SetLabel(keypad::ledText(keypad::ledCountOf(m_protocol.type(), k), bits));
    m_cells[k].indicator->Refresh();
}

void eKeypadEmulatorDialog::onCanIdChanged()
{
    m_protocol.setCanId(static_cast<uint32_t>(m_canIdSpin->GetValue()));
    sendBootUp();
}

void eKeypadEmulatorDialog::onCanFrame(const eCanFrame& frame)
{
    // Cheap: the reader holds the adapter lock.
    const std::lock_guard lock{m_receivedLock};
    if (m_received.size() >= maxQueuedFrames)
        m_received.erase(m_received.begin());
    m_received.push_back(frame);
}

void eKeypadEmulatorDialog::onTimerUpdate()
{
    std::vector<eCanFrame> frames;
    {
        const std::lock_guard lock{m_receivedLock};
        frames.swap(m_received);
    }
    std::optional<uint64_t> leds;
    for (const eCanFrame& frame : frames)
    {
        if (frame.plainId() > tracedAbove)
            debugTrace(keypad::formatReceivedFrame(frame));
        const keypad::eKeypadInput input = m_protocol.receive(frame);
        if (input.leds)
            leds = input.leds;
        if (input.brightness)
            m_brightnessValue->SetLabel(*input.brightness);
    }
    if (!leds)
        return;
    for (int k = 0; k < cellCount; ++k)
        updateIndicator(k, static_cast<unsigned>(*leds >> (bitsPerKey * k)) & 7u);
}

void openKeypadEmulator(wxWindow* parent)
{
    if (theCommManager->getStatus(eStatusField::Adapter).text != "Brannoc")
    {
        showMessageBox("Only HALVORN Brannoc supported for KeypadEmulator", wxOK | wxICON_EXCLAMATION);
        return;
    }
    eKeypadEmulatorDialog dialog(parent);
    dialog.ShowModal();
}

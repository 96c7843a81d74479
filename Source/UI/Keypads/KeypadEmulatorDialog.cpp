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

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* keyboardStruct = "eCanbusKeyboard";
constexpr const char* buttonStruct = "eCanbusKeyboardButton";
constexpr int firstKeyId = 1000;
constexpr size_t maxQueuedFrames = 256; // The LEDs show the latest state; older frames may go.
constexpr uint32_t tracedAbove = 0x40;
constexpr int bitsPerKey = 3;
constexpr int keyAreaLeastHeight = 120;
const wxSize designedSize{784, 663};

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
    : wxDialog(parent, wxID_ANY, "Keypad Emulator", wxDefaultPosition, designedSize,
               wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL),
      m_types{keypadTypeList()}, m_protocol{defaultMakerCanId()}, m_defaultImage{defaultButtonImage()}
{
    loadKeyboardPalettes();
    SetIcon(theIconLibrary->getIcon("strell_keyboard"));
    buildLayout();

    fillChoiceWithEnum(m_sizeChoice, m_types, keypad::emulatorDefaultType);
    m_protocol.setType(keypad::emulatorDefaultType);
    m_palette = &keyboardPaletteOf(keypad::emulatorDefaultType);
    m_canIdSpin->SetValue(static_cast<int>(m_protocol.canId()));
    resetKeys();
    applyKeyboardType();
    send(m_protocol.bootUpFrame());

    // Last, once everything the listener and the tick use is in place.
    theChildrenManager->addTimerUpdatable(this);
    theCommManager->setCanbusListener(this);
}

eKeypadEmulatorDialog::~eKeypadEmulatorDialog()
{
    // First: the adapter lock, taken here, waits for a call in progress on the reading thread.
    theCommManager->setCanbusListener(nullptr);
    theChildrenManager->removeTimerUpdatable(this);
    while (!m_grid->IsEmpty())
        m_grid->Detach(m_grid->GetItemCount() - 1);
    for (eKey& key : m_keys)
        delete key.cell;
}

void eKeypadEmulatorDialog::buildLayout()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->AddSpacer(FromDIP(20));

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(this, wxID_ANY, "Size:", wxDefaultPosition, FromDIP(wxSize(100, -1)), wxALIGN_RIGHT),
                 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_sizeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, -1)));
    sizeRow->Add(m_sizeChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    sizeRow->AddSpacer(FromDIP(50));
    sizeRow->Add(new wxStaticText(this, wxID_ANY, "Brightness:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_brightness = new wxStaticText(this, wxID_ANY, "???");
    sizeRow->Add(m_brightness, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(sizeRow, 0, wxEXPAND | wxBOTTOM, 5);

    auto* idRow = new wxBoxSizer(wxHORIZONTAL);
    idRow->Add(new wxStaticText(this, wxID_ANY, "CAN ID:", wxDefaultPosition, FromDIP(wxSize(100, -1)), wxALIGN_RIGHT),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_canIdSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, keypad::firstEmulatorCanId,
                                 keypad::lastEmulatorCanId, keypad::thirdPartyDefaultCanId);
    m_canIdSpin->SetBase(16);
    idRow->Add(m_canIdSpin, 0, wxALIGN_CENTER_VERTICAL);
    const wxString protocolVersions[] = {"0x741 (v2.1)", "0x751 (v2.2)"};
    m_canIdChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, protocolVersions);
    m_canIdChoice->SetSelection(0);
    idRow->Add(m_canIdChoice, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(idRow, 0, wxEXPAND | wxBOTTOM, 5);
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);

    // The keys scroll where a large keypad does not fit the screen.
    m_keyArea = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    m_keyArea->SetScrollRate(0, FromDIP(10));
    m_grid = new wxGridSizer(5, 4, FromDIP(6), 0);
    for (int k = 0; k < keypad::maxKeys; ++k)
    {
        eKey& key = m_keys[k];
        key.cell = new wxBoxSizer(wxVERTICAL);
        key.leds = new wxStaticText(m_keyArea, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL);
        key.leds->SetMinSize({-1, key.leds->GetCharHeight()});
        key.cell->Add(key.leds, 0, wxEXPAND);
        key.button =
            new wxBitmapButton(m_keyArea, firstKeyId + k, wxBitmap(), wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
        key.cell->Add(key.button, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 3);
        key.cell->SetMinSize(FromDIP(wxSize(keypad::cellMinimumWidth / 2, -1)));
        bindKey(k);
    }
    auto* area = new wxBoxSizer(wxVERTICAL);
    area->Add(m_grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_keyArea->SetSizer(area);
    main->Add(m_keyArea, 1, wxEXPAND);
    main->AddSpacer(3);
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    main->AddSpacer(10);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK);
    bottom->Add(ok, 0, wxALL, 5);
    bottom->AddSpacer(10);
    main->Add(bottom, 0, wxEXPAND);
    main->AddSpacer(10);
    SetSizer(main);
    ok->SetDefault();

    m_sizeChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { applyKeyboardType(); });
    m_canIdSpin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { onCanIdChanged(); });
    m_canIdSpin->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { onCanIdChanged(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
}

void eKeypadEmulatorDialog::bindKey(int k)
{
    wxBitmapButton* button = m_keys[k].button;
    // A quick second click comes as a double click. The release comes to the button even off it, since the
    // display grabs the pointer for the widget that was pressed; capturing the mouse here as well loses quick clicks.
    const auto down = [this, k](wxMouseEvent&) { pressKey(k); };
    button->Bind(wxEVT_LEFT_DOWN, down);
    button->Bind(wxEVT_LEFT_DCLICK, down);
    button->Bind(wxEVT_LEFT_UP, [this, k](wxMouseEvent&) { releaseKey(k); });
}

void eKeypadEmulatorDialog::pressKey(int k)
{
    m_keys[k].pressed = true;
    send(m_protocol.keyStateFrame(k, true));
}

void eKeypadEmulatorDialog::releaseKey(int k)
{
    if (!std::exchange(m_keys[k].pressed, false))
        return;
    send(m_protocol.keyStateFrame(k, false));
}

void eKeypadEmulatorDialog::send(const eCanFrame& frame)
{
    // The adapter link takes the adapter lock around the write.
    theCommManager->sendDataID_N(frame, false);
}

uint8_t eKeypadEmulatorDialog::chosenType() const
{
    return static_cast<uint8_t>(getChoiceEnumValue(m_sizeChoice, m_types));
}

void eKeypadEmulatorDialog::applyKeyboardType()
{
    const uint8_t old = m_protocol.type();
    const uint8_t type = chosenType();
    m_protocol.setType(type);
    m_canIdSpin->SetValue(static_cast<int>(m_protocol.canId()));
    m_palette = &keyboardPaletteOf(type);

    while (!m_grid->IsEmpty())
        m_grid->Detach(m_grid->GetItemCount() - 1);
    const bool choosesVersion = type == keypad::lifeRacingChoiceType;
    m_canIdChoice->Show(choosesVersion);
    m_canIdSpin->Show(!choosesVersion);

    const keypad::eKeyGrid grid = keypad::keyGridOf(type);
    // The toolkit's grid wants a column; a type whose digits give none shows an empty one.
    m_grid->SetCols(std::max(grid.columns, 1));
    m_grid->SetRows(std::max(grid.rows, 1));
    m_grid->SetVGap(FromDIP(keypad::isMakerType(type) ? 6 : 3));
    m_shownKeys = grid.keys;
    std::vector<bool> shown(keypad::maxKeys, false);
    for (int k : grid.keys)
    {
        m_grid->Add(m_keys[k].cell);
        shown[k] = true;
    }
    for (int k = 0; k < keypad::maxKeys; ++k)
    {
        m_keys[k].cell->ShowItems(shown[k]);
        m_keys[k].leds->Show(shown[k] && !keypad::isMakerType(type));
        m_keys[k].leds->SetLabel(keypad::ledText(keypad::ledCountOf(type, k), 0));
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
    send(m_protocol.bootUpFrame());
}

void eKeypadEmulatorDialog::resetKeys()
{
    const uint8_t type = m_protocol.type();
    const size_t blank = keypad::isMakerType(type) ? keypad::buttonsPerKeyboard : keypad::maxKeys;
    for (size_t k = 0; k < m_keys.size(); ++k)
    {
        const uint16_t code = k < blank ? keypad::blankKey : m_defaultImage;
        const wxBitmap& bitmap = m_palette->getKeyBitmap(code);
        if (bitmap.IsOk())
            m_keys[k].button->SetBitmap(bitmap, wxLEFT);
        m_keys[k].leds->SetLabel(keypad::ledText(keypad::ledCountOf(type, static_cast<int>(k)), 0));
    }
}

void eKeypadEmulatorDialog::onCanIdChanged()
{
    m_protocol.setCanId(static_cast<uint32_t>(m_canIdSpin->GetValue()));
    send(m_protocol.bootUpFrame());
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
            m_brightness->SetLabel(*input.brightness);
    }
    if (leds)
        showLeds(*leds);
}

void eKeypadEmulatorDialog::showLeds(uint64_t bits)
{
    for (int k = 0; k < keypad::maxKeys; ++k)
    {
        const unsigned keyBits = static_cast<unsigned>(bits >> (bitsPerKey * k)) & 7u;
        m_keys[k].leds->SetLabel(keypad::ledText(keypad::ledCountOf(m_protocol.type(), k), keyBits));
        m_keys[k].leds->Refresh();
    }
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

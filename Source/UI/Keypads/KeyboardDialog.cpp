/*
 * Edits one CAN keyboard: its type, bus and identifiers, its export settings and its keys. The two
 * kinds of data travel differently. Keypad settings stay in the controls until OnOK has validated
 * them and storeToElement writes them, while button edits, image resets and colour corrections go
 * into the memory image at once. For that reason load takes a snapshot of the button records
 * before anything else can touch them, and a cancel copies it back. After OK, takeButtonEdits
 * turns the differences from the snapshot into a list and restores the memory too. load must run
 * before the other operations, as it sets the adapter and the keyboard index they work with.
 */
#include "UI/Keypads/KeyboardDialog.h"

#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/DisabledAdapters.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Keypads/VariableArrayCopy.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/Keypads/KeyboardButtonDialog.h"
#include "UI/Properties/EnumChoice.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/ScrolledBody.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// Stands in when the choice gives no type. It lies on the maker's side of the 9 / 10 boundary used
// throughout, so it does not bring in the one-keyboard rule.
constexpr uint8_t unchosenType = 9;
constexpr int cellGapMaker = 6;
constexpr int cellGapOther = 3;
constexpr int keyAreaLeastHeight = 150;
// The highest colour that a keypad without seven colours can keep: 3 stays as it is, 4 and above
// become red.
constexpr uint8_t fourColourLast = 3;
constexpr uint8_t red = 3;
constexpr uint8_t indicator = 5;
constexpr uint8_t indicator3 = 6;
// The type given to an unused button when its editor is opened.
constexpr uint8_t latchingSwitch = 1;
constexpr const char* buttonNamePrefix = "k_button";
} // namespace

eCanbusKeyboardDialog::eCanbusKeyboardDialog(wxWindow* parent, const wxString& title)
    : eCanbusKeyboardDialogBase{parent, title}
{
    SetIcon(theIconLibrary->getIcon("strell_keyboard"));
    m_okButton->SetDefault();
    m_exportIdSpin->SetBase(16);
    m_nodeIdSpin->SetBase(16);
    m_nodeIdSpin->SetRange(keypad::firstNodeId, keypad::lastNodeId);
    // GTK wants room for the "0x" of the hexadecimal text: a spin control narrower than it asks for draws wrongly.
    for (wxSpinCtrl* spin : {m_exportIdSpin, m_nodeIdSpin})
    {
        // The best size is cached, and must be worked out again now that the base and the range
        // have changed.
        spin->InvalidateBestSize();
        spin->SetMinSize({std::max(spin->GetMinSize().x, spin->GetBestSize().x), -1});
    }
    m_canIdText->SetFont(GetFont());
    // "More settings..." has nothing to offer yet: shown disabled rather than doing nothing when pressed.
    m_moreSettingsButton->Disable();
    // Cancel, Escape and the close box all come here.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
}

eCanbusKeyboardDialog::~eCanbusKeyboardDialog() = default;

// Null until load has set the adapter, or when the structure has no size field.
const eParamList* eCanbusKeyboardDialog::typeList() const
{
    const eMapItem* size = m_adapter ? m_adapter->keyboardFields().keyboardSize : nullptr;
    return size ? size->getParamList() : nullptr;
}

// Reads 0 without a field or an element, so callers need no checks of their own. setKeyboardField
// has the same guard and then writes nothing.
int32_t eCanbusKeyboardDialog::keyboardField(const eMapItem* field) const
{
    return field && m_elementLocation != noElement ? field->getRawValueAt(m_elementLocation) : 0;
}

void eCanbusKeyboardDialog::setKeyboardField(const eMapItem* field, int32_t raw)
{
    if (field && m_elementLocation != noElement)
        field->setRawValue(getValuePointer(m_elementLocation), raw);
}

void eCanbusKeyboardDialog::load(eCanbusKeyboardAdapter& adapter, uint8_t keyboardIndex, eItemAddress elementLocation,
                                 bool addIndexToExportId, const wxString& name)
{
    m_adapter = &adapter;
    m_keyboardIndex = keyboardIndex;
    m_elementLocation = elementLocation;
    // Has to come after the adapter and index are set and before showKeyboardType at the end,
    // which may already overwrite images. A later snapshot would make those resets permanent on
    // cancel.
    saveButtonRecords();
    m_toolBarHelper.create(this, adapter);
    loadPalettes();
    const eCanbusKeyboardAdapter::eKeyboardFields& fields = adapter.keyboardFields();

    // ChangeValue, unlike SetValue, sends no text event.
    m_nameText->ChangeValue(name);
    const auto type = static_cast<uint8_t>(keyboardField(fields.keyboardSize));
    fillChoiceWithEnum(m_sizeChoice, typeList(), type);
    // Wide enough for the longest type name.
    m_sizeChoice->InvalidateBestSize();
    m_sizeChoice->SetMinSize({std::max(m_sizeChoice->GetMinSize().x, m_sizeChoice->GetBestSize().x), -1});
    m_keyboardType = type;
    // refreshCell draws a key's image only when a palette is set, so this comes before the first
    // refresh.
    m_palette = &keyboardPaletteOf(type);
    refreshAllCells(type);

    // A stored channel outside 0 to 1 shows as the nearest of the two buses.
    m_busChoice->SetSelection(std::clamp(keyboardField(fields.canifChannel), 0, 1));
    const auto id = static_cast<uint16_t>(keyboardField(fields.canbusID));
    // One node id is remembered for each family of keypads, so that switching to the other family
    // and back brings the earlier number back. Both start at their defaults, and the family of the
    // loaded type then takes the stored one.
    m_makerNodeId = keypad::makerDefaultNodeId;
    m_thirdPartyNodeId = keypad::thirdPartyDefaultNodeId;
    int node = m_makerNodeId;
    if (type == keypad::lifeRacingChoiceType)
    {
        // An identifier that is not in the list selects nothing. validate then asks for a choice,
        // and chosenCanId falls back on the stored value meanwhile.
        const auto* known = std::ranges::find(keypad::lifeRacingIds, id);
        m_canIdChoice->SetSelection(known == std::end(keypad::lifeRacingIds)
                                        ? wxNOT_FOUND
                                        : static_cast<int>(known - std::begin(keypad::lifeRacingIds)));
    }
    else
    {
        node = keypad::nodeIdOf(type, id);
        (keypad::isMakerType(type) ? m_makerNodeId : m_thirdPartyNodeId) = node;
    }
    m_nodeIdSpin->SetValue(node);
    updateCanIdText(type);

    // The offset is added for display and taken off again in storeToElement. For keyboard 1, a
    // stored 0x600 shows as 0x601 and is stored as 0x600 again.
    m_exportIdOffset = addIndexToExportId ? keyboardIndex : 0;
    m_exportCheck->SetValue(keyboardField(fields.exportEnabled) != 0);
    m_exportBusChoice->SetSelection(std::clamp(keyboardField(fields.exportCanifChannel), 0, 1));
    m_exportIdSpin->SetValue(static_cast<uint16_t>(keyboardField(fields.exportCanbusID) + m_exportIdOffset));
    m_exportFrequencySpin->SetValue(keyboardField(fields.exportFrequency));

    m_speeds = {};
    if (const eMapVariable* speed = theMemoryMap->findVar("general", "speedCAN2"))
    {
        m_speeds.can2Index = speed->getRawValueAt();
        const eParamList* values = speed->getParamList();
        m_speeds.can2Text = values ? values->getValueName(m_speeds.can2Index, "Invalid") : wxString{"???"};
    }

    // Setting the check box from code sends no event, so the handler is called by hand to enable
    // or disable the export controls.
    wxCommandEvent none;
    OnExportEnable(none);
    // The type is the one shown, so that no prompt and no family change can come of it; the one-keyboard rule and
    // the images of the keys beyond the keypad's do.
    if (type >= 10 && !canUseThirdPartyKeypad())
        showMessageBox("When using 'Life Racing', 'Grayhill' or 'MoTeC/RaceGrade' only one keyboard is allowed.\n"
                       "Delete the other one to change this setting.",
                       wxOK | wxICON_WARNING);
    showKeyboardType(type, type);
}

// The type that the choice shows at this moment. m_keyboardType is the last accepted one, and the
// two differ while a change is being checked.
uint8_t eCanbusKeyboardDialog::chosenKeyboardType() const
{
    return static_cast<uint8_t>(getChoiceEnumValueOr(m_sizeChoice, typeList(), unchosenType));
}

wxString eCanbusKeyboardDialog::name() const
{
    return m_nameText->GetValue();
}

void eCanbusKeyboardDialog::loadPalettes()
{
    loadKeyboardPalettes();
}

// Reads the memory image and not the cells, so edits made in this dialog are included. A button
// without a variable comes back as a default one, and an absent field as 0.
keypad::eButton eCanbusKeyboardDialog::readButton(int index) const
{
    keypad::eButton button;
    const eMapVariable* variable = m_adapter ? m_adapter->buttonVariable(m_keyboardIndex, index) : nullptr;
    if (!variable)
        return button;
    const eCanbusKeyboardAdapter::eButtonFields& f = m_adapter->buttonFields();
    const eItemAddress at = variable->offset;
    const auto raw = [at](const eMapItem* field) { return field ? field->getRawValueAt(at) : 0; };
    button.name = f.name ? f.name->getStringValueAt(at) : wxString{};
    button.image = static_cast<uint16_t>(raw(f.image));
    button.type = static_cast<uint8_t>(raw(f.buttonType));
    button.firstState = static_cast<uint8_t>(raw(f.firstState));
    button.lastState = static_cast<uint8_t>(raw(f.lastState));
    button.defaultState = static_cast<uint8_t>(raw(f.defaultState));
    for (size_t state = 0; state < button.colours.size(); ++state)
        button.colours[state] = static_cast<uint8_t>(raw(f.color[state]));
    for (size_t led = 0; led < button.valueChannels.size(); ++led)
        button.valueChannels[led] = raw(f.setValueChannel[led]);
    return button;
}

// Gives cellCount entries whatever the keypad, so that a position in the result is also the key's
// index.
std::vector<keypad::eButton> eCanbusKeyboardDialog::buttons() const
{
    std::vector<keypad::eButton> all;
    for (int index = 0; index < cellCount; ++index)
        all.push_back(readButton(index));
    return all;
}

// Keeps the raw bytes of each button record with its offset. Indexes without a variable are passed
// over, so a place in the list is not a key index; takeButtonEdits therefore searches by offset.
void eCanbusKeyboardDialog::saveButtonRecords()
{
    m_savedButtons.clear();
    for (int index = 0; index < cellCount; ++index)
        if (const eMapVariable* variable = m_adapter->buttonVariable(m_keyboardIndex, index))
        {
            const uint8_t* at = getValuePointer(variable->offset);
            m_savedButtons.push_back({variable->offset, {at, at + variable->getStorageSize()}});
        }
}

// Copies back whole records, changed or not, so it can be called more than once with the same
// result.
void eCanbusKeyboardDialog::restoreButtonRecords()
{
    for (const eSavedRecord& record : m_savedButtons)
        std::ranges::copy(record.bytes, getValuePointer(record.offset));
}

// Collects the new bytes of the records that differ from the snapshot, then puts the old bytes
// back. The order matters: after the restore the new values exist only in the returned list, and
// the caller has to pass them on. If two buttons were changed, two edits come back and the memory
// is as it was at load.
std::vector<eVariableEdit> eCanbusKeyboardDialog::takeButtonEdits()
{
    std::vector<eVariableEdit> edits;
    for (int index = 0; index < cellCount; ++index)
        if (const eMapVariable* variable = m_adapter->buttonVariable(m_keyboardIndex, index))
        {
            const auto saved = std::ranges::find(m_savedButtons, variable->offset, &eSavedRecord::offset);
            const uint8_t* at = getValuePointer(variable->offset);
            // The comparison runs over the length of the saved bytes, which is the same variable's
            // storage size.
            if (saved != m_savedButtons.end() && !std::equal(saved->bytes.begin(), saved->bytes.end(), at))
                edits.push_back({variable, {at, at + variable->getStorageSize()}});
        }
    restoreButtonRecords();
    return edits;
}

// From type 10 up, every cell may belong to a key. Below that, cells past buttonsPerKeyboard have
// no key and are emptied, or they would go on showing the former keypad's texts and images.
void eCanbusKeyboardDialog::refreshAllCells(uint8_t type)
{
    const int count = type >= 10 ? cellCount : eCanbusKeyboardAdapter::buttonsPerKeyboard;
    for (int index = 0; index < count; ++index)
        refreshCell(index);
    if (type <= 9)
        for (int index = eCanbusKeyboardAdapter::buttonsPerKeyboard; index < cellCount; ++index)
            clearCell(index);
}

// The image that the firmware description gives as the field's default, or the built-in code when
// the field is absent.
uint16_t eCanbusKeyboardDialog::defaultImage() const
{
    const eMapItem* image = m_adapter ? m_adapter->buttonFields().image : nullptr;
    return image ? static_cast<uint16_t>(image->defaultRaw) : keypad::makerDefaultKey;
}

// Touches the controls alone; the button's record is left as it is.
void eCanbusKeyboardDialog::clearCell(int index)
{
    eCellControls& cell = m_cells[index];
    for (wxStaticText* text : {cell.name, cell.type, cell.state})
        text->SetLabel({});
    updateIndicator(index, 0, 0, 0);
    if (m_palette)
        setButtonPreview(*m_palette, cell.key, cell.keyLabel, defaultImage());
}

// Call this after a button record has changed: the cell does not follow the record by itself.
void eCanbusKeyboardDialog::refreshCell(int index)
{
    const keypad::eButton button = readButton(index);
    m_cells[index].name->SetLabel(button.name);
    updateCellTexts(index);
    if (m_palette)
        setButtonPreview(*m_palette, m_cells[index].key, m_cells[index].keyLabel, button.image);
}

void eCanbusKeyboardDialog::updateCellTexts(int index)
{
    const keypad::eCellTexts texts =
        keypad::cellTextsOf(readButton(index), index, m_keyboardType, chosenKeyboardType());
    m_cells[index].type->SetLabel(texts.type);
    m_cells[index].state->SetLabel(texts.states);
    m_cells[index].indicator->SetLabel(texts.indicator);
}

// The number of LEDs comes from the accepted keyboard type and the key, so m_keyboardType must be
// up to date before this is called.
void eCanbusKeyboardDialog::updateIndicator(int index, uint8_t first, uint8_t last, unsigned mask)
{
    m_cells[index].indicator->SetLabel(
        keypad::indicatorText(keypad::ledCountOf(m_keyboardType, index), first, last, mask));
}

// Sets the image of the keys from `from` up to, but not including, `to`. It writes to the records
// directly, which the snapshot undoes on cancel. The cells are redrawn even when the range is
// empty, and showKeyboardType relies on that to bring in the new palette's images.
void eCanbusKeyboardDialog::resetButtonImages(uint8_t type, int from, int to, uint16_t code)
{
    const eMapItem* image = m_adapter->buttonFields().image;
    for (int index = from; index < to; ++index)
        if (const eMapVariable* variable = m_adapter->buttonVariable(m_keyboardIndex, index); variable && image)
            image->setRawValue(getValuePointer(variable->offset), code);
    refreshAllCells(type);
}

// At least three hexadecimal digits: 0x15 shows as "0x015". The node id is read from the spin
// control, so set that first.
void eCanbusKeyboardDialog::updateCanIdText(uint8_t type)
{
    m_canIdText->SetLabel(wxString::Format("0x%03X", keypad::keypadCanId(type, m_nodeIdSpin->GetValue())));
}

// For the type that picks its identifier from a list, an empty selection keeps the stored
// identifier instead of replacing it. Other types work it out from the node id.
uint16_t eCanbusKeyboardDialog::chosenCanId() const
{
    const uint8_t type = chosenKeyboardType();
    if (type == keypad::lifeRacingChoiceType)
    {
        const int chosen = m_canIdChoice->GetSelection();
        return chosen == wxNOT_FOUND ? static_cast<uint16_t>(keyboardField(m_adapter->keyboardFields().canbusID))
                                     : static_cast<uint16_t>(keypad::lifeRacingIds[chosen]);
    }
    return static_cast<uint16_t>(keypad::keypadCanId(type, m_nodeIdSpin->GetValue()));
}

void eCanbusKeyboardDialog::storeNodeId()
{
    // Types up to 9 and types from 201 each have their remembered number; those between leave both
    // unchanged.
    const int node = m_nodeIdSpin->GetValue();
    if (m_keyboardType <= 9)
        m_makerNodeId = node;
    else if (m_keyboardType >= 201)
        m_thirdPartyNodeId = node;
    // The identifier follows the node id as it is typed.
    updateCanIdText(m_keyboardType);
}

// Looks at every state of the keyboard's buttons, including states that a button's type does not
// use. clampColours goes over the same range, so what is found here is also what gets corrected
// there.
bool eCanbusKeyboardDialog::hasSevenColourStates() const
{
    for (int button = 0; button < eCanbusKeyboardAdapter::buttonsPerKeyboard; ++button)
        for (int state = 0; state < eCanbusKeyboardAdapter::stateCount; ++state)
            if (m_adapter->buttonColor(m_keyboardIndex, button, state) > fourColourLast)
                return true;
    return false;
}

bool eCanbusKeyboardDialog::hasIndicator3() const
{
    // The limit of 6 or more matches the "above 5" in clampIndicator3; change them together.
    for (int button = 0; button < eCanbusKeyboardAdapter::buttonsPerKeyboard; ++button)
        if (m_adapter->buttonType(m_keyboardIndex, button) >= indicator3)
            return true;
    return false;
}

// Writes into the button records, so call it only after the user has agreed. A cancel of the
// dialog still takes it back through the snapshot.
void eCanbusKeyboardDialog::clampColours()
{
    for (int button = 0; button < eCanbusKeyboardAdapter::buttonsPerKeyboard; ++button)
        for (int state = 0; state < eCanbusKeyboardAdapter::stateCount; ++state)
            if (m_adapter->buttonColor(m_keyboardIndex, button, state) > fourColourLast)
                m_adapter->setButtonColor(m_keyboardIndex, button, state, red);
}

void eCanbusKeyboardDialog::clampIndicator3()
{
    for (int button = 0; button < eCanbusKeyboardAdapter::buttonsPerKeyboard; ++button)
        if (m_adapter->buttonType(m_keyboardIndex, button) > indicator)
            m_adapter->setButtonType(m_keyboardIndex, button, indicator);
}

// Only the first keyboard may be another maker's keypad, and only while there is no second one. A
// count of 0 passes as well.
bool eCanbusKeyboardDialog::canUseThirdPartyKeypad() const
{
    return m_keyboardIndex == 0 && m_adapter->count() <= 1;
}

void eCanbusKeyboardDialog::restoreSizeChoice(uint8_t type)
{
    fillChoiceWithEnum(m_sizeChoice, typeList(), type);
}

// Decides whether the newly chosen type is acceptable. m_keyboardType keeps the old type until
// showKeyboardType takes the new one, so a refusal has just the choice control to put back.
void eCanbusKeyboardDialog::onKeyboardTypeChanged()
{
    const uint8_t type = chosenKeyboardType();
    const uint8_t old = m_keyboardType;
    // Before the prompts, so that a refused change writes nothing.
    if (type >= 10 && !canUseThirdPartyKeypad())
    {
        restoreSizeChoice(old);
        showMessageBox("When using 'Life Racing', 'Grayhill' or 'MoTeC/RaceGrade' only one keyboard is allowed.\n"
                       "Delete the other one to change this setting.",
                       wxOK | wxICON_WARNING);
        return;
    }
    // Puts the old type back in the choice and moves the focus off it, on to the bus choice.
    const auto refuse = [&] {
        restoreSizeChoice(old);
        m_busChoice->SetFocus();
    };
    // Asks only when something would be lost: the old keypad has seven colours, the new one has
    // not, and a colour above 3 is in use.
    if (isSevenColorKeypad(old) && !isSevenColorKeypad(type) && hasSevenColourStates())
    {
        if (showMessageBox("Unsupported colors will be changed to red color.", wxOK | wxCANCEL | wxICON_INFORMATION) !=
            wxOK)
            return refuse();
        clampColours();
    }
    // Types above 100 can have 'indicator3' buttons. Going from 201 to 3 asks if one is in use;
    // going from 201 to 101 does not, as both are above 100.
    if (old > 100 && type < 101 && hasIndicator3())
    {
        if (showMessageBox("Unsupported 'indicator3' button type will be changed to 'indicator'.",
                           wxOK | wxCANCEL | wxICON_INFORMATION) != wxOK)
            return refuse();
        clampIndicator3();
    }
    showKeyboardType(old, type);
}

// Rebuilds the view for a type that has been accepted. With `old` equal to `type`, as load calls
// it, neither remembered node id is put into the spin control. The steps depend on each other:
// node id before identifier text, type and palette before the cells, and visibility before the
// final sizing.
void eCanbusKeyboardDialog::showKeyboardType(uint8_t old, uint8_t type)
{
    // Brings back the node id remembered for the family being entered: from 3 to 201 shows the
    // third-party number, from 201 to 3 the maker's.
    if (type <= 9 && old >= 10)
        m_nodeIdSpin->SetValue(m_makerNodeId);
    else if (type >= 101 && old <= 100)
        m_nodeIdSpin->SetValue(m_thirdPartyNodeId);

    updateCanIdText(type);
    m_keyboardType = type;
    m_palette = &keyboardPaletteOf(type);
    // A cell's sizer can be in one place at a time, so the old layout is emptied before the cells
    // are added in the new order.
    clearGrid();
    const bool choosesId = type == keypad::lifeRacingChoiceType;
    m_canIdChoice->Show(choosesId);
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_nodeIdSpin, m_nodeIdLabel, m_canIdText})
        window->Show(!choosesId);

    const keypad::eKeyGrid grid = keypad::keyGridOf(type);
    // Marks the keys of this keypad by index, so that the loop below can also hide the cells that
    // are not in the grid.
    std::vector<bool> shown(cellCount, false);
    for (const int key : grid.keys)
        shown[key] = true;
    // A grid sizer wants at least one column, and room for every cell in it.
    m_keyGrid->SetCols(std::max(grid.columns, 1));
    // With 0 rows the grid sizer works out the number of rows from its cells and columns.
    m_keyGrid->SetRows(0);
    m_keyGrid->SetVGap(FromDIP(keypad::isMakerType(type) ? cellGapMaker : cellGapOther));
    for (const int key : grid.keys)
    {
        m_keyGrid->Add(m_cells[key].sizer);
        updateCellTexts(key);
    }
    for (int key = 0; key < cellCount; ++key)
    {
        // Cells outside the grid still have their windows on the panel and must be hidden
        // explicitly. The indicator and spacer are set afterwards because ShowItems has just shown
        // them along with the rest of the cell.
        m_cells[key].sizer->ShowItems(shown[key]);
        const bool showsLeds = shown[key] && !keypad::isMakerType(type);
        m_cells[key].indicator->Show(showsLeds);
        m_cells[key].spacer->Show(showsLeds);
    }
    m_orderButtonsButton->Enable(keypad::isMakerType(type));
    // The two families draw from different palettes, so image codes are reset when the family
    // changes. Towards the maker's side the keys get the default image. Towards the other side all
    // cells become blank. Between two of the other keypads only cells past the new grid do: with 8
    // keys, cells 0 to 7 keep their images and 8 onwards are blanked.
    if (keypad::isMakerType(type))
    {
        if (old >= 10)
            resetButtonImages(type, 0, eCanbusKeyboardAdapter::buttonsPerKeyboard, defaultImage());
    }
    else
        resetButtonImages(type, old <= 9 ? 0 : static_cast<int>(grid.keys.size()), cellCount, keypad::blankKey);

    fitToScreen(grid.columns);
    updateSpeedWarning();
}

// The key area's minimum is first cleared, so that the last keypad's size does not count. It is
// then set to the full size while the dialog is fitted, and lowered at the end; lowering it
// earlier would open the dialog with the keys already cut off.
void eCanbusKeyboardDialog::fitToScreen(int columns)
{
    // Sized for all keys, within the screen; then the key area may shrink and scroll.
    m_keyArea->SetMinSize(wxDefaultSize);
    const wxSize keys = m_keyArea->GetSizer()->GetMinSize();
    m_keyArea->SetMinSize(keys);
    const int width = std::max(columns * keypad::cellMinimumWidth, keypad::gridMinimumWidth);
    fitDialogToContent(this, false, std::max(FromDIP(width), keys.x));
    m_keyArea->SetMinSize({keys.x, std::min(keys.y, FromDIP(keyAreaLeastHeight))});
    Layout();
    // Tells the scrolled area the new size of its content, on which the scroll bars depend.
    m_keyArea->FitInside();
    Refresh();
}

// Detach takes a cell out without destroying it, so the same cells can be added again. Going from
// the last item leaves the remaining indexes valid.
void eCanbusKeyboardDialog::clearGrid()
{
    while (!m_keyGrid->IsEmpty())
        m_keyGrid->Detach(static_cast<int>(m_keyGrid->GetItemCount()) - 1);
}

// The visibility set here is more than display: validate reads it to decide whether to ask about
// the bus speed. Call this whenever the type or the bus changes. No selection counts as bus 0.
void eCanbusKeyboardDialog::updateSpeedWarning()
{
    const int bus = std::max(m_busChoice->GetSelection(), 0);
    m_speedInfoButton->Show(keypad::hasSpeedWarning(chosenKeyboardType(), m_speeds.indexOf(bus)));
    Layout();
}

void eCanbusKeyboardDialog::OnChoice(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_sizeChoice)
        onKeyboardTypeChanged();
    else if (event.GetEventObject() == m_busChoice)
        updateSpeedWarning();
}

// Takes the type, bus and speeds that updateSpeedWarning judges by, so that the text fits the
// button's visibility.
keypad::eSpeedMessage eCanbusKeyboardDialog::buildSpeedMessage() const
{
    return keypad::speedMessage(chosenKeyboardType(), std::max(m_busChoice->GetSelection(), 0), m_speeds);
}

void eCanbusKeyboardDialog::OnSpeedInfo(wxCommandEvent&)
{
    const keypad::eSpeedMessage message = buildSpeedMessage();
    showMessageBox(message.text, wxOK | (message.isWarning ? wxICON_WARNING : wxICON_INFORMATION));
}

void eCanbusKeyboardDialog::OnKeyButton(wxCommandEvent& event)
{
    // The keys share this handler, and the window id tells which cell was pressed.
    for (int index = 0; index < cellCount; ++index)
        if (m_cells[index].key->GetId() == event.GetId())
            return editButton(index);
}

// Keeps the keyboard dialog from being closed while a dialog that works on its records is open.
// Both buttons are enabled again whatever the result.
int eCanbusKeyboardDialog::showModalWithButtonsDisabled(wxDialog& dialog)
{
    m_okButton->Disable();
    m_cancelButton->Disable();
    const int result = showModalPaused(dialog);
    m_okButton->Enable();
    m_cancelButton->Enable();
    return result;
}

// Opens the editor for one key on the live record. The copy made here covers this visit alone:
// cancelling the button editor keeps earlier edits to the same key, while cancelling the keyboard
// dialog goes back to the snapshot from load.
void eCanbusKeyboardDialog::editButton(int index)
{
    const int variableIndex = m_adapter->buttonVariableIndex(m_keyboardIndex, index);
    const eMapVariable* variable = m_adapter->buttonVariable(m_keyboardIndex, index);
    const eStructDef* structure = m_adapter->buttonStruct();
    const eCanbusKeyboardAdapter::eButtonFields& fields = m_adapter->buttonFields();
    if (!variable || !structure || !m_palette)
        return;
    eVariableArrayCopy copy;
    // Saved before the name and type are filled in below, so that a cancel also removes those.
    copy.save(variableIndex, 1);

    uint8_t* record = getValuePointer(variable->offset);
    // A button with no name or with type 0 counts as unused. It gets a fresh unique name and type
    // 1, so that the editor opens on a working button; a name left on a type 0 button is replaced
    // too.
    if (fields.name->getStringValue(record).empty() || fields.buttonType->getRawValue(record) == 0)
    {
        fields.name->setStringValue(record, m_adapter->makeUniqueButtonName(buttonNamePrefix));
        fields.buttonType->setRawValue(record, latchingSwitch);
    }
    eCanbusKeyboardButtonDialog dialog{
        this,       *m_adapter,    *structure, m_keyboardIndex, index, variable->offset, "Edit Keyboard Button",
        *m_palette, m_keyboardType};
    if (showModalWithButtonsDisabled(dialog) == wxID_OK)
    {
        // Setting the type to 0 means giving the button up, so the whole record goes back to its
        // defaults, name included.
        if (fields.buttonType->getRawValue(record) == 0)
            variable->resetToDefault();
        refreshCell(index);
        // A new name or state text can change the size of the cell, and with it the area to
        // scroll.
        Layout();
        m_keyArea->FitInside();
    }
    else
    {
        copy.restore(variableIndex, 1);
        refreshCell(index);
    }
}

void eCanbusKeyboardDialog::OnExportEnable(wxCommandEvent&)
{
    // The event is not used, which lets load call this with an empty one.
    const bool enabled = m_exportCheck->GetValue();
    for (wxWindow* window :
         std::initializer_list<wxWindow*>{m_exportBusChoice, m_exportIdSpin, m_exportFrequencySpin, m_saveCanxButton})
        window->Enable(enabled);
}

// Read from the controls, so the identifier here still includes the display offset. No selected
// bus counts as bus 0.
keypad::eExportSettings eCanbusKeyboardDialog::exportSettings() const
{
    keypad::eExportSettings settings;
    settings.enabled = m_exportCheck->GetValue();
    settings.bus = std::max(m_exportBusChoice->GetSelection(), 0);
    settings.canId = static_cast<uint16_t>(m_exportIdSpin->GetValue());
    settings.frequency = m_exportFrequencySpin->GetValue();
    return settings;
}

// Writes what the dialog shows now, with the buttons from memory, so a file can be saved before
// the keyboard itself is accepted.
bool eCanbusKeyboardDialog::exportCanx(const wxString& path)
{
    debugTrace("saveCANXFile begin\n");
    const bool saved =
        saveCanxFile(keypad::keyboardCanxDocument(name(), chosenKeyboardType(), exportSettings(), buttons()), path);
    if (!saved)
        showMessageBox(wxString::Format("Unable to save CANX file '%s'.", path), wxOK | wxICON_ERROR);
    debugTrace("saveCANXFile end\n");
    return saved;
}

void eCanbusKeyboardDialog::OnSaveCanx(wxCommandEvent&)
{
    // The same checks as for OK, so a file is not written for a keyboard that OK would refuse.
    // That includes the question about the bus speed.
    if (!validate())
        return;
    const std::optional<wxString> path =
        thePrompter->askFileToSave({"Save CANX file", "CAN Export file (*.canx)|*.canx", userPath(), name()});
    // No path means that the user cancelled, and nothing is written.
    if (path)
        exportCanx(*path);
}

wxString eCanbusKeyboardDialog::orderText() const
{
    // Key codes are turned into text by the maker's palette whatever the type, so this suits types
    // up to 9; OnOrderButtons turns the others away.
    return keypad::keyCapOrderText(chosenKeyboardType(), buttons(),
                                   [](uint16_t code) { return theKeyboardPaletteBM().getCodeText(code); });
}

void eCanbusKeyboardDialog::OnOrderButtons(wxCommandEvent&)
{
    if (chosenKeyboardType() > 9)
        return;
    const wxString text = orderText();
    if (wxTheClipboard->Open())
    {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject{text});
        wxTheClipboard->Close();
        showMessageBox("Text copied to clipboard. You can paste it to email.\n\n" + text, wxOK | wxICON_WARNING);
    }
    else
        showMessageBox("Failed to copy text to Clipboard.", wxOK | wxICON_WARNING);
}

// Runs the checks in turn and stops at the first that fails: the name, then the identifier, then
// the bus speed. The speed is a question and not a refusal, so it comes last, when nothing else
// stands in the way.
bool eCanbusKeyboardDialog::validate()
{
    if (!theAdapterRegistry->checkChannelNameCtrl(m_adapter, m_keyboardIndex, m_nameText, -1, true))
        return false;
    if (chosenKeyboardType() == keypad::lifeRacingChoiceType && m_canIdChoice->GetSelection() == wxNOT_FOUND)
    {
        showMessageBox("Please specify CANbus ID.", wxOK | wxICON_WARNING);
        m_canIdChoice->SetFocus();
        return false;
    }
    // A visible info button means that updateSpeedWarning found something to report for this type
    // and bus.
    if (!m_speedInfoButton->IsShown())
        return true;
    const keypad::eSpeedMessage message = buildSpeedMessage();
    const long icon = message.isWarning ? wxICON_WARNING : wxICON_INFORMATION;
    // "Continue anyway" is the OK answer. Any other answer moves the focus to the bus choice and
    // leaves the dialog open.
    if (thePrompter->showMessage({message.text, wxOK | wxCANCEL | icon, {}, {"Continue anyway", "Edit"}}) == wxOK)
        return true;
    m_busChoice->SetFocus();
    return false;
}

// Moves the keypad settings from the controls into the element. It is called after validate, so
// that for the type with a list of identifiers one has been chosen.
void eCanbusKeyboardDialog::storeToElement()
{
    const eCanbusKeyboardAdapter::eKeyboardFields& fields = m_adapter->keyboardFields();
    setKeyboardField(fields.keyboardSize, m_keyboardType);
    setKeyboardField(fields.canifChannel, std::max(m_busChoice->GetSelection(), 0));
    setKeyboardField(fields.canbusID, chosenCanId());
    const keypad::eExportSettings settings = exportSettings();
    setKeyboardField(fields.exportEnabled, settings.enabled ? 1 : 0);
    setKeyboardField(fields.exportCanifChannel, settings.bus);
    // The reverse of the addition in load. Both are cut to 16 bits, so a sum that wrapped round
    // comes back to the stored number.
    setKeyboardField(fields.exportCanbusID, static_cast<uint16_t>(settings.canId - m_exportIdOffset));
    setKeyboardField(fields.exportFrequency, settings.frequency);
}

void eCanbusKeyboardDialog::OnOK(wxCommandEvent&)
{
    if (!validate())
        return;
    // The button records stay in their edited state here; takeButtonEdits is what collects them
    // and puts the old ones back.
    storeToElement();
    EndModal(wxID_OK);
}

void eCanbusKeyboardDialog::onCancel()
{
    // Images reset by a type change, colours and types corrected by its prompts, and button edits all go back.
    restoreButtonRecords();
    EndModal(wxID_CANCEL);
}

// Gives the key indexes in the order of the grid, found by comparing the sizers, and so the order
// in which showKeyboardType added them.
std::vector<int> eCanbusKeyboardDialog::shownKeys() const
{
    std::vector<int> keys;
    for (const wxSizerItem* item : m_keyGrid->GetChildren())
        for (int index = 0; index < cellCount; ++index)
            if (item->GetSizer() == m_cells[index].sizer)
                keys.push_back(index);
    return keys;
}

// Runs the whole edit for one keyboard element and returns true only after OK. The results leave
// by two ways: the settings are already in the item's data, and the changed buttons go into
// edit.variables for the caller.
bool editKeyboard(eElementEdit& edit)
{
    auto& adapter = dynamic_cast<eCanbusKeyboardAdapter&>(edit.adapter);
    // Checked before anything is created or written, as the dialog depends on these structures.
    if (!adapter.isComplete())
    {
        showMessageBox("This firmware description has no complete keyboard and button structures.",
                       wxOK | wxICON_ERROR);
        return false;
    }
    eUberItem& item = edit.items.at(0);
    // An element without data is initialised first, because the scratch scope below needs a
    // pointer to real bytes.
    if (item.data().empty())
        item.initNew(nameKind::plain, 0, edit.name);
    // The editor reads and writes the keypad settings in the working copy of the element.
    const eScratchScope copy{item.data().data()};
    // Declared after the scratch scope and so destroyed before it: the element's address stays
    // usable for as long as the dialog exists.
    eCanbusKeyboardDialog dialog{nullptr, edit.title};
    // A negative index is taken as keyboard 0. The `false` leaves the export identifier without an
    // offset, so it is shown as stored.
    dialog.load(adapter, static_cast<uint8_t>(std::max(edit.index, 0)), scratchAddress, false, edit.name);
    if (showModalPaused(dialog) != wxID_OK)
        return false;
    item.setName(nameKind::plain, 0, dialog.name());
    // Has to be called while the dialog still exists, since it holds the snapshot. Afterwards the
    // memory has its old button records again, and the changes live on in this list.
    edit.variables = dialog.takeButtonEdits();
    return true;
}

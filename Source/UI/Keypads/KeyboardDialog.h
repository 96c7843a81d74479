// The editor of one CAN keyboard element: the keypad's type, bus and identifier, its keys as a grid of images with
// the name, type, states and colours of each button, the button dialog behind a key, the export of the keyboard
// state as a CAN frame and its CANX file, and the list of key caps to order for the maker's keypads. The keypad
// settings and the name go into the element when OK is pressed; a button's edits go into its record at once, so that
// the editor shows them, and Cancel puts every button record of the keyboard back as it was. After OK the records
// changed go back too and are handed to the element's edit, which applies them with the element in one undo step.
#pragma once

#include "Model/Image/ItemAddress.h"
#include "Model/Keypads/KeyboardSettings.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Keypads/KeyboardDialogBase.h"

#include <vector>

class eCanbusKeyboardAdapter;
class eCanbusKeyboardPalette;
class eMapItem;
class eMapVariable;
class eParamList;
struct eElementEdit;
struct eVariableEdit;

class eCanbusKeyboardDialog : public eCanbusKeyboardDialogBase
{
public:
    static constexpr eItemAddress noElement = -1;

    eCanbusKeyboardDialog(wxWindow* parent, const wxString& title);
    ~eCanbusKeyboardDialog() override;

    // The record of the keyboard lies at `elementLocation`. The flag adds the keyboard's index to the export id shown.
    void load(eCanbusKeyboardAdapter& adapter, uint8_t keyboardIndex, eItemAddress elementLocation,
              bool addIndexToExportId, const wxString& name = {});

    // Name, identifier and bus speed, with the user's leave where the speed does not suit the keypad.
    bool validate();
    keypad::eSpeedMessage buildSpeedMessage() const;
    // Writes the export frame as the controls show it.
    bool exportCanx(const wxString& path);
    // Writes the keypad settings of the controls into the element's record.
    void storeToElement();

    void refreshAllCells(uint8_t type);
    void refreshCell(int index);
    void updateCellTexts(int index);
    void resetButtonImages(uint8_t type, int from, int to, uint16_t code);
    void updateCanIdText(uint8_t type);
    void onKeyboardTypeChanged();
    void clearGrid();
    void editButton(int index);
    void clearCell(int index);

    // The type chosen in the size choice, 9 when nothing is chosen; the grid shows keyboardType().
    uint8_t chosenKeyboardType() const;
    uint8_t keyboardType() const { return m_keyboardType; }
    wxString name() const;
    // The identifier that the controls give the keypad, as it is stored.
    uint16_t chosenCanId() const;
    keypad::eExportSettings exportSettings() const;
    std::vector<keypad::eButton> buttons() const;
    wxString orderText() const;
    // The button records that differ from what they were when the editor opened, with their new bytes. The image
    // gets the old bytes back: the records go in with the element, in its undo step.
    std::vector<eVariableEdit> takeButtonEdits();

    // The controls, for the tests of the editor.
    wxTextCtrl* nameText() const { return m_nameText; }
    wxChoice* sizeChoice() const { return m_sizeChoice; }
    wxChoice* busChoice() const { return m_busChoice; }
    wxSpinCtrl* nodeIdSpin() const { return m_nodeIdSpin; }
    wxStaticText* canIdText() const { return m_canIdText; }
    wxChoice* canIdChoice() const { return m_canIdChoice; }
    wxButton* speedInfoButton() const { return m_speedInfoButton; }
    wxButton* moreSettingsButton() const { return m_moreSettingsButton; }
    wxCheckBox* exportCheck() const { return m_exportCheck; }
    wxChoice* exportBusChoice() const { return m_exportBusChoice; }
    wxSpinCtrl* exportIdSpin() const { return m_exportIdSpin; }
    wxSpinCtrl* exportFrequencySpin() const { return m_exportFrequencySpin; }
    wxButton* saveCanxButton() const { return m_saveCanxButton; }
    wxButton* orderButtonsButton() const { return m_orderButtonsButton; }
    wxButton* okButton() const { return m_okButton; }
    wxButton* cancelButton() const { return m_cancelButton; }
    eScrolledBody* keyArea() const { return m_keyArea; }
    wxBitmapButton* keyButton(int index) const { return m_cells[index].key; }
    wxStaticText* nameLabel(int index) const { return m_cells[index].name; }
    wxStaticText* typeLabel(int index) const { return m_cells[index].type; }
    wxStaticText* stateLabel(int index) const { return m_cells[index].state; }
    wxStaticText* indicatorLabel(int index) const { return m_cells[index].indicator; }
    wxStaticText* keyLabel(int index) const { return m_cells[index].keyLabel; }
    // The key cells in the grid, in grid order.
    std::vector<int> shownKeys() const;

private:
    // A button record as it was when the editor opened.
    struct eSavedRecord
    {
        int offset;
        std::vector<uint8_t> bytes;
    };

    void OnChoice(wxCommandEvent& event) override;
    void OnMoreSettings(wxCommandEvent&) override {}
    void OnSpeedInfo(wxCommandEvent& event) override;
    void OnNodeIdSpin(wxSpinEvent&) override { storeNodeId(); }
    void OnNodeIdText(wxCommandEvent&) override { storeNodeId(); }
    void OnNodeIdEnter(wxCommandEvent&) override { storeNodeId(); }
    void OnKeyButton(wxCommandEvent& event) override;
    void OnExportEnable(wxCommandEvent& event) override;
    void OnSaveCanx(wxCommandEvent& event) override;
    void OnOrderButtons(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void onCancel();

    void updateIndicator(int index, uint8_t first, uint8_t last, unsigned mask);
    // The steps of a type change that follow its checks: node id, identifier, grid, images, size, speed warning.
    void showKeyboardType(uint8_t old, uint8_t type);
    void updateSpeedWarning();
    uint16_t defaultImage() const;
    void restoreSizeChoice(uint8_t type);
    bool hasSevenColourStates() const;
    bool hasIndicator3() const;
    void clampColours();
    void clampIndicator3();
    bool canUseThirdPartyKeypad() const;
    void loadPalettes();
    int showModalWithButtonsDisabled(wxDialog& dialog);
    void storeNodeId();
    void fitToScreen(int columns);
    keypad::eButton readButton(int index) const;
    void saveButtonRecords();
    void restoreButtonRecords();
    int32_t keyboardField(const eMapItem* field) const;
    void setKeyboardField(const eMapItem* field, int32_t raw);
    const eParamList* typeList() const;

    eCanbusKeyboardAdapter* m_adapter = nullptr;
    uint8_t m_keyboardIndex = 0;
    eItemAddress m_elementLocation = noElement;
    eToolBarHelper m_toolBarHelper;
    uint8_t m_keyboardType = 0;
    keypad::eBusSpeeds m_speeds;
    int m_makerNodeId = keypad::makerDefaultNodeId;
    int m_thirdPartyNodeId = keypad::thirdPartyDefaultNodeId;
    eCanbusKeyboardPalette* m_palette = nullptr;
    std::vector<eSavedRecord> m_savedButtons;
    int m_exportIdOffset = 0;
};

// The keyboard kind's edit dialog.
bool editKeyboard(eElementEdit& edit);

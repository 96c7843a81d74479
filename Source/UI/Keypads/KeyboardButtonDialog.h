// The editor of one button of a CAN keyboard: a row a field of the button record, the key's image and text under
// them, and the key image chooser behind a click on that image. After every change it hides the rows that the button
// type does not use, trims the choices that the keypad does not offer and keeps the state numbers in step. Every
// edit goes into the record at once: the keyboard editor puts the record back when this dialog is cancelled.
#pragma once

#include "UI/Dialogs/VariablesDialog.h"

class eCanbusKeyboardAdapter;
class eCanbusKeyboardPalette;
class wxBitmapButton;
class wxStaticText;

class eCanbusKeyboardButtonDialog : public eVariablesDialog
{
public:
    static constexpr int previewId = 1002;

    eCanbusKeyboardButtonDialog(wxWindow* parent, eCanbusKeyboardAdapter& adapter, const eStructDef& buttonStruct,
                                int keyboardIndex, int buttonIndex, eItemAddress location, const wxString& title,
                                eCanbusKeyboardPalette& palette, uint8_t keyboardType);

    void refreshPreview();

    wxBitmapButton* previewButton() const { return m_previewButton; }
    wxStaticText* previewLabel() const { return m_previewLabel; }
    using eVariablesDialog::grid;

private:
    bool onOk() override;
    void onVariableChanged(const eMapItem&) override { applyColours(); }

    // Hides, trims, relabels and corrects the rows from the button record as it is now.
    void applyColours();
    void onChooseImage();
    void onPreviewCharHook(wxKeyEvent& event);
    uint8_t* record() const;
    int32_t raw(const eMapItem* field) const;
    void write(const eMapItem* field, wxPGProperty* row, int32_t value);
    wxPGProperty* rowOf(const eMapItem* field) const;

    eCanbusKeyboardAdapter& m_adapter;
    int m_buttonIndex;
    int m_keyboardIndex;
    uint8_t m_keyboardType;
    eItemAddress m_location;
    wxBitmapButton* m_previewButton = nullptr;
    wxStaticText* m_previewLabel = nullptr;
    eCanbusKeyboardPalette& m_palette;
};

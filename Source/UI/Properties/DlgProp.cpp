#include "UI/Properties/DlgProp.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "UI/Dialogs/SelectChannelController.h"
#include "UI/Properties/BaseEditorDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
constexpr int gap = 5;
constexpr int controlWidth = 170;
constexpr int channelNameWidth = 240;

// GTK cuts off the buttons of a spin control that is narrower than its widest number.
void widenToRange(wxWindow* spin)
{
    spin->InvalidateBestSize();
    spin->SetMinSize({std::max(controlWidth, spin->GetBestSize().x), wxDefaultCoord});
}

class eBoolDlgProp : public eDlgProp
{
public:
    eBoolDlgProp(eBaseEditorDialog& dialog, wxSizer& rows, ePropertyItem& item)
        : eDlgProp(dialog, rows, item), m_checkBox(new wxCheckBox{&dialog, wxID_ANY, {}})
    {
        addControl(m_checkBox);
        m_checkBox->Bind(wxEVT_CHECKBOX, &eBoolDlgProp::onCheck, this);
    }

private:
    void refreshControls() override { m_checkBox->SetValue(m_item.variable<bool>()); }

    void onCheck(wxCommandEvent&)
    {
        userChanged([this] { m_item.variable<bool>() = m_checkBox->GetValue(); });
    }

    wxCheckBox* m_checkBox;
};

class eEnumDlgProp : public eDlgProp
{
public:
    eEnumDlgProp(eBaseEditorDialog& dialog, wxSizer& rows, ePropertyItem& item)
        : eDlgProp(dialog, rows, item), m_choice(new wxChoice{&dialog, wxID_ANY})
    {
        for (const ePropertyChoice& choice : item.choices)
            m_choice->Append(choice.label);
        addControl(m_choice, controlWidth);
        m_choice->Bind(wxEVT_CHOICE, &eEnumDlgProp::onChoice, this);
    }

private:
    void refreshControls() override
    {
        int selection = wxNOT_FOUND;
        for (int position = 0; position < std::ssize(m_item.choices); ++position)
        {
            if (m_item.choices[position].value == m_item.variable<int>())
                selection = position;
        }
        m_choice->SetSelection(selection);
    }

    void onChoice(wxCommandEvent&)
    {
        if (const int position = m_choice->GetSelection(); position != wxNOT_FOUND)
            userChanged([&] { m_item.variable<int>() = m_item.choices[position].value; });
    }

    wxChoice* m_choice;
};

// GTK rounds a spin control to its digits when it loses the focus, and reports that as a change. So the variable
// follows the text, and only when the text is no longer the one that was put there.
class eFloatDlgProp : public eDlgProp
{
public:
    eFloatDlgProp(eBaseEditorDialog& dialog, wxSizer& rows, ePropertyItem& item)
        : eDlgProp(dialog, rows, item), m_spin(new wxSpinCtrlDouble{&dialog})
    {
        addControl(m_spin, controlWidth);
        if (!item.units.empty())
            addControl(new wxStaticText{&dialog, wxID_ANY, wxControl::EscapeMnemonics(item.units)});
        m_spin->Bind(wxEVT_SPINCTRLDOUBLE, &eFloatDlgProp::onChange, this);
        m_spin->Bind(wxEVT_TEXT, &eFloatDlgProp::onChange, this);
    }

private:
    void refreshControls() override
    {
        // Left alone, a text that is being typed keeps its caret.
        const Shown wanted{m_item.getNumber(), m_item.minimum, m_item.maximum, m_item.precision};
        if (m_shown == wanted)
            return;
        m_spin->SetRange(m_item.minimum, m_item.maximum);
        m_spin->SetIncrement(m_item.step);
        m_spin->SetDigits(m_item.precision);
        m_spin->SetValue(wanted.number);
        widenToRange(m_spin);
        m_shownText = m_spin->GetTextValue();
        m_shown = wanted;
    }

    bool commit() override
    {
        // The control shows a value outside the limits as the limit, and what it shows is what the user accepts.
        const double number = m_item.getNumber();
        if (m_spin->IsShown() && (number < m_item.minimum || number > m_item.maximum))
            store(number);
        return true;
    }

    void onChange(wxCommandEvent&)
    {
        const wxString text = m_spin->GetTextValue();
        if (double number = 0; text != m_shownText && tryParseDouble(trimmed(text), number))
            store(number);
    }

    void store(double number)
    {
        userChanged([&] {
            m_item.setNumber(std::max(std::min(number, m_item.maximum), m_item.minimum));
            m_shown->number = m_item.getNumber();
            m_shownText = m_spin->GetTextValue();
        });
    }

    struct Shown
    {
        double number;
        double minimum;
        double maximum;
        uint8_t precision;

        bool operator==(const Shown&) const = default;
    };

    wxSpinCtrlDouble* m_spin;
    std::optional<Shown> m_shown;
    wxString m_shownText;
};

class eIntDlgProp : public eDlgProp
{
public:
    eIntDlgProp(eBaseEditorDialog& dialog, wxSizer& rows, ePropertyItem& item)
        : eDlgProp(dialog, rows, item), m_spin(new wxSpinCtrl{&dialog}),
          m_units(new wxStaticText{&dialog, wxID_ANY, {}})
    {
        addControl(m_spin, controlWidth);
        addControl(m_units);
        m_spin->Bind(wxEVT_SPINCTRL, &eIntDlgProp::onChange, this);
        m_spin->Bind(wxEVT_TEXT, &eIntDlgProp::onChange, this);
    }

private:
    void refreshControls() override
    {
        if (m_spin->GetMin() != m_item.intMinimum || m_spin->GetMax() != m_item.intMaximum)
            m_spin->SetRange(m_item.intMinimum, m_item.intMaximum);
        widenToRange(m_spin);
        if (typedValue() != m_item.variable<int>())
            m_spin->SetValue(m_item.variable<int>());
        m_units->SetLabelText(m_item.units.empty() ? m_item.text : m_item.units);
    }

    std::optional<int> typedValue() const
    {
        int number = 0;
        if (!tryParseInt(trimmed(m_spin->GetTextValue()), number))
            return std::nullopt;
        return std::max(std::min(number, m_item.intMaximum), m_item.intMinimum);
    }

    void onChange(wxCommandEvent&)
    {
        if (const std::optional<int> number = typedValue(); number && number != m_item.variable<int>())
            userChanged([&] { m_item.variable<int>() = *number; });
    }

    wxSpinCtrl* m_spin;
    wxStaticText* m_units;
};

class eChannelDlgProp : public eDlgProp, private eISelectChannelControllerListener
{
public:
    eChannelDlgProp(eBaseEditorDialog& dialog, wxSizer& rows, ePropertyItem& item)
        : eDlgProp(dialog, rows, item), m_nameText(new wxTextCtrl{&dialog, wxID_ANY})
    {
        auto* chooser = new wxButton{&dialog, wxID_ANY, L"…", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT};
        addControl(m_nameText, channelNameWidth, 1);
        addControl(chooser);
        m_controller.attach(&dialog, m_nameText, chooser, reference(), this);
        m_shownReference = reference();
        if (!item.multiplier)
            return;
        m_multiplierChoice = new wxChoice{&dialog, wxID_ANY};
        m_multiplierChoice->Append(std::vector<wxString>{"*1", "*10", "*100", "*1000", "raw"});
        addControl(m_multiplierChoice);
        m_multiplierChoice->Bind(wxEVT_CHOICE, &eChannelDlgProp::onMultiplier, this);
    }

private:
    static constexpr int rawPosition = 4;

    uint32_t reference() const { return static_cast<uint32_t>(m_item.variable<int>()); }

    void refreshControls() override
    {
        if (std::exchange(m_shownReference, reference()) != reference())
            m_nameText->SetValue(channelRefToName(reference()));
        if (m_multiplierChoice)
        {
            const int code = *m_item.multiplier;
            m_multiplierChoice->SetSelection(code >= 1 && code <= rawPosition ? code - 1 : rawPosition);
        }
    }

    bool commit() override
    {
        if (!m_nameText->IsShown() || m_nameText->GetValue() == channelRefToName(reference()))
            return true;
        wxString message;
        const uint32_t typed = parseChannelRef(m_nameText->GetValue(), &message);
        if (typed == channelRef::none)
        {
            showMessageBox(message);
            m_nameText->SetFocus();
            return false;
        }
        onChannelSelected(typed, 0);
        return true;
    }

    void onChannelSelected(uint32_t chosen, int) override
    {
        if (chosen != reference())
            userChanged([&] { m_item.variable<int>() = static_cast<int>(m_shownReference = chosen); });
    }

    void onMultiplier(wxCommandEvent&)
    {
        const int position = m_multiplierChoice->GetSelection();
        userChanged([&] { *m_item.multiplier = static_cast<uint8_t>(position == rawPosition ? 0 : position + 1); });
    }

    wxTextCtrl* m_nameText;
    wxChoice* m_multiplierChoice = nullptr;
    eSelectChannelController m_controller;
    uint32_t m_shownReference = 0;
};
}

std::unique_ptr<eDlgProp> eDlgProp::create(eBaseEditorDialog& dialog, wxSizer& rowsSizer, ePropertyItem& item)
{
    switch (item.kind)
    {
    case ePropertyKind::floatNumber:
    case ePropertyKind::doubleNumber: return std::make_unique<eFloatDlgProp>(dialog, rowsSizer, item);
    case ePropertyKind::integer: return std::make_unique<eIntDlgProp>(dialog, rowsSizer, item);
    case ePropertyKind::boolean: return std::make_unique<eBoolDlgProp>(dialog, rowsSizer, item);
    case ePropertyKind::enumeration: return std::make_unique<eEnumDlgProp>(dialog, rowsSizer, item);
    case ePropertyKind::channel: return std::make_unique<eChannelDlgProp>(dialog, rowsSizer, item);
    default: return nullptr;
    }
}

eDlgProp::eDlgProp(eBaseEditorDialog& dialog, wxSizer& rowsSizer, ePropertyItem& item)
    : m_dialog(dialog), m_item(item), m_label(new wxStaticText{&dialog, wxID_ANY, item.label, wxDefaultPosition,
                                                               wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE}),
      m_rowSizer(new wxBoxSizer{wxHORIZONTAL}), m_itemLabel(item.label)
{
    addControl(m_label);
    rowsSizer.Add(m_rowSizer, 0, wxEXPAND | wxBOTTOM, gap);
}

void eDlgProp::addControl(wxWindow* control, int minWidth, int proportion)
{
    const bool isChoice = dynamic_cast<wxChoice*>(control) != nullptr;
    control->SetMinSize({isChoice ? std::max(minWidth, control->GetBestSize().x) : minWidth, wxDefaultCoord});
    m_rowSizer->Add(control, proportion, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
}

void eDlgProp::show(bool visible)
{
    m_rowSizer->ShowItems(visible);
}

void eDlgProp::enable(bool enabled)
{
    for (wxSizerItem* entry : m_rowSizer->GetChildren())
        entry->GetWindow()->Enable(enabled);
}

void eDlgProp::setLabel(const wxString& text)
{
    m_label->SetLabel(text);
}

void eDlgProp::refresh()
{
    // A label given through setLabel() stays until the item gets another one.
    if (std::exchange(m_itemLabel, m_item.label) != m_item.label)
        setLabel(m_item.label);
    m_refreshing = true;
    refreshControls();
    m_refreshing = false;
}

void eDlgProp::userChanged(const std::function<void()>& write)
{
    if (m_refreshing)
        return;
    write();
    m_dialog.onPropertyChanged(&m_item);
}

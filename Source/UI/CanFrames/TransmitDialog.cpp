#include "UI/CanFrames/TransmitDialog.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Model/CanFiles/CanxDocument.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/ChannelReference.h"
#include "UI/CanFrames/ReceiveChannelDialog.h"
#include "UI/CanFrames/TransmitChannelDialog.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/ScrolledBody.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int nameLimit = 30;
constexpr int multiplierLimit = 1000;
constexpr int customChoice = 6;     // "(custom)" opens the format dialog.
constexpr int ownCustomChoice = 7;  // The slot's own custom format, once it has one.
constexpr int customMultiplier = 4; // "*custom"
constexpr int rawMultiplier = 5;    // "raw"
constexpr uint16_t fixedMultipliers[] = {1, 10, 100, 1000};
const wxColour overflowColour{255, 0, 0};

int multiplierChoice(uint16_t multiplier)
{
    for (size_t index = 0; index < std::size(fixedMultipliers); ++index)
    {
        if (fixedMultipliers[index] == multiplier)
            return static_cast<int>(index);
    }
    return multiplier == 0 ? rawMultiplier : customMultiplier;
}

void writeU16(eMutableByteSpan record, size_t offset, uint16_t value)
{
    if (offset + 2 <= record.size())
    {
        record[offset] = static_cast<uint8_t>(value >> 8);
        record[offset + 1] = static_cast<uint8_t>(value);
    }
}
}

eCanbusTransmitDialog::eCanbusTransmitDialog(wxWindow* parent, const wxString& title, eCanbusTransmitAdapter& adapter,
                                             int index, eUberItem& item, bool isNew, const wxString& name)
    : eCanbusTransmitDialogBase{parent, title}, m_adapter{adapter}, m_index{index}, m_item{item}
{
    if (m_item.data().empty())
        m_item.initNew(nameKind::plain, 0, "object");
    if (isNew)
    {
        m_item.setName(nameKind::plain, 0, name);
        if (record().size() > transmitFrameField::groupId)
            record()[transmitFrameField::groupId] = 0;
    }
    SetIcon(theIconLibrary->getIcon("strell_outputCAN"));
    m_toolBar.createForElementDialog(this, this, adapter, name);
    bindOkShortcut(this);
    SetDefaultItem(m_ok);
    m_name->SetMaxLength(nameLimit);
    m_id->SetBase(16);
    m_id->SetValue(0);
    for (size_t k = 0; k < m_slots.size(); ++k)
    {
        m_slotControls[k].customMultiplier->SetRange(1, multiplierLimit);
        // Its label shows at once whether a named channel still fits.
        m_slotControls[k].channel->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { updateChannelRows(); });
        fillFormats(k);
    }
    m_labelColour = m_slotControls[0].label->GetForegroundColour();
    load();
    scaleDialogLayout(this);
    fitToScreen();
    m_name->SetFocus();
}

eCanbusTransmitDialog::~eCanbusTransmitDialog()
{
    // GTK reports changes while the controls go; they must find the members still there, and do nothing.
    m_closing = true;
    DestroyChildren();
}

eMutableByteSpan eCanbusTransmitDialog::record()
{
    return {m_item.data().data(), m_item.data().size()};
}

void eCanbusTransmitDialog::fillFormats(size_t k)
{
    const eSlotState& slot = m_slots[k];
    wxChoice* format = m_slotControls[k].format;
    format->Clear();
    for (const eTransmitFormatChoice& each : transmitFormatChoices())
        format->Append(each.text);
    format->Append("(custom)");
    const std::optional<int> fixed = fixedFormatIndex(slot.code);
    if (!fixedFormatIndex(slot.customCode))
        format->Append(customFormatText(slot.customCode));
    format->SetSelection(fixed ? *fixed : ownCustomChoice);
    format->InvalidateBestSize();
    format->SetMinSize({std::max(format->GetMinSize().x, format->GetBestSize().x), -1});
}

void eCanbusTransmitDialog::load()
{
    const eTransmitFrameSettings loaded =
        loadTransmitFrame(record(), m_item.names.empty() ? wxString{} : m_item.names[0].name);
    const eByteSpan bytes = record();
    const auto reference = [&](size_t offset) {
        return offset + 2 <= bytes.size()
                   ? decodeChannelRef(static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]))
                   : uint32_t{2};
    };
    for (size_t k = 0; k < m_slots.size(); ++k)
    {
        eSlotState& slot = m_slots[k];
        const eSlotControls& controls = m_slotControls[k];
        slot.controller.attach(this, controls.channel, controls.chooser,
                               reference(transmitFrameField::channels + 2 * k), this, static_cast<int>(k) + 1);
        slot.code = slot.customCode = loaded.slots[k].format;
        fillFormats(k);
        controls.multiplier->SetSelection(multiplierChoice(loaded.slots[k].multiplier));
        const bool custom = controls.multiplier->GetSelection() == customMultiplier;
        controls.customMultiplier->SetValue(custom ? loaded.slots[k].multiplier : 1);
        controls.customMultiplier->Show(custom);
    }
    m_triggerController.attach(this, m_trigger, m_triggerChooser, reference(transmitFrameField::trigger), this, 0);
    m_name->ChangeValue(loaded.name);
    m_dlc->SetValue(loaded.dlc);
    m_endian->SetSelection(loaded.bigEndian ? 1 : 0);
    m_bus->SetSelection(loaded.bus);
    m_frequency->SetValue(loaded.frequency);
    m_idInput.attach(loaded.canId, m_id, m_idType);
    m_edge->SetSelection(loaded.risingEdge ? 0 : 1);
    m_mode->SetSelection(loaded.triggered ? 1 : 0);
    updateChannelRows();
    updateModeRows();
}

eTransmitFrameSettings eCanbusTransmitDialog::settings() const
{
    eTransmitFrameSettings s;
    s.name = m_name->GetValue();
    s.bus = m_bus->GetSelection();
    s.canId = m_idInput.getId();
    s.dlc = typedValue(m_dlc);
    s.triggered = m_mode->GetSelection() == 1;
    s.trigger = m_trigger->GetValue();
    s.risingEdge = m_edge->GetSelection() == 0;
    s.frequency = typedValue(m_frequency);
    s.bigEndian = m_endian->GetSelection() == 1;
    for (size_t k = 0; k < m_slots.size(); ++k)
    {
        const eSlotControls& controls = m_slotControls[k];
        s.slots[k].channel = controls.channel->GetValue();
        s.slots[k].format = m_slots[k].code;
        const int multiplier = controls.multiplier->GetSelection();
        s.slots[k].multiplier = multiplier == rawMultiplier ? 0
                                : multiplier == customMultiplier
                                    ? static_cast<uint16_t>(typedValue(controls.customMultiplier))
                                    : fixedMultipliers[std::clamp(multiplier, 0, 3)];
    }
    return s;
}

void eCanbusTransmitDialog::updateChannelRows()
{
    if (m_closing)
        return;
    const eTransmitFrameSettings s = settings();
    for (int k = 0; k < transmitFrameField::slotCount; ++k)
    {
        const eSlotControls& slot = m_slotControls[static_cast<size_t>(k)];
        const bool enabled = isSlotEnabled(s, k);
        for (wxWindow* control :
             std::initializer_list<wxWindow*>{slot.label, slot.format, slot.channel, slot.chooser, slot.multiplier})
            control->Enable(enabled);
        slot.customMultiplier->Enable(enabled && slot.customMultiplier->IsShown());
        const wxColour colour = isSlotOverflowing(s, k) ? overflowColour : m_labelColour;
        if (slot.label->GetForegroundColour() != colour)
        {
            slot.label->SetForegroundColour(colour);
            slot.label->Refresh();
        }
    }
}

void eCanbusTransmitDialog::fitToScreen()
{
    // As tall as the rows where the screen has room, and scrolling where it has not.
    const wxSize content = m_bodySizer->GetMinSize();
    const int others = GetSizer()->GetMinSize().y - m_body->GetMinSize().y;
    const int room = getClientAreaLimit().y - others;
    const int scrollBar = content.y > room ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    m_body->SetMinSize({content.x + scrollBar, std::min(content.y, std::max(room, 100))});
    m_body->FitInside();
    fitDialogToContent(this, true);
}

void eCanbusTransmitDialog::updateModeRows()
{
    const bool triggered = m_mode->GetSelection() == 1;
    m_frequencyLabel->Show(!triggered);
    m_frequency->Show(!triggered);
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_edgeLabel, m_edge, m_triggerLabel, m_trigger, m_triggerChooser})
        control->Show(triggered);
    m_body->Layout();
    m_body->FitInside();
    Layout();
}

void eCanbusTransmitDialog::OnChoice(wxCommandEvent& event)
{
    const wxObject* source = event.GetEventObject();
    if (source == m_idType)
        return m_idInput.onTypeChanged();
    if (source == m_mode)
        return updateModeRows();
    for (size_t k = 0; k < m_slotControls.size(); ++k)
    {
        if (source == m_slotControls[k].multiplier)
            return onMultiplierChoice(k);
        if (source == m_slotControls[k].format)
            return onFormatChoice(k);
    }
}

void eCanbusTransmitDialog::onMultiplierChoice(size_t k)
{
    const eSlotControls& controls = m_slotControls[k];
    const bool custom = controls.multiplier->GetSelection() == customMultiplier;
    controls.customMultiplier->Show(custom);
    controls.customMultiplier->Enable(custom && controls.multiplier->IsEnabled());
    m_body->Layout();
    Layout();
}

void eCanbusTransmitDialog::onFormatChoice(size_t k)
{
    eSlotState& slot = m_slots[k];
    const int selection = m_slotControls[k].format->GetSelection();
    const auto fixed = transmitFormatChoices();
    if (selection >= 0 && selection < static_cast<int>(fixed.size()))
        slot.code = fixed[static_cast<size_t>(selection)].code;
    else if (selection == ownCustomChoice)
        slot.code = slot.customCode;
    else if (selection == customChoice)
    {
        eCanbusTransmitChannelDialog dialog{this, transmitFormat::u8};
        if (showModalPaused(dialog) == wxID_OK)
            slot.code = slot.customCode = dialog.getFormat();
        else
            slot.code = transmitFormat::u8;
        fillFormats(k);
    }
    else
        slot.code = transmitFormat::u8;
    updateChannelRows();
}

void eCanbusTransmitDialog::onChannelSelected(uint32_t reference, int cookie)
{
    const size_t offset =
        cookie == 0 ? transmitFrameField::trigger : transmitFrameField::channels + 2 * static_cast<size_t>(cookie - 1);
    writeU16(record(), offset, encodeChannelRef(reference));
}

void eCanbusTransmitDialog::focusProblem(const eTransmitProblem& problem)
{
    switch (problem.field)
    {
    case eTransmitField::name: return m_name->SetFocus();
    case eTransmitField::trigger: return m_trigger->SetFocus();
    case eTransmitField::slot:
        return m_slotControls[static_cast<size_t>(std::clamp(problem.slot, 0, transmitFrameField::slotCount - 1))]
            .channel->SetFocus();
    case eTransmitField::frequency: return m_frequency->SetFocus();
    case eTransmitField::canId: return m_id->SetFocus();
    }
}

bool eCanbusTransmitDialog::validate()
{
    m_name->SetFocus();
    const auto confirmZeroId = [this] {
        eMessage question{"Please verify if CANbus ID=0x000 is intended.", wxOK | wxCANCEL | wxICON_QUESTION};
        question.labels = {"Continue", "Edit"};
        return thePrompter->showMessage(question) == wxOK;
    };
    const auto otherFrames = [this](int bus) { return m_adapter.countFramesOnBus(static_cast<uint8_t>(bus), m_index); };
    const std::optional<eTransmitProblem> problem =
        checkTransmitFrame(settings(), m_index, confirmZeroId, otherFrames, m_checked);
    if (!problem)
        return true;
    if (!problem->message.empty())
    {
        const long icon = problem->field == eTransmitField::canId  ? wxICON_WARNING
                          : problem->field == eTransmitField::name ? wxICON_ERROR
                                                                   : wxICON_INFORMATION;
        showMessageBox(problem->message, wxOK | icon);
    }
    focusProblem(*problem);
    return false;
}

void eCanbusTransmitDialog::storeToElement()
{
    const eTransmitFrameSettings s = settings();
    m_item.setName(nameKind::plain, 0, s.name);
    storeTransmitFrame(s, m_checked, record());
}

void eCanbusTransmitDialog::OnOK(wxCommandEvent&)
{
    if (!validate())
        return;
    storeToElement();
    EndModal(wxID_OK);
}

void eCanbusTransmitDialog::saveCanxFileAs()
{
    if (!validate())
        return;
    // The user's CANX folder, made when first needed: the file dialog opens elsewhere when it is missing.
    const wxString folder = userPath(wxFileName{"CANX", "USER"}.GetFullPath());
    createFolders(folder);
    const std::optional<wxString> path =
        thePrompter->askFileToSave({"Save CANX file", "CAN Export file (*.canx)|*.canx", folder, m_name->GetValue()});
    if (path)
        saveCANXFile(*path);
}

bool eCanbusTransmitDialog::saveCANXFile(const wxString& path)
{
    debugTrace("saveCANXFile begin\n");
    const bool saved = saveCanxFile(canxFromTransmitFrame(settings(), m_checked), path);
    if (!saved)
        showMessageBox(wxString::Format("Unable to save CANX file '%s'.", path), wxOK | wxICON_ERROR);
    debugTrace("saveCANXFile end\n");
    return saved;
}

bool editTransmitFrame(eElementEdit& edit)
{
    eCanbusTransmitDialog dialog{nullptr,    edit.title,       dynamic_cast<eCanbusTransmitAdapter&>(edit.adapter),
                                 edit.index, edit.items.at(0), edit.isNew,
                                 edit.name};
    return showModalPaused(dialog) == wxID_OK;
}

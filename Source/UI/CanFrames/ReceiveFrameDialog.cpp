#include "UI/CanFrames/ReceiveFrameDialog.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/CanbusAdapters.h"
#include "UI/CanFrames/ReceiveChannelDialog.h"
#include "UI/CanFrames/ReceiveIndexDialog.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/KeyBindings.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace
{
constexpr int nameLengthLimit = 16; // Longer names, from files, are kept as they are.
constexpr int captureDelayMs = 300; // Identifier keys typed within this time make one capture request.
constexpr const char* listPlace = "Received Frame";

struct eColumn
{
    const char* header;
    int width;
    wxListColumnFormat alignment;
};

constexpr eColumn columns[] = {
    {"Name", 150, wxLIST_FORMAT_LEFT},       {"Type", 65, wxLIST_FORMAT_CENTRE},
    {"Endian", 55, wxLIST_FORMAT_CENTRE},    {"Bytes (bits)", 70, wxLIST_FORMAT_CENTRE},
    {"", 10, wxLIST_FORMAT_CENTRE},          {"Start bit", 55, wxLIST_FORMAT_CENTRE},
    {"Bit count", 60, wxLIST_FORMAT_CENTRE}, {"Format", 50, wxLIST_FORMAT_CENTRE},
    {"Factor", 90, wxLIST_FORMAT_CENTRE},    {"Offset", 90, wxLIST_FORMAT_CENTRE},
    {"Unit", 60, wxLIST_FORMAT_LEFT},
};

// A sub-frame's header row is light green in both themes, so that the rows of one sub-frame read as a block under it;
// its text is black to read on it.
const wxColour headerColour{192, 240, 192};

// The designed widths, or the header's, whichever is wider.
int columnWidth(const wxWindow* list, const eColumn& column)
{
    return std::max(list->FromDIP(column.width), list->GetTextExtent(column.header).x + list->FromDIP(16));
}
}

std::span<const eCanbusReceiveFrameDialog::eListKey> eCanbusReceiveFrameDialog::listKeys()
{
    static constexpr eListKey keys[] = {
        {{'D', true}, "Duplicate", &eCanbusReceiveFrameDialog::OnDuplicate},
        {{WXK_DELETE}, "Delete", &eCanbusReceiveFrameDialog::OnDelete},
        {{WXK_UP, false, true}, "Move up", &eCanbusReceiveFrameDialog::OnMoveUp},
        {{WXK_DOWN, false, true}, "Move down", &eCanbusReceiveFrameDialog::OnMoveDown},
    };
    return keys;
}

void eCanbusReceiveFrameDialog::addCommands(eCommandTable& commands)
{
    addFixedKeys(commands, listPlace, listKeys());
}

eCanbusReceiveFrameDialog::eCanbusReceiveFrameDialog(const wxString& title, eUberItems& items, int elementIndex,
                                                     bool isNew, const wxString& name, eCanCapture::eClock clock)
    : eCanbusReceiveFrameDialogBase{nullptr, title}, m_model{items, elementIndex, isNew, name},
      m_capture{*theCommManager, *theLogStore, std::move(clock)}, m_captureTimer{this}
{
    SetIcon(theIconLibrary->getIcon("strell_inputCAN"));
    bindDialogHelp(this, eHelpTopic::receiveFrame);
    m_headerFont = m_list->GetFont().Bold();
    SetDefaultItem(m_ok);
    m_id->SetBase(16);
    createColumns();

    m_name->ChangeValue(name);
    // GTK's limit would cut a longer name that the program writes; such a name stays, and is checked on OK.
    m_name->SetMaxLength(std::max<unsigned long>(nameLengthLimit, name.length()));
    m_idInput.attach(m_model.canId(), m_id, m_idType);
    m_timeout->SetValue(m_model.timeoutSeconds());
    m_bus->SetSelection(m_model.bus());
    m_type->SetSelection(m_model.isCompound() ? 1 : 0);
    m_addIndex->Enable(m_model.isCompound());

    fillList(frameRowValue(0, 0));
    scaleDialogLayout(this);

    m_capture.onCapture = [this](const eCaptureBlob& blob) { showCapture(blob); };
    // The timer's owner, this dialog, gets its events.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { flushCapture(); }, m_captureTimer.GetId());
    applyIdentifier();
    flushCapture();
    const auto rowChanged = [this](wxListEvent& event) {
        updateListButtons();
        event.Skip();
    };
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, rowChanged);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, rowChanged);
    m_name->SetFocus();
}

eCanbusReceiveFrameDialog::~eCanbusReceiveFrameDialog()
{
    m_captureTimer.Stop();
    m_capture.onCapture = nullptr;
    // GTK reports text changes while the controls go; they must find the members still there, and do nothing.
    m_closing = true;
    DestroyChildren();
}

void eCanbusReceiveFrameDialog::createColumns()
{
    for (size_t index = 0; index < std::size(columns); ++index)
        m_list->AppendColumn(columns[index].header, columns[index].alignment, columnWidth(m_list, columns[index]));
    int columnsWidth = 0;
    for (int index = 0; index < m_list->GetColumnCount(); ++index)
        columnsWidth += m_list->GetColumnWidth(index);
    // Every column in sight: the designed size is a minimum.
    m_list->SetMinSize({columnsWidth + FromDIP(4), FromDIP(120)});
}

void eCanbusReceiveFrameDialog::fillList(uint32_t selectValue)
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    int selectRow = -1;
    std::array<int, std::size(columns)> widths{};
    for (const eFrameRow& row : m_model.rows())
    {
        for (size_t column = 0; column < widths.size(); ++column)
        {
            int width = 0;
            m_list->GetTextExtent(row.texts[column], &width, nullptr, nullptr, nullptr,
                                  row.isHeader ? &m_headerFont : nullptr);
            widths[column] = std::max(widths[column], width);
        }
        const long item = m_list->InsertItem(m_list->GetItemCount(), row.texts[0]);
        for (size_t column = 1; column < row.texts.size(); ++column)
            m_list->SetItem(item, static_cast<int>(column), row.texts[column]);
        m_list->SetItemData(item, row.value);
        if (row.isHeader)
        {
            m_list->SetItemBackgroundColour(item, headerColour);
            m_list->SetItemTextColour(item, *wxBLACK);
            m_list->SetItemFont(item, m_headerFont);
        }
        if (row.value == selectValue)
            selectRow = static_cast<int>(item);
    }
    // Every text in full, the bold index headers too; a column that the user widened stays so.
    for (size_t column = 0; column < widths.size(); ++column)
    {
        const int width = widths[column] + FromDIP(16);
        if (width > m_list->GetColumnWidth(static_cast<int>(column)))
            m_list->SetColumnWidth(static_cast<int>(column), width);
    }
    if (selectRow >= 0)
        selectListItem(m_list, selectRow, true);
    m_list->Thaw();
    updateListButtons();
}

void eCanbusReceiveFrameDialog::updateListButtons()
{
    // What a row's buttons do needs a row: Edit and Delete take an index header too, the others a channel.
    const std::optional<uint32_t> selected = selectedValue();
    const bool channel = selected && (*selected & 0xFFFF) != headerRowChannel;
    m_edit->Enable(selected.has_value());
    m_delete->Enable(selected.has_value());
    for (wxButton* button : {m_duplicate, m_moveUp, m_moveDown})
        button->Enable(channel);
}

std::optional<uint32_t> eCanbusReceiveFrameDialog::selectedValue() const
{
    const int row = getSelectedListItem(m_list);
    if (row < 0)
        return std::nullopt;
    return static_cast<uint32_t>(m_list->GetItemData(row));
}

bool eCanbusReceiveFrameDialog::refuse(const std::optional<wxString>& problem)
{
    if (!problem)
        return false;
    showMessageBox(*problem, wxOK | wxICON_ERROR);
    return true;
}

bool eCanbusReceiveFrameDialog::editChannel(const wxString& title, eReceiveChannel& channel, bool isNew, int index)
{
    eCanbusReceiveChannelDialog dialog{this, title};
    // The name is checked while the dialog is open, so that a refused one can be mended there.
    dialog.nameProblem = [this, index](const wxString& name) { return m_model.channelNameProblem(name, index); };
    dialog.prepare(channel, isNew);
    m_capture.setForwardTarget(&dialog);
    const int answer = showModalPaused(dialog);
    m_capture.setForwardTarget(nullptr);
    if (answer != wxID_OK)
        return false;
    dialog.storeChannel(channel);
    return true;
}

std::optional<uint16_t> eCanbusReceiveFrameDialog::editIndex(const wxString& title, uint16_t value)
{
    eCanbusReceiveIndexDialog dialog{this, title};
    dialog.prepare(value);
    m_capture.setForwardTarget(&dialog);
    const int answer = showModalPaused(dialog);
    m_capture.setForwardTarget(nullptr);
    if (answer != wxID_OK)
        return std::nullopt;
    return dialog.getIndex();
}

void eCanbusReceiveFrameDialog::OnAddChannel(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    const int subFrame = selected ? static_cast<int>(*selected >> 16) : 0;
    eReceiveChannel channel = newReceiveChannel(m_model.newChannelName());
    if (!editChannel("Add Channel", channel, true, -1) || refuse(m_model.addChannel(subFrame, channel)))
        return;
    fillList(frameRowValue(subFrame, m_model.firstChannelOf(subFrame) + m_model.channelsIn(subFrame) - 1));
}

void eCanbusReceiveFrameDialog::OnAddIndex(wxCommandEvent&)
{
    const std::optional<uint16_t> value = editIndex("Add Index", 0);
    if (!value || refuse(m_model.addIndex(*value)))
        return;
    fillList(frameRowValue(m_model.subFrameCount() - 1, headerRowChannel));
}

void eCanbusReceiveFrameDialog::OnDuplicate(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected || (*selected & 0xFFFF) == headerRowChannel)
        return;
    const int index = static_cast<int>(*selected & 0xFFFF);
    eReceiveChannel copy = m_model.channel(index);
    copy.entry.name = m_model.copyName(copy.entry.name);
    if (!editChannel("Edit Channel", copy, false, -1) || refuse(m_model.duplicateChannel(index, copy)))
        return;
    fillList(frameRowValue(m_model.subFrameOf(index + 1), index + 1));
}

void eCanbusReceiveFrameDialog::OnDelete(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected)
        return;
    const int subFrame = static_cast<int>(*selected >> 16);
    const int channel = static_cast<int>(*selected & 0xFFFF);
    if (channel != headerRowChannel)
    {
        m_model.deleteChannel(channel);
        fillList(m_model.rowAfterDelete(subFrame, channel));
        return;
    }
    if (!m_model.deleteIndex(subFrame))
        return;
    fillList(frameRowValue(std::min(subFrame, m_model.subFrameCount() - 1), headerRowChannel));
}

void eCanbusReceiveFrameDialog::OnEdit(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected)
        return;
    const int subFrame = static_cast<int>(*selected >> 16);
    const int index = static_cast<int>(*selected & 0xFFFF);
    if (index == headerRowChannel)
    {
        const std::optional<uint16_t> value = editIndex("Edit Index", m_model.indexValue(subFrame));
        if (!value)
            return;
        m_model.setIndexValue(subFrame, *value);
    }
    else
    {
        eReceiveChannel channel = m_model.channel(index);
        if (!editChannel("Edit Channel", channel, false, index) || refuse(m_model.replaceChannel(index, channel)))
            return;
    }
    fillList(*selected);
}

void eCanbusReceiveFrameDialog::OnMoveUp(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected || (*selected & 0xFFFF) == headerRowChannel)
        return;
    const int index = static_cast<int>(*selected & 0xFFFF);
    if (m_model.moveUp(index))
        fillList(frameRowValue(m_model.subFrameOf(index - 1), index - 1));
}

void eCanbusReceiveFrameDialog::OnMoveDown(wxCommandEvent&)
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected || (*selected & 0xFFFF) == headerRowChannel)
        return;
    const int index = static_cast<int>(*selected & 0xFFFF);
    if (m_model.moveDown(index))
        fillList(frameRowValue(m_model.subFrameOf(index + 1), index + 1));
}

void eCanbusReceiveFrameDialog::OnChoice(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_bus)
    {
        m_model.setBus(m_bus->GetSelection());
        restartCapture();
    }
    else if (event.GetEventObject() == m_idType)
    {
        m_idInput.onTypeChanged();
        applyIdentifier();
    }
    else if (event.GetEventObject() == m_type)
    {
        m_model.setCompound(m_type->GetSelection() == 1);
        m_addIndex->Enable(m_model.isCompound());
        fillList(selectedValue().value_or(frameRowValue(0, 0)));
    }
}

void eCanbusReceiveFrameDialog::OnListItemActivated(wxListEvent&)
{
    wxCommandEvent edit{wxEVT_BUTTON, m_edit->GetId()};
    OnEdit(edit);
}

void eCanbusReceiveFrameDialog::OnListKeyDown(wxKeyEvent& event)
{
    wxCommandEvent command{wxEVT_MENU};
    if (!runFixedKey(listKeys(), event, *this, command))
        event.Skip();
}

void eCanbusReceiveFrameDialog::applyIdentifier()
{
    if (m_closing)
        return;
    const uint32_t id = m_idInput.getId();
    m_model.setCanId(id);
    const wxString label = formatCanId(id) + ":";
    if (m_idLabel->GetLabel() != label)
        m_idLabel->SetLabel(label);
    restartCapture();
}

void eCanbusReceiveFrameDialog::restartCapture()
{
    if (m_closing)
        return;
    // Keys typed into the identifier come faster than a silent unit declines a request: one request for them all.
    m_capture.request(m_model.captureParameter());
    m_captureTimer.StartOnce(captureDelayMs);
}

void eCanbusReceiveFrameDialog::flushCapture()
{
    m_captureTimer.Stop();
    // A request that could not go out yet, as while another exchange is awaited, is tried again.
    if (theCommManager->isConnected() && !m_capture.flush() && m_capture.hasWaitingRequest())
        m_captureTimer.StartOnce(captureDelayMs);
}

void eCanbusReceiveFrameDialog::setFieldText(wxTextCtrl* field, const wxString& text)
{
    if (field->GetValue() != text)
        field->ChangeValue(text);
}

void eCanbusReceiveFrameDialog::showCapture(const eCaptureBlob&)
{
    if (!m_liveCapture->GetValue())
        return;
    const eCaptureTexts texts = m_capture.texts();
    setFieldText(m_length, texts.length);
    for (size_t index = 0; index < m_bytes.size(); ++index)
        setFieldText(m_bytes[index], texts.bytes[index]);
    setFieldText(m_frequency, texts.frequency);
}

void eCanbusReceiveFrameDialog::OnOK(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    if (const wxString problem = m_model.frameNameProblem(name); !problem.empty())
    {
        showMessageBox(problem, wxOK | wxICON_ERROR);
        m_name->SetFocus();
        return;
    }
    m_model.storeName(name);
    double seconds = m_timeout->GetValue();
    if (double typed = 0; m_timeout->GetTextValue().ToCDouble(&typed))
        seconds = std::clamp(typed, 0.0, 30.0);
    m_model.setTimeoutSeconds(seconds);
    EndModal(wxID_OK);
}

bool editReceiveFrame(eElementEdit& edit)
{
    eCanbusReceiveFrameDialog dialog{edit.title, edit.items, edit.index, edit.isNew, edit.name};
    return showModalPaused(dialog) == wxID_OK;
}

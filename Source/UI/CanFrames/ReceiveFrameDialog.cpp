#include "UI/CanFrames/ReceiveFrameDialog.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/CanbusAdapters.h"
#include "UI/CanFrames/ReceiveChannelDialog.h"
#include "UI/CanFrames/ReceiveIndexDialog.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/KeyBindings.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include <cmath>

namespace
{
constexpr int border = 6;
constexpr int designedWidth = 895;
constexpr int designedHeight = 770;
constexpr int nameLengthLimit = 16; // Longer names, from files, are kept as they are.
constexpr int captureDelayMs = 300; // Identifier keys typed within this time make one capture request.
constexpr const char* listPlace = "Received Frame";

namespace buttonId
{
constexpr int identifier = 1000;
constexpr int addChannel = 1001;
constexpr int addIndex = 1002;
constexpr int duplicate = 1003;
constexpr int remove = 1004;
constexpr int edit = 1005;
constexpr int moveUp = 1006;
constexpr int moveDown = 1007;
constexpr int deleteAll = 1008;
constexpr int liveCapture = 1009;
}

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

const wxColour headerColour{192, 240, 192};

// The designed widths, or the header's, whichever is wider.
int columnWidth(const wxWindow* list, const eColumn& column)
{
    return std::max(list->FromDIP(column.width), list->GetTextExtent(column.header).x + list->FromDIP(16));
}
}

struct eCanbusReceiveFrameDialog::eListKey
{
    eShortcut key;
    const char* label;
    void (eCanbusReceiveFrameDialog::*command)();
};

std::span<const eCanbusReceiveFrameDialog::eListKey> eCanbusReceiveFrameDialog::listKeys()
{
    static constexpr eListKey keys[] = {
        {{'D', true}, "Duplicate", &eCanbusReceiveFrameDialog::onDuplicate},
        {{WXK_DELETE}, "Delete", &eCanbusReceiveFrameDialog::onDelete},
        {{WXK_UP, false, true}, "Move up", &eCanbusReceiveFrameDialog::onMoveUp},
        {{WXK_DOWN, false, true}, "Move down", &eCanbusReceiveFrameDialog::onMoveDown},
    };
    return keys;
}

void eCanbusReceiveFrameDialog::addCommands(eCommandTable& commands)
{
    for (const eListKey& each : listKeys())
        commands.add({.label = each.label, .fixedKey = each.key, .place = listPlace});
}

eCanbusReceiveFrameDialog::eCanbusReceiveFrameDialog(const wxString& title, eUberItems& items, int elementIndex,
                                                     bool isNew, const wxString& name, eCanCapture::eClock clock)
    : wxDialog{nullptr,
               wxID_ANY,
               title,
               wxDefaultPosition,
               {designedWidth, designedHeight},
               wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL},
      m_model{items, elementIndex, isNew, name}, m_capture{*theCommManager, *theLogStore, std::move(clock)},
      m_captureTimer{this}
{
    SetIcon(theIconLibrary->getIcon("strell_inputCAN"));
    buildLayout();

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

wxButton* eCanbusReceiveFrameDialog::addButton(wxWindow* parent, wxSizer* column, int id, const wxString& label,
                                               void (eCanbusReceiveFrameDialog::*handler)())
{
    auto* button = new wxButton{parent, id, label};
    button->SetMinSize({std::max(90, button->GetBestSize().x), -1});
    column->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM | wxRIGHT, border));
    if (handler)
        button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    return button;
}

void eCanbusReceiveFrameDialog::buildLayout()
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    const auto label = [this](const wxString& text) {
        auto* control = new wxStaticText{this, wxID_ANY, text};
        control->SetMinSize({std::max(100, control->GetBestSize().x), -1});
        return control;
    };
    auto* grid = new wxFlexGridSizer{2, border, border};
    grid->Add(label("&Name:"), wxSizerFlags().CenterVertical());
    m_name = new wxTextCtrl{this, wxID_ANY, "i_importFrame1"};
    m_name->SetMinSize({150, -1});
    grid->Add(m_name);
    sizer->Add(grid, wxSizerFlags().Border(wxALL, border));
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));

    auto* fields = new wxFlexGridSizer{2, border, border};
    fields->Add(label("CANbus:"), wxSizerFlags().CenterVertical());
    m_bus = new wxChoice{this, wxID_ANY};
    m_bus->Append("CAN1");
    m_bus->Append("CAN2");
    fields->Add(m_bus);
    fields->Add(label("Frame &ID (hex):"), wxSizerFlags().CenterVertical());
    auto* idRow = new wxBoxSizer{wxHORIZONTAL};
    m_id =
        new wxSpinCtrl{this, buttonId::identifier, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 2047, 0};
    m_id->SetMinSize({std::max(150, m_id->GetBestSize().x + m_id->GetTextExtent("0x1FFFFFFF").x), -1});
    m_id->SetBase(16);
    idRow->Add(m_id, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_idType = new wxChoice{this, wxID_ANY};
    m_idType->Append("Standard");
    m_idType->Append("Extended");
    idRow->Add(m_idType, wxSizerFlags().CenterVertical());
    fields->Add(idRow);
    fields->Add(label("&Type:"), wxSizerFlags().CenterVertical());
    m_type = new wxChoice{this, wxID_ANY};
    m_type->Append("Normal");
    m_type->Append("Compound");
    fields->Add(m_type);
    fields->Add(label("Timeout [&s]:"), wxSizerFlags().CenterVertical());
    m_timeout =
        new wxSpinCtrlDouble{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 30, 1, 0.1};
    m_timeout->SetDigits(1);
    m_timeout->SetMinSize({std::max(120, m_timeout->GetBestSize().x), -1});
    fields->Add(m_timeout);
    sizer->Add(fields, wxSizerFlags().Border(wxALL, border));

    sizer->Add(new wxStaticText{this, wxID_ANY, "&Channels:"}, wxSizerFlags().Border(wxLEFT | wxRIGHT, border));
    auto* listRow = new wxBoxSizer{wxHORIZONTAL};
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN};
    for (size_t index = 0; index < std::size(columns); ++index)
        m_list->AppendColumn(columns[index].header, columns[index].alignment, columnWidth(m_list, columns[index]));
    int columnsWidth = 0;
    for (int index = 0; index < m_list->GetColumnCount(); ++index)
        columnsWidth += m_list->GetColumnWidth(index);
    // Every column in sight: the designed size is a minimum.
    m_list->SetMinSize({columnsWidth + FromDIP(4), FromDIP(120)});
    listRow->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, border));
    // A second column of buttons where the screen is too low for one.
    auto* buttons = new wxWrapSizer{wxVERTICAL};
    addButton(this, buttons, buttonId::addChannel, "&Add channel", &eCanbusReceiveFrameDialog::onAddChannel);
    m_addIndex = addButton(this, buttons, buttonId::addIndex, "Add &index", &eCanbusReceiveFrameDialog::onAddIndex);
    addButton(this, buttons, buttonId::duplicate, "Duplicate", &eCanbusReceiveFrameDialog::onDuplicate);
    addButton(this, buttons, buttonId::remove, "Delete", &eCanbusReceiveFrameDialog::onDelete);
    addButton(this, buttons, buttonId::edit, "&Edit", &eCanbusReceiveFrameDialog::onEdit);
    addButton(this, buttons, buttonId::moveUp, "Move &up", &eCanbusReceiveFrameDialog::onMoveUp);
    addButton(this, buttons, buttonId::moveDown, "Move d&own", &eCanbusReceiveFrameDialog::onMoveDown);
    listRow->Add(buttons, wxSizerFlags().Expand());
    sizer->Add(listRow, wxSizerFlags(1).Expand().Border(wxALL, border));

    auto* box = new wxStaticBoxSizer{wxVERTICAL, this, "Test data:"};
    wxWindow* boxWindow = box->GetStaticBox();
    // Captions above the values: "Data: (hex)" over the eight bytes.
    auto* values = new wxGridBagSizer{2, border};
    const auto caption = [&](const wxString& text, int column, int span = 1) {
        values->Add(new wxStaticText{boxWindow, wxID_ANY, text}, {0, column}, {1, span}, wxALIGN_BOTTOM);
    };
    caption("Length:", 1);
    caption("Data: (hex)", 2, 4);
    m_liveCapture = new wxCheckBox{boxWindow, buttonId::liveCapture, "Live Capture"};
    m_liveCapture->SetValue(true);
    values->Add(m_liveCapture, {0, 6}, {1, 4}, wxALIGN_BOTTOM);
    caption("Freq. [Hz]:", 10);

    m_idLabel = new wxStaticText{boxWindow, wxID_ANY, "0x12345678:"};
    values->Add(m_idLabel, {1, 0}, {1, 1}, wxALIGN_CENTER_VERTICAL);
    int column = 1;
    const auto readOnly = [&](const wxString& text, const wxString& widest) {
        auto* field =
            new wxTextCtrl{boxWindow, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_CENTRE};
        field->SetMinSize({field->GetTextExtent(widest).x + 24, -1});
        values->Add(field, {1, column++});
        return field;
    };
    m_length = readOnly("AA", "WW");
    for (wxTextCtrl*& field : m_bytes)
        field = readOnly("AA", "WW");
    m_frequency = readOnly("88888", "88888.8");
    box->Add(values, wxSizerFlags().Border(wxALL, border));
    sizer->Add(box, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    SetDefaultItem(FindWindow(wxID_OK));

    m_headerFont = m_list->GetFont().Bold();
    m_bus->Bind(wxEVT_CHOICE, &eCanbusReceiveFrameDialog::onChoice, this);
    m_idType->Bind(wxEVT_CHOICE, &eCanbusReceiveFrameDialog::onChoice, this);
    m_type->Bind(wxEVT_CHOICE, &eCanbusReceiveFrameDialog::onChoice, this);
    m_id->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { applyIdentifier(); });
    m_id->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { applyIdentifier(); });
    m_liveCapture->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { restartCapture(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onEdit(); });
    m_list->Bind(wxEVT_KEY_DOWN, &eCanbusReceiveFrameDialog::onListKeyDown, this);
    Bind(wxEVT_BUTTON, &eCanbusReceiveFrameDialog::onOk, this, wxID_OK);
}

void eCanbusReceiveFrameDialog::fillList(uint32_t selectValue)
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    int selectRow = -1;
    for (const eFrameRow& row : m_model.rows())
    {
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
    if (selectRow >= 0)
        selectListItem(m_list, selectRow, true);
    m_list->Thaw();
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

void eCanbusReceiveFrameDialog::onAddChannel()
{
    const std::optional<uint32_t> selected = selectedValue();
    const int subFrame = selected ? static_cast<int>(*selected >> 16) : 0;
    eReceiveChannel channel = newReceiveChannel(m_model.newChannelName());
    if (!editChannel("Add Channel", channel, true, -1) || refuse(m_model.addChannel(subFrame, channel)))
        return;
    fillList(frameRowValue(subFrame, m_model.firstChannelOf(subFrame) + m_model.channelsIn(subFrame) - 1));
}

void eCanbusReceiveFrameDialog::onAddIndex()
{
    const std::optional<uint16_t> value = editIndex("Add Index", 0);
    if (!value || refuse(m_model.addIndex(*value)))
        return;
    fillList(frameRowValue(m_model.subFrameCount() - 1, headerRowChannel));
}

void eCanbusReceiveFrameDialog::onDuplicate()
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

void eCanbusReceiveFrameDialog::onDelete()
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

void eCanbusReceiveFrameDialog::onEdit()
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

void eCanbusReceiveFrameDialog::onMoveUp()
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected || (*selected & 0xFFFF) == headerRowChannel)
        return;
    const int index = static_cast<int>(*selected & 0xFFFF);
    if (m_model.moveUp(index))
        fillList(frameRowValue(m_model.subFrameOf(index - 1), index - 1));
}

void eCanbusReceiveFrameDialog::onMoveDown()
{
    const std::optional<uint32_t> selected = selectedValue();
    if (!selected || (*selected & 0xFFFF) == headerRowChannel)
        return;
    const int index = static_cast<int>(*selected & 0xFFFF);
    if (m_model.moveDown(index))
        fillList(frameRowValue(m_model.subFrameOf(index + 1), index + 1));
}

void eCanbusReceiveFrameDialog::onChoice(wxCommandEvent& event)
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

void eCanbusReceiveFrameDialog::onListKeyDown(wxKeyEvent& event)
{
    const eShortcut pressed = eShortcut::fromEvent(event);
    for (const eListKey& each : listKeys())
    {
        if (each.key == pressed)
            return (this->*each.command)();
    }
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
    if (theCommManager->isConnected())
        m_capture.flush();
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

void eCanbusReceiveFrameDialog::onOk(wxCommandEvent&)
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

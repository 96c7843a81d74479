#include "SmallDevice/Windows/TarselFrames.h"

#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselControls.h"
#include "SmallDevice/Windows/TarselDialogs.h"

#include "Common/Prompter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>

void eTSFramesView::addCommands()
{
    using namespace tarselCommand;
    m_controls.add({.id = clearTrace, .label = "&Clear trace"}, [this] {
        m_session.trace.clear();
        m_listCtrlFrames->refreshRows();
    });
    m_controls.add({.id = saveTrace, .label = "&Save trace"}, [this] { m_session.files.saveTrace(); });
    // The transmit list's tool bar; the keys are the list's own.
    const struct
    {
        int id;
        const char* label;
        const char* icon;
        const char* key;
    } transmitTools[] = {
        {startFrames, "&Start", "tsl_start", "Space"}, {pauseFrames, "&Pause", "tsl_pause", "Space"},
        {addFrame, "&Add", "tsl_add", "Insert"},       {deleteFrames, "&Delete", "tsl_delete", "Delete"},
        {editFrame, "&Edit", "tsl_edit", "Enter"},
    };
    for (const auto& tool : transmitTools)
        m_controls.add({.id = tool.id,
                        .label = tool.label,
                        .icon = tool.icon,
                        .fixedKeyText = tool.key,
                        .place = tarselPlace::transmit},
                       [this, id = tool.id] { onTransmitTool(id); });
}

wxSizer* eTSFramesView::build(wxWindow* page)
{
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_listCtrlFrames = new eTSHistogramListCtrl(page, tarselCommand::framesList, m_session.trace.frames.frames(), false,
                                                wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The frames' columns are short and few: the panel grows to show them all.
    const auto frameListWidth = [](const eTSHistogramListCtrl* list) {
        constexpr int leastListWidth = 380;
        return wxSize(std::max(leastListWidth, list->wholeWidth()), -1);
    };
    m_listCtrlFrames->SetMinSize(frameListWidth(m_listCtrlFrames));
    right->Add(m_controls.section(m_listCtrlFrames, "All &frames", nullptr), 5, wxEXPAND | wxALL, 5);
    auto* traceButtons = new wxBoxSizer(wxHORIZONTAL);
    traceButtons->AddStretchSpacer();
    traceButtons->Add(m_controls.button(page, tarselCommand::clearTrace), 0, wxRIGHT | wxBOTTOM, 5);
    traceButtons->Add(m_controls.button(page, tarselCommand::saveTrace), 0, wxBOTTOM | wxRIGHT, 5);
    right->Add(traceButtons, 0, wxEXPAND);
    m_toolBarTransmit =
        m_controls.toolBar(page, {tarselCommand::startFrames, tarselCommand::pauseFrames, tarselCommand::addFrame,
                                  tarselCommand::deleteFrames, tarselCommand::editFrame});
    m_listCtrlTransmit = new eTSHistogramListCtrl(
        page, tarselCommand::transmitList, m_session.trace.transmitList.frames(), true, wxLC_HRULES | wxLC_VRULES);
    m_listCtrlTransmit->SetMinSize(frameListWidth(m_listCtrlTransmit));
    right->Add(m_controls.section(m_listCtrlTransmit, "&Transmit", m_toolBarTransmit), 2, wxEXPAND | wxALL, 5);
    bindTransmitList();
    return right;
}

void eTSFramesView::bindTransmitList()
{
    m_window.Bind(
        wxEVT_LIST_ITEM_ACTIVATED,
        [this](wxListEvent& event) { editTransmitFrame(static_cast<size_t>(event.GetIndex())); },
        tarselCommand::transmitList);
    m_listCtrlTransmit->Bind(wxEVT_KEY_DOWN, &eTSFramesView::onTransmitKey, this);
    const auto selectionChanged = [this](wxListEvent&) {
        syncTransmitSelection();
        updateTransmitTools();
    };
    m_window.Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged, tarselCommand::transmitList);
    m_window.Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged, tarselCommand::transmitList);
    // Space toggles frames in the transmit list; it must not also activate the row.
    m_listCtrlTransmit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_SPACE)
            event.Skip();
    });
}

void eTSFramesView::loadTransmitList()
{
    m_session.trace.transmitList.load();
    m_listCtrlTransmit->refreshRows();
    updateTransmitTools();
}

void eTSFramesView::showTick(const eTSDeviceSession::eTickResult& result)
{
    if (result.transmitChanged)
        m_listCtrlTransmit->refreshRows();
    // What was sent is entered in the all-frames list too.
    if (result.receivedChanged || result.transmitChanged)
        m_listCtrlFrames->refreshRows();
}

void eTSFramesView::syncTransmitSelection()
{
    bool changed = false;
    std::vector<eTSCanFrame>& frames = m_session.trace.transmitList.frames();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const bool selected = m_listCtrlTransmit->GetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED) != 0;
        changed |= frames[i].selected != selected;
        frames[i].selected = selected;
    }
    if (changed)
        updateTransmitTools();
}

void eTSFramesView::updateTransmitTools()
{
    const std::vector<eTSCanFrame>& frames = m_session.trace.transmitList.frames();
    const size_t selected = m_session.trace.transmitList.selectedCount();
    const bool running = std::any_of(frames.begin(), frames.end(), [](auto& f) { return f.selected && f.running(); });
    const bool idle = std::any_of(frames.begin(), frames.end(), [](auto& f) { return f.selected && !f.running(); });
    const std::array<bool, 4> states{selected == 1, selected > 0, running, idle};
    if (m_transmitToolStates == states)
        return;
    m_transmitToolStates = states;
    m_toolBarTransmit->EnableTool(wxID_EDIT, states[0]);
    m_toolBarTransmit->EnableTool(wxID_DELETE, states[1]);
    m_toolBarTransmit->EnableTool(tarselCommand::pauseFrames, states[2]);
    m_toolBarTransmit->EnableTool(tarselCommand::startFrames, states[3]);
    m_toolBarTransmit->Realize();
}

long eTSFramesView::selectedTransmitRow() const
{
    return m_listCtrlTransmit->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void eTSFramesView::newTransmitFrame(int copyIndex)
{
    const std::optional<eTSCanFrame> frame = m_session.trace.transmitList.draft(copyIndex);
    if (!frame)
    {
        showMessageBox(wxString::Format("Too many frames to transmit (max %i).", eTSTransmitList::maxTransmitFrames),
                       wxOK | wxICON_WARNING);
        return;
    }
    eTSFrameToTransmitDialog dialog(&m_window, *frame);
    if (dialog.ShowModal() != wxID_OK)
        return;
    eTSCanFrame edited = dialog.frame();
    edited.slot = frame->slot;
    bool saved = true;
    const size_t index = m_session.trace.transmitList.add(edited, &saved);
    if (!saved)
        showMessageBox("The frame could not be stored in the settings; it is sent until the program ends.",
                       wxOK | wxICON_WARNING);
    m_listCtrlTransmit->refreshRows();
    m_listCtrlTransmit->SetItemState(static_cast<long>(index), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    syncTransmitSelection();
    updateTransmitTools();
}

void eTSFramesView::editTransmitFrame(size_t index)
{
    if (index >= m_session.trace.transmitList.frames().size())
        return newTransmitFrame(-1);
    eTSFrameToTransmitDialog dialog(&m_window, m_session.trace.transmitList.frames()[index]);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const size_t at = m_session.trace.transmitList.replace(index, dialog.frame());
    m_listCtrlTransmit->refreshRows();
    m_listCtrlTransmit->SetItemState(static_cast<long>(at), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    updateTransmitTools();
}

void eTSFramesView::deleteSelectedTransmitFrames()
{
    bool deleted = false;
    for (long row = m_listCtrlTransmit->GetItemCount() - 1; row >= 0; --row)
        if (m_listCtrlTransmit->GetItemState(row, wxLIST_STATE_SELECTED))
        {
            m_session.trace.transmitList.remove(static_cast<size_t>(row));
            deleted = true;
        }
    if (!deleted)
        return;
    for (long row = 0; row < m_listCtrlTransmit->GetItemCount(); ++row)
        m_listCtrlTransmit->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    m_listCtrlTransmit->refreshRows();
    syncTransmitSelection();
    updateTransmitTools();
}

std::span<const eTSFramesView::eTransmitKey> eTSFramesView::transmitKeys()
{
    static constexpr eTransmitKey keys[] = {
        {{WXK_INSERT}, "Add", &eTSFramesView::addTransmitFrame},
        {{'A', false, true}, "Add", &eTSFramesView::addTransmitFrame},
        {{'A', true}, "Select all", &eTSFramesView::selectAllTransmitFrames},
        {{'D', true}, "Duplicate", &eTSFramesView::duplicateTransmitFrame},
        {{WXK_SPACE}, "Start or pause", &eTSFramesView::toggleTransmitFrames},
        {{WXK_DELETE}, "Delete", &eTSFramesView::deleteSelectedTransmitFrames},
    };
    return keys;
}

// The list hands its key-down events to the list control before it acts on them itself.
void eTSFramesView::onTransmitKey(wxKeyEvent& event)
{
    syncTransmitSelection();
    if (!runFixedKey(transmitKeys(), event, *this))
        event.Skip();
    updateTransmitTools();
}

void eTSFramesView::addTransmitFrame()
{
    newTransmitFrame(-1);
}

void eTSFramesView::selectAllTransmitFrames()
{
    for (long row = 0; row < m_listCtrlTransmit->GetItemCount(); ++row)
        m_listCtrlTransmit->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    syncTransmitSelection();
}

void eTSFramesView::duplicateTransmitFrame()
{
    newTransmitFrame(static_cast<int>(selectedTransmitRow()));
}

void eTSFramesView::toggleTransmitFrames()
{
    if (m_session.trace.transmitList.toggle())
    {
        m_listCtrlTransmit->refreshRows();
        m_listCtrlFrames->refreshRows();
    }
}

void eTSFramesView::onTransmitTool(int id)
{
    syncTransmitSelection();
    switch (id)
    {
    case wxID_ADD: newTransmitFrame(-1); break;
    case wxID_DELETE: deleteSelectedTransmitFrames(); break;
    case wxID_EDIT: editTransmitFrame(static_cast<size_t>(selectedTransmitRow())); break;
    case tarselCommand::startFrames: m_session.trace.transmitList.start(); break;
    case tarselCommand::pauseFrames: m_session.trace.transmitList.pause(); break;
    default: break;
    }
    m_listCtrlTransmit->refreshRows();
    m_listCtrlFrames->refreshRows();
    updateTransmitTools();
}

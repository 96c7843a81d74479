/*
 * Shows the unit's OBD2 error memory as a list with one row for each record, and reads or clears
 * that memory on request. onDownload(), onClear() and the repeated refreshLiveValues() start
 * exchanges through m_reader, and show() deals with each outcome that the reader hands back. After
 * a successful read, decodeRecords() turns m_memory into texts and rewrites the cells that differ.
 * m_readWanted marks a read that the user asked for, so that a failed background read raises no
 * message.
 */
#include "UI/Sensors/Obd2ErrorList.h"

#include "Common/Prompter.h"
#include "Model/DeviceLink.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <utility>

namespace
{
// The values are the list's column numbers and also index columns[], so the two must keep the same
// order and length.
enum eColumn
{
    indexColumn,
    nameColumn,
    codeColumn,
    sinceErrorColumn,
    sinceClearColumn,
    spareColumn, // Never filled.
    rpmColumn,
    loadColumn,
    mapColumn,
    coolantColumn,
    intakeAirColumn,
};

struct eColumnHeader
{
    const char* title;
    // Before DPI scaling, and only a minimum: see designedWidth().
    int width;
    wxListColumnFormat alignment;
};

constexpr eColumnHeader columns[] = {
    {"Index", 40, wxLIST_FORMAT_LEFT},
    {"Name", 260, wxLIST_FORMAT_LEFT},
    {"PCODE", 60, wxLIST_FORMAT_LEFT},
    {"Since error counter", 80, wxLIST_FORMAT_CENTRE},
    {"Since clear counter", 80, wxLIST_FORMAT_CENTRE},
    {"", 50, wxLIST_FORMAT_CENTRE},
    {"RPM", 60, wxLIST_FORMAT_CENTRE},
    {"LOAD", 45, wxLIST_FORMAT_CENTRE},
    {"MAP", 45, wxLIST_FORMAT_CENTRE},
    {"CLT", 45, wxLIST_FORMAT_CENTRE},
    {"IAT", 45, wxLIST_FORMAT_CENTRE},
};

// A header is never cut: its column is at least as wide as its title.
constexpr int headerPadding = 16;

// The title is measured in the list's own font, in real pixels, so only the designed width is
// scaled. Unscaled, a column of 45 with a title 40 pixels wide becomes 40 + 16 = 56.
int designedWidth(const wxListCtrl& list, const eColumnHeader& column)
{
    return std::max(dpiScaleX(column.width), list.GetTextExtent(column.title).x + headerPadding);
}

const wxString notConnected = "Not connected to device.";
const wxString notCleared = "The OBD2 errors could not be cleared on the device.";

wxColour listBackground()
{
    return drawnColour(eDrawnColour::obd2List);
}

wxColour rowBackground()
{
    return drawnColour(eDrawnColour::obd2Row);
}

wxColour textColour(eObd2Tint tint)
{
    switch (tint)
    {
    case eObd2Tint::sinceClear: return drawnColour(eDrawnColour::obd2SinceClear);
    case eObd2Tint::sinceError: return drawnColour(eDrawnColour::obd2SinceError);
    case eObd2Tint::both: return drawnColour(eDrawnColour::obd2BothCounters);
    case eObd2Tint::none: break;
    }
    return drawnColour(eDrawnColour::obd2NoError);
}
} // namespace

wxString eOBD2ErrorListWindow::helpTopic() const
{
    return helpTopicName(eHelpTopic::obd2Errors);
}

eOBD2ErrorListWindow::eOBD2ErrorListWindow(wxWindow* parent)
    : eContainerPane{parent}, m_toolBar{new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar"}},
      m_list{new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE, wxDefaultValidator, "listCtrl"}}
{
    setCaption("OBD2 Error List");
    setIcon("table");
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);

    m_toolBar->AddTool(downloadTool, "Download data", theIconLibrary->getBundle("blueArrowDown"), "Download data");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(clearTool, "Clear data", theIconLibrary->getBundle("clearLog"), "Clear data");
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(helpTool, "Help", theIconLibrary->getBundle("help"), "Help");
    // Must follow the last AddTool(), as tools added later do not show until it is called again.
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxEXPAND);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_list);

    m_list->SetBackgroundColour(listBackground());
    m_list->SetForegroundColour(textColour(eObd2Tint::both));
    for (const eColumnHeader& column : columns)
        m_list->AppendColumn(column.title, column.alignment, designedWidth(*m_list, column));
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipped, so that the list's own size handling still runs.
        event.Skip();
        fitColumns();
    });

    // Swallowed without a Skip(), so that the background is not erased before each paint, which
    // would flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { onDownload(); }, downloadTool);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { onClear(); }, clearTool);
    // F1 reaches the main window, which opens the same page.
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showHelpTopic(this, helpTopic()); }, helpTool);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN})
        m_list->Bind(type, [this](wxMouseEvent& event) {
            takeFocus();
            // Without this the list would not see the click and could not select the row.
            event.Skip();
        });

    // Comes after the columns are appended, because the cells need them.
    rebuildList();
    SetBackgroundColour(listBackground());
}

void eOBD2ErrorListWindow::rebuildList()
{
    {
        // The inner block ends the freeze before Refresh() asks for the repaint.
        const wxWindowUpdateLocker freeze{m_list};
        m_list->DeleteAllItems();
        for (size_t index = 0; index < obd2::records; ++index)
        {
            // Rows go in by ascending index, so row number and record index are equal;
            // decodeRecords() relies on it.
            const long row = m_list->InsertItem(static_cast<long>(index), wxString::Format("#%i", int(index)));
            m_list->SetItem(row, nameColumn, obd2ErrorName(index));
            for (const int column : {codeColumn, sinceErrorColumn, sinceClearColumn, rpmColumn, loadColumn, mapColumn,
                                     coolantColumn, intakeAirColumn})
                m_list->SetItem(row, column, "-");
            m_list->SetItemData(row, static_cast<long>(index));
            m_list->SetItemTextColour(row, textColour(eObd2Tint::none));
            m_list->SetItemBackgroundColour(row, rowBackground());
        }
        // Replaces the dashes with what m_memory holds now, so a rebuild does not lose an earlier
        // read.
        decodeRecords();
    }
    Refresh();
}

// As designed, but the names whole. In a narrower pane, as at 1366 x 768 or at twice the scale, the empty column gives
// up its room before the list scrolls.
void eOBD2ErrorListWindow::fitColumns()
{
    int widestName = 0;
    for (size_t index = 0; index < obd2::records; ++index)
        widestName = std::max(widestName, m_list->GetTextExtent(obd2ErrorName(index)).x);
    const int nameWidth = std::max(designedWidth(*m_list, columns[nameColumn]), widestName + headerPadding);
    // Starts with what the names need beyond their designed column; with every designed width
    // added below, the total is that of the list with the widened name column.
    int total = nameWidth - designedWidth(*m_list, columns[nameColumn]);
    for (const eColumnHeader& column : columns)
        total += designedWidth(*m_list, column);
    const int spareDesigned = designedWidth(*m_list, columns[spareColumn]);
    // The overflow is taken from the spare column, but no more than it has. With 50 designed and a
    // total of 930, a client width of 900 leaves it 20, one of 1000 all 50, and one of 800
    // nothing.
    const int spareWidth = spareDesigned - std::clamp(total - m_list->GetClientSize().x, 0, spareDesigned);
    for (const auto& [column, width] : {std::pair{nameColumn, nameWidth}, {spareColumn, spareWidth}})
    {
        // Only a real change is applied: this runs at each size event, and a new width can bring
        // or remove a scroll bar and so cause another.
        if (m_list->GetColumnWidth(column) != width)
            m_list->SetColumnWidth(column, width);
    }
}

void eOBD2ErrorListWindow::refreshLiveValues()
{
    // Every call collects, so a finished exchange shows at the next tick and does not wait for the
    // next download.
    show(m_reader.collect(m_memory));
    if (++m_ticks < ticksPerDownload)
        return;
    // Reset whether or not the unit is connected, so after a reconnection the next read comes at
    // the end of the running period, not at once.
    m_ticks = 0;
    if (deviceLink().isConnected())
        m_reader.start(m_memory);
}

// Only starts the read. The rows change later, when refreshLiveValues() or finishExchanges()
// passes the outcome to show().
void eOBD2ErrorListWindow::onDownload()
{
    // A read under way serves; its outcome is told.
    if (m_reader.start(m_memory) == eObd2Memory::eResult::notConnected)
        showMessageBox(notConnected, wxOK);
    else
        m_readWanted = true;
}

// The unit keeps no copy of what a clear wipes, so the user is told what goes.
bool eOBD2ErrorListWindow::confirmClear() const
{
    // `count` is declared in the second condition and still visible in the last branch, which also
    // serves an empty memory: "0 errors will be lost."
    wxString lost;
    if (!m_memory.isKnown())
        lost = "It has not been read yet: every error that it holds will be lost.";
    else if (const size_t count = countObd2Errors(m_memory.area()); count == 1)
        lost = "1 error will be lost.";
    else
        lost = wxString::Format("%zu errors will be lost.", count);
    // No is the default button, so pressing Enter by habit does not clear the memory.
    return showMessageBox("Clear the unit's OBD2 error memory?\n\n" + lost + " This cannot be undone.",
                          wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES;
}

void eOBD2ErrorListWindow::onClear()
{
    // Asked first, so that the user does not confirm a clear that cannot start. The link can still
    // drop while the question is open, which is why notConnected is handled again below.
    if (!deviceLink().isConnected())
    {
        showMessageBox(notConnected, wxOK);
        return;
    }
    if (!confirmClear())
        return;
    // The rows show the cleared memory after the next read; a failure is told when the clear has ended.
    switch (m_reader.startClear())
    {
    case eObd2Memory::eResult::done: break;
    case eObd2Memory::eResult::notConnected: showMessageBox(notConnected, wxOK); break;
    default: showMessageBox(notCleared, wxOK | wxICON_WARNING); break;
    }
}

// Goes on until the reader has no outcome left, so more than one exchange can be told here.
void eOBD2ErrorListWindow::finishExchanges()
{
    while (const auto outcome = m_reader.finish(m_memory))
        show(outcome);
}

void eOBD2ErrorListWindow::show(std::optional<eObd2Reader::eOutcome> outcome)
{
    if (!outcome)
        return;
    const bool failed = outcome->result != eObd2Memory::eResult::done;
    if (outcome->job == eObd2Reader::eJob::clear)
    {
        if (failed)
            showMessageBox(notCleared, wxOK | wxICON_WARNING);
        // A clear touches neither the rows nor m_readWanted, so a read that the user asked for is
        // still reported when it ends.
        return;
    }
    // Taken and reset in one step whatever the result, so that one request covers one read and a
    // later background failure stays silent.
    const bool told = std::exchange(m_readWanted, false);
    if (!failed)
        decodeRecords();
    else if (told)
        showMessageBox("The OBD2 errors could not be read from the device.", wxOK | wxICON_WARNING);
}

void eOBD2ErrorListWindow::setCell(long row, int column, const wxString& text)
{
    // Repeated reads mostly bring the same texts, and leaving equal cells alone spares their
    // redrawing.
    if (m_list->GetItemText(row, column) != text)
        m_list->SetItem(row, column, text);
}

void eOBD2ErrorListWindow::decodeRecords()
{
    const wxWindowUpdateLocker freeze{m_list};
    // The item count is a second bound, so nothing is written to rows that the list does not have.
    for (size_t index = 0; index < obd2::records && static_cast<int>(index) < m_list->GetItemCount(); ++index)
    {
        const long row = static_cast<long>(index);
        const eObd2RowTexts texts = decodeObd2Record(index, m_memory.record(index));
        // The index, name and spare columns do not depend on the memory and stay as rebuildList()
        // left them.
        setCell(row, codeColumn, texts.troubleCode);
        setCell(row, sinceErrorColumn, texts.sinceError);
        setCell(row, sinceClearColumn, texts.sinceClear);
        setCell(row, rpmColumn, texts.rpm);
        setCell(row, loadColumn, texts.load);
        setCell(row, mapColumn, texts.map);
        setCell(row, coolantColumn, texts.coolant);
        setCell(row, intakeAirColumn, texts.intakeAir);
        if (const wxColour colour = textColour(texts.tint); m_list->GetItemTextColour(row) != colour)
            m_list->SetItemTextColour(row, colour);
    }
}

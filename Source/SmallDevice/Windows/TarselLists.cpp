/*
 * Draws the window's lists from rows held elsewhere and gives the variables grid its key and mouse
 * handling. Both list classes are virtual: they keep a reference to the rows, and the toolkit asks
 * them for a row's text and colours as it paints. A changed value therefore needs only a repaint,
 * while a changed number of rows needs a new item count first. The column helpers measure texts in
 * the list's own font. The grid treats selecting a row and editing it as separate states, told
 * apart by whether an editor control exists.
 */
#include "SmallDevice/Windows/TarselLists.h"

#include "UI/wx/Theme.h"

#include <algorithm>

#include <wx/settings.h>
#include <wx/stattext.h>

namespace
{
// Escapes the characters that label markup gives a meaning, so that a heading such as "A<B"
// becomes "A&lt;B" and is shown as typed.
wxString markupText(const wxString& text)
{
    wxString quoted;
    for (const wxUniChar character : text)
    {
        switch (character.GetValue())
        {
        case '<': quoted += "&lt;"; break;
        case '>': quoted += "&gt;"; break;
        case '&': quoted += "&amp;"; break;
        case '"': quoted += "&quot;"; break;
        case '\'': quoted += "&apos;"; break;
        default: quoted += character;
        }
    }
    return quoted;
}

// White rows, black text, grey once a frame is paused or aged, so that the frames still arriving stand out; under the
// dark theme the theme's list colours, so the lists do not glare beside the others.
wxColour frameRowBackground()
{
    return isDarkTheme && darkThemeAllowed ? themeColour(eThemeColour::window) : wxColour(255, 255, 255);
}

wxColour frameRowText(bool active)
{
    if (isDarkTheme && darkThemeAllowed)
        return themeColour(active ? eThemeColour::text : eThemeColour::dimText);
    return active ? wxColour(0, 0, 0) : wxColour(176, 176, 176);
}
} // namespace

namespace tarselView
{
void addColumns(wxListCtrl* list, std::initializer_list<std::tuple<const char*, int, int>> columns)
{
    // A column's number is its place in `columns`; fitColumn() and OnGetItemText() count the same
    // way.
    int index = 0;
    for (const auto& [heading, width, align] : columns)
        list->InsertColumn(index++, heading, align, width == 1 ? 1 : width);
}

// Widens the column so that its heading and each text are shown whole; it is never made narrower than `least`, the
// width it was designed with, which fonts larger than the designer's outgrow.
void fitColumn(wxListCtrl* list, int column, int least, const std::vector<wxString>& texts, int extra)
{
    wxListItem heading;
    // GetColumn() fills in only what the mask asks for; without it the heading would come back
    // empty and not be measured.
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, heading);
    int width = least;
    if (!heading.GetText().empty())
        width = std::max(width, list->GetTextExtent(heading.GetText()).x + headingMargins);
    for (const wxString& text : texts)
        width = std::max(width, list->GetTextExtent(text).x + cellMargins + extra);
    // The width is set only when it differs, which spares a redraw. With `least` 34, a text of 30
    // pixels needs 30 + 12 and gives 42. A column that was dragged to another width returns to the
    // computed one.
    if (list->GetColumnWidth(column) != width)
        list->SetColumnWidth(column, width);
}

// Splits the text at its first '&' and underlines the letter after it: "C&hannels" becomes
// "C<u>h</u>annels". The three parts are escaped one by one, so that the "<u>" tags remain the
// only markup.
wxStaticText* headingLabel(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, wxString{});
    const int at = text.Find('&');
    // With no '&', or with one at the very end, there is no letter to underline, and the text is
    // shown literally.
    if (at == wxNOT_FOUND || static_cast<size_t>(at) + 1 >= text.length())
    {
        label->SetLabelText(text);
        return label;
    }
    const size_t letter = static_cast<size_t>(at) + 1;
    label->SetLabelMarkup(markupText(text.substr(0, static_cast<size_t>(at))) + "<u>" +
                          markupText(text.substr(letter, 1)) + "</u>" + markupText(text.substr(letter + 1)));
    return label;
}
} // namespace tarselView

using namespace tarselView;

// The list keeps a reference to `channels`, which must outlive it.
eChannelListCtrl::eChannelListCtrl(wxWindow* parent, const eTSChannelList& channels)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES),
      m_channels(channels)
{
    m_header.SetFont(GetFont().Bold());
}

wxString eChannelListCtrl::OnGetItemText(long item, long column) const
{
    // The cast turns a negative item into a huge number, so this one test covers both ends. It
    // also covers a paint that comes after the rows shrank but before the item count followed.
    if (static_cast<size_t>(item) >= m_channels.rows().size())
        return {};
    const eTSChannelRow& row = m_channels.rows()[static_cast<size_t>(item)];
    return column == 0 ? row.name : column == 1 ? wxString::FromUTF8(row.value) : row.unit;
}

wxListItemAttr* eChannelListCtrl::OnGetItemAttr(long item) const
{
    const bool header =
        static_cast<size_t>(item) < m_channels.rows().size() && m_channels.rows()[static_cast<size_t>(item)].header;
    // Null leaves the row with the list's own look. Header rows share one attribute, mutable
    // because this const method hands out a pointer that is not const.
    return header ? &m_header : nullptr;
}

eTSHistogramListCtrl::eTSHistogramListCtrl(wxWindow* parent, wxWindowID id, const std::vector<eTSCanFrame>& frames,
                                           bool transmit, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                 "listCtrl"),
      m_frames(frames), m_transmit(transmit)
{
    // Column 0 has neither heading nor width, so the visible texts start at column 1. The order
    // must match the column numbers that frameCellText() is given.
    addColumns(this, {{"", 0, wxLIST_FORMAT_RIGHT},
                      {"ID", 70, wxLIST_FORMAT_RIGHT},
                      {"DLC", 34, wxLIST_FORMAT_LEFT},
                      {"Bytes", 150, wxLIST_FORMAT_LEFT},
                      {"Freq", 64, wxLIST_FORMAT_RIGHT},
                      {"Count", 55, wxLIST_FORMAT_LEFT},
                      {transmit ? "Comment" : "Tx", 77, wxLIST_FORMAT_LEFT}});
    // The widest texts that each column can show.
    fitColumn(this, 1, 70, {"1FFFFFFFh"});
    fitColumn(this, 2, 34, {"8"});
    fitColumn(this, 3, 150, {"DD DD DD DD  DD DD DD DD"});
    fitColumn(this, 4, 64, {"> 1000 Hz", "1000.0 Hz", "20 Hz [X]", "Manual"});
    fitColumn(this, 5, 55, {"999999"});
    // The transmit list's comments are not measured here, so a long one does not widen the column.
    fitColumn(this, 6, 77, {"Tx"});
}

int eTSHistogramListCtrl::wholeWidth() const
{
    int width = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        width += GetColumnWidth(column);
    // The metric is -1 where the system does not know it, hence the std::max() below. The designed
    // widths add up to 450; a scroll bar of 17 and borders of 4 would make 471.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    return width + std::max(scrollBar, 0) + GetWindowBorderSize().x;
}

void refreshRowsInView(wxListCtrl& list)
{
    const long count = list.GetItemCount();
    // An empty list has no valid range of rows to repaint, since count - 1 would be -1.
    if (count == 0)
    {
        list.Refresh(false);
        return;
    }
    const long top = std::max(list.GetTopItem(), 0L);
    // One row more than fits is included, for a row that is partly in view. With 100 rows, top 20
    // and 10 to a page, rows 20 to 30 are repainted; with 25 rows, 20 to 24.
    list.RefreshItems(top, std::min(count - 1, top + list.GetCountPerPage()));
}

void eTSHistogramListCtrl::refreshRows()
{
    if (GetItemCount() != static_cast<long>(m_frames.size()))
        SetItemCount(static_cast<long>(m_frames.size()));
    refreshRowsInView(*this);
}

wxString eTSHistogramListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_frames.size())
        return {};
    return frameCellText(m_frames[static_cast<size_t>(item)], static_cast<int>(column), m_transmit);
}

wxListItemAttr* eTSHistogramListCtrl::OnGetItemAttr(long item) const
{
    const bool active =
        item >= 0 && static_cast<size_t>(item) < m_frames.size() && m_frames[static_cast<size_t>(item)].active;
    // One attribute serves all rows and is overwritten by each call, so a caller must use it
    // before asking for the next row. The colours are read anew each time and so follow the theme.
    m_attr.SetBackgroundColour(frameRowBackground());
    m_attr.SetTextColour(frameRowText(active));
    return &m_attr;
}

eTSPropertyGrid::eTSPropertyGrid(wxWindow* parent, eIPropertyGridListener* listener) : ePropertyGrid(parent, listener)
{
    // Before the editor sees the key: the toolkit's editor keeps itself open after both.
    Bind(wxEVT_CHAR_HOOK, &eTSPropertyGrid::onCharHook, this);
    Bind(wxEVT_LEFT_DOWN, &eTSPropertyGrid::onLeftDown, this);
}

void eTSPropertyGrid::openEditor()
{
    // The row is selected already, so the selection has to be forced for the toolkit to make its
    // editor.
    if (wxPGProperty* row = GetSelection(); row && !GetEditorControl())
        DoSelectProperty(row, wxPG_SEL_FOCUS | wxPG_SEL_FORCE);
}

// Opens the editor on a click in the value column of a row that is selected but closed. A click on
// another row needs no help, as the toolkit opens the editor of a newly selected row.
void eTSPropertyGrid::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const wxPGProperty* selected = GetSelection();
    if (!selected || GetEditorControl() || event.GetX() <= GetSplitterPosition())
        return;
    if (GetItemAtY(CalcUnscrolledPosition(event.GetPosition()).y) == selected)
        CallAfter([this, selected] {
            // The grid handles the click first, and the row may be gone by now, so the captured
            // pointer is only compared and not followed.
            if (GetSelection() == selected)
                openEditor();
        });
}

// Climbs from the focused window through its parents, because an editor may consist of several
// controls with the focus in an inner one.
bool eTSPropertyGrid::editorHasFocus() const
{
    const wxWindow* editor = GetEditorControl();
    for (const wxWindow* focus = FindFocus(); editor && focus; focus = focus->GetParent())
        if (focus == editor)
            return true;
    return false;
}

// Drops the editor controls but keeps the selection. What was typed must have been committed or
// discarded before.
void eTSPropertyGrid::closeEditor()
{
    FreeEditors();
    Refresh();
}

void eTSPropertyGrid::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    if (enter && event.GetModifiers() == wxMOD_NONE && GetSelection() && !GetEditorControl() && FindFocus() == this)
    {
        openEditor();
        return;
    }
    // Keys with modifiers, other keys and keys pressed outside the editor go on to their usual
    // handlers.
    if (event.GetModifiers() != wxMOD_NONE || (!enter && key != WXK_ESCAPE) || !GetSelection() || !editorHasFocus())
    {
        event.Skip();
        return;
    }
    if (enter)
    {
        // A refused value keeps the editor open with what was typed; the user has been told why.
        if (commitEdit())
            closeEditor();
        return;
    }
    // Clears the mark that the text was modified, so that closing does not take it over. The key
    // is not skipped, so Escape does nothing further in the window.
    EditorsValueWasNotModified();
    closeEditor();
}

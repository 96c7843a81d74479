/*
 * Edits one grid row in place with a check box, a drop-down list or a number text. startEditing()
 * calls the editor's begin(), which creates the control and passes it to adoptControl() to be
 * placed, given its key handler and focused. Changes go through store() to the property and then
 * to the grid, while accept() and cancel() ask the grid to end the edit. m_grid tells whether an
 * edit is running: finishEditing() clears it, and later calls to store(), accept() and cancel() do
 * nothing.
 */
#include "UI/SmartGrid/SGEditors.h"

#include "Common/Numbers.h"
#include "Model/Image/ParamList.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/wx/Theme.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <utility>

namespace
{
constexpr int arrowsWidth = 15;
constexpr int listMargin = 6;
constexpr int maxListRows = 16;

bool isEnter(const wxKeyEvent& event)
{
    return event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
}

// 1 for the up key, -1 for the down key, else 0.
int arrowDirection(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    return (key == WXK_UP || key == WXK_NUMPAD_UP) - (key == WXK_DOWN || key == WXK_NUMPAD_DOWN);
}

class eSpinArrows : public wxWindow
{
public:
    eSpinArrows(wxWindow* parent, const std::function<void(int direction)>& onStep) : wxWindow(parent, wxID_ANY)
    {
        // A click on the arrows must leave the keyboard focus in the text beside them, whose focus
        // the grid watches.
        SetCanFocus(false);
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &eSpinArrows::onPaint, this);
        // The second press of a quick pair arrives as a double click, not as another button-down,
        // so without it fast clicking would lose steps. The upper half steps up, the lower half
        // down.
        for (const auto& press : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK})
            Bind(press, [=, this](wxMouseEvent& event) { onStep(event.GetY() < GetSize().y / 2 ? 1 : -1); });
    }

    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc{this};
        dc.SetBackground(wxColour{drawnColour(eDrawnColour::gridList)});
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxColour{drawnColour(eDrawnColour::gridText)});
        const wxPoint centre{GetSize().x / 2, GetSize().y / 2};
        for (const int side : {-1, 1})
        {
            // Offsets from the centre: side -1 has its base at y = -2 and its tip at -7, which
            // points up; side 1 mirrors it downwards.
            const wxPoint triangle[] = {{-4, 2 * side}, {4, 2 * side}, {0, 7 * side}};
            dc.DrawPolygon(3, triangle, centre.x, centre.y);
        }
    }
};
}

// The weak reference is null once the window is gone, for instance when its parent was destroyed
// first, so the control is not destroyed twice.
wxSGEditor::~wxSGEditor()
{
    if (m_control)
        m_control->Destroy();
}

void wxSGEditor::startEditing(wxSGSmartGrid& grid, wxSGProperty& property, int initialKey)
{
    m_grid = &grid;
    m_property = &property;
    begin(initialKey);
}

void wxSGEditor::finishEditing()
{
    // end() runs while the grid and the property are still set. The control is hidden last,
    // because hiding it can move the focus, and handlers that run then must find m_grid cleared.
    end();
    m_grid = nullptr;
    m_property = nullptr;
    if (m_control)
        m_control->Hide();
}

void wxSGEditor::adoptControl(wxWindow* control, wxWindow* focus)
{
    // place() works on m_control, so this comes first. A derived editor whose place() uses further
    // windows must have set those before it calls adoptControl().
    m_control = control;
    place(m_grid->getEditorRect());
    focus->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!m_grid)
            event.Skip();
        else if (event.GetKeyCode() == WXK_ESCAPE)
            cancel();
        else
            onCharHook(event);
    });
    m_grid->watchFocus(focus);
    focus->SetFocus();
}

void wxSGEditor::store(int32_t value)
{
    // An unchanged value is dropped without telling the grid. After a real change onValueStored()
    // may end the edit, so callers must not count on m_grid afterwards.
    if (!m_grid || value == m_property->value())
        return;
    m_property->setValue(value);
    m_grid->onValueStored(*m_property);
}

void wxSGEditor::accept()
{
    if (m_grid)
        m_grid->onEditorAccept();
}

void wxSGEditor::cancel()
{
    if (m_grid)
        m_grid->onEditorCancel();
}

void wxSGBoolEditor::begin(int)
{
    auto* box = new wxCheckBox{m_grid->rowArea(), wxID_ANY, {}};
    box->SetValue(m_property->value() != 0);
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { store(event.IsChecked()); });
    adoptControl(box, box);
}

void wxSGBoolEditor::place(const wxRect& cell)
{
    const wxSize size = m_control->GetBestSize();
    // Against the right edge and centred in height: a box 16 high in a cell of 24 starts 4 below
    // the cell's top.
    m_control->SetSize(cell.GetRight() - size.x, cell.y + (cell.height - size.y) / 2, size.x, size.y);
}

void wxSGBoolEditor::onCharHook(wxKeyEvent& event)
{
    if (isEnter(event))
        accept();
    else if (arrowDirection(event) != 0 || event.GetKeyCode() == WXK_SPACE)
    {
        // The new state comes from the property, not from the box. SetValue() raises no check box
        // event, so the value has to be stored explicitly.
        const bool ticked = m_property->value() == 0;
        static_cast<wxCheckBox*>(m_control.get())->SetValue(ticked);
        store(ticked);
    }
    else
        event.Skip();
}

class wxSGEnumEditor::eChoiceList : public wxVListBox
{
public:
    eChoiceList(wxWindow* parent, std::vector<wxString> names, int rowHeight)
        : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE), m_names(std::move(names)),
          m_rowHeight(rowHeight)
    {
        SetBackgroundColour(drawnColour(eDrawnColour::gridList));
        SetSelectionBackground(drawnColour(eDrawnColour::gridChosenEntry));
        SetItemCount(m_names.size());
    }

    int rowHeight() const { return m_rowHeight; }

    int widthOfNames() const
    {
        int widest = 0;
        for (const wxString& name : m_names)
            widest = std::max(widest, GetTextExtent(name).x);
        // Room for the margins on both sides and for a scroll bar, so that a long list does not
        // cut off its widest name.
        return widest + 2 * listMargin + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    }

    // Goes to the next entry that begins with the character.
    void selectByInitial(wxChar initial)
    {
        // Starting at distance 1 lets a repeated key move on through the matches. From entry 3 of
        // 5 the order is 4, 0, 1, 2, 3, so the current entry is tried last. Without a selection,
        // -1 plus 1 starts at entry 0.
        for (size_t distance = 1; distance <= m_names.size(); ++distance)
        {
            const size_t position = (GetSelection() + distance) % m_names.size();
            if (m_names[position].Left(1).IsSameAs(initial, false))
                return SetSelection(static_cast<int>(position));
        }
    }

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t position) const override
    {
        dc.SetTextForeground(
            wxColour{drawnColour(IsSelected(position) ? eDrawnColour::gridChosenEntryText : eDrawnColour::gridText)});
        dc.DrawLabel(m_names[position], rect.Deflate(listMargin, 0), wxALIGN_CENTER_VERTICAL);
    }

    wxCoord OnMeasureItem(size_t) const override { return m_rowHeight; }

    std::vector<wxString> m_names;
    int m_rowHeight;
};

void wxSGEnumEditor::begin(int)
{
    std::vector<wxString> names;
    for (const eParamListEntry& entry : m_enum.choiceList.entries)
    {
        if (!m_enum.offers(entry.value))
            continue;
        names.push_back(entry.name);
        // Names and values grow together, so a list position is also the index into m_values.
        m_values.push_back(entry.value);
    }
    // With nothing to offer, the edit is cancelled before a control exists.
    if (m_values.empty())
        return cancel();

    m_list = new eChoiceList{m_grid->rowArea(), std::move(names), m_grid->model().rowHeight()};
    m_list->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (const int position = m_list->VirtualHitTest(event.GetY()); position != wxNOT_FOUND)
            m_list->SetSelection(position);
    });
    // On the press: the release that ends the opening double click must choose nothing.
    m_list->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { choose(m_list->VirtualHitTest(event.GetY())); });
    adoptControl(m_list, m_list);

    // This follows adoptControl(), since the number of shown rows depends on the size that place()
    // gave the list. The current entry is put near the middle: with 40 entries and 16 shown,
    // position 20 scrolls to row 12, position 3 to row 0 and position 38 to row 24. A value that
    // is not offered selects the first entry.
    const auto current = std::ranges::find(m_values, m_enum.value());
    const int position = current == m_values.end() ? 0 : static_cast<int>(current - m_values.begin());
    const int shownRows = m_list->GetSize().y / m_list->rowHeight();
    m_list->ScrollToRow(std::clamp<int>(position - shownRows / 2, 0, std::max<int>(m_values.size() - shownRows, 0)));
    m_list->SetSelection(position);
}

// Below the cell, or above it when that shows more of the list.
void wxSGEnumEditor::place(const wxRect& cell)
{
    constexpr int frame = 2;
    const wxSize area = m_grid->rowArea()->GetClientSize();
    const int rowHeight = m_list->rowHeight();
    const int wanted = std::min<int>(m_values.size(), maxListRows);
    const int below = (area.y - cell.GetBottom() - 1 - frame) / rowHeight;
    const int above = (cell.y - frame) / rowHeight;
    // With 10 rows wanted, 4 free below and 7 above, the list opens upwards with 7 rows; with 4
    // below and 3 above it drops down with 4.
    const bool dropsDown = below >= std::min(wanted, above);

    const int height = std::clamp(dropsDown ? below : above, 1, wanted) * rowHeight + frame;
    const int width = std::min(std::max(cell.width, m_list->widthOfNames()), area.x);
    m_list->SetSize(std::min(cell.x, area.x - width), dropsDown ? cell.GetBottom() + 1 : cell.y - height, width,
                    height);
}

void wxSGEnumEditor::onCharHook(wxKeyEvent& event)
{
    if (isEnter(event))
        choose(m_list->GetSelection());
    else if (event.GetUnicodeKey() > WXK_SPACE && event.GetUnicodeKey() != WXK_DELETE && !event.HasModifiers())
        m_list->selectByInitial(event.GetUnicodeKey());
    else
        event.Skip();
}

void wxSGEnumEditor::choose(int position)
{
    // A press below the last entry, or Enter without a selection, hits no entry and leaves the
    // list open.
    if (position == wxNOT_FOUND)
        return;
    store(m_values[position]);
    accept();
}

void wxSGNumberEditor::begin(int initialKey)
{
    auto* holder = new wxWindow{m_grid->rowArea(), wxID_ANY};
    m_text = new wxTextCtrl{holder, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTE_RIGHT};
    m_text->SetBackgroundColour(drawnColour(eDrawnColour::gridBackground));
    m_text->SetForegroundColour(drawnColour(eDrawnColour::gridText));
    m_text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_typed = true;
        setRefused(false);
    });
    m_arrows = new eSpinArrows{holder, [this](int direction) { step(direction); }};
    adoptControl(holder, m_text);
    // Also where the row has no room to show it beside the name.
    m_text->SetToolTip(getHint());

    if (initialKey == 0)
        return showValue();
    // SetValue() raises the text event, which marks the text as typed. With the caret at the end,
    // the next digit follows the first: 4 and then 2 gives 42.
    m_text->SetValue(wxUniChar{initialKey});
    m_text->SetInsertionPointEnd();
}

void wxSGNumberEditor::place(const wxRect& cell)
{
    m_control->SetSize(cell);
    m_text->SetSize(0, 0, cell.width - arrowsWidth, cell.height);
    m_arrows->SetSize(cell.width - arrowsWidth, 0, arrowsWidth, cell.height);
}

wxString wxSGNumberEditor::getHint() const
{
    return m_number.format(m_number.minValue) + " to " + m_number.format(m_number.maxValue);
}

bool wxSGNumberEditor::readText(int32_t& raw) const
{
    // An untouched text gives the stored value and true; typed text has to pass the parser.
    raw = m_number.value();
    return !m_typed || m_number.parse(m_text->GetValue(), raw);
}

void wxSGNumberEditor::showValue()
{
    // ChangeValue() raises no text event, unlike SetValue(), so showing a value does not count as
    // typing.
    m_text->ChangeValue(m_number.getValueText());
    m_text->SelectAll();
    m_typed = false;
    setRefused(false);
}

void wxSGNumberEditor::setRefused(bool refused)
{
    // The flag is exchanged and compared at once, so typing on repaints nothing while the state
    // stays the same. The whole row area is refreshed because the hint lies outside the text
    // control.
    if (!m_grid || std::exchange(m_refused, refused) == refused)
        return;
    m_text->SetForegroundColour(drawnColour(refused ? eDrawnColour::gridRefusal : eDrawnColour::gridText));
    m_grid->rowArea()->Refresh();
}

void wxSGNumberEditor::commit()
{
    // Text that does not parse is dropped here without a refusal, and the property keeps its
    // value.
    if (int32_t raw = 0; readText(raw))
        store(raw);
}

void wxSGNumberEditor::step(int direction)
{
    if (!m_grid)
        return;
    int32_t raw = 0;
    readText(raw);
    // 64 bits keep a step from overflowing near the ends of int32_t. The result is then held to
    // the limits: from 95 with a raw step of 10 and a maximum of 100, a step up gives 105 and
    // stores 100.
    const int64_t stepped = int64_t{raw} + int64_t{direction} * m_number.rawStep();
    store(saturate<int32_t>(std::max<int64_t>(std::min<int64_t>(stepped, m_number.maxValue), m_number.minValue)));
    // Storing may have ended the edit, so the grid is tested again before the text is rewritten.
    if (m_grid)
        showValue();
}

void wxSGNumberEditor::onCharHook(wxKeyEvent& event)
{
    // Enter just tests the text and reports to the grid; this method does not store the number
    // read. A refused text stays in the editor, selected, so that the next key replaces it.
    if (const int direction = arrowDirection(event))
        step(direction);
    else if (!isEnter(event))
        event.Skip();
    else if (int32_t raw = 0; readText(raw))
        accept();
    else
    {
        setRefused(true);
        m_text->SelectAll();
    }
}

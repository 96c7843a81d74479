#include "UI/Tables/TableTextCtrl.h"

#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/Theme.h"

namespace
{
constexpr size_t maxCharacters = 8;
} // namespace

eTableTextCtrl::eTableTextCtrl(wxWindow* parent, eTableGridCtrl& grid) : m_grid{grid}
{
    Hide();
    Create(parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxWANTS_CHARS | wxTE_PROCESS_ENTER | wxTE_CENTRE);
    Bind(wxEVT_CHAR_HOOK, &eTableTextCtrl::onCharHook, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // The loss of focus that closing caused can arrive after the next cell has been opened.
        if (m_open && FindFocus() != this)
            m_grid.commitEdit(false);
        event.Skip();
    });
}

void eTableTextCtrl::open(const wxRect& cell, int fontSize, bool isBin, const wxString& text, bool selectText)
{
    wxFont font = m_grid.GetFont();
    font.SetPointSize(fontSize);
    SetFont(font);
    SetBackgroundColour(drawnColour(isBin ? eDrawnColour::tableBinEditor : eDrawnColour::tableCellEditor));
    SetForegroundColour(drawnColour(eDrawnColour::tableEditorText));

    // The field cannot be as small as a small cell; it then covers some of the neighbours.
    wxSize size = GetSizeFromText(text + "0");
    size.IncTo(cell.GetSize());
    wxRect place = wxRect{size}.CentreIn(cell);
    const wxSize room = GetParent()->GetClientSize() - size;
    place.SetPosition({std::max(std::min(place.x, room.x), 0), std::max(std::min(place.y, room.y), 0)});
    SetSize(place);

    // A value that the grid shows in full must not be cut by opening it.
    SetMaxLength(std::max(maxCharacters, text.length()));
    m_open = true;
    Show();
    SetFocus();
    ChangeValue(text);
    if (selectText)
        SelectAll();
    else
        SetInsertionPointEnd();
}

void eTableTextCtrl::close()
{
    m_open = false;
    Hide();
}

void eTableTextCtrl::onCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE: return m_grid.cancelEdit(true);
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_TAB: return m_grid.commitEdit(true);
    case WXK_UP:
    case WXK_DOWN: return; // The toolkit would move the focus to some other window.
    default:
        // Typed into the field, and not offered to the shortcuts of the windows around it.
        event.Skip();
        event.StopPropagation();
    }
}

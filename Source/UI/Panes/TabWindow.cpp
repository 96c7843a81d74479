/*
 * Draws a strip of tabs and turns mouse, menu and rename input into calls on m_tabs, which holds
 * names and selection and tells the controller. Widths and shown names come from layout(), a cache
 * shared by painting, hit testing and the placing of the rename field. The user's commands first
 * end a running rename, because m_renamedIndex is a plain index and would mean another tab once
 * the order changes; afterwards they repaint the strip themselves.
 */
#include "UI/Panes/TabWindow.h"

#include "UI/Panes/Commands.h"
#include "UI/wx/DistinctNames.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <functional>
#include <numeric>
#include <utility>

namespace
{
// On each side of a name; in a narrow strip the margins give way before any name is shortened, down to the least.
constexpr int textMargin = 15;
constexpr int leastTextMargin = 5;
constexpr int underlineThickness = 2;
constexpr int fontPoints = 10;
constexpr int minimumEditorWidth = 120;
constexpr int nameEditorId = 8354;

enum eTabCommand
{
    renameTabId = 8296,
    newTabId,
    deleteTabId,
    duplicateTabId,
    moveLeftId,
    moveRightId,
};

struct eTabColours
{
    wxColour normal;
    wxColour hover;
    wxColour selected;
    wxColour text;
};

// Asked for at each paint and not kept, so a changed theme shows at the next repaint.
eTabColours tabColours()
{
    return {themeColour(eThemeColour::panel), drawnColour(eDrawnColour::tabHover),
            drawnColour(eDrawnColour::tabSelected), drawnColour(eDrawnColour::tabText)};
}
} // namespace

// The field that lies over a tab while it is renamed. It is only ever hidden, never destroyed, because
// a rename ends inside the field's own handlers.
class eNameEditor : public wxTextCtrl
{
public:
    // The callback gets the text, or an empty one when the rename is cancelled.
    eNameEditor(wxWindow* strip, std::function<void(const wxString&)> onEnd) : m_onEnd{std::move(onEnd)}
    {
        // Hidden before it is created, so that it never flashes up at its default place.
        Hide();
        Create(strip, nameEditorId, {}, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE | wxBORDER_NONE);
        Bind(wxEVT_CHAR_HOOK, &eNameEditor::onKeyDown, this);
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // Put off until the focus change is over, so the field is not hidden from inside its
            // own focus handler, and a focus that has come back by then does not end the rename.
            CallAfter(&eNameEditor::commitIfFocusLeft);
        });
    }

    void commit() { m_onEnd(GetValue()); }

private:
    void commitIfFocusLeft()
    {
        if (!HasFocus())
            commit();
    }

    // Enter and Escape are consumed here; all other keys are skipped so that the text field can
    // handle them.
    void onKeyDown(wxKeyEvent& event)
    {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            commit();
        else if (event.GetKeyCode() == WXK_ESCAPE)
            m_onEnd({});
        else
            event.Skip();
    }

    std::function<void(const wxString&)> m_onEnd;
};

eTabWindow::eTabWindow(wxWindow* parent, eTabsController& controller, const wxString& title, const wxString& place)
    : m_tabs{controller, title}, m_place{place}
{
    // With this style the system does not erase the background, so onPaint has to cover the whole
    // client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The widths depend on the room, so a resize can move every tab and needs a full repaint.
    Create(parent, wxID_ANY, wxDefaultPosition, {0, tabHeight()}, wxFULL_REPAINT_ON_RESIZE);
    SetMinSize({0, tabHeight()});
    wxFont font = GetFont();
    font.SetPointSize(fontPoints);
    SetOwnFont(font);

    Bind(wxEVT_PAINT, &eTabWindow::onPaint, this);
    for (const auto& type : {wxEVT_MOTION, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN,
                             wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP})
        Bind(type, &eTabWindow::onMouse, this);
}

int eTabWindow::tabHeight()
{
    // Only the 24 is scaled: a scale of 1 gives 26 and 1.5 gives 38, the last 2 being the
    // underline.
    return static_cast<int>(uiScale * 24 + underlineThickness);
}

const eTabWindow::eLayout& eTabWindow::layout() const
{
    const int room = GetClientSize().x;
    std::vector<wxString> names;
    for (int i = 0; i < m_tabs.count(); ++i)
        names.push_back(m_tabs[i].name);
    // The names, the room and the renamed tab are the key of the cache, so no change has to
    // invalidate it by hand. The returned reference shows new contents after the next
    // recalculation.
    if (room == m_layout.room && names == m_layout.names && m_renamedIndex == m_layout.renamedIndex)
        return m_layout;

    const auto widthOf = [this](const wxString& text) { return GetTextExtent(text).x; };
    const int least = dpiScaleX(leastTextMargin);
    const int count = std::ssize(names);
    // The field of a tab that is renamed keeps its width, and the other tabs make room for it.
    const auto isRenamed = [this](int index) { return index == m_renamedIndex; };
    std::vector<int> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(isRenamed(i) ? std::max(widthOf(names[i]), dpiScaleX(minimumEditorWidth) - 2 * least)
                                     : widthOf(names[i]));
    // With unscaled margins, three tabs and texts of 250 in all, a room of 400 gives 150 / 6 = 25,
    // clamped to 15, and a room of 300 gives 8. A room of 260 gives 1, raised to 5; the 280 then
    // needed do not fit, and names are shortened.
    const int allTexts = std::accumulate(texts.begin(), texts.end(), 0);
    // The margins as wide as the room allows, and the names whole where they fit with the least margins.
    const int margin = std::clamp(count ? (room - allTexts) / (2 * count) : 0, least, dpiScaleX(textMargin));
    // Stays at the widest text when all fits, so that each name then counts as whole below.
    int longest = texts.empty() ? 0 : std::ranges::max(texts);
    if (allTexts + 2 * count * least > room)
    {
        // The longest names are shortened to the same width, as wide as the room allows: a name shorter than that is
        // whole. Every tab stays in view, to be clicked, however little of its name is left.
        const auto total = [&](int cap) {
            int sum = 2 * count * least;
            for (int i = 0; i < count; ++i)
                sum += isRenamed(i) ? texts[i] : std::min(texts[i], cap);
            return sum;
        };
        // Searches for the largest cap whose total still fits. Texts of 100, 60 and 40 in a room
        // of 170 leave 140 after the margins, so the cap is 50: 50 + 50 + 40. If not even 0 fits,
        // the cap is 0 and the strip runs past the room.
        int low = 0;
        while (low < longest)
        {
            // Rounded up, because with low and longest one apart a middle equal to low would never
            // end the loop.
            const int middle = (low + longest + 1) / 2;
            if (total(middle) <= room)
                low = middle;
            else
                longest = middle - 1;
        }
        longest = low;
    }

    m_layout = {room, names, m_renamedIndex, {}, {}};
    for (int i = 0; i < count; ++i)
    {
        const bool whole = texts[i] <= longest || isRenamed(i);
        const wxString shown = whole ? names[i] : shortenDistinctly(names[i], names, longest, widthOf);
        // A shortened name is measured again, since it need not fill the cap exactly.
        m_layout.widths.push_back((whole ? texts[i] : widthOf(shown)) + 2 * margin);
        m_layout.shownNames.push_back(shown);
    }
    return m_layout;
}

const wxString& eTabWindow::shownName(int index) const
{
    return layout().shownNames.at(index);
}

// Adds up the widths before the tab: with 80, 60 and 70, index 2 starts at 140 and is 70 wide. The
// height leaves the underline free.
wxRect eTabWindow::tabRect(int index) const
{
    const std::vector<int>& widths = layout().widths;
    wxRect rect{0, 0, 0, tabHeight() - underlineThickness};
    for (int i = 0; i <= index && i < std::ssize(widths); ++i)
    {
        rect.x += rect.width;
        rect.width = widths[i];
    }
    return rect;
}

int eTabWindow::tabAt(const wxPoint& position) const
{
    int right = 0;
    for (int i = 0; i < m_tabs.count(); ++i)
    {
        right += layout().widths[i];
        // The right edge belongs to the next tab: after a first tab 80 wide, x = 80 is already tab
        // 1. Only x counts, and beyond the last tab the answer is -1.
        if (position.x < right)
            return i;
    }
    return -1;
}

void eTabWindow::appendTab(const wxString& name, eTabData data, bool selectIfOnly)
{
    m_tabs.append(name, std::move(data));
    if (selectIfOnly && m_tabs.count() == 1)
        selectTab(0, true);
    Refresh();
}

void eTabWindow::removeAllTabs()
{
    // The rename is dropped, not committed, as its tab is about to go. The index is reset before
    // the field is hidden.
    m_renamedIndex = -1;
    m_hoveredIndex = -1;
    if (m_editor)
        m_editor->Hide();
    m_tabs.clear();
    Refresh();
}

void eTabWindow::selectTab(int index, bool byOwner)
{
    if (!m_tabs.contains(index))
        return;
    // Ended before the selection changes, so the controller hears of the new name first. A rename
    // moves no tab, so the index stays right.
    commitRenames();
    m_tabs.select(index, byOwner);
    Refresh();
}

void eTabWindow::setCurrentTab(int index, bool byOwner)
{
    // When no tab is current, selectedIndex() is count(), which no valid index equals, so the
    // first choice always gets through.
    if (index != m_tabs.selectedIndex())
        selectTab(index, byOwner);
}

void eTabWindow::newTab()
{
    commitRenames();
    // A first tab keeps the title as its name; only further ones go straight into renaming. newTab
    // has selected the tab, so the selected index is the one to rename.
    if (m_tabs.newTab() && m_tabs.count() > 1)
        startRename(m_tabs.selectedIndex(), true);
    Refresh();
}

void eTabWindow::duplicateTab(int index)
{
    commitRenames();
    if (m_tabs.duplicateTab(index))
        startRename(m_tabs.selectedIndex(), true);
    Refresh();
}

void eTabWindow::closeTab(int index)
{
    commitRenames();
    m_tabs.closeTab(index);
    Refresh();
}

void eTabWindow::moveTabLeft(int index)
{
    commitRenames();
    m_tabs.moveLeft(index);
    Refresh();
}

void eTabWindow::moveTabRight(int index)
{
    commitRenames();
    m_tabs.moveRight(index);
    Refresh();
}

void eTabWindow::startRename(int index, bool newTab)
{
    // There is one field for all tabs, so an earlier rename has to hand over its text before the
    // field is filled again.
    commitRenames();
    if (!m_tabs.contains(index))
        return;
    if (!m_editor)
        m_editor = new eNameEditor{this, [this](const wxString& text) { endRename(text); }};

    // Set before tabRect is asked, because the layout widens the renamed tab to make room for the
    // field.
    m_renamedIndex = index;
    m_renamingNewTab = newTab;
    m_editor->ChangeValue(m_tabs[index].name);
    m_editor->SetSize(tabRect(index));
    m_editor->Show();
    m_editor->SetFocus();
    m_editor->SelectAll();
    Refresh();
}

void eTabWindow::commitRenames()
{
    if (isEditing())
        m_editor->commit();
}

void eTabWindow::endRename(const wxString& text)
{
    // Hiding the field takes its focus, which can queue another commit after Enter or Escape; such
    // a late call ends here.
    if (!isEditing())
        return;
    // The index is cleared before the field is hidden and the controller called, so neither can
    // end the same rename again.
    const int index = std::exchange(m_renamedIndex, -1);
    m_editor->Hide();
    m_tabs.rename(index, text, m_renamingNewTab);
    Refresh();
}

void eTabWindow::onPaint(wxPaintEvent&)
{
    const eTabColours colours = tabColours();
    const wxSize size = GetClientSize();
    wxPaintDC dc{this};
    dc.SetBackground(colours.normal);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(colours.selected);
    // The line spans the strip in the colour of the selected tab, whose rectangle ends just above
    // it, so the two join.
    dc.DrawRectangle(0, size.y - underlineThickness, size.x, underlineThickness);

    for (int i = 0; i < m_tabs.count(); ++i)
    {
        const bool selected = i == m_tabs.selectedIndex();
        const wxRect rect = tabRect(i);
        dc.SetBrush(selected ? colours.selected : i == m_hoveredIndex ? colours.hover : colours.normal);
        dc.DrawRectangle(rect);
        dc.SetTextForeground(selected ? wxColour{drawnColour(eDrawnColour::tabSelectedText)} : colours.text);
        dc.DrawLabel(shownName(i), rect, wxALIGN_CENTRE);
    }
}

void eTabWindow::onMouse(wxMouseEvent& event)
{
    const int index = event.Leaving() ? -1 : tabAt(event.GetPosition());
    // The hover is cleared before the menu opens, while index still holds the tab that the menu is
    // for.
    setHoveredTab(event.RightUp() ? -1 : index);
    showCutNameInToolTip(index);

    if (event.RightUp())
    {
        showMenu(index, event.GetPosition());
    }
    else if (index >= 0 && (event.ButtonDown() || event.LeftDClick()))
    {
        m_tabs.controller().onTabClicked();
        // The middle button only reports the click; it neither ends a rename nor selects.
        if (event.MiddleDown())
            return;
        // Needed although selecting commits too: a click on the current tab selects nothing, yet
        // has to end the rename.
        commitRenames();
        setCurrentTab(index, false);
    }
}

void eTabWindow::setHoveredTab(int index)
{
    // Mouse motion comes in streams, so the strip is repainted only when the hovered tab changes.
    if (std::exchange(m_hoveredIndex, index) != index)
        Refresh();
}

void eTabWindow::showCutNameInToolTip(int index)
{
    // Only a shortened name needs the tip. It is set again only when its text differs, so moving
    // within one tab leaves it alone.
    const bool cut = m_tabs.contains(index) && shownName(index) != m_tabs[index].name;
    if (!cut)
        UnsetToolTip();
    else if (!GetToolTip() || GetToolTip()->GetTip() != m_tabs[index].name)
        SetToolTip(m_tabs[index].name);
}

namespace tabMenuLabel
{
// The labels also serve as keys: showMenu looks commands up by the same texts that addCommands
// lists, so both have to use these constants.
constexpr const char* newPrefix = "New ";
constexpr const char* duplicate = "Duplicate";
constexpr const char* remove = "Delete";
constexpr const char* rename = "Rename";
constexpr const char* moveLeft = "Move Left";
constexpr const char* moveRight = "Move Right";
} // namespace tabMenuLabel

void eTabWindow::addCommands(eCommandTable& commands, const wxString& place, const wxString& title)
{
    // The wizard says which tab each acts on.
    const wxString tab = title.Lower();
    // For the title "Graph" the rows are "New Graph", which has no title of its own, then
    // "Duplicate the graph" and so on.
    const std::pair<wxString, wxString> rows[] = {
        {tabMenuLabel::newPrefix + title, {}},
        {tabMenuLabel::duplicate, "Duplicate the " + tab},
        {tabMenuLabel::remove, "Delete the " + tab},
        {tabMenuLabel::rename, "Rename the " + tab},
        {tabMenuLabel::moveLeft, "Move the " + tab + " left"},
        {tabMenuLabel::moveRight, "Move the " + tab + " right"},
    };
    for (const auto& [label, name] : rows)
        commands.add({.label = label, .place = place, .title = name});
}

// An index of -1 is the free part of the strip, which offers New alone.
void eTabWindow::showMenu(int index, const wxPoint& position)
{
    // The limit is applied by disabling the menu items; newTab and duplicateTab do not test it.
    const bool hasRoom = m_tabs.count() < eTabList::maximumTabCount;
    wxMenu menu;
    const auto append = [&](int id, const wxString& label, bool enabled) {
        // Found only if m_place and the title match those given to addCommands.
        appendCommandItem(menu, id, theCommands->find(m_place, label), enabled);
    };
    append(newTabId, tabMenuLabel::newPrefix + m_tabs.title(), hasRoom);
    if (index >= 0)
    {
        append(duplicateTabId, tabMenuLabel::duplicate, hasRoom);
        menu.AppendSeparator();
        append(deleteTabId, tabMenuLabel::remove, m_tabs.count() > 1);
        append(renameTabId, tabMenuLabel::rename, true);
        menu.AppendSeparator();
        append(moveLeftId, tabMenuLabel::moveLeft, index > 0);
        append(moveRightId, tabMenuLabel::moveRight, index < m_tabs.count() - 1);
    }

    // The choice is acted on after the menu has closed, for the tab that was under the mouse. A
    // dismissed menu returns an id that matches no case, so nothing happens.
    switch (GetPopupMenuSelectionFromUser(menu, position))
    {
    case newTabId: return newTab();
    case duplicateTabId: return duplicateTab(index);
    case deleteTabId: return closeTab(index);
    case renameTabId: return startRename(index, false);
    case moveLeftId: return moveTabLeft(index);
    case moveRightId: return moveTabRight(index);
    }
}

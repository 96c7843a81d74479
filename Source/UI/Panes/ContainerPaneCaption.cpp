/*
 * Paints a pane's bar and turns presses on it into activation and a popup menu. A press first
 * makes the pane active, because the menu is handed only the frame and its choices act on
 * whichever pane is active. One table of entries drives the menu, the registration of its commands
 * and the matching of the choice, so a row carries an entry through all three.
 */
#include "UI/Panes/ContainerPaneCaption.h"

#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/Panes/CursorNote.h"
#include "UI/Panes/PaneNavigation.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/MenuItems.h"
#include "UI/wx/Theme.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

namespace
{
constexpr int margin = 4;
constexpr int closePanelId = 25151;

struct eAddPanelEntry
{
    int id;
    const char* label;
    const char* keys;
    ePlacement placement;
    bool endsGroup;
};

constexpr eAddPanelEntry addPanelEntries[] = {
    {25147, "Add panel above", "Tab+Shift+Up", PLACE_ABOVE, false},
    {25148, "Add panel below", "Tab+Shift+Down", PLACE_BELOW, true},
    {25149, "Add panel on left", "Tab+Shift+Left", PLACE_LEFT, false},
    {25150, "Add panel on right", "Tab+Shift+Right", PLACE_RIGHT, true},
};

// The menu belongs to the frame and acts on the active pane, since the pane may not outlive it.
void showPaneMenu(eContainerWindow& container)
{
    wxMenu menu;
    for (const eAddPanelEntry& entry : addPanelEntries)
    {
        // An entry whose command is not in the table is left out, though the separator after its
        // group is still added.
        if (const eCommand* row = theCommands->find(entry.id))
            appendCommandItem(menu, *row);
        if (entry.endsGroup)
            menu.AppendSeparator();
    }
    if (const eCommand* replace = theCommands->find(command::replacePanel))
    {
        appendCommandItem(menu, *replace);
        menu.AppendSeparator();
    }
    appendMenuItem(menu, closePanelId, "Close panel", {}, theKeyBindings->find(closePanelKeyId));

    const int chosen = chooseFromPopupMenu(container, menu);
    for (const eAddPanelEntry& entry : addPanelEntries)
    {
        if (chosen == entry.id)
            container.chooseAndAddNewPane3(entry.placement);
    }
    if (chosen == command::replacePanel)
        container.replacePane3();
    else if (chosen == closePanelId)
        container.onClosePane();
}
} // namespace

void addPaneMenuCommands(eCommandTable& commands)
{
    for (const eAddPanelEntry& entry : addPanelEntries)
        commands.add({.id = entry.id, .label = entry.label, .fixedKeyText = entry.keys});
}

eContainerPaneCaption::eContainerPaneCaption(eContainerPane& pane) : m_pane{pane}
{
    // Set before the native window is created, so the toolkit does not erase the background;
    // onPaint must therefore fill the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(&pane, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &eContainerPaneCaption::onPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN})
        Bind(type, &eContainerPaneCaption::onMouseDown, this);
}

void eContainerPaneCaption::onPaint(wxPaintEvent&)
{
    const eCaptionColours colours = captionColours(m_pane.isActive());
    const wxSize size = GetClientSize();
    wxPaintDC dc{this};
    dc.SetBackground(colours.background);
    dc.Clear();

    int textLeft = 2 * margin;
    if (!m_pane.iconName().empty())
    {
        const wxBitmap icon = theIconLibrary->getBundle(m_pane.iconName()).GetBitmapFor(this);
        const wxSize iconSize = icon.GetLogicalSize();
        dc.DrawBitmap(icon, margin, (size.y - iconSize.y) / 2, true);
        // An icon 16 wide covers 4 to 20 and moves the text from 8 to 24, which leaves one margin
        // between them.
        textLeft += iconSize.x;
    }

    // The note is drawn first because the caption gets only the width that it leaves. It also sets
    // its own text colour, so the caption's colour has to be set after it.
    const int noteWidth = drawCursorNote(dc, m_pane.captionNote(), {textLeft, 0, size.x - textLeft - margin, size.y});
    dc.SetTextForeground(colours.text);
    const int room = std::max(size.x - textLeft - margin - noteWidth, 1);
    const wxString text = wxControl::Ellipsize(m_pane.caption(), dc, wxELLIPSIZE_END, room, wxELLIPSIZE_FLAGS_NONE);
    dc.DrawText(text, textLeft, (size.y - dc.GetCharHeight()) / 2);
}

void eContainerPaneCaption::onMouseDown(wxMouseEvent& event)
{
    theChildrenManager->activatePane(&m_pane);
    auto* container = dynamic_cast<eContainerWindow*>(wxGetTopLevelParent(this));
    // The right button opens the menu anywhere, the left and middle ones only up to x = 20. If the
    // top-level window is of another type, the cast gives null and the press only activates the
    // pane.
    if (container && (event.RightDown() || event.GetX() <= iconAreaWidth))
        showPaneMenu(*container);
}

/*
 * Holds the state that the docked and the floating tune display share, and acts on the mouse and
 * menu commands of both. A click is mapped to a grid position, the position decides which menu
 * items are offered, and the chosen command then changes the grid, the lambda option or the
 * floating window. At most one floating window is tracked at a time; it is closed for a firmware
 * upgrade and reopened afterwards. Loading takes two steps: the grid and the lambda option first,
 * the floating window once the desktops are there.
 */
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Core/Communication.h"
#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/Logs/TuneDisplay/TuneDisplayFrame.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/Shell.h"
#include "UI/Properties/LogChannelWindow2.h"
#include "UI/wx/MenuItems.h"
#include "UI/wx/Theme.h"

#include <wx/menu.h>

namespace
{
enum eMenuCommand
{
    closeFloatingCommand = wxID_CLOSE,
    changeChannelCommand = 8365,
    // The commands after this one count up from it, so twoLambdaChannelsCommand is 8376. Only 8377
    // is left before showFloatingCommand, and one command more than that would collide with it.
    channelPropertiesCommand = 8370,
    revertCommand,
    appendRowCommand,
    appendColumnCommand,
    removeRowCommand,
    removeColumnCommand,
    twoLambdaChannelsCommand,
    showFloatingCommand = 8378,
};

// The labels of the menu's commands, by their item ids.
const std::map<int, const char*> menuLabels = {
    {showFloatingCommand, "Show floating"},   {closeFloatingCommand, "Close floating"},
    {changeChannelCommand, "Change channel"}, {channelPropertiesCommand, "Channel properties"},
    {revertCommand, "Revert to default"},     {appendRowCommand, "Append row"},
    {appendColumnCommand, "Append column"},   {removeRowCommand, "Remove row"},
    {removeColumnCommand, "Remove column"},
};

// The label is the key into the command table, under the place that addCommands registers. An id
// that menuLabels lacks makes at() throw, which is why the check item for two lambda channels is
// appended without this helper.
wxMenuItem* appendCommand(wxMenu& menu, int commandId, bool enabled = true)
{
    return appendCommandItem(menu, commandId,
                             theCommands->find(eTuneDisplayCore::commandPlace, menuLabels.at(commandId)), enabled);
}

constexpr const char* floatingFrameElement = "floatingFrame";
constexpr int defaultStoredWidth = 640;
constexpr int defaultStoredHeight = 480;
}

void eTuneDisplayCore::addCommands(eCommandTable& commands)
{
    for (const auto& [id, label] : menuLabels)
        commands.add({.label = label, .place = commandPlace});
}

eTuneDisplayCore::eTuneDisplayCore() : eLayoutSection{"tuneDisplay"}
{
    // Whether the window was open has to be noted before it is closed, because closing clears the
    // pointer that tells.
    m_upgradeStarting = theCommManager->firmwareUpgradeStarting.subscribe([this] {
        m_floatingBeforeUpgrade = floatingFrame() != nullptr;
        closeFloatingFrame();
    });
    // A window opened by other means during the upgrade is left alone. Otherwise the new one takes
    // the position and size that closing recorded.
    m_upgradeEnded = theCommManager->firmwareUpgradeEnded.subscribe([this] {
        if (m_floatingBeforeUpgrade && !floatingFrame())
            openFloatingFrame();
    });
}

eTuneDisplayCore::~eTuneDisplayCore() = default;

eTuneDisplayFrame* eTuneDisplayCore::floatingFrame() const
{
    // The cast relies on openFloatingFrame storing nothing but an eTuneDisplayFrame here.
    return static_cast<eTuneDisplayFrame*>(m_floatingFrame.get());
}

void eTuneDisplayCore::toggleFloatingFrame()
{
    if (floatingFrame())
        closeFloatingFrame();
    else
        openFloatingFrame();
}

void eTuneDisplayCore::openFloatingFrame(std::optional<wxRect> storedPlace)
{
    // Closing first also records the old window's place, so without a stored place its successor
    // opens where it stood.
    closeFloatingFrame();
    wxFrame* mainFrame = theShell->frame();
    auto* frame = new eTuneDisplayFrame{mainFrame};
    m_floatingFrame = frame;

    // A stored place is in the pixels that save wrote, so it is neither scaled nor checked against
    // the main frame.
    if (storedPlace)
    {
        frame->place(storedPlace->GetPosition(), storedPlace->GetSize());
        frame->showWithParent();
        return;
    }
    const wxRect main = mainFrame->GetRect();
    // The last position is dropped when it lies beyond the right or bottom edge of the main frame,
    // as it may after that frame has moved or shrunk.
    const bool fits = m_lastPosition && m_lastPosition->x <= main.GetRight() && m_lastPosition->y <= main.GetBottom();
    frame->place(fits ? m_lastPosition : std::nullopt, {dpiScaleX(m_lastSize.x), dpiScaleX(m_lastSize.y)});
    frame->Show();
}

void eTuneDisplayCore::closeFloatingFrame()
{
    eTuneDisplayFrame* frame = floatingFrame();
    if (!frame)
        return;
    m_lastPosition = frame->placement().GetPosition();
    // The size is kept without the DPI scale and multiplied again on opening: 600 pixels at 150
    // percent are kept as 400, and become 800 at 200 percent.
    m_lastSize = {dpiUnscaleX(frame->GetSize().x), dpiUnscaleX(frame->GetSize().y)};
    // Cleared before the deferred deletion, so that floatingFrame() is null at once and neither
    // save nor a new opening meets the dying window.
    m_floatingFrame = nullptr;
    frame->Destroy(); // Deferred: one of its own handlers may be running.
}

// None for the strip of bars at the top and for an empty grid; any other point gives a position
// inside the grid.
std::optional<eTuneCellPosition> eTuneDisplayCore::hitTest(wxSize size, wxPoint point) const
{
    if (grid.empty() || point.y < barStripHeight(size))
        return std::nullopt;

    // The last row and column take the pixels that are left over.
    const wxSize cell = cellSize(size);
    // With a strip of 40 pixels and three rows of 50, y = 192 gives 152 / 50 = 3, which is clamped
    // to row 2.
    const int y = point.y - barStripHeight(size);
    return eTuneCellPosition{std::clamp(y / cell.y, 0, grid.rows() - 1),
                             std::clamp(point.x / cell.x, 0, grid.columns() - 1)};
}

// The handlers keep references to this object and to the window, so this object must outlive the
// window's events. The client size is asked for at each click, since the window may have been
// resized.
void eTuneDisplayCore::bindMouse(wxWindow& window, bool docked)
{

    window.Bind(wxEVT_LEFT_DCLICK, [this, &window](wxMouseEvent& event) {
        if (const auto position = hitTest(window.GetClientSize(), event.GetPosition()))
            changeChannelAt(*position);
    });
    window.Bind(wxEVT_RIGHT_DOWN, [this, &window, docked](wxMouseEvent& event) {
        showContextMenu(window.GetClientSize(), event.GetPosition(), docked);
    });
}

void eTuneDisplayCore::changeChannelAt(eTuneCellPosition position)
{
    if (!grid.find(position))
        return;
    // A copy, because the grid may change while the dialog is open. For the same reason the cell
    // is looked up again afterwards; channelRef::none leaves it as it was.
    const eChannelSelection current = grid.find(position)->selection;
    const uint32_t chosen = eChooseChannelDialog::chooseChannel(theShell->frame(), current.id(), current.storedName());
    if (eTuneDisplayCell* cell = grid.find(position); cell && chosen != channelRef::none)
        cell->selection.setChannel(chosen);
}

void eTuneDisplayCore::appendGrowthItems(wxMenu& menu) const
{
    appendCommand(menu, appendRowCommand, grid.rows() < eTuneDisplayGrid::editLimit);
    appendCommand(menu, appendColumnCommand, grid.columns() < eTuneDisplayGrid::editLimit);
}

void eTuneDisplayCore::appendCellItems(wxMenu& menu, const eTuneDisplayCell& cell) const
{
    appendCommand(menu, changeChannelCommand);
    appendCommand(menu, channelPropertiesCommand, cell.selection.isBound());
    menu.AppendSeparator();

    // Not deleted here: AppendSubMenu hands it over to the menu.
    auto* gridMenu = new wxMenu;
    appendCommand(*gridMenu, revertCommand);
    appendGrowthItems(*gridMenu);
    gridMenu->AppendSeparator();
    appendCommand(*gridMenu, removeRowCommand);
    appendCommand(*gridMenu, removeColumnCommand);
    menu.AppendSubMenu(gridMenu, "Modify grid");
}

void eTuneDisplayCore::showContextMenu(wxSize size, wxPoint point, bool docked)
{
    wxMenu menu;
    if (docked)
        appendCommand(menu, showFloatingCommand);
    else
        appendCommand(menu, closeFloatingCommand);
    menu.AppendSeparator();

    // Below the strip there is no position only when the grid is empty, and then the menu offers
    // just the items that let it grow again.
    const std::optional<eTuneCellPosition> position = hitTest(size, point);
    if (position)
        appendCellItems(menu, *grid.find(*position));
    else if (point.y < barStripHeight(size))
        menu.AppendCheckItem(twoLambdaChannelsCommand, "Two lambda channels",
                             "Select this option to show two lambda sliders")
            ->Check(twoLambdaChannels);
    else
        appendGrowthItems(menu);

    // On the main frame: a connection that is made under the menu may destroy the window that was clicked.
    onMenuCommand(chooseFromPopupMenu(*theShell->frame(), menu), position.value_or(eTuneCellPosition{}));
}

// The commands that use the position are offered only on a cell, so the default position passed
// for a click elsewhere is not acted on. An id without a case does nothing.
void eTuneDisplayCore::onMenuCommand(int commandId, eTuneCellPosition position)
{
    switch (commandId)
    {
    case closeFloatingCommand: closeFloatingFrame(); break;
    case showFloatingCommand: openFloatingFrame(); break;
    case changeChannelCommand: changeChannelAt(position); break;
    case channelPropertiesCommand:
        // Looked up afresh, as the cell may have gone or lost its channel while the menu was open.
        if (const eTuneDisplayCell* cell = grid.find(position); cell && cell->selection.isBound())
            showChannelProperties(theShell->frame(), cell->selection.id());
        break;
    case revertCommand: grid.resetToDefault(); break;
    case appendRowCommand: grid.appendRow(); break;
    case appendColumnCommand: grid.appendColumn(); break;
    case removeRowCommand: grid.removeRow(position.row); break;
    case removeColumnCommand: grid.removeColumn(position.column); break;
    case twoLambdaChannelsCommand: twoLambdaChannels = !twoLambdaChannels; break;
    }
}

void eTuneDisplayCore::load(const wxXmlNode* element)
{
    // Without a stored element only the grid is reset; the lambda option keeps its value.
    if (!element)
        return grid.resetToDefault();
    twoLambdaChannels = getXmlAttr(element, "twoLambdaChannels") == "1";
    grid.load(*element);
}

void eTuneDisplayCore::afterDesktopsLoaded(const wxXmlNode* element)
{
    // A stored layout replaces the present one, so an open window closes even if the layout has
    // none of its own.
    if (element)
        closeFloatingFrame();
    const wxXmlNode* stored = findXmlChild(element, floatingFrameElement);
    if (!stored || !theShell)
        return;
    // Held to the window system's 16 bits, so that sums of places and sizes cannot overflow.
    const auto read = [&](const char* name, int fallback) -> int {
        // A stored 40000 becomes 32767, so a place plus a size is at most 65534.
        return saturate<int16_t>(parseInt(getXmlAttr(stored, name), fallback));
    };
    openFloatingFrame(wxRect{read("posX", 0), read("posY", 0), read("width", defaultStoredWidth),
                             read("height", defaultStoredHeight)});
}

void eTuneDisplayCore::save(wxXmlNode& element) const
{
    setXmlAttr(&element, "twoLambdaChannels", twoLambdaChannels ? "1" : "0");
    grid.save(element);
    // Written only while the window is open: a missing element is what keeps it closed at the next
    // load.
    if (const eTuneDisplayFrame* frame = floatingFrame())
    {
        const wxRect place = frame->placement();
        addXmlChild(&element, floatingFrameElement,
                    {{"posX", intToString(place.x)},
                     {"posY", intToString(place.y)},
                     {"width", intToString(place.width)},
                     {"height", intToString(place.height)}});
    }
}

// The small-device window's commands: the rows of its command table, the buttons, tool bars and menu built from
// them, and what each does in the window. What a command decides is the session's.
#include "SmallDevice/Windows/TarselWindow.h"

#include "SmallDevice/Windows/FileBrowserWizard.h"
#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselDialogs.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace
{
constexpr int separator = wxID_SEPARATOR;
// The entries of "More...", in order.
constexpr int moreEntries[] = {tarselCommand::loadProject,
                               tarselCommand::saveProject,
                               tarselCommand::restoreDefaults,
                               separator,
                               tarselCommand::mountFile,
                               tarselCommand::mountServer,
                               separator,
                               tarselCommand::exportCanx,
                               tarselCommand::exportDbc,
                               tarselCommand::exportHtml,
                               separator,
                               tarselCommand::about};
} // namespace

void eTarselWindow::addCommands()
{
    using namespace tarselCommand;
    const auto add = [this](eCommand row, eCommandTable::eHandler run) {
        if (row.place.empty() || row.place == commandPlace::menu)
            row.place = tarselPlace::window;
        m_commands.add(std::move(row), std::move(run));
    };
    // The entries of "More..." that need a device chosen.
    const auto deviceChosen = [this] { return m_buttonSetComment->IsEnabled(); };
    add({.id = refresh, .label = "&Refresh"}, [this] { onRefresh(); });
    add({.id = setComment, .label = "Set comm&ent"}, [this] { onSetComment(); });
    add({.id = userManual, .label = "User &manual"}, [this] { onUserManual(); });
    add({.id = upgrade, .label = "&Upgrade"}, [this] { onUpgrade(); });
    add({.id = more, .label = "More..."}, [this] { onMore(); });
    add({.id = tools, .label = "Tools..."}, [this] { onTools(); });
    add({.id = setBitRate, .label = "Set &bit rate"}, [this] { onSetBitRate(); });
    add({.id = clearTrace, .label = "&Clear trace"}, [this] { onClearTrace(); });
    add({.id = saveTrace, .label = "&Save trace"}, [this] { onSaveTrace(); });
    add({.id = loadProject, .label = "&Load project...", .icon = "open", .isEnabled = deviceChosen},
        [this] { onLoadProject(); });
    add({.id = saveProject, .label = "&Save project...", .icon = "save", .isEnabled = deviceChosen},
        [this] { onSaveProject(); });
    add({.id = restoreDefaults, .label = "&Restore project to default...", .icon = "new", .isEnabled = deviceChosen},
        [this] { onRestoreDefaults(); });
    add({.id = mountFile, .label = "Mount device from file..."}, [this] { onMountFile(); });
    add({.id = mountServer,
         .label = wxString::Format("Mount device from %s...", wxControl::EscapeMnemonics(m_session.server.label))},
        [this] { onMountServer(); });
    const std::pair<int, eTSStreamFormat> exports[] = {
        {exportCanx, eTSStreamFormat::canx}, {exportDbc, eTSStreamFormat::dbc}, {exportHtml, eTSStreamFormat::html}};
    for (const auto& [id, format] : exports)
    {
        const char* const name = format == eTSStreamFormat::canx  ? "CANX"
                                 : format == eTSStreamFormat::dbc ? "DBC"
                                                                  : "HTML";
        add({.id = id, .label = wxString::Format("Export CAN definition .%s...", name), .isEnabled = deviceChosen},
            [this, format] { m_session.files.exportStream(format); });
    }
    add({.id = about, .label = "About"}, [this] { onAbout(); });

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
        add({.id = tool.id,
             .label = tool.label,
             .icon = tool.icon,
             .fixedKeyText = tool.key,
             .place = tarselPlace::transmit},
            [this, id = tool.id] { onTransmitTool(id); });

    // The menu's entries and the tool bars' tools; the buttons bind their own.
    for (const int id : m_commands.ids())
        bindCommand(wxEVT_MENU, id);
}

void eTarselWindow::bindCommand(const wxEventType& type, int id)
{
    Bind(
        wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) { m_commands.run(event.GetId()); }, id);
}

wxButton* eTarselWindow::commandButton(wxWindow* parent, int id)
{
    const eCommand* row = m_commands.find(id);
    auto* button = new wxButton(parent, id, row ? row->label : wxString{});
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent& event) { m_commands.run(event.GetId()); }, id);
    return button;
}

wxToolBar* eTarselWindow::commandToolBar(wxWindow* parent, std::initializer_list<int> ids)
{
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    for (const int id : ids)
    {
        const eCommand* row = m_commands.find(id);
        if (!row)
            continue;
        // "Add (Insert)": the tip names the key where the command has one.
        const wxString key = eCommandTable::shortcutTextOf(*row);
        const wxString tip = eCommandTable::titleOf(*row) + (key.empty() ? wxString{} : " (" + key + ")");
        bar->AddTool(id, tip, theIconLibrary->getBitmap(row->icon), theIconLibrary->getDisabledBitmap(row->icon),
                     wxITEM_NORMAL, tip);
    }
    bar->Realize();
    return bar;
}

void eTarselWindow::onRefresh()
{
    m_propertyGrid->clear();
    m_propertyItems.clear();
    m_session.activation.refresh();
    fillDeviceList();
    updateTitles();
}

void eTarselWindow::onSetComment()
{
    if (!m_session.variables.editComment())
        return;
    m_listCtrlDevices->SetItem(m_session.selectedDevice, 5, m_session.currentDevice()->comment());
    fitDeviceColumns();
    updateTitles();
}

void eTarselWindow::onUserManual()
{
    m_session.files.openManual();
}

void eTarselWindow::onUpgrade()
{
    const std::optional<eTSActivation> activation = m_session.upgrade.upgradeCurrentDevice();
    if (!activation)
        return;
    // The grid was cleared when the device went to its bootloader; show what the device holds now.
    m_listCtrlDevices->DeleteAllItems();
    for (size_t row = 0; row < m_session.rowCount(); ++row)
        setDeviceRowTexts(row);
    applyActivation(*activation);
    if (!activation->failure.empty())
        showMessageBox(activation->failure, wxOK | wxICON_ERROR);
    // The button that started the upgrade was disabled while the device was in its bootloader, which took the
    // keyboard from the window.
    if (wxWindow* focus = FindFocus(); !focus || focus == this)
        m_listCtrlDevices->SetFocus();
}

void eTarselWindow::onMore()
{
    wxMenu menu;
    for (const int id : moreEntries)
    {
        if (id == separator)
            menu.AppendSeparator();
        else if (const eCommand* row = m_commands.find(id))
        {
            // Plain items, without the tool bar's icons or room for keys that none of them has.
            menu.Append(id, row->label)->Enable(!row->isEnabled || row->isEnabled());
        }
    }
    PopupMenu(&menu);
}

void eTarselWindow::onTools()
{
    const eTSDevice* device = m_session.currentDevice();
    if (!device || !device->isLive())
        return;
    m_tools = m_session.tools.toolList();
    if (m_tools.empty())
        return;
    wxMenu menu;
    for (size_t i = 0; i < m_tools.size(); ++i)
        menu.Append(tarselCommand::firstTool + static_cast<int>(i), m_tools[i].name)->Enable(m_tools[i].enabled);
    PopupMenu(&menu);
    m_tools.clear();
}

void eTarselWindow::onTool(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - tarselCommand::firstTool);
    if (index >= m_tools.size())
        return;
    const eTSToolRecord tool = m_tools[index];
    m_session.tools.startTool(tool);
    fillDeviceList();
}

void eTarselWindow::onSetBitRate()
{
    if (!m_session.rate.confirmBitRateChange())
        return;
    const eTSBitRateOffer offer = m_session.rate.offer(m_session.rowCount() > 0);
    eTSChangeSpeedDialog dialog(this, offer.devicesPresent, offer.threeColourKeypad, offer.rateIndex,
                                offer.fixedRateDevice);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_session.rate.setSpeed(dialog.getSelectedIndex(), dialog.getAlsoPermanent());
    updateTitles();
}

void eTarselWindow::onClearTrace()
{
    m_session.trace.clear();
    m_listCtrlFrames->refreshRows();
}

void eTarselWindow::onSaveTrace()
{
    m_session.files.saveTrace();
}

void eTarselWindow::onLoadProject()
{
    if (!m_session.files.loadProject())
        return;
    buildVariablesGrid();
    refreshChannels();
}

void eTarselWindow::onSaveProject()
{
    m_session.files.saveProject();
}

void eTarselWindow::onRestoreDefaults()
{
    if (!m_session.files.restoreDefaults())
        return;
    if (const eTSKeypad* keypad = m_session.currentKeypad())
    {
        m_listCtrlDevices->SetItem(m_session.selectedDevice, 6, keypad->spareText);
        fitDeviceColumns();
        buildVariablesGrid();
        return;
    }
    buildVariablesGrid();
    refreshChannels();
}

void eTarselWindow::onMountFile()
{
    if (const std::optional<wxString> path = thePrompter->askFileToOpen(
            {"Open project file", "Project file (*.tsl-*)|*.tsl-*", smallDeviceProjectFolder()}))
        mountDeviceFile(*path);
}

void eTarselWindow::onMountServer()
{
    if (const wxString path = runFileBrowserWizard(this, m_session.server); !path.empty())
        mountDeviceFile(path);
}

void eTarselWindow::mountDeviceFile(const wxString& path)
{
    const std::optional<eTSActivation> activation = m_session.activation.mountProject(path);
    if (!activation)
        return;
    const int row = m_session.selectedDevice;
    m_listCtrlDevices->DeleteAllItems();
    for (size_t r = 0; r < m_session.rowCount(); ++r)
        setDeviceRowTexts(r);
    selectListItem(m_listCtrlDevices, row, true);
    applyActivation(*activation);
}

void eTarselWindow::onAbout()
{
    showMessageBox("Tarsel " + m_versionText, wxOK, wxString("About ") + theAppTitle);
}

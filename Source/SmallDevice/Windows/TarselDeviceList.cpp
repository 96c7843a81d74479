/*
 * Lists the session's devices followed by its keypads, and keeps the buttons and the variables
 * view in step with the active row. The list and the session share row numbers, so the order of
 * the rows must not be changed on one side alone. An action changes the session first and then
 * rewrites the rows; activating, refreshing, upgrading and mounting all end in applyActivation.
 * The commands have to be added before build, which takes the buttons' labels from them, and build
 * has to run before anything that touches the controls.
 */
#include "SmallDevice/Windows/TarselDeviceList.h"

#include "SmallDevice/Windows/FileBrowserWizard.h"
#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselControls.h"

#include "Common/Prompter.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

using namespace tarselView;

namespace
{
// Positions in the column list that build passes to addColumns; moving a column there means
// changing these too.
constexpr int infoColumn = 6;
constexpr int commentColumn = 5;
} // namespace

eTSDeviceListView::eTSDeviceListView(wxWindow& window, eTSDeviceSession& session, eTSCommandControls& controls,
                                     eTSVariablesView& variables, std::function<void()> titlesChanged)
    : m_window(window), m_session(session), m_controls(controls), m_variables(variables),
      m_titlesChanged(std::move(titlesChanged))
{
}

// Defined here, where wxImageList is a complete type, as deleting m_imageList requires.
eTSDeviceListView::~eTSDeviceListView() = default;

void eTSDeviceListView::addCommands()
{
    using namespace tarselCommand;
    m_controls.add({.id = refresh, .label = "&Refresh"}, [this] { onRefresh(); });
    m_controls.add({.id = setComment, .label = "Set comm&ent"}, [this] { onSetComment(); });
    m_controls.add({.id = userManual, .label = "User &manual"}, [this] { m_session.files.openManual(); });
    m_controls.add({.id = upgrade, .label = "&Upgrade"}, [this] { onUpgrade(); });
    m_controls.add({.id = mountFile, .label = "Mount device from file..."}, [this] { onMountFile(); });
    // The server's label is escaped so that an "&" in it is shown and does not become a mnemonic.
    m_controls.add(
        {.id = mountServer,
         .label = wxString::Format("Mount device from %s...", wxControl::EscapeMnemonics(m_session.server.label))},
        [this] { onMountServer(); });
    // Bound on the window and filtered by the list's id, so it can be set up before build has
    // created the list; the event travels up from the list to the window.
    m_window.Bind(
        wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { activateRow(static_cast<int>(event.GetIndex())); },
        tarselCommand::deviceList);
}

wxSizer* eTSDeviceListView::build(wxWindow* page)
{
    auto* devices = new wxBoxSizer(wxVERTICAL);
    devices->Add(headingLabel(page, "&Devices"));
    auto* deviceRow = new wxBoxSizer(wxHORIZONTAL);
    m_listCtrlDevices = new wxListCtrl(page, tarselCommand::deviceList, wxDefaultPosition, wxDefaultSize,
                                       wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_controls.addLabelTarget("&Devices", m_listCtrlDevices);
    m_listCtrlDevices->SetMinSize(wxSize(200, 120));
    // The order is relied on by setRowTexts, updateRowTexts and fitColumns, which address the
    // columns by number. The widths are repeated in fitColumns and have to agree with it.
    addColumns(m_listCtrlDevices, {{"Type", 112, wxLIST_FORMAT_LEFT},
                                   {"Rev", 36, wxLIST_FORMAT_LEFT},
                                   {"Serial number", 97, wxLIST_FORMAT_LEFT},
                                   {"Firmware", 62, wxLIST_FORMAT_LEFT},
                                   {"Bootloader", 1, wxLIST_FORMAT_LEFT},
                                   {"Comment", 100, wxLIST_FORMAT_LEFT},
                                   {"Info", 258, wxLIST_FORMAT_LEFT}});
    m_imageList = std::make_unique<wxImageList>(16, 16, true);
    m_imageList->Add(theIconLibrary->getBitmap("tsl_active"));
    // SetImageList leaves the ownership with the caller, unlike AssignImageList, so m_imageList
    // has to last as long as the list uses it.
    m_listCtrlDevices->SetImageList(m_imageList.get(), wxIMAGE_LIST_SMALL);
    deviceRow->Add(m_listCtrlDevices, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const auto button = [&](wxButton*& member, int id, bool below) {
        member = m_controls.button(page, id);
        // The designed width is the least: a larger font needs the label's own width.
        constexpr int buttonWidth = 88;
        // A label that needs 104 pixels gets 104, and one that needs 60 gets 88.
        member->SetMinSize(wxSize(std::max(buttonWidth, member->GetBestSize().x), -1));
        buttons->Add(member, 0, wxEXPAND | (below ? wxBOTTOM : 0), 5);
    };
    button(m_buttonRefresh, tarselCommand::refresh, true);
    buttons->AddSpacer(10);
    button(m_buttonSetComment, tarselCommand::setComment, true);
    button(m_buttonUserManual, tarselCommand::userManual, true);
    button(m_buttonUpgrade, tarselCommand::upgrade, false);
    buttons->AddSpacer(10);
    button(m_buttonMore, tarselCommand::more, true);
    deviceRow->Add(buttons, 0, wxLEFT, 5);
    devices->Add(deviceRow, 1, wxEXPAND);
    return devices;
}

void eTSDeviceListView::disableRefresh()
{
    m_buttonRefresh->Disable();
}

bool eTSDeviceListView::deviceChosen() const
{
    // The button's state doubles as the record of the choice: applyActivation enables it only for
    // a small device that was activated. Another rule for enabling the button would change this
    // answer too.
    return m_buttonSetComment->IsEnabled();
}

// Inserts a new row and never overwrites one, so it is called in ascending order on a list that
// was just emptied. The row has to lie within the devices and keypads together.
void eTSDeviceListView::setRowTexts(size_t row)
{
    const long item = static_cast<long>(row);
    if (row < m_session.devices.size())
    {
        const eTSDevice& device = *m_session.devices[row];
        // No image yet: applyActivation puts the icon on the active row afterwards.
        m_listCtrlDevices->InsertItem(item, device.kindName(), -1);
        const wxString texts[] = {device.revisionText(),   device.serialText(), device.versionText(),
                                  device.bootloaderText(), device.comment(),    device.statusText()};
        // The type already fills column 0, so the texts start one further on: the revision goes to
        // column 1 and the status, the sixth text, to column 6.
        for (size_t column = 0; column < std::size(texts); ++column)
            m_listCtrlDevices->SetItem(item, static_cast<int>(column + 1), texts[column]);
    }
    else
    {
        // Keypads are numbered after the devices: with 3 devices, row 4 is the keypad with index
        // 1.
        const eTSKeypad& keypad = m_session.keypads.keypads()[row - m_session.devices.size()];
        m_listCtrlDevices->InsertItem(item, keypad.describe(), -1);
        m_listCtrlDevices->SetItem(item, 1, keypad.hardwareRevision);
        m_listCtrlDevices->SetItem(item, 2, "N/A");
        m_listCtrlDevices->SetItem(item, 3, keypad.firmwareText());
        // The bootloader and comment columns stay blank for a keypad.
        m_listCtrlDevices->SetItem(item, infoColumn, keypad.spareText);
    }
    m_listCtrlDevices->SetItemData(item, item);
}

void eTSDeviceListView::updateRowTexts(size_t row)
{
    // Keypad rows are left as they are. A row of -1 from a caller becomes a huge size_t and ends
    // here as well.
    if (row >= m_session.devices.size() || static_cast<long>(row) >= m_listCtrlDevices->GetItemCount())
        return;
    const eTSDevice& device = *m_session.devices[row];
    // Only what can change while the row stays in place; the type, revision and serial number keep
    // their texts.
    const std::pair<int, wxString> texts[] = {{3, device.versionText()},
                                              {4, device.bootloaderText()},
                                              {commentColumn, device.comment()},
                                              {infoColumn, device.statusText()}};
    for (const auto& [column, text] : texts)
        m_listCtrlDevices->SetItem(static_cast<long>(row), column, text);
}

void eTSDeviceListView::fitColumns()
{
    // The designed widths; the bootloader column keeps its single pixel.
    constexpr std::array<int, 7> designed{112, 36, 97, 62, 1, 100, 258};
    constexpr int bootloaderColumn = 4;
    for (int column = 0; column < static_cast<int>(designed.size()); ++column)
    {
        if (column == bootloaderColumn)
            continue;
        std::vector<wxString> texts;
        for (long row = 0; row < m_listCtrlDevices->GetItemCount(); ++row)
            texts.push_back(m_listCtrlDevices->GetItemText(row, column));
        // Only the first column holds the icon of the active row, so only there is room for an
        // image added to the text.
        fitColumn(m_listCtrlDevices, column, designed[static_cast<size_t>(column)], texts, column == 0 ? imageRoom : 0);
    }
}

void eTSDeviceListView::listRows()
{
    // This also drops the selection and the icons, which the callers restore afterwards.
    m_listCtrlDevices->DeleteAllItems();
    for (size_t row = 0; row < m_session.rowCount(); ++row)
        setRowTexts(row);
}

void eTSDeviceListView::fill()
{
    m_variables.clear();
    listRows();
    const eTSActivation activation = m_session.activation.currentActivation();
    // A negative selectedDevice means that no row is active. The selection went with the old rows
    // and is set again here.
    if (m_session.selectedDevice >= 0)
        m_listCtrlDevices->SetItemState(m_session.selectedDevice, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    applyActivation(activation);
}

void eTSDeviceListView::showActiveRowInfo()
{
    // A selected row without a current device is taken for a keypad, so the session must have a
    // current keypad in that case.
    if (m_session.selectedDevice >= 0)
        m_listCtrlDevices->SetItem(m_session.selectedDevice, infoColumn,
                                   m_session.currentDevice() ? m_session.currentDevice()->statusText()
                                                             : m_session.currentKeypad()->spareText);
    fitColumns();
}

void eTSDeviceListView::applyActivation(const eTSActivation& activation)
{
    // Image 0 marks the active row and -1 removes the icon from the others. With no active row
    // nothing matches, and every icon goes.
    for (long row = 0; row < m_listCtrlDevices->GetItemCount(); ++row)
        m_listCtrlDevices->SetItemImage(row, row == m_session.selectedDevice ? 0 : -1);
    if (const eTSDevice* device = m_session.currentDevice())
        m_listCtrlDevices->SetItem(m_session.selectedDevice, infoColumn, device->statusText());
    // The manual and the comment need a small device, while the upgrade depends on its own flag
    // and can be offered without one. A failed activation disables all three.
    const bool small = activation.ok && activation.smallDevice;
    m_buttonUserManual->Enable(small);
    m_buttonSetComment->Enable(small);
    m_buttonUpgrade->Enable(activation.ok && activation.canUpgrade);
    fitColumns();
    m_variables.showActivation(activation);
}

void eTSDeviceListView::activateRow(int row)
{
    const eTSActivation activation = m_session.activation.activateRow(row);
    // The device was read again, and may have been given firmware on the way.
    updateRowTexts(static_cast<size_t>(row));
    // Comes after the row's new texts, because it fits the columns to whatever the list holds at
    // that point.
    applyActivation(activation);
    m_titlesChanged();
}

void eTSDeviceListView::onRefresh()
{
    // Cleared ahead of the refresh as well as in fill, so that values of the previous device are
    // gone before the devices are read again.
    m_variables.clear();
    m_session.activation.refresh();
    fill();
    m_titlesChanged();
}

void eTSDeviceListView::onSetComment()
{
    // False means there is nothing new to show. After a success the current device is used without
    // a check, since it is the one whose comment was edited.
    if (!m_session.variables.editComment())
        return;
    m_listCtrlDevices->SetItem(m_session.selectedDevice, commentColumn, m_session.currentDevice()->comment());
    fitColumns();
    m_titlesChanged();
}

void eTSDeviceListView::onUpgrade()
{
    // Without a result nothing is redrawn. A failed upgrade can still return an activation, with
    // the reason in `failure`.
    const std::optional<eTSActivation> activation = m_session.upgrade.upgradeCurrentDevice();
    if (!activation)
        return;
    // The grid was cleared when the device went to its bootloader; show what the device holds now.
    listRows();
    applyActivation(*activation);
    // Told after the redraw, so the window behind the message already shows the state that the
    // device was left in.
    if (!activation->failure.empty())
        showMessageBox(activation->failure, wxOK | wxICON_ERROR);
    // The button that started the upgrade was disabled while the device was in its bootloader, which took the
    // keyboard from the window.
    if (wxWindow* focus = wxWindow::FindFocus(); !focus || focus == &m_window)
        m_listCtrlDevices->SetFocus();
}

void eTSDeviceListView::onMountFile()
{
    if (const std::optional<wxString> path = thePrompter->askFileToOpen(
            {"Open project file", "Project file (*.tsl-*)|*.tsl-*", smallDeviceProjectFolder()}))
        mountDeviceFile(*path);
}

void eTSDeviceListView::onMountServer()
{
    if (const wxString path = runFileBrowserWizard(&m_window, m_session.server); !path.empty())
        mountDeviceFile(path);
}

// Both ways of mounting end here, with a local file in either case: the server's wizard has stored
// its download before it returns the path.
void eTSDeviceListView::mountDeviceFile(const wxString& path)
{
    const std::optional<eTSActivation> activation = m_session.activation.mountProject(path);
    if (!activation)
        return;
    // Read after mountProject, which may have moved the selection. All rows are then listed anew,
    // because one more device shifts the keypads: with 2 devices, the first keypad moves from row
    // 2 to row 3.
    const int row = m_session.selectedDevice;
    listRows();
    selectListItem(m_listCtrlDevices, row, true);
    applyActivation(*activation);
}

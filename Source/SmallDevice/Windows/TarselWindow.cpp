#include "SmallDevice/Windows/TarselWindow.h"

#include "SmallDevice/Windows/FileBrowserWizard.h"
#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselDialogs.h"
#include "SmallDevice/Windows/UpgradeWizard.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Core/Communication.h"
#include "Platform/Desktop.h"
#include "SmallDevice/Mode.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Properties/PropertyRows.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

#include <chrono>

using namespace SmallDevice;
using namespace tarselView;

namespace
{

constexpr int timerMs = eTSDeviceSession::tickMs;
constexpr int clientWidth = 1240;
constexpr int clientHeight = 700;

uint64_t steadyMicroseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
} // namespace

void eTarselTimer::Notify()
{
    m_window.onTimerTick();
}

eTarselWindow::eTarselWindow(eTarselSession& mode, const wxString& versionText)
    : wxDialog(nullptr, wxID_ANY, theAppTitle, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                   wxTAB_TRAVERSAL | wxCLIP_CHILDREN,
               "dialog"),
      m_mode(mode), m_adapter(*theCommManager),
      m_session(mode.port(), m_adapter, systemSmallDeviceClock(), *theSettingsStore, steadyMicroseconds),
      m_versionText(versionText)
{
    eTSDevice::developerMode = mode.options().developer;
    m_session.upgrade.chooseFirmware = [this](const eTSDevice& device) {
        const bool packaged =
            device.descriptor() && (device.descriptor()->architecture() & packagedArchitectureBit) != 0;
        return runUpgradeWizard(this, device.kindName(), device.webFolder(), device.webLabel(), packaged);
    };
    setWindowIcon(this);
    createFolders(smallDeviceProjectFolder());
    m_timer = new eTarselTimer(*this);
    SetMinSize(withinWorkArea(wxSize(960, 600)));
    addCommands();
    buildControls();
    m_session.trace.transmitList.load();
    m_listCtrlTransmit->refreshRows();
    updateTransmitTools();
    Bind(wxEVT_CLOSE_WINDOW, &eTarselWindow::onClose, this);
    Bind(wxEVT_CHAR_HOOK, &eTarselWindow::onCharHook, this);
    bindDialogHelp(this, eHelpTopic::smallDevices);
}

eTarselWindow::~eTarselWindow()
{
    m_timer->Stop();
    delete m_timer;
    m_propertyGrid->clear();
    delete m_imageList;
}

void eTarselWindow::buildControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    // Where the screen holds the designed window, the frames' panel stands beside the devices. On a smaller one,
    // such as 1920 x 1080 at twice the scale, the devices and the frames take a page each, so that each list shows all
    // its columns.
    const bool roomy = getWorkAreaLimit().x >= static_cast<int>(clientWidth * uiScaleX);
    m_pages = roomy ? nullptr : new wxNotebook(this, wxID_ANY);
    wxWindow* devicesPage = m_pages ? new wxPanel(m_pages) : static_cast<wxWindow*>(this);
    wxWindow* framesPage = m_pages ? new wxPanel(m_pages) : static_cast<wxWindow*>(this);

    wxSizer* left = buildDevicesPanel(devicesPage);
    if (!m_pages)
    {
        upper->Add(left, 137, wxEXPAND);
        upper->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    }
    wxSizer* right = buildFramesPanel(framesPage);
    if (m_pages)
    {
        devicesPage->SetSizer(left);
        framesPage->SetSizer(right);
        m_pages->AddPage(devicesPage, "Devices");
        m_pages->AddPage(framesPage, "Frames");
        upper->Add(m_pages, 1, wxEXPAND);
    }
    else
        upper->Add(right, 82, wxEXPAND);
    top->Add(upper, 10, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_staticTextBitRate = new wxStaticText(this, wxID_ANY, "Bit rate: 500 kbps");
    bottom->Add(m_staticTextBitRate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_buttonSetBitRate = commandButton(this, tarselCommand::setBitRate);
    bottom->Add(m_buttonSetBitRate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->AddSpacer(100);
    m_staticTextStatus = new wxStaticText(this, wxID_ANY, "Status: OK");
    m_staticTextStatus->SetMinSize(wxSize(270, -1));
    bottom->Add(m_staticTextStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);

    Bind(wxEVT_MENU, &eTarselWindow::onTool, this, tarselCommand::firstTool, tarselCommand::lastTool);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &eTarselWindow::onDeviceActivated, this, tarselCommand::deviceList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &eTarselWindow::onTransmitActivated, this, tarselCommand::transmitList);
    m_listCtrlTransmit->Bind(wxEVT_KEY_DOWN, &eTarselWindow::onTransmitKey, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &eTarselWindow::onTransmitSelection, this, tarselCommand::transmitList);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &eTarselWindow::onTransmitSelection, this, tarselCommand::transmitList);
    // Space toggles frames in the transmit list; it must not also activate the row.
    m_listCtrlTransmit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_SPACE)
            event.Skip();
    });
}

wxSizer* eTarselWindow::buildDevicesPanel(wxWindow* devicesPage)
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    // Devices.
    auto* devices = new wxBoxSizer(wxVERTICAL);
    devices->Add(headingLabel(devicesPage, "&Devices"));
    auto* deviceRow = new wxBoxSizer(wxHORIZONTAL);
    m_listCtrlDevices = new wxListCtrl(devicesPage, tarselCommand::deviceList, wxDefaultPosition, wxDefaultSize,
                                       wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    addLabelTarget("&Devices", m_listCtrlDevices);
    m_listCtrlDevices->SetMinSize(wxSize(200, 120));
    addColumns(m_listCtrlDevices, {{"Type", 112, wxLIST_FORMAT_LEFT},
                                   {"Rev", 36, wxLIST_FORMAT_LEFT},
                                   {"Serial number", 97, wxLIST_FORMAT_LEFT},
                                   {"Firmware", 62, wxLIST_FORMAT_LEFT},
                                   {"Bootloader", 1, wxLIST_FORMAT_LEFT},
                                   {"Comment", 100, wxLIST_FORMAT_LEFT},
                                   {"Info", 258, wxLIST_FORMAT_LEFT}});
    m_imageList = new wxImageList(16, 16, true);
    m_imageList->Add(theIconLibrary->getBitmap("tsl_active"));
    m_listCtrlDevices->SetImageList(m_imageList, wxIMAGE_LIST_SMALL);
    deviceRow->Add(m_listCtrlDevices, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const auto button = [&](wxButton*& member, int id, bool below) {
        member = commandButton(devicesPage, id);
        // The designed width is the least: a larger font needs the label's own width.
        constexpr int buttonWidth = 88;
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
    left->Add(devices, 1, wxEXPAND | wxALL, 5);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_propertyGrid = new eTSPropertyGrid(devicesPage, this);
    m_toolBarProject = commandToolBar(
        devicesPage, {tarselCommand::loadProject, tarselCommand::saveProject, tarselCommand::restoreDefaults});
    auto* properties = section(m_propertyGrid, "&Properties", m_toolBarProject);
    m_buttonTools = commandButton(devicesPage, tarselCommand::tools);
    properties->Add(m_buttonTools, 0, wxTOP, 5);
    middle->Add(properties, 71, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_listCtrlLog = new eChannelListCtrl(devicesPage, m_session.channels);
    m_listCtrlLog->SetMinSize(wxSize(100, -1));
    addColumns(
        m_listCtrlLog,
        {{"Name", 140, wxLIST_FORMAT_LEFT}, {"Value", 90, wxLIST_FORMAT_RIGHT}, {"Unit", 60, wxLIST_FORMAT_LEFT}});
    middle->Add(section(m_listCtrlLog, "C&hannels", nullptr), 65, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    left->Add(middle, 5, wxEXPAND);
    return left;
}

wxSizer* eTarselWindow::buildFramesPanel(wxWindow* framesPage)
{
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_listCtrlFrames = new eTSHistogramListCtrl(framesPage, tarselCommand::framesList, m_session.trace.frames.frames(),
                                                false, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The frames' columns are short and few: the panel grows to show them all.
    const auto frameListWidth = [](const eTSHistogramListCtrl* list) {
        constexpr int leastListWidth = 380;
        return wxSize(std::max(leastListWidth, list->wholeWidth()), -1);
    };
    m_listCtrlFrames->SetMinSize(frameListWidth(m_listCtrlFrames));
    right->Add(section(m_listCtrlFrames, "All &frames", nullptr), 5, wxEXPAND | wxALL, 5);
    auto* traceButtons = new wxBoxSizer(wxHORIZONTAL);
    traceButtons->AddStretchSpacer();
    m_buttonClearTrace = commandButton(framesPage, tarselCommand::clearTrace);
    m_buttonSaveTrace = commandButton(framesPage, tarselCommand::saveTrace);
    traceButtons->Add(m_buttonClearTrace, 0, wxRIGHT | wxBOTTOM, 5);
    traceButtons->Add(m_buttonSaveTrace, 0, wxBOTTOM | wxRIGHT, 5);
    right->Add(traceButtons, 0, wxEXPAND);
    m_toolBarTransmit =
        commandToolBar(framesPage, {tarselCommand::startFrames, tarselCommand::pauseFrames, tarselCommand::addFrame,
                                    tarselCommand::deleteFrames, tarselCommand::editFrame});
    m_listCtrlTransmit =
        new eTSHistogramListCtrl(framesPage, tarselCommand::transmitList, m_session.trace.transmitList.frames(), true,
                                 wxLC_HRULES | wxLC_VRULES);
    m_listCtrlTransmit->SetMinSize(frameListWidth(m_listCtrlTransmit));
    right->Add(section(m_listCtrlTransmit, "&Transmit", m_toolBarTransmit), 2, wxEXPAND | wxALL, 5);
    return right;
}

wxSizer* eTarselWindow::section(wxWindow* control, const char* caption, wxToolBar* bar)
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* label = headingLabel(control->GetParent(), caption);
    label->MoveBeforeInTabOrder(control);
    addLabelTarget(caption, control);
    if (bar)
    {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(label, 1, wxALIGN_BOTTOM | wxRIGHT, 10);
        line->Add(bar, 0, wxEXPAND | wxALL, 2);
        box->Add(line, 0, wxEXPAND);
    }
    else
        box->Add(label);
    box->Add(control, 100, wxEXPAND);
    return box;
}

bool eTarselWindow::build(bool autodetect, bool offline, int rateIndex)
{
    const bool result = m_session.activation.build(autodetect, offline, rateIndex);
    if (offline)
    {
        m_buttonSetBitRate->Disable();
        m_buttonRefresh->Disable();
        m_staticTextStatus->SetLabel("Status: Offline");
        m_timer->Stop();
    }
    else if (m_mode.adapterOpen())
        m_timer->Start(timerMs);
    fillDeviceList();
    updateTitles();
    return result;
}

void eTarselWindow::setSplitter()
{
    // The toolkit sizes a page only once it is shown; until then its lists and the grid would have the least room,
    // too little for their scroll bars, and the grid's splitter would be pressed to its left edge.
    for (size_t page = 0; m_pages && page < m_pages->GetPageCount(); ++page)
    {
        m_pages->GetPage(page)->SetSize(m_pages->GetClientSize());
        m_pages->GetPage(page)->Layout();
    }
    fitNameColumn();
}

void eTarselWindow::fitNameColumn()
{
    // The designed width is the least; a longer name widens the column so that it is read whole, while the values
    // keep a third of the grid.
    constexpr int designedNameWidth = 130;
    int fitted = designedNameWidth;
    if (m_propertyGrid->GetRoot()->GetChildCount() > 0)
    {
        m_propertyGrid->SetSplitterLeft(true);
        fitted = std::max(fitted, m_propertyGrid->GetSplitterPosition());
    }
    const int widest = m_propertyGrid->GetClientSize().x * 2 / 3;
    m_propertyGrid->SetSplitterPosition(std::max(designedNameWidth, std::min(fitted, widest)));
}

void eTarselWindow::updateTitles()
{
    SetTitle(m_session.rate.windowTitle());
    if (m_staticTextBitRate->GetLabel() != m_session.rate.bitRateText())
    {
        m_staticTextBitRate->SetLabel(m_session.rate.bitRateText());
        Layout();
    }
}

void eTarselWindow::setDeviceRowTexts(size_t row)
{
    if (row < m_session.devices.size())
    {
        const eTSDevice& device = *m_session.devices[row];
        m_listCtrlDevices->InsertItem(static_cast<long>(row), device.kindName(), -1);
        const wxString texts[] = {device.revisionText(),   device.serialText(), device.versionText(),
                                  device.bootloaderText(), device.comment(),    device.statusText()};
        for (size_t column = 0; column < std::size(texts); ++column)
            m_listCtrlDevices->SetItem(static_cast<long>(row), static_cast<int>(column + 1), texts[column]);
    }
    else
    {
        const eTSKeypad& keypad = m_session.keypads.keypads()[row - m_session.devices.size()];
        m_listCtrlDevices->InsertItem(static_cast<long>(row), keypad.describe(), -1);
        m_listCtrlDevices->SetItem(static_cast<long>(row), 1, keypad.hardwareRevision);
        m_listCtrlDevices->SetItem(static_cast<long>(row), 2, "N/A");
        m_listCtrlDevices->SetItem(static_cast<long>(row), 3, keypad.firmwareText());
        m_listCtrlDevices->SetItem(static_cast<long>(row), 6, keypad.spareText);
    }
    m_listCtrlDevices->SetItemData(static_cast<long>(row), static_cast<long>(row));
}

void eTarselWindow::updateDeviceRowTexts(size_t row)
{
    if (row >= m_session.devices.size() || static_cast<long>(row) >= m_listCtrlDevices->GetItemCount())
        return;
    const eTSDevice& device = *m_session.devices[row];
    const std::pair<int, wxString> texts[] = {
        {3, device.versionText()}, {4, device.bootloaderText()}, {5, device.comment()}, {6, device.statusText()}};
    for (const auto& [column, text] : texts)
        m_listCtrlDevices->SetItem(static_cast<long>(row), column, text);
}

void eTarselWindow::fitDeviceColumns()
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
        fitColumn(m_listCtrlDevices, column, designed[static_cast<size_t>(column)], texts, column == 0 ? imageRoom : 0);
    }
}

void eTarselWindow::fillDeviceList()
{
    m_propertyGrid->clear();
    m_propertyItems.clear();
    m_listCtrlDevices->DeleteAllItems();
    for (size_t row = 0; row < m_session.rowCount(); ++row)
        setDeviceRowTexts(row);
    const eTSActivation activation = m_session.activation.currentActivation();
    if (m_session.selectedDevice >= 0)
        m_listCtrlDevices->SetItemState(m_session.selectedDevice, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    applyActivation(activation);
}

void eTarselWindow::applyActivation(const eTSActivation& activation)
{
    for (long row = 0; row < m_listCtrlDevices->GetItemCount(); ++row)
        m_listCtrlDevices->SetItemImage(row, row == m_session.selectedDevice ? 0 : -1);
    if (const eTSDevice* device = m_session.currentDevice())
        m_listCtrlDevices->SetItem(m_session.selectedDevice, 6, device->statusText());
    const bool small = activation.ok && activation.smallDevice;
    m_buttonUserManual->Enable(small);
    m_buttonSetComment->Enable(small);
    m_buttonUpgrade->Enable(activation.ok && activation.canUpgrade);
    m_buttonTools->Enable(activation.ok && activation.hasTools);
    fitDeviceColumns();
    enableProjectTools(activation.ok && activation.ready, activation.smallDevice);
    buildVariablesGrid();
    refreshChannels();
}

void eTarselWindow::enableProjectTools(bool usable, bool smallDevice)
{
    m_toolBarProject->EnableTool(wxID_RESET, usable);
    m_toolBarProject->EnableTool(wxID_OPEN, usable && smallDevice);
    m_toolBarProject->EnableTool(wxID_SAVE, usable && smallDevice);
    m_toolBarProject->Realize();
}

void eTarselWindow::buildVariablesGrid()
{
    // The grid draws each row as it is added, and again for each of its attributes: it is drawn once at the end.
    const wxWindowUpdateLocker frozen{m_propertyGrid};
    m_propertyGrid->clear();
    m_propertyItems.clear();
    m_shownValid.clear();
    std::vector<eTSVariableRow>& rows = m_session.variableRows.rows();
    m_wideValues.assign(rows.size(), 0);
    m_flagValues.assign(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        eTSVariableRow& row = rows[i];
        auto item = std::make_unique<ePropertyItem>();
        switch (row.kind)
        {
        case eTSRowKind::none: break;
        case eTSRowKind::category: m_propertyGrid->addCategory(row.label); break;
        case eTSRowKind::integer:
            if (row.minimum >= INT32_MIN && row.maximum <= INT32_MAX && row.minimum <= row.maximum)
                item->initInt(row.label, &row.raw, static_cast<int>(row.minimum), static_cast<int>(row.maximum), 1,
                              m_session.currentKeypad() != nullptr);
            else
            {
                m_wideValues[i] = static_cast<double>(static_cast<uint32_t>(row.raw));
                item->initDouble(row.label, &m_wideValues[i], static_cast<double>(row.minimum),
                                 static_cast<double>(row.maximum), 1, 0);
            }
            break;
        case eTSRowKind::number:
            item->initFloat(row.label, &row.scaled, row.scaledMinimum, row.scaledMaximum, row.step,
                            static_cast<uint8_t>(row.decimals), true);
            break;
        case eTSRowKind::canId: item->initCanId(row.label, &row.raw, (row.raw & eCanFrame::extendedFlag) != 0); break;
        case eTSRowKind::check:
            m_flagValues[i] = row.raw != 0;
            item->initBool(row.label, &m_flagValues[i]);
            break;
        case eTSRowKind::choice:
        {
            std::vector<ePropertyChoice> choices;
            for (const eTSChoice& choice : row.choices)
                choices.push_back({choice.label, choice.value});
            item->initEnum(row.label, std::move(choices), &row.raw);
            break;
        }
        }
        if (item->kind != ePropertyKind::none)
        {
            item->units = row.units;
            m_propertyGrid->addItem(item.get());
        }
        m_propertyItems.push_back(std::move(item));
    }
    fitNameColumn();
    syncGrid();
}

void eTarselWindow::syncGrid()
{
    const std::vector<eTSVariableRow>& rows = m_session.variableRows.rows();
    m_shownValid.resize(m_propertyItems.size());
    for (size_t i = 0; i < m_propertyItems.size() && i < rows.size(); ++i)
    {
        ePropertyItem& item = *m_propertyItems[i];
        if (!item.row)
            continue;
        // The rows may have gone back to what the device holds; the values that the grid edits follow them.
        if (rows[i].kind == eTSRowKind::check)
            m_flagValues[i] = rows[i].raw != 0;
        else if (item.kind == ePropertyKind::doubleNumber && rows[i].kind == eTSRowKind::integer)
            m_wideValues[i] = static_cast<double>(static_cast<uint32_t>(rows[i].raw));
        if (item.row->IsVisible() != rows[i].shown)
            m_propertyGrid->HideProperty(item.row, !rows[i].shown);
        // Only the rows that change are drawn again: each row that the grid redraws costs milliseconds.
        bool changed = false;
        if (m_shownValid[i] != rows[i].valid)
        {
            // An invalid value is marked pink with black text in both themes, so that it stands out from every
            // valid row, which keeps the theme's colours.
            if (rows[i].valid)
            {
                item.row->SetBackgroundColour(m_propertyGrid->GetCellBackgroundColour());
                item.row->SetTextColour(m_propertyGrid->GetCellTextColour());
            }
            else
            {
                item.row->SetBackgroundColour(wxColour(255, 176, 176));
                item.row->SetTextColour(wxColour(0, 0, 0));
            }
            m_shownValid[i] = rows[i].valid;
            changed = true;
        }
        const wxString shown = item.row->GetValueAsString();
        loadPropertyRow(item);
        if (changed || item.row->GetValueAsString() != shown)
            m_propertyGrid->RefreshProperty(item.row);
    }
}

void eTarselWindow::refreshChannels()
{
    m_listCtrlLog->SetItemCount(static_cast<long>(m_session.channels.rows().size()));
    fitChannelColumns();
    m_listCtrlLog->Refresh(false);
}

void eTarselWindow::fitChannelColumns()
{
    // The designed widths are the least; a header row's name is bold, and measured so.
    constexpr int nameWidth = 140, unitWidth = 60;
    std::vector<wxString> names, units;
    int boldExtra = 0;
    const wxFont bold = m_listCtrlLog->GetFont().Bold();
    for (const eTSChannelRow& row : m_session.channels.rows())
    {
        names.push_back(row.name);
        units.push_back(row.unit);
        if (row.header)
        {
            int boldWidth = 0, height = 0;
            m_listCtrlLog->GetTextExtent(row.name, &boldWidth, &height, nullptr, nullptr, &bold);
            boldExtra = std::max(boldExtra, boldWidth - m_listCtrlLog->GetTextExtent(row.name).x);
        }
    }
    fitColumn(m_listCtrlLog, 0, nameWidth, names, boldExtra);
    fitColumn(m_listCtrlLog, 2, unitWidth, units);
}

void eTarselWindow::onPropertyChanged(ePropertyItem* item)
{
    const auto found = std::find_if(m_propertyItems.begin(), m_propertyItems.end(),
                                    [&](const auto& owned) { return owned.get() == item; });
    if (found == m_propertyItems.end())
        return;
    const size_t index = static_cast<size_t>(found - m_propertyItems.begin());
    eTSVariableRow& row = m_session.variableRows.rows()[index];
    if (row.kind == eTSRowKind::check)
        row.raw = m_flagValues[index] ? 1 : 0;
    else if (item->kind == ePropertyKind::doubleNumber && row.kind == eTSRowKind::integer)
        row.raw = static_cast<int32_t>(static_cast<uint32_t>(m_wideValues[index]));
    const bool bank = row.entry.semanticKind() == bankSelectorSemantic;
    m_session.variables.onPropertyChanged(index);
    if (m_session.selectedDevice >= 0)
        m_listCtrlDevices->SetItem(m_session.selectedDevice, 6,
                                   m_session.currentDevice() ? m_session.currentDevice()->statusText()
                                                             : m_session.currentKeypad()->spareText);
    fitDeviceColumns();
    syncGrid();
    if (bank)
        refreshChannels();
    else
        refreshRowsInView(*m_listCtrlLog);
}

void eTarselWindow::onTimerTick()
{
    syncTransmitSelection();
    const eTSDeviceSession::eTickResult result = m_session.tick();
    if (result.transmitChanged)
        m_listCtrlTransmit->refreshRows();
    // What was sent is entered in the all-frames list too.
    if (result.receivedChanged || result.transmitChanged)
        m_listCtrlFrames->refreshRows();
    if (result.channelsChanged)
        refreshRowsInView(*m_listCtrlLog);
    if (!result.status.empty())
    {
        m_staticTextStatus->SetLabel(result.status);
        Layout();
    }
}

void eTarselWindow::activateRow(int row)
{
    const eTSActivation activation = m_session.activation.activateRow(row);
    // The device was read again, and may have been given firmware on the way.
    updateDeviceRowTexts(static_cast<size_t>(row));
    applyActivation(activation);
    updateTitles();
}

void eTarselWindow::onDeviceActivated(wxListEvent& event)
{
    activateRow(static_cast<int>(event.GetIndex()));
}

void eTarselWindow::syncTransmitSelection()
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

void eTarselWindow::updateTransmitTools()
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

void eTarselWindow::onTransmitSelection(wxListEvent&)
{
    syncTransmitSelection();
    updateTransmitTools();
}

void eTarselWindow::newTransmitFrame(int copyIndex)
{
    const std::optional<eTSCanFrame> frame = m_session.trace.transmitList.draft(copyIndex);
    if (!frame)
    {
        showMessageBox(wxString::Format("Too many frames to transmit (max %i).", eTSTransmitList::maxTransmitFrames),
                       wxOK | wxICON_WARNING);
        return;
    }
    eTSFrameToTransmitDialog dialog(this, *frame);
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

void eTarselWindow::editTransmitFrame(size_t index)
{
    if (index >= m_session.trace.transmitList.frames().size())
        return newTransmitFrame(-1);
    eTSFrameToTransmitDialog dialog(this, m_session.trace.transmitList.frames()[index]);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const size_t at = m_session.trace.transmitList.replace(index, dialog.frame());
    m_listCtrlTransmit->refreshRows();
    m_listCtrlTransmit->SetItemState(static_cast<long>(at), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    updateTransmitTools();
}

void eTarselWindow::deleteSelectedTransmitFrames()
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

void eTarselWindow::onTransmitActivated(wxListEvent& event)
{
    editTransmitFrame(static_cast<size_t>(event.GetIndex()));
}

std::span<const eTarselWindow::eTransmitKey> eTarselWindow::transmitKeys()
{
    static constexpr eTransmitKey keys[] = {
        {{WXK_INSERT}, "Add", &eTarselWindow::addTransmitFrame},
        {{'A', false, true}, "Add", &eTarselWindow::addTransmitFrame},
        {{'A', true}, "Select all", &eTarselWindow::selectAllTransmitFrames},
        {{'D', true}, "Duplicate", &eTarselWindow::duplicateTransmitFrame},
        {{WXK_SPACE}, "Start or pause", &eTarselWindow::toggleTransmitFrames},
        {{WXK_DELETE}, "Delete", &eTarselWindow::deleteSelectedTransmitFrames},
    };
    return keys;
}

// The list hands its key-down events to the list control before it acts on them itself.
void eTarselWindow::onTransmitKey(wxKeyEvent& event)
{
    syncTransmitSelection();
    if (!runFixedKey(transmitKeys(), event, *this))
        event.Skip();
    updateTransmitTools();
}

void eTarselWindow::addTransmitFrame()
{
    newTransmitFrame(-1);
}

void eTarselWindow::selectAllTransmitFrames()
{
    for (long row = 0; row < m_listCtrlTransmit->GetItemCount(); ++row)
        m_listCtrlTransmit->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    syncTransmitSelection();
}

void eTarselWindow::duplicateTransmitFrame()
{
    newTransmitFrame(static_cast<int>(m_listCtrlTransmit->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
}

void eTarselWindow::toggleTransmitFrames()
{
    if (m_session.trace.transmitList.toggle())
    {
        m_listCtrlTransmit->refreshRows();
        m_listCtrlFrames->refreshRows();
    }
}

void eTarselWindow::onTransmitTool(int id)
{
    syncTransmitSelection();
    switch (id)
    {
    case wxID_ADD: newTransmitFrame(-1); break;
    case wxID_DELETE: deleteSelectedTransmitFrames(); break;
    case wxID_EDIT:
        editTransmitFrame(
            static_cast<size_t>(m_listCtrlTransmit->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        break;
    case tarselCommand::startFrames: m_session.trace.transmitList.start(); break;
    case tarselCommand::pauseFrames: m_session.trace.transmitList.pause(); break;
    default: break;
    }
    m_listCtrlTransmit->refreshRows();
    m_listCtrlFrames->refreshRows();
    updateTransmitTools();
}

void eTarselWindow::addLabelTarget(const wxString& label, wxWindow* control)
{
    const int at = label.Find('&');
    if (at != wxNOT_FOUND && static_cast<size_t>(at) + 1 < label.length())
        m_labelTargets.emplace_back(wxToupper(label[static_cast<size_t>(at) + 1]), control);
}

void eTarselWindow::onCharHook(wxKeyEvent& event)
{
    if (event.GetModifiers() == wxMOD_ALT)
        for (const auto& [letter, control] : m_labelTargets)
        {
            if (wxToupper(event.GetKeyCode()) != letter || !control->IsEnabled())
                continue;
            // A section on the page not shown brings its page forward.
            for (size_t page = 0; m_pages && page < m_pages->GetPageCount(); ++page)
                if (m_pages->GetPage(page)->IsDescendant(control) && m_pages->GetSelection() != static_cast<int>(page))
                    m_pages->SetSelection(page);
            if (control->IsShownOnScreen())
            {
                control->SetFocus();
                return;
            }
        }
    event.Skip();
}

void eTarselWindow::onClose(wxCloseEvent&)
{
    m_timer->Stop();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

int runTarselWindow(eTarselSession& mode)
{
    mode.releaseAtEnd = false; // The window releases the device that it addressed, once.
    const wxString versionText = wxString::Format("%i.%i", 2, 0);
    const wxString title = wxString(theAppTitle) + " v" + versionText + "            (c) Halvorn";
    eTSSpeedDialog speed(nullptr, title);
    for (;;)
    {
        if (speed.ShowModal() != wxID_OK)
            return 0;
        auto* window = new eTarselWindow(mode, versionText);
        const bool autodetect = speed.isAuto();
        const bool offline = speed.isOffline();
        const bool ok = window->build(autodetect, offline, speed.getSelectedIndex());
        if (!offline && !mode.adapterOpen())
        {
            window->Destroy();
            return 0;
        }
        if (autodetect && !ok)
        {
            speed.showAutodetectionFailed();
            window->Destroy();
            continue;
        }
        window->SetClientSize(wxSize(clientWidth, clientHeight));
        scaleDialogLayout(window); // Within the screen's work area, centred.
        window->Layout();
        window->setSplitter();
        window->ShowModal();
        window->session().activation.unfinalize();
        window->Destroy();
        return 0;
    }
}

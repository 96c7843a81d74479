#include "SmallDevice/Windows/TarselWindow.h"

#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselDialogs.h"
#include "SmallDevice/Windows/UpgradeWizard.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Core/Communication.h"
#include "SmallDevice/Mode.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <chrono>

using namespace SmallDevice;

namespace
{

constexpr int timerMs = eTSDeviceSession::tickMs;
constexpr int clientWidth = 1240;
constexpr int clientHeight = 700;
// The entries of "More...", in order.
constexpr int moreEntries[] = {
    tarselCommand::loadProject,    tarselCommand::saveProject,    tarselCommand::restoreDefaults,
    eTSCommandControls::separator, tarselCommand::mountFile,      tarselCommand::mountServer,
    eTSCommandControls::separator, tarselCommand::exportCanx,     tarselCommand::exportDbc,
    tarselCommand::exportHtml,     eTSCommandControls::separator, tarselCommand::about};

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
      m_versionText(versionText), m_devices(*this, m_session, m_controls, m_variables, [this] { updateTitles(); })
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
    m_frames.loadTransmitList();
    Bind(wxEVT_CLOSE_WINDOW, &eTarselWindow::onClose, this);
    Bind(wxEVT_CHAR_HOOK, &eTarselWindow::onCharHook, this);
    bindDialogHelp(this, eHelpTopic::smallDevices);
}

eTarselWindow::~eTarselWindow()
{
    m_timer->Stop();
    delete m_timer;
}

void eTarselWindow::addCommands()
{
    using namespace tarselCommand;
    m_devices.addCommands();
    m_variables.addCommands();
    m_frames.addCommands();
    m_controls.add({.id = more, .label = "More..."}, [this] { m_controls.popupMenu(moreEntries); });
    m_controls.add({.id = setBitRate, .label = "Set &bit rate"}, [this] { onSetBitRate(); });
    m_controls.add({.id = about, .label = "About"},
                   [this] { showMessageBox("Tarsel " + m_versionText, wxOK, wxString("About ") + theAppTitle); });
    m_controls.bindMenus();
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

    wxSizer* left = buildDevicesPage(devicesPage);
    if (!m_pages)
    {
        upper->Add(left, 137, wxEXPAND);
        upper->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    }
    wxSizer* right = m_frames.build(framesPage);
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
    top->Add(buildStatusBar(), 0, wxEXPAND);
    SetSizer(top);
}

wxSizer* eTarselWindow::buildDevicesPage(wxWindow* page)
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_devices.build(page), 1, wxEXPAND | wxALL, 5);
    left->Add(m_variables.build(page), 5, wxEXPAND);
    return left;
}

wxSizer* eTarselWindow::buildStatusBar()
{
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_staticTextBitRate = new wxStaticText(this, wxID_ANY, "Bit rate: 500 kbps");
    bottom->Add(m_staticTextBitRate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_buttonSetBitRate = m_controls.button(this, tarselCommand::setBitRate);
    bottom->Add(m_buttonSetBitRate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->AddSpacer(100);
    m_staticTextStatus = new wxStaticText(this, wxID_ANY, "Status: OK");
    m_staticTextStatus->SetMinSize(wxSize(270, -1));
    bottom->Add(m_staticTextStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return bottom;
}

bool eTarselWindow::build(bool autodetect, bool offline, int rateIndex)
{
    const bool result = m_session.activation.build(autodetect, offline, rateIndex);
    if (offline)
    {
        m_buttonSetBitRate->Disable();
        m_devices.disableRefresh();
        m_staticTextStatus->SetLabel("Status: Offline");
        m_timer->Stop();
    }
    else if (m_mode.adapterOpen())
        m_timer->Start(timerMs);
    m_devices.fill();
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
    m_variables.fitNameColumn();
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

void eTarselWindow::onTimerTick()
{
    m_frames.syncTransmitSelection();
    const eTSDeviceSession::eTickResult result = m_session.tick();
    m_frames.showTick(result);
    if (result.channelsChanged)
        m_variables.refreshChannelValues();
    if (!result.status.empty())
    {
        m_staticTextStatus->SetLabel(result.status);
        Layout();
    }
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

void eTarselWindow::onCharHook(wxKeyEvent& event)
{
    if (!m_controls.focusLabelTarget(event, m_pages))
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

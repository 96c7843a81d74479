#include "SmallDevice/Windows/DownloadDialog.h"

#include "Common/Product.h"
#include "Platform/Clock.h"
#include "Platform/Process.h"
#include "UI/wx/DialogHelpers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace
{
constexpr int gap = 10;
constexpr int textWidth = 360;

wxString kilobytes(uint64_t bytes)
{
    return wxString::FromCDouble(static_cast<double>(bytes) / 1024, 1);
}
} // namespace

eTSDownloadDialog::eTSDownloadDialog(wxWindow* parent, const wxString& name, eDownloadControl& control,
                                     const std::atomic<bool>& finished)
    : wxDialog(parent, wxID_ANY, theAppTitle, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
      m_control(control), m_finished(finished), m_timer(this)
{
    setWindowIcon(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_nameText = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics("Downloading " + name + "..."));
    m_nameText->SetMinSize(FromDIP(wxSize(textWidth, -1)));
    sizer->Add(m_nameText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(gap));
    m_gauge = new wxGauge(this, wxID_ANY, gaugeRange);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(gap));
    m_amountText = new wxStaticText(this, wxID_ANY, "Waiting for the server...");
    sizer->Add(m_amountText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(gap));
    m_cancelButton = new wxButton(this, wxID_CANCEL);
    sizer->Add(m_cancelButton, 0, wxALIGN_RIGHT | wxALL, FromDIP(gap));
    SetSizerAndFit(sizer);
    CentreOnParent();

    // Escape, the button and the close box all cancel; the dialog ends when the transfer has.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        cancel();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { refresh(); });
    m_timer.Start(refreshMs);
}

wxString eTSDownloadDialog::nameText() const
{
    return m_nameText->GetLabelText();
}

wxString eTSDownloadDialog::amountText() const
{
    return m_amountText->GetLabel();
}

int eTSDownloadDialog::gaugeValue() const
{
    return m_gauge->GetValue();
}

void eTSDownloadDialog::refresh()
{
    if (m_finished)
    {
        m_timer.Stop();
        if (IsModal())
            EndModal(wxID_OK);
        return;
    }
    if (m_control.cancelled())
        return;
    const uint64_t received = m_control.received();
    wxString amount;
    if (const std::optional<uint64_t> expected = m_control.expected())
    {
        m_gauge->SetValue(*expected == 0 ? gaugeRange : static_cast<int>(received * gaugeRange / *expected));
        amount = kilobytes(received) + " of " + kilobytes(*expected) + " kB";
    }
    else if (received > 0)
    {
        m_gauge->Pulse();
        amount = kilobytes(received) + " kB";
    }
    else
        amount = "Waiting for the server...";
    if (m_amountText->GetLabel() != amount)
        m_amountText->SetLabel(amount);
}

void eTSDownloadDialog::cancel()
{
    if (m_control.cancelled())
        return;
    m_control.cancel();
    m_amountText->SetLabel("Cancelling...");
    m_cancelButton->Disable();
}

eDownloadOutcome eTSWindowDownloadRunner::run(const wxString& name, const eTransfer& transfer)
{
    eDownloadControl control;
    std::atomic<bool> finished{false};
    std::mutex lock; // Around the end of the transfer, for `ended`.
    std::condition_variable ended;
    eDownloadOutcome outcome{eDownloadOutcome::readFailed};
    std::thread worker([&] {
        setThreadName("download");
        try
        {
            outcome = transfer(control);
        }
        catch (const std::exception&)
        {
            outcome = {eDownloadOutcome::readFailed};
        }
        std::lock_guard guard{lock};
        finished = true;
        ended.notify_all();
    });

    // A quick download shows no window and leaves the keyboard where it is: for a moment the event loop goes on with
    // everything but the user's input, which waits until the download has ended or its window shows.
    const uint64_t start = getPerfCounter();
    while (!finished && getElapsedSeconds(start) < quietSeconds)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
        std::unique_lock guard{lock};
        ended.wait_for(guard, std::chrono::milliseconds(quietStepMs), [&] { return finished.load(); });
    }
    if (!finished)
    {
        // The keyboard goes back where it was, so that Return still presses the button that started the download.
        const wxWeakRef<wxWindow> focus = wxWindow::FindFocus();
        {
            eTSDownloadDialog dialog(m_parent, name, control, finished);
            dialog.ShowModal();
        }
        if (focus && focus->IsShownOnScreen())
            focus->SetFocus();
    }
    // The dialog only ends by itself once the transfer has; anything else that ended it cancels the transfer.
    if (!finished)
        control.cancel();
    worker.join();
    return outcome;
}

// The small window that a download from the device file server shows while it runs on a thread of its own: what is
// fetched, how far it got, and a Cancel that ends it at once. The window it covers goes on answering.
#pragma once

#include "SmallDevice/Downloads.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxGauge;
class wxStaticText;

class eTSDownloadDialog : public wxDialog
{
public:
    static constexpr int gaugeRange = 1000;
    static constexpr int refreshMs = 50;

    // Ends its modal run once `finished` is set.
    eTSDownloadDialog(wxWindow* parent, const wxString& name, eDownloadControl& control,
                      const std::atomic<bool>& finished);

    // "Downloading dev_1.9.bin..."
    wxString nameText() const;
    // "12.0 of 1028.0 kB", "Waiting for the server...", "Cancelling..."
    wxString amountText() const;
    int gaugeValue() const;

private:
    void refresh();
    void cancel();

    eDownloadControl& m_control;
    const std::atomic<bool>& m_finished;
    wxStaticText* m_nameText;
    wxStaticText* m_amountText;
    wxGauge* m_gauge;
    wxButton* m_cancelButton;
    wxTimer m_timer;
};

// Runs each transfer on a thread of its own under an `eTSDownloadDialog`, which shows once the transfer has taken
// longer than a moment.
class eTSWindowDownloadRunner : public eIDownloadRunner
{
public:
    static constexpr double quietSeconds = 0.25;
    static constexpr int quietStepMs = 10;

    explicit eTSWindowDownloadRunner(wxWindow* parent) : m_parent(parent) {}

    eDownloadOutcome run(const wxString& name, const eTransfer& transfer) override;

private:
    wxWindow* m_parent;
};

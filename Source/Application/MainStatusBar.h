#pragma once

#include "Common/Signal.h"
#include "Core/LinkStatus.h"
#include "UI/wx/StatusBar.h"

#include <wx/timer.h>

// The main frame's status bar: its fields, most of which follow the link by themselves.
class eMainStatusBar : public eStatusBar
{
public:
    static constexpr int usedResourcesField = 12;

    explicit eMainStatusBar(wxWindow* parent);

    // A minor version above 9 is not known, and shown as "x".
    void showFirmwareVersion(int major, int minor);
    void showUsedResources(const wxString& text);
    // Lets "PERMANENT" be read before the connection's state replaces it: until then the field ignores the link's
    // updates.
    void restoreConnectionFieldSoon();
    // Runs while "PERMANENT" is held; the field shows the connection's state again when it ends.
    const wxTimer& noticeTimer() const { return m_connectionFieldTimer; }

    // The connection field says "LOAD" for as long as this lives.
    class eLoadNotice
    {
    public:
        explicit eLoadNotice(eMainStatusBar& bar);
        eLoadNotice(const eLoadNotice&) = delete;
        eLoadNotice& operator=(const eLoadNotice&) = delete;
        ~eLoadNotice();

    private:
        eMainStatusBar& m_bar;
    };

private:
    void showStatus(eStatusField field, const eStatusText& status);

    eSubscription m_statusChanged;
    wxTimer m_connectionFieldTimer{this};
    bool m_holdingNotice = false;
};

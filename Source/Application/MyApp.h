#pragma once

#include "Application/CommandLine.h"
#include "Common/Signal.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>

class eXmlReadAhead;

// The process: sets up the toolkit and the single objects, and loads the application while the splash
// has its second.
class MyApp : public wxApp
{
public:
    // With `smallDevices` the program is the small-device product: it starts that mode in place of the main frame.
    explicit MyApp(bool smallDevices = false);
    ~MyApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    struct eObjects;
    class eModalDialogs;

    void startSplash();
    void closeSplash();
    void load();
    void showFrameWhenReady();
    void closeFromOutside();

    std::unique_ptr<eXmlReadAhead> m_readAhead;
    std::unique_ptr<eObjects> m_objects;
    eCommandLine m_commandLine;
    const bool m_smallDevices;
    std::vector<wxString> m_modeWords;
    uint64_t m_startTime = 0;
    uint64_t m_readyTime = 0; // When the load and the drawing ahead in the splash's second were done.
    // When the splash's second ends, on the same clock.
    uint64_t m_splashEndTime = 0;
    wxWeakRef<wxWindow> m_splash;
    wxTimer m_splashTimer{this};
    std::unique_ptr<eModalDialogs> m_modalDialogs;
    wxTimer m_endTimer{this};
    eSubscription m_prompting;
    bool m_loadStarted = false;
    bool m_loaded = false;
    bool m_splashOver = false;
};

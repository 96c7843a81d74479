// What the user sees of a download while it runs: whether the window goes on answering (the longest time the GUI
// thread's event loop went without handling a timer), and the progress dialogs that showed.
#pragma once

#include "SmallDevice/Windows/DownloadDialog.h"

#include "Platform/Clock.h"

#include <algorithm>
#include <set>
#include <wx/timer.h>
#include <wx/toplevel.h>

class eDownloadWatch : public wxTimer
{
public:
    static constexpr int tickMs = 10;

    eDownloadWatch() : m_last(getPerfCounter()) { Start(tickMs); }

    double longestGapMs()
    {
        Notify();
        return m_longestSeconds * 1000;
    }
    // Every text that a progress dialog showed, in order, once each.
    const std::vector<wxString>& dialogTexts() const { return m_texts; }
    int highestGauge() const { return m_highestGauge; }

    void Notify() override
    {
        m_longestSeconds = std::max(m_longestSeconds, getElapsedSeconds(m_last));
        m_last = getPerfCounter();
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<eTSDownloadDialog*>(window); dialog && dialog->IsShown())
            {
                note(dialog->nameText());
                note(dialog->amountText());
                m_highestGauge = std::max(m_highestGauge, dialog->gaugeValue());
            }
    }

private:
    void note(const wxString& text)
    {
        if (m_seen.insert(text).second)
            m_texts.push_back(text);
    }

    uint64_t m_last;
    double m_longestSeconds = 0;
    std::set<wxString> m_seen;
    std::vector<wxString> m_texts;
    int m_highestGauge = 0;
};

// "Test Outputs": drives one output of the connected unit, or a group of them, and shows the unit's progress.
#pragma once

#include "Core/Diagnostics/OutputTestSession.h"
#include "UI/Panes/TimerUpdatable.h"
#include "UI/Properties/BaseEditorDialog.h"

#include <array>
#include <optional>

class wxStaticText;

class eTestOutputsDialog : public eBaseEditorDialog, private eITimerUpdatable
{
public:
    explicit eTestOutputsDialog(wxWindow* parent);
    ~eTestOutputsDialog() override;

    void onPropertyChanged(ePropertyItem* item) override;

    eOutputTestSession& session() { return *m_session; }
    const wxStaticText& progressText() const { return *m_progressText; }
    const wxStaticText& noteText() const { return *m_noteText; }

protected:
    // "&Test": the dialog stays open.
    void onOk() override;
    // "&Close", the close box and Escape stop the test first.
    void onCancel() override;

private:
    void onTimerUpdate() override;
    void addRows();
    void reserveRoom();
    void updateRows();
    void showProgress();
    void growToContent();
    void tightenForLowScreen();
    void setNote(const wxString& note);

    std::optional<eOutputTestSession> m_session;

    ePropertyItem m_category;
    std::array<ePropertyItem, outputCategoryCount> m_output;
    ePropertyItem m_testMode;
    std::array<ePropertyItem, 3> m_fixedTestMode; // "Injector", "On/Off", "Ignition"
    ePropertyItem m_railChoice;
    std::array<ePropertyItem, 3> m_fixedRail;
    ePropertyItem m_lowSide;
    ePropertyItem m_highSide;
    ePropertyItem m_count;
    ePropertyItem m_ignitionOnTime;
    ePropertyItem m_onTime;
    ePropertyItem m_offTime;
    ePropertyItem m_delay;
    ePropertyItem m_input;
    ePropertyItem m_inputA;
    ePropertyItem m_inputB;

    wxStaticText* m_noteText = nullptr;
    wxStaticText* m_progressText = nullptr;
    int m_noteBorder; // Less on a screen too low for the designed spacing.
    bool m_closing = false;
};

// The command "Test outputs...": says "Not connected" while no unit is, else runs the dialog.
void runOutputTester(wxWindow* parent);

/*
 * Builds the options dialog from a table and writes the settings when the user confirms. For each
 * table row one helper creates the control, shows the current setting in it and returns a reader
 * that turns the control's state back into a setting value. The readers hold plain pointers to the
 * controls, so they must run while the dialog on the stack still exists. Leaving with anything but
 * OK returns before a setting is written.
 */
#include "UI/Dialogs/OptionsDialog.h"

#include "Common/ClientSettings.h"
#include "Model/Log/LogStore.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

namespace
{
struct eOptionRow
{
    const char* heading; // Starts a section; null goes on with the one before.
    eSetting setting;
    const char* label;
    const char* choices = nullptr; // Their texts from the lowest value up; without them, a check box.
};

constexpr eOptionRow optionRows[] = {
    {"Projects", eSetting::skipProjectSaveDialog, "&Save to the current file without asking for its name"},
    {"Logs", eSetting::graphLogAllowMouseWheel, "Use the mouse &wheel in the graph log"},
    {nullptr, eSetting::logShowDiagnosticInformation, "Show &diagnostic information"},
    {nullptr, eSetting::liveLogMemory, "&Live log: the last 5 hours, in at most", "128 MB|256 MB|512 MB|1 GB|2 GB"},
    {"Gauges", eSetting::gaugesSize, "Si&ze", "Small|Medium|Large"},
    {nullptr, eSetting::gaugesStyle, "S&tyle", "Style 1|Style 2|Style 3"},
};

// The 5 hours and the memory sizes are typed into the table above by hand, so the build stops when
// the log's real limits move away from them. Only the number of sizes and the two ends are
// compared, not the sizes between.
static_assert(eLogStore::liveSeconds == 5 * 3600 && std::size(liveLogMemoryChoices) == 5 &&
              liveLogMemoryChoices[0] == 128 && liveLogMemoryChoices[4] == 2048);

using eValueReader = std::function<int()>;

// Any value but 0 ticks the box; the reader gives 1 or 0.
eValueReader addCheckBox(wxDialog& dialog, wxSizer& line, const eOptionRow& row)
{
    auto* box = new wxCheckBox(&dialog, wxID_ANY, row.label);
    box->SetValue(theSettings->getSettingValue(row.setting) != 0);
    line.Add(box);
    return [box] { return box->GetValue(); };
}

eValueReader addChoice(wxDialog& dialog, wxSizer& line, const eOptionRow& row)
{
    // List positions start at 0, but a setting starts at its minimum. With a minimum of 1, a
    // setting of 3 selects position 2, and position 2 reads back as 3. The setting must be among
    // the definitions, as the result of the search is used at once.
    const int lowest = std::ranges::find(eClientSettings::definitions(), row.setting, &eSettingDef::id)->minimum;
    line.Add(new wxStaticText(&dialog, wxID_ANY, row.label), wxSizerFlags(1).CentreVertical().Border(wxRIGHT));
    auto* choice = new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSplit(row.choices, '|'));
    choice->SetSelection(theSettings->getSettingValue(row.setting) - lowest);
    line.Add(choice, wxSizerFlags(2));
    return [choice, lowest] { return lowest + choice->GetSelection(); };
}
}

void showOptionsDialog(wxWindow* parent)
{
    wxDialog dialog(parent, wxID_ANY, "Options", wxDefaultPosition, {440, 200});
    bindDialogHelp(&dialog, eHelpTopic::options);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Keyed by setting, so a setting may have only one row: a second one would replace the first
    // one's reader.
    std::map<eSetting, eValueReader> readers;
    for (const eOptionRow& row : optionRows)
    {
        if (row.heading)
        {
            auto* heading = new wxStaticText(&dialog, wxID_ANY, row.heading);
            heading->SetFont(makeBoldFont(dialog.GetFont()));
            sizer->Add(heading, wxSizerFlags().DoubleBorder(wxLEFT | wxTOP));
        }
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        // Both helpers have the same signature, so the row's choices alone decide which one is
        // called.
        readers[row.setting] = (row.choices ? addChoice : addCheckBox)(dialog, *line, row);
        sizer->AddSpacer(6);
        sizer->Add(line, wxSizerFlags().Expand().TripleBorder(wxLEFT | wxRIGHT));
    }
    sizer->Add(dialog.CreateSeparatedButtonSizer(wxOK | wxCANCEL),
               wxSizerFlags().Expand().DoubleBorder(wxTOP | wxBOTTOM));
    dialog.SetSizer(sizer);
    scaleDialogLayout(&dialog);

    if (showModalPaused(dialog) != wxID_OK)
        return;
    // Writes each setting of the table, changed or not.
    for (const auto& [setting, read] : readers)
        theSettings->setSettingValue(setting, read());
}

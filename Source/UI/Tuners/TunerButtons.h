// The three buttons that every tuner dialog has: START (which reads ABORT while a run is in progress and START AGAIN
// after one), Apply (the OK button, which keeps the results) and Cancel. The logic says what they should be; the
// dialog shows it with `applyTunerButtons` and asks `startButtonAction` what a press means.
#pragma once

#include <wx/string.h>

class wxButton;
class wxSizer;
class wxWindow;

// The window id of a tuner's START button.
constexpr int tunerStartButtonId = 1000;

enum class eStartLabel
{
    start,
    startAgain,
    abort,
};

struct eTunerButtons
{
    bool startEnabled = true;
    eStartLabel startLabel = eStartLabel::start;
    bool applyEnabled = false;
    bool cancelEnabled = true;

    bool operator==(const eTunerButtons&) const = default;
};

enum class eStartAction
{
    none,
    start,
    abort,
};

// "&START", "&START AGAIN", "&ABORT".
wxString startLabelText(eStartLabel label);

// Apply (wxID_OK, showing `applyLabel`; the toolkit's own when empty) and Cancel, made in `dialog` in that order and
// placed as the desktop places them.
wxSizer* makeApplyAndCancel(wxWindow* dialog, wxButton*& apply, wxButton*& cancel, const wxString& applyLabel = {});

// Relabels the OK button "Apply" and sets all three.
void applyTunerButtons(wxButton& start, wxButton& apply, wxButton& cancel, const eTunerButtons& buttons);

// ABORT while a run is in progress, START otherwise, nothing while the button is disabled.
eStartAction startButtonAction(const eTunerButtons& buttons);

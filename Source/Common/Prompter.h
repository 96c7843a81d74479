// How any layer speaks to the user. The application answers with dialogs, and tests from a script. GUI thread only.
#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"

#include <optional>
#include <wx/defs.h>
#include <wx/string.h>

struct eMessage
{
    wxString text;
    long style = wxOK;            // Buttons and icon, as for wxMessageBox.
    wxString caption;             // Empty: the application title.
    std::vector<wxString> labels; // Replace the buttons' texts, in the order OK or Yes, No, Cancel.
};

// One of a few options, as radio buttons.
struct eChoiceRequest
{
    struct Option
    {
        wxString label;
        bool enabled = true;
        wxString okLabel; // While this option is chosen; empty: the request's.
    };

    wxString text;
    std::vector<Option> options;
    int selected = 0;     // When that is disabled, the first that is enabled.
    wxString caption;     // Empty: the application title.
    wxString okLabel;     // Empty: the usual one.
    wxString cancelLabel; // Empty: the usual one.
    wxString heading;     // In bold, above the text.
};

struct eTextRequest
{
    wxString message;
    wxString caption; // Empty: the application title.
    wxString value;
    size_t maxBytes = 0;     // Of the UTF-8 form; 0: any length.
    wxString tooLongMessage; // Shown for a longer text, which the user may then mend.
    bool secret = false;     // Shown as dots.
};

struct eFileRequest
{
    wxString title;
    wxString wildcard; // "Projects (*.vellix)|*.vellix". A name saved without an extension gets the filter's.
    wxString folder;
    wxString name;
};

// A progress dialog, shown while this object lives. Timers run during an update.
class eIProgress
{
public:
    virtual ~eIProgress() = default;

    // False once the user has cancelled. An empty message keeps the previous one.
    virtual bool update(int value, const wxString& message = {}) = 0;
};

class eIPrompter
{
public:
    virtual ~eIPrompter() = default;

    // Returns wxOK, wxCANCEL, wxYES or wxNO.
    virtual int showMessage(const eMessage& message) = 0;

    // These give nothing when the user cancels.
    virtual std::optional<int> choose(const eChoiceRequest& request) = 0;
    virtual std::optional<wxString> askText(const eTextRequest& request) = 0;
    virtual std::optional<wxString> askFileToOpen(const eFileRequest& request) = 0;
    virtual std::optional<wxString> askFileToSave(const eFileRequest& request) = 0;

    virtual std::unique_ptr<eIProgress> startProgress(const wxString& title, const wxString& message, int maximum,
                                                      bool cancellable) = 0;

    // Ends the process.
    [[noreturn]] virtual void quit(int exitCode) = 0;

    // True before and false after every prompt that waits for the user, so that the link opens no prompt of its own
    // under it. Prompts can nest.
    eSignal<bool> prompting;
};

inline eSingle<eIPrompter> thePrompter;

// Without a prompter (in the command-line tools) the text goes to stderr and the answer is the cautious one.
int showMessageBox(const wxString& text, long style = wxOK, const wxString& caption = {});
void showErrorBox(const wxString& text);

// Its first button opens the maker's web site.
void showMessageWithBrowserButton(const wxString& text, const wxString& cancelLabel);

[[noreturn]] void quitProgram(int exitCode);

// Tells the user and ends the process with a failure code.
[[noreturn]] void fatalError(const wxString& message);

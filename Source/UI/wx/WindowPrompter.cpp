#include "UI/wx/WindowPrompter.h"

#include "Common/Product.h"
#include "Common/ScopeExit.h"
#include "Common/Text.h"
#include "Platform/WindowBounds.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/DialogWithChoices.h"
#include "UI/wx/MessageBox.h"

#include <wx/filedlg.h>
#include <wx/progdlg.h>
#include <wx/weakref.h>

namespace
{
wxString captionOrTitle(const wxString& caption)
{
    return caption.empty() ? wxString{theAppTitle} : caption;
}

// "vellix" for the filter at that index of "Projects|*.vellix|All|*"; empty when it names no one extension.
wxString filterExtension(const wxString& wildcard, int index)
{
    const std::vector<wxString> fields = splitAndTrim(wildcard, '|');
    const size_t at = fields.size() == 1 ? 0 : 2 * std::max(index, 0) + 1;
    wxString extension;
    if (at >= fields.size() || !fields[at].BeforeFirst(';').StartsWith("*.", &extension) || extension == "*")
        return {};
    return extension;
}

// GTK's filters are case-sensitive, and files come from drives that are not: "*.bin" also offers "*.BIN".
wxString withUpperCasePatterns(const wxString& wildcard)
{
    std::vector<wxString> fields = splitAndTrim(wildcard, '|');
    for (size_t i = 1; i < fields.size(); i += 2)
        fields[i] = fields[i] == "*.*" ? wxString{"*"} : fields[i] + ";" + fields[i].Upper();
    return fields.empty() ? wxString{"*"} : joinStrings(fields, "|");
}

// The toolkit's chooser opens at the size it last had, or at one made for its font, either of which can be larger than
// a scaled or small screen: a window manager that lets it be would leave its buttons off the screen.
void keepWithinWorkArea(wxFileDialog& dialog)
{
    limitNativeWindowSize(dialog, getClientAreaLimit());
}

class eProgressDialog : public eIProgress
{
public:
    // The range is one too long, because the toolkit closes a dialog that reaches its maximum.
    eProgressDialog(const wxString& title, const wxString& message, int maximum, bool cancellable)
        : m_maximum(std::clamp(maximum, 1, INT_MAX - 1)),
          m_dialog(title, message, m_maximum + 1, defaultDialogParent(),
                   wxPD_APP_MODAL | wxPD_AUTO_HIDE | (cancellable ? wxPD_CAN_ABORT : 0))
    {
    }

    bool update(int value, const wxString& message) override
    {
        return m_dialog.Update(std::clamp(value, 0, m_maximum), message);
    }

private:
    // Gives the keyboard back, once the dialog has gone, to the window that had it: the toolkit leaves it nowhere.
    struct eFocusKeeper
    {
        wxWeakRef<wxWindow> window{wxWindow::FindFocus()};
        ~eFocusKeeper()
        {
            if (window)
                window->SetFocus();
        }
    };

    eFocusKeeper m_focus;
    int m_maximum;
    wxProgressDialog m_dialog;
};
}

int showModalPaused(wxDialog& dialog)
{
    // Before the main frame shows, a question has no taskbar entry either, and would be lost behind other programs.
    if (!dialog.GetParent() && dialog.GetHandle())
        dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
    thePrompter->prompting.emit(true);
    const eScopeExit resume{[] { thePrompter->prompting.emit(false); }};
    return dialog.ShowModal();
}

int eWindowPrompter::showMessage(const eMessage& message)
{
    eMessageBox box(defaultDialogParent(), message);
    return eMessageBox::answerOf(showModalPaused(box), message.style);
}

std::optional<int> eWindowPrompter::choose(const eChoiceRequest& request)
{
    eDialogWithChoices dialog(defaultDialogParent(), request);
    return showModalPaused(dialog) == wxID_OK ? std::optional{dialog.choice()} : std::nullopt;
}

std::optional<wxString> eWindowPrompter::askText(const eTextRequest& request)
{
    for (wxString text = request.value;;)
    {
        wxTextEntryDialog dialog(defaultDialogParent(), request.message, captionOrTitle(request.caption), text,
                                 wxTextEntryDialogStyle | (request.secret ? wxTE_PASSWORD : 0));
        if (showModalPaused(dialog) != wxID_OK)
            return std::nullopt;
        text = dialog.GetValue();
        if (request.maxBytes == 0 || utf8Length(text) <= request.maxBytes)
            return text;
        const wxString tooLong = wxString::Format("The text is too long: it may take %zu bytes.", request.maxBytes);
        showMessage({request.tooLongMessage.empty() ? tooLong : request.tooLongMessage, wxOK | wxICON_WARNING});
    }
}

std::optional<wxString> eWindowPrompter::askFileToOpen(const eFileRequest& request)
{
    wxFileDialog dialog(defaultDialogParent(), request.title, request.folder, request.name,
                        withUpperCasePatterns(request.wildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    keepWithinWorkArea(dialog);
    return showModalPaused(dialog) == wxID_OK ? std::optional{dialog.GetPath()} : std::nullopt;
}

std::optional<wxString> eWindowPrompter::askFileToSave(const eFileRequest& request)
{
    wxFileDialog dialog(defaultDialogParent(), request.title, request.folder, request.name,
                        withUpperCasePatterns(request.wildcard), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    keepWithinWorkArea(dialog);
    if (showModalPaused(dialog) != wxID_OK)
        return std::nullopt;

    const wxString extension = filterExtension(request.wildcard, dialog.GetFilterIndex());
    wxString path = dialog.GetPath();
    if (extension.empty())
        return path;
    const wxString dotted = "." + extension;
    if (endsWithNoCase(path, dotted + dotted))
        // The chooser selects the stem of the proposed name: a whole name typed over it keeps the old extension too.
        path.RemoveLast(dotted.length());
    else if (endsWithNoCase(path, dotted))
        return path;
    else
        path += dotted;

    // The dialog has asked about overwriting the name as it was typed, but not about this one.
    const wxString question = wxString::Format("File '%s' already exists. Do you want to replace it?", path);
    if (wxFileExists(path) && showMessage({question, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING}) != wxYES)
        return askFileToSave({request.title, request.wildcard, dialog.GetDirectory(), dialog.GetFilename()});
    return path;
}

std::unique_ptr<eIProgress> eWindowPrompter::startProgress(const wxString& title, const wxString& message, int maximum,
                                                           bool cancellable)
{
    return std::make_unique<eProgressDialog>(title, message, maximum, cancellable);
}

void eWindowPrompter::quit(int exitCode)
{
    // Threads may still be running, so no destructor of a static object may.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

/*
 * Builds the parts that dialogs with a named list share: labelled rows, the name field, a button
 * column, the OK and Cancel row, and the keys. The row builders append to the sizer that the
 * dialog already has, so it must be set first, and the order of the calls is the order on the
 * screen. The callbacks are copied into the event handlers, so whatever they capture must live as
 * long as the window can send events.
 */
#include "UI/Dialogs/ListEditorLayout.h"

#include "Model/Elements/AdapterRegistry.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int border = 8;
constexpr int labelWidth = 110;
constexpr int nameWidth = 240;

// Shift+Enter and Alt+Enter count as plain too; only Ctrl+Enter is left to other handlers.
bool isPlainEnter(const wxKeyEvent& event)
{
    return (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && !event.ControlDown();
}
}

wxSizer* addLabelledRow(wxDialog* dialog, const wxString& label)
{
    auto* text = new wxStaticText{dialog, wxID_ANY, label};
    // The fields line up as long as the labels fit: a text 90 wide gets 110, but one of 150 keeps
    // its 150 and pushes its own field to the right.
    text->SetMinSize({std::max(labelWidth, text->GetBestSize().x), -1});
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(text, wxSizerFlags().CentreVertical().Border(wxRIGHT, border));
    dialog->GetSizer()->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    return row;
}

wxTextCtrl* addNameRow(wxDialog* dialog, const wxString& name)
{
    wxSizer* row = addLabelledRow(dialog, "&Name:");
    auto* text = new wxTextCtrl{dialog, wxID_ANY, name, wxDefaultPosition, {nameWidth, -1}};
    // The limit would cut a longer name from a project file without a word; the name check says so instead.
    text->SetMaxLength(std::max(maxElementNameBytes, name.length()));
    text->SelectAll();
    row->Add(text);
    return text;
}

wxButton* addColumnButton(wxWindow* parent, wxSizer* column, const wxString& label, const std::function<void()>& action)
{
    auto* button = new wxButton{parent, wxID_ANY, label};
    button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
    column->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM, 3));
    return button;
}

void addOkCancelRow(wxDialog* dialog, const std::function<bool()>& accept)
{
    dialog->GetSizer()->Add(new wxStaticLine{dialog}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    dialog->GetSizer()->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL),
                            wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM, border));
    // A skipped event goes on to the dialog's own OK handling, which closes it. When `accept`
    // answers false the event ends here and the dialog stays open.
    dialog->Bind(
        wxEVT_BUTTON, [accept](wxCommandEvent& event) { event.Skip(accept()); }, wxID_OK);
}

void bindListKeys(wxWindow* list, wxTextCtrl* name, const eListActions& actions)
{
    // The hook sees a key before the list and the dialog do. Without it, Enter would press the
    // default button instead of editing the row.
    list->Bind(wxEVT_CHAR_HOOK, [actions](wxKeyEvent& event) {
        const bool plain = !event.HasAnyModifiers();
        if (plain && event.GetKeyCode() == WXK_INSERT)
            actions.add();
        else if (plain && event.GetKeyCode() == WXK_DELETE)
            actions.remove();
        else if (isPlainEnter(event))
            actions.edit();
        else
            event.Skip();
    });
    // Enter is used up even when no row can be selected; the focus then stays in the name field.
    name->Bind(wxEVT_CHAR_HOOK, [actions, list](wxKeyEvent& event) {
        if (!isPlainEnter(event))
            event.Skip();
        else if (actions.selectFirst())
            list->SetFocus();
    });
    // Leaving by Tab or with the mouse selects a row as well, not only Enter. The event is skipped
    // because the native field needs it.
    name->Bind(wxEVT_KILL_FOCUS, [actions, name](wxFocusEvent& event) {
        event.Skip();
        // The focus also leaves when the dialog closes, and its list may be gone by then.
        if (name->IsShownOnScreen() && !name->IsBeingDeleted())
            actions.selectFirst();
    });
}

/*
 * Ties a text field and a button to one channel reference. Typing only colours the field; choosing
 * a channel, leaving the field and a successful validation can each store a new reference and tell
 * the listener, and they do so through the same method. The controller has to be attached before
 * anything else is called, because the other steps work on the field stored there.
 */
#include "UI/Dialogs/SelectChannelController.h"

#include "Common/Prompter.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "UI/Dialogs/ChooseChannelDialog.h"
#include "UI/wx/Theme.h"

void eSelectChannelController::attach(wxWindow* parent, wxTextCtrl* text, wxButton* button, uint32_t reference,
                                      eISelectChannelControllerListener* listener, int cookie)
{
    m_parent = parent;
    m_text = text;
    m_reference = reference;
    m_listener = listener;
    m_cookie = cookie;

    // ChangeValue sends no text event, so the starting channel is not reported to anyone.
    text->ChangeValue(channelRefToName(reference));
    text->Bind(wxEVT_TEXT, &eSelectChannelController::OnText, this);
    text->Bind(wxEVT_KEY_DOWN, &eSelectChannelController::OnKeyDown, this);
    text->Bind(wxEVT_KILL_FOCUS, &eSelectChannelController::OnKillFocus, this);
    button->Bind(wxEVT_BUTTON, &eSelectChannelController::OnButton, this);
}

void eSelectChannelController::validate(bool& ok, bool emptyAllowed)
{
    if (!ok)
        return;
    wxString message;
    const uint32_t reference = parseChannelRef(m_text->GetValue(), &message);
    // An empty field is judged first, whatever the parser said about it. A text that cannot be
    // parsed passes through the branches untouched, so the parser's own message is the one shown.
    if (m_text->IsEmpty())
        message = emptyAllowed ? "" : "Please specify channel name.";
    else if (channelRef::isConstant(reference))
        message = "Constant not allowed here.";
    else if (reference != channelRef::none)
        message = channelRef::id(reference) < firstId || channelRef::id(reference) > lastId ? rangeText : wxString{};

    ok = message.empty() && reference != channelRef::none;
    if (!ok)
    {
        showMessageBox(message);
        m_text->SetFocus();
    }
    else if (reference != m_reference)
        report(reference); // The loss of the focus may not have arrived yet.
}

void eSelectChannelController::choose()
{
    // Gives `none` for a text that names no channel, so the raw text is handed to the dialog as
    // well.
    const uint32_t typed = parseChannelRef(m_text->GetValue());
    const uint32_t chosen = eChooseChannelDialog::chooseChannel(m_parent, typed, m_text->GetValue(), firstId, lastId);
    if (chosen == channelRef::none)
        return;
    // SetValue does send a text event, unlike ChangeValue, so an error colour left by the old text
    // goes away.
    m_text->SetValue(channelRefToName(chosen));
    report(chosen);
}

void eSelectChannelController::report(uint32_t reference)
{
    // Stored before the listener runs: it can already ask for the new reference, and a loss of
    // focus that it causes does not report the same channel again.
    m_reference = reference;
    if (m_listener)
        m_listener->onChannelSelected(reference, m_cookie);
}

void eSelectChannelController::OnButton(wxCommandEvent&)
{
    choose();
}

void eSelectChannelController::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F4)
        choose();
    else
        event.Skip();
}

void eSelectChannelController::OnText(wxCommandEvent& event)
{
    const bool known = parseChannelRef(m_text->GetValue()) != channelRef::none;
    m_text->SetBackgroundColour(known ? wxNullColour : themeColour(eThemeColour::errorField));
    event.Skip();
}

void eSelectChannelController::OnKillFocus(wxFocusEvent& event)
{
    // Only a change is reported: listeners reset what depends on the channel.
    const uint32_t reference = parseChannelRef(m_text->GetValue());
    // A text that names no channel leaves the old reference in place, so the reference can differ
    // from what the field shows. The range is not tested here but in validate.
    if (reference != channelRef::none && reference != m_reference)
        report(reference);
    event.Skip();
}

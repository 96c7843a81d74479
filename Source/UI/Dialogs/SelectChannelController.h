// Makes a text field and a button into a channel field: type a name, or choose one with the button or F4.
#pragma once

#include <cstdint>
#include <wx/event.h>

class wxButton;
class wxTextCtrl;

class eISelectChannelControllerListener
{
public:
    // A channel was chosen, or the focus left the field with a text that names one.
    virtual void onChannelSelected(uint32_t reference, int cookie) = 0;

protected:
    ~eISelectChannelControllerListener() = default;
};

// Being an event handler, it takes its bindings with it when it is destroyed.
class eSelectChannelController : public wxEvtHandler
{
public:
    unsigned firstId = 0;
    unsigned lastId = 0xFFFF;
    wxString rangeText = "Channel out of defined range.";

    void attach(wxWindow* parent, wxTextCtrl* text, wxButton* button, uint32_t reference,
                eISelectChannelControllerListener* listener, int cookie = 0);

    // Does nothing when `ok` is already false. Otherwise reports the field's channel, or says what is wrong with the
    // text, gives it the focus and clears `ok`.
    void validate(bool& ok, bool emptyAllowed);

    uint32_t reference() const { return m_reference; }

private:
    void choose();
    void report(uint32_t reference);
    void OnButton(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxWindow* m_parent = nullptr;
    wxTextCtrl* m_text = nullptr;
    eISelectChannelControllerListener* m_listener = nullptr;
    uint32_t m_reference = 0;
    int m_cookie = 0;
};

// Finds the controls of a dialog the way a user does: by what is written on or beside them.
#pragma once

#include "Support/Windows/WindowTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

// Labels are compared without their mnemonic ampersand, so "Delete" also finds "&Delete". The
// first match wins, and a missing button throws instead of giving null.
inline wxButton* buttonOf(wxWindow& parent, const wxString& label)
{
    for (wxButton* button : findWindows<wxButton>(&parent))
    {
        if (button->GetLabelText() == label)
            return button;
    }
    throw std::runtime_error{"No button " + label.utf8_string()};
}

// The labels that are shown, in their order.
inline std::vector<wxString> shownLabels(wxWindow& parent)
{
    std::vector<wxString> labels;
    for (const wxStaticText* text : findWindows<wxStaticText>(&parent))
    {
        if (text->IsShown() && !text->GetLabelText().empty())
            labels.push_back(text->GetLabelText());
    }
    return labels;
}

// Relies on the order of the siblings: a label's control must directly follow it in its parent.
// Labels that are hidden are passed over, and a shown label that comes last gives null.
inline wxWindow* controlAfter(wxWindow& parent, const wxString& label)
{
    for (wxStaticText* text : findWindows<wxStaticText>(&parent))
    {
        if (text->IsShown() && text->GetLabelText() == label)
            return text->GetNextSibling();
    }
    throw std::runtime_error{"No label " + label.utf8_string()};
}

inline void fillIn(wxWindow& parent, const wxString& label, const std::string& text)
{
    focusWindow(controlAfter(parent, label));
    // Selects the old text so that typing replaces it instead of adding to it.
    pressKey("ctrl+a");
    typeText(text);
}

inline void choose(wxWindow& parent, const wxString& label, const wxString& entry)
{
    // Casting to a reference throws std::bad_cast if the labelled control is no choice.
    auto& choice = dynamic_cast<wxChoice&>(*controlAfter(parent, label));
    ASSERT_TRUE(choice.SetStringSelection(entry)) << entry;
    // SetStringSelection sends no event, so the dialog's handlers would not hear of the new entry
    // without this one.
    wxCommandEvent event{wxEVT_CHOICE, choice.GetId()};
    event.SetEventObject(&choice);
    choice.ProcessWindowEvent(event);
}

inline void clickOk(wxWindow& dialog)
{
    click(dialog.FindWindow(wxID_OK));
}

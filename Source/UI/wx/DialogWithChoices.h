// A message, a few options of which one is chosen, OK and Cancel.
#pragma once

#include "Common/Prompter.h"

#include <wx/dialog.h>

class wxButton;
class wxRadioButton;

class eDialogWithChoices : public wxDialog
{
public:
    eDialogWithChoices(wxWindow* parent, const eChoiceRequest& request);

    int choice() const;

private:
    void labelByChoice(wxButton* ok, const eChoiceRequest& request);

    std::vector<wxRadioButton*> m_options;
};

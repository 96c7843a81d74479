// Answers prompts with the toolkit's dialogs. It is thePrompter while it lives.
#pragma once

#include "Common/Prompter.h"

class wxDialog;

class eWindowPrompter : public eIPrompter
{
public:
    eWindowPrompter() : m_previous(thePrompter.exchange(this)) {}
    ~eWindowPrompter() override { thePrompter.exchange(m_previous); }

    int showMessage(const eMessage& message) override;
    std::optional<int> choose(const eChoiceRequest& request) override;
    std::optional<wxString> askText(const eTextRequest& request) override;
    std::optional<wxString> askFileToOpen(const eFileRequest& request) override;
    std::optional<wxString> askFileToSave(const eFileRequest& request) override;
    std::unique_ptr<eIProgress> startProgress(const wxString& title, const wxString& message, int maximum,
                                              bool cancellable) override;
    [[noreturn]] void quit(int exitCode) override;

private:
    eIPrompter* m_previous;
};

// ShowModal, with the link opening no prompt of its own and replacing no description meanwhile.
int showModalPaused(wxDialog& dialog);

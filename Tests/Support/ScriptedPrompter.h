// Stands in for the user: gives the answers that a test has queued and records what was asked.
#pragma once

#include "Common/Prompter.h"

#include <deque>
#include <stdexcept>

// Thrown where the program would end.
struct eQuit : std::runtime_error
{
    explicit eQuit(const wxString& lastMessage) : std::runtime_error(lastMessage.utf8_string()) {}
};

class eScriptedPrompter : public eIPrompter
{
public:
    // With its queue empty, a box gets its OK or else its most cautious button, and any other prompt is cancelled.
    std::deque<int> answers;
    std::deque<int> choices;
    std::deque<wxString> texts;
    std::deque<wxString> files;

    // Called as each box shows, to look at the windows behind it.
    std::function<void(const eMessage&)> onMessage;
    // Called at each progress update; false cancels.
    std::function<bool(int value, int maximum)> onProgress;

    // The text of every box and question so far, as UTF-8 so that the string matchers take it.
    std::vector<std::string> messages;
    std::vector<eMessage> boxes; // Every message box whole, with its buttons' labels.
    std::vector<eChoiceRequest> choiceRequests;
    std::vector<eFileRequest> fileRequests;
    // The title of every progress, and every text that a progress showed, its opening one first.
    std::vector<std::string> progressTitles;
    std::vector<std::string> progressTexts;

    // Returns the messages and forgets them.
    std::vector<std::string> takeMessages() { return std::exchange(messages, {}); }

    int showMessage(const eMessage& message) override;
    std::optional<int> choose(const eChoiceRequest& request) override;
    std::optional<wxString> askText(const eTextRequest& request) override;
    std::optional<wxString> askFileToOpen(const eFileRequest& request) override;
    std::optional<wxString> askFileToSave(const eFileRequest& request) override;
    std::unique_ptr<eIProgress> startProgress(const wxString& title, const wxString& message, int maximum,
                                              bool cancellable) override;
    [[noreturn]] void quit(int exitCode) override;
};

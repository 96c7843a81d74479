/*
 * Records each prompt, then answers it from the front of the matching queue. A progress object
 * writes its texts back into the prompter and calls its callback, so the prompter must outlive it.
 * Where the program would end, an exception carries the last recorded message up to the test.
 */
#include "Support/ScriptedPrompter.h"

namespace
{
template <class T>
std::optional<T> takeNext(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
}

class eScriptedProgress : public eIProgress
{
public:
    eScriptedProgress(eScriptedPrompter& prompter, int maximum) : m_prompter(prompter), m_maximum(maximum) {}

    bool update(int value, const wxString& message) override
    {
        if (!message.empty())
            m_prompter.progressTexts.push_back(message.utf8_string());
        EXPECT_TRUE(value >= 0 && value <= m_maximum) << "progress " << value << " of " << m_maximum;
        // Without a callback the answer is true, so the work goes on.
        return !m_prompter.onProgress || m_prompter.onProgress(value, m_maximum);
    }

private:
    eScriptedPrompter& m_prompter;
    int m_maximum;
};
}

int eScriptedPrompter::showMessage(const eMessage& message)
{
    messages.push_back(message.text.utf8_string());
    boxes.push_back(message);
    // The box is already recorded when the callback runs, and its answer is not yet taken, so the
    // callback can still queue one.
    if (onMessage)
        onMessage(message);
    // A box with neither Cancel nor No uses up no queued answer, so a test queues answers only for
    // boxes that offer a choice.
    if (!(message.style & (wxCANCEL | wxNO)))
        return wxOK;
    // With the queue empty, Yes, No and Cancel together give wxCANCEL, while Yes and No give wxNO.
    return takeNext(answers).value_or(message.style & wxCANCEL ? wxCANCEL : wxNO);
}

std::optional<int> eScriptedPrompter::choose(const eChoiceRequest& request)
{
    messages.push_back(request.text.utf8_string());
    choiceRequests.push_back(request);
    const std::optional<int> choice = takeNext(choices);
    EXPECT_TRUE(!choice || request.options.at(*choice).enabled) << "the script chose a disabled option";
    return choice;
}

std::optional<wxString> eScriptedPrompter::askText(const eTextRequest& request)
{
    messages.push_back(request.message.utf8_string());
    return takeNext(texts);
}

std::optional<wxString> eScriptedPrompter::askFileToOpen(const eFileRequest& request)
{
    fileRequests.push_back(request);
    return takeNext(files);
}

std::optional<wxString> eScriptedPrompter::askFileToSave(const eFileRequest& request)
{
    // Both file prompts draw on one queue, so a test must queue its paths in the order in which
    // they are asked for.
    return askFileToOpen(request);
}

std::unique_ptr<eIProgress> eScriptedPrompter::startProgress(const wxString& title, const wxString& message,
                                                             int maximum, bool)
{
    progressTitles.push_back(title.utf8_string());
    progressTexts.push_back(message.utf8_string());
    return std::make_unique<eScriptedProgress>(*this, maximum);
}

void eScriptedPrompter::quit(int)
{
    throw eQuit{messages.empty() ? wxString{} : wxString::FromUTF8(messages.back())};
}

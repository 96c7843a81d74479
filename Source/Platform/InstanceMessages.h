#pragma once

#include <functional>
#include <memory>
#include <string>

// Short texts between the instances of the program that one user runs. Other users are neither told nor heard.
class eInstanceMessages
{
public:
    eInstanceMessages();
    ~eInstanceMessages();

    // Sends the text to each other instance and waits, for a few seconds at most, until it has handled it. Returns
    // how many did.
    int sendToOthers(const std::string& text);

    // Calls `handler` for each text that is waiting.
    void dispatch(const std::function<void(const std::string&)>& handler);

private:
    struct eState;
    std::unique_ptr<eState> m_state;
};

// The fixture of tests that start the real program as a process, on a screen of their own.
#pragma once

#include "Support/ChildProcess.h"
#include "Support/ModelTest.h"

class eProgramTest : public eModelTest
{
protected:
    eProgramTest();

    static bool xdotool(std::vector<std::string> arguments);

    // Waits for a window whose title matches the regular expression, and gives it the keyboard.
    static bool activate(const std::string& title);
};

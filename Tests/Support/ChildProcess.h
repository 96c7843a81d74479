// Another program, which never outlives the test that started it.
#pragma once

#include <optional>
#include <string>
#include <vector>

class eChildProcess
{
public:
    // The program is looked up on the PATH. Its stdout and stderr go to the file.
    explicit eChildProcess(std::vector<std::string> arguments, const std::string& outputPath = "/dev/null");
    eChildProcess(const eChildProcess&) = delete;
    eChildProcess& operator=(const eChildProcess&) = delete;
    ~eChildProcess();

    int id() const { return m_id; }
    void sendSignal(int signalNumber);

    // The exit code, 128 + the signal that ended it, or nothing while it still runs after that time.
    std::optional<int> wait(double seconds = 60);

private:
    int m_id;
    std::optional<int> m_exitCode;
};

// The path of one of the programs that we build.
std::string builtProgram(const char* name);

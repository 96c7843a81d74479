/*
 * Starts a program with fork and execvp and collects its exit code by polling waitpid. The
 * destructor asks it to end with SIGTERM and, if it still runs after two seconds, kills it. On
 * Linux the child also asks for SIGTERM when its parent dies, which covers a test that never
 * reaches the destructor.
 */
#include "Support/ChildProcess.h"

#include "Common/Files.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

eChildProcess::eChildProcess(std::vector<std::string> arguments, const std::string& outputPath)
{
    std::vector<char*> words;
    for (std::string& argument : arguments)
        words.push_back(argument.data());
    words.push_back(nullptr);

    m_id = fork();
    if (m_id < 0)
        throw std::runtime_error("Cannot start " + arguments[0]);
    if (m_id > 0)
        return;

    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execvp(words[0], words.data());
    // Reached only if execvp fails. _exit leaves without running the exit handlers copied from the
    // test.
    _exit(127);
}

eChildProcess::~eChildProcess()
{
    sendSignal(SIGTERM);
    if (!wait(2))
    {
        sendSignal(SIGKILL);
        wait();
    }
}

void eChildProcess::sendSignal(int signalNumber)
{
    // Once the child has been reaped, its number may belong to another process.
    if (!m_exitCode)
        kill(m_id, signalNumber);
}

std::optional<int> eChildProcess::wait(double seconds)
{
    for (const uint64_t start = getPerfCounter(); !m_exitCode;)
    {
        if (int status = 0; waitpid(m_id, &status, WNOHANG) == m_id)
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (getElapsedSeconds(start) >= seconds)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return m_exitCode;
}

std::string builtProgram(const char* name)
{
    return joinPath(getProgramFolder(), name).utf8_string();
}

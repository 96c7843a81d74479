/*
 * Gives a test a throwaway home folder, puts the scripted prompter in the user's place and can
 * make file writes fail. The environment variables, the prompter pointer and the file size limit
 * belong to the whole process, so they affect code on other threads too.
 */
#include "Support/Sandbox.h"

#include "Common/Files.h"
#include "Common/Text.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace
{
uint64_t exchangeFileSizeLimit(uint64_t size)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. The hard one stays, so the old value can be put back without
    // privileges.
    const uint64_t previous = std::exchange(limit.rlim_cur, size);
    setrlimit(RLIMIT_FSIZE, &limit);
    return previous;
}
}

eTemporaryHome::eTemporaryHome()
{
    useUtf8Everywhere();
    std::string folder = std::filesystem::temp_directory_path() / "vellix-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on the string holds the real name.
    if (!mkdtemp(folder.data()))
        throw std::runtime_error("Cannot create " + folder);
    m_path = wxString::FromUTF8(folder);
    setenv("VELLIX_HOME", folder.c_str(), true);
    unsetenv("VELLIX_CAN");
    unsetenv("VELLIX_DATA");
    unsetenv("VELLIX_DRIVES");
}

eTemporaryHome::~eTemporaryHome()
{
    // With an error code given, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path.utf8_string(), ignored);
}

eSandbox::eSandbox()
{
    thePrompter.exchange(&prompter);
}

eSandbox::~eSandbox()
{
    thePrompter.exchange(nullptr);
}

wxString eSandbox::tempPath(const wxString& name) const
{
    return joinPath(home.path(), name);
}

wxString eSandbox::writeFile(const wxString& name, eByteSpan content) const
{
    const wxString path = tempPath(name);
    if (!createFolders(wxFileName(path).GetPath()) || !tryWriteFile(path, content))
        throw std::runtime_error("Cannot write " + path.utf8_string());
    return path;
}

wxString eSandbox::writeFile(const wxString& name, std::string_view content) const
{
    return writeFile(name, asBytes(content));
}

std::string eSandbox::readFile(const wxString& path)
{
    const eBytes bytes = tryReadFile(path).value_or(eBytes{});
    return {bytes.begin(), bytes.end()};
}

eFullDisk::eFullDisk(size_t room) : m_previousLimit(exchangeFileSizeLimit(room))
{
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the caller can handle.
    std::signal(SIGXFSZ, SIG_IGN);
}

eFullDisk::~eFullDisk()
{
    exchangeFileSizeLimit(m_previousLimit);
}

#include "Platform/ReplacementFile.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Saving through a symbolic link replaces the file that it names, not the link.
std::string followLinks(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}
}

eReplacementFile::eReplacementFile(const wxString& target, eFileAccess access)
    : m_target(followLinks(target.utf8_string()))
{
    struct stat old = {};
    const bool replacing = stat(m_target.c_str(), &old) == 0;
    if (target.empty() || (replacing && (!S_ISREG(old.st_mode) || ::access(m_target.c_str(), W_OK) != 0)))
        return;

    const auto folder = std::filesystem::path{m_target}.parent_path();
    for (int attempt = 0; !isOpen(); ++attempt)
    {
        const std::string name = folder / (".saving-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
        m_descriptor =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == eFileAccess::usual ? 0666 : 0600);
        if (isOpen())
            m_temporary = name;
        else if (errno != EEXIST)
            return;
    }
    if (replacing && access == eFileAccess::usual)
        fchmod(m_descriptor, old.st_mode & 0777);
}

eReplacementFile::~eReplacementFile()
{
    if (isOpen())
        close(m_descriptor);
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
}

bool eReplacementFile::write(const void* data, size_t size)
{
    m_failed = m_failed || !isOpen();
    for (size_t done = 0; done < size && !m_failed;)
    {
        const ssize_t written = ::write(m_descriptor, static_cast<const char*>(data) + done, size - done);
        if (written > 0)
            done += written;
        else if (written == 0 || errno != EINTR)
            m_failed = true;
    }
    return !m_failed;
}

bool eReplacementFile::commit()
{
    if (!isOpen() || m_failed || fsync(m_descriptor) != 0)
        return false;
    if (close(std::exchange(m_descriptor, -1)) != 0 || rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    m_temporary.clear();
    syncFolder(std::filesystem::path{m_target}.parent_path());
    return true;
}

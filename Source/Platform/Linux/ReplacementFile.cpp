#include "Platform/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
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

// The name of a file being written, before it takes the target's place. The writer holds a lock on it until then, so
// a file of this name that nobody holds was left by a writer that died.
constexpr std::string_view temporaryPrefix = ".saving-";

std::string temporaryName(int attempt)
{
    return std::string{temporaryPrefix} + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// ".saving-<process>-<attempt>"
bool isTemporaryName(std::string_view name)
{
    const auto number = [&name] {
        const size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
        name.remove_prefix(digits);
        return digits > 0;
    };
    if (!name.starts_with(temporaryPrefix))
        return false;
    name.remove_prefix(temporaryPrefix.size());
    if (!number() || !name.starts_with('-'))
        return false;
    name.remove_prefix(1);
    return number() && name.empty();
}

bool stillNamedBy(int descriptor, const std::string& path)
{
    struct stat opened = {}, named = {};
    return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

void removeLeftoversIn(const std::filesystem::path& folder)
{
    const std::string path = folder.empty() ? std::string{"."} : folder.string();
    DIR* listing = opendir(path.c_str());
    if (!listing)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
    {
        if (isTemporaryName(entry->d_name))
            names.push_back(entry->d_name);
    }
    closedir(listing);

    for (const std::string& name : names)
    {
        const std::string leftover = (std::filesystem::path{path} / name).string();
        const int descriptor = open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status = {};
        // A writer holds its lock until the file is renamed or removed.
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            stillNamedBy(descriptor, leftover))
            unlink(leftover.c_str());
        close(descriptor);
    }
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
    removeLeftoversIn(folder);
    for (int attempt = 0; !isOpen(); ++attempt)
    {
        const std::string name = folder / temporaryName(attempt);
        const int descriptor =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == eFileAccess::usual ? 0666 : 0600);
        if (descriptor < 0 && errno != EEXIST)
            return;
        if (descriptor < 0)
            continue;
        // A file system without locks has no leftovers removed either. Another instance that cleans up may have taken
        // the new file for a leftover before the lock was ours: then it is gone, and another name is tried.
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && stillNamedBy(descriptor, name))
        {
            m_descriptor = descriptor;
            m_temporary = name;
        }
        else
            close(descriptor);
    }
    if (replacing && access == eFileAccess::usual)
        fchmod(m_descriptor, old.st_mode & 0777);
}

eReplacementFile::~eReplacementFile()
{
    // While the lock is held, no other instance takes the file for a leftover.
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    if (isOpen())
        close(m_descriptor);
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
    if (!isOpen() || m_failed || fsync(m_descriptor) != 0 || rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    m_temporary.clear();
    close(std::exchange(m_descriptor, -1));
    const auto folder = std::filesystem::path{m_target}.parent_path();
    syncFolder(folder);
    // A writer that was killed while this one began may have held its lock until its end (a process dies only when
    // its last write to the disk returns): what it left is taken now.
    removeLeftoversIn(folder);
    return true;
}

void removeAbandonedReplacements(const wxString& folder)
{
    removeLeftoversIn(std::filesystem::path{folder.utf8_string()});
}

#include "Common/Files.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <wx/file.h>
#include <wx/log.h>

eSafeFile::eSafeFile(const wxString& path, eFileAccess access) : m_file(path, access)
{
    if (!isOpen())
        m_lasterror = wxSTREAM_WRITE_ERROR;
}

bool eSafeFile::write(eByteSpan bytes)
{
    constexpr size_t bufferSize = 256 * 1024;
    m_size += std::ssize(bytes);
    if (m_buffer.size() + bytes.size() <= bufferSize)
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    else if (!flushBuffer() || !m_file.write(bytes.data(), bytes.size()))
        m_lasterror = wxSTREAM_WRITE_ERROR;
    return IsOk();
}

bool eSafeFile::commit()
{
    return flushBuffer() && m_file.commit();
}

size_t eSafeFile::OnSysWrite(const void* buffer, size_t size)
{
    return write({static_cast<const uint8_t*>(buffer), size}) ? size : 0;
}

bool eSafeFile::flushBuffer()
{
    const bool written = m_file.write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return written;
}

std::optional<eBytes> tryReadFile(const wxString& path, uint64_t largest)
{
    const wxLogNull quiet;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path) || file.Length() < 0 ||
        static_cast<uint64_t>(file.Length()) > largest)
        return std::nullopt;
    eBytes bytes(file.Length());
    for (size_t done = 0; done < bytes.size();)
    {
        const ssize_t count = file.Read(&bytes[done], bytes.size() - done);
        if (count <= 0)
            return std::nullopt;
        done += count;
    }
    return bytes;
}

wxString whyFileCannotBeRead(const wxString& path, uint64_t largest)
{
    namespace fs = std::filesystem;
    const std::string name = path.utf8_string();
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (error == std::errc::filename_too_long)
        return wxString::Format("The file's path is too long to be opened (%zu characters)!", path.length());
    if (!error && fs::is_directory(status))
        return "Opened path is a folder, not a file!";
    if (!error && !fs::is_regular_file(status))
        return "Opened path is not a regular file and cannot be loaded!";
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return wxString::Format("File cannot be opened: %s!", wxString::FromUTF8(error.message()));
    if (error)
        return "File not found!";
    if (const uintmax_t size = fs::file_size(name, error); !error && size > largest)
    {
        constexpr double megabyte = 1024 * 1024;
        return wxString::Format(
            "Opened file is too large to be loaded (%.1f MB): no file of this kind reaches %.0f MB!", size / megabyte,
            largest / megabyte);
    }

    std::FILE* file = std::fopen(name.c_str(), "rb");
    const int opening = errno;
    if (!file)
        return wxString::Format("File cannot be opened: %s!", wxString::FromUTF8(std::strerror(opening)));
    std::fclose(file);
    return "File cannot be read!";
}

bool tryWriteFile(const wxString& path, eByteSpan bytes, eFileAccess access)
{
    eSafeFile file(path, access);
    return file.write(bytes) && file.commit();
}

std::optional<eBytes> readWholeFile(const wxString& path)
{
    std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes)
        debugWarning("File '%s' could not be opened.", path);
    return bytes;
}

bool writeWholeFile(const wxString& path, eByteSpan bytes)
{
    eSafeFile file(path);
    const bool created = file.isOpen();
    if (file.write(bytes) && file.commit())
        return true;
    showErrorBox(wxString::Format(created ? "File '%s' could not be saved." : "File '%s' could not be created.", path));
    return false;
}

bool createFolders(const wxString& folder)
{
    const wxLogNull quiet;
    return wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) || wxDirExists(folder);
}

wxString joinPath(const wxString& folder, const wxString& name)
{
    return folder.empty() || wxEndsWithPathSeparator(folder) ? folder + name : folder + wxFILE_SEP_PATH + name;
}

wxString safePathComponent(const wxString& name)
{
    constexpr size_t longestName = 200;
    const wxString forbidden = "/\\:*?\"<>|";
    wxString safe = trimmed(truncateToUtf8Length(name, longestName));
    for (wxUniCharRef character : safe)
    {
        if (character.GetValue() < ' ' || forbidden.Contains(wxString{character}))
            character = '_';
    }
    if (safe.StartsWith("."))
        safe[0] = '_';
    return safe.empty() ? wxString{"_"} : safe;
}

wxString replaceFileExtension(const wxString& path, const wxString& extension)
{
    wxFileName file(path);
    file.SetExt(extension);
    return file.GetFullPath();
}

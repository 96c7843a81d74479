// A file that is written beside its target and takes the target's place in one step, or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <wx/string.h>

enum class eFileAccess
{
    usual,    // As the file it replaces, or as any new file.
    ownerOnly // For secrets.
};

class eReplacementFile
{
public:
    eReplacementFile(const wxString& target, eFileAccess access);
    eReplacementFile(const eReplacementFile&) = delete;
    eReplacementFile& operator=(const eReplacementFile&) = delete;
    ~eReplacementFile();

    bool isOpen() const { return m_descriptor >= 0; }
    bool write(const void* data, size_t size);

    // Forces the bytes onto the disk and renames. False after any failed write, and the target is then untouched.
    bool commit();

private:
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
    bool m_failed = false;
};

// Removes the files that writers which died left in the folder, and none that a writer still holds.
void removeAbandonedReplacements(const wxString& folder);

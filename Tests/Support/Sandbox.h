// What a test or a benchmark runs in: an empty VELLIX_HOME of its own, the common single objects and a scripted user.
#pragma once

#include "Common/Bytes.h"
#include "Common/CommonObjects.h"
#include "Support/ScriptedPrompter.h"

// A new folder that is VELLIX_HOME while this object lives, and is then removed.
class eTemporaryHome
{
public:
    eTemporaryHome();
    ~eTemporaryHome();

    const wxString& path() const { return m_path; }

private:
    wxString m_path;
};

class eSandbox
{
public:
    eSandbox();
    ~eSandbox();

    // The name may have folders in it; writeFile creates them.
    wxString tempPath(const wxString& name) const;
    wxString writeFile(const wxString& name, eByteSpan content) const;
    wxString writeFile(const wxString& name, std::string_view content) const;

    // Empty when the file is missing.
    static std::string readFile(const wxString& path);

    eTemporaryHome home;
    eScriptedPrompter prompter;
    eCommonObjects commonObjects;
};

// While this lives, the disk is full for any file that grows past the size.
class eFullDisk
{
public:
    explicit eFullDisk(size_t room);
    ~eFullDisk();

private:
    uint64_t m_previousLimit;
};

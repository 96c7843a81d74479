// Small named per-user values in "settings.ini", written back at once. Only its owner can read that file, because it
// may hold keys.
#pragma once

#include "Common/Single.h"

#include <wx/string.h>

class wxFileConfig;

class eSettingsStore
{
public:
    eSettingsStore();
    ~eSettingsStore();

    const wxString& path() const { return m_path; }

    wxString read(const wxString& name, const wxString& fallback = {}) const;

    // False when the file could not be saved; the value then holds until the program ends.
    bool write(const wxString& name, const wxString& value);
    // False when the file could not be saved.
    bool remove(const wxString& name);

private:
    bool save();

    wxString m_path;
    std::unique_ptr<wxFileConfig> m_values;
};

inline eSingle<eSettingsStore> theSettingsStore;

/*
 * Keeps the settings in memory as a wxFileConfig that is parsed once from the file's bytes. Reads
 * are answered from memory, while a change goes to memory first and then rewrites the whole file.
 */
#include "Common/SettingsStore.h"

#include "Common/Files.h"
#include "Common/Text.h"
#include "Platform/Folders.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

eSettingsStore::eSettingsStore() : m_path(joinPath(getSettingsFolder(), "settings.ini"))
{
    const std::optional<eBytes> bytes = tryReadFile(m_path);
    const wxLogNull quiet;
    // A missing or unreadable file gives an empty set of values.
    wxStringInputStream in(bytes ? fromUtf8(*bytes) : wxString{});
    m_values = std::make_unique<wxFileConfig>(in, wxConvUTF8);
    // Otherwise a value that contains "$NAME" would be read back with the environment variable's
    // content.
    m_values->SetExpandEnvVars(false);

    // The user enters keys with a text editor, which will have made the file readable to all.
    if (bytes)
        wxFileName(m_path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE);
}

// Defined here because the header only declares wxFileConfig, and unique_ptr needs the complete
// type to delete it.
eSettingsStore::~eSettingsStore() = default;

wxString eSettingsStore::read(const wxString& name, const wxString& fallback) const
{
    return m_values->Read(name, fallback);
}

bool eSettingsStore::write(const wxString& name, const wxString& value)
{
    m_values->Write(name, value);
    return save();
}

bool eSettingsStore::remove(const wxString& name)
{
    if (!m_values->HasEntry(name))
        return true;
    // The false keeps the group even when this was its last entry.
    m_values->DeleteEntry(name, false);
    return save();
}

bool eSettingsStore::save()
{
    if (!createFolders(wxFileName(m_path).GetPath()))
        return false;
    eSafeFile file(m_path, eFileAccess::ownerOnly);
    const wxLogNull quiet;
    // The file is committed only after all values have been written to it without an error.
    return m_values->Save(file, wxConvUTF8) && file.commit();
}

/*
 * Loads an XML file of the user, and tries to rename one that cannot be used to a ".damaged" name
 * before telling the user.
 */
#include "Common/UserXmlFile.h"

#include "Common/Prompter.h"

#include <wx/filefn.h>

std::unique_ptr<wxXmlDocument> loadUserXmlFile(const wxString& path, const wxString& contents, const wxString& rootName)
{
    if (!wxFileExists(path))
        return nullptr;
    auto document = loadXmlFile(path);
    if (document && (rootName.empty() || document->GetRoot()->GetName() == rootName))
        return document;

    const wxString kept = path + ".damaged";
    // If renaming fails, the file stays where it is and the message names its own path.
    const bool setAside = wxRenameFile(path, kept);
    showMessageBox(wxString::Format("The %s in '%s' could not be read. The defaults are used instead.", contents,
                                    setAside ? kept : path),
                   wxOK | wxICON_WARNING);
    return nullptr;
}

/*
 * Serves the help page and its pictures from wxWidgets' in-memory file system, so that an HTML
 * window can load them without temporary files. Both public functions first make sure that the
 * memory handler is installed, so they can be called in either order.
 */
#include "UI/Help/HelpPages.h"

#include "Common/Files.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>

namespace
{
constexpr const char* pageName = "about.htm";

void addMemoryHandlerOnce()
{
    // std::exchange hands back the old value, so only the first call adds the handler, which the
    // file system then owns.
    static bool added = false;
    if (!std::exchange(added, true))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
}
}

void publishHelpPage(const wxString& html)
{
    addMemoryHandlerOnce();
    static bool published = false;
    // A stored name cannot be added again, so the old page goes first. The first call has nothing
    // to remove, and trying would log an error.
    if (std::exchange(published, true))
        wxMemoryFSHandler::RemoveFile(pageName);
    // As UTF-8 bytes: a text would be stored in the 8-bit character set.
    const wxScopedCharBuffer bytes = html.utf8_str();
    wxMemoryFSHandler::AddFileWithMimeType(pageName, bytes.data(), bytes.length(), "text/html; charset=utf-8");
}

void registerHelpImages(const wxString& contentFolder)
{
    addMemoryHandlerOnce();
    const wxString folder = joinPath(contentFolder, "Images");
    if (!wxDirExists(folder))
        return;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.png", wxDIR_FILES);
    files.Sort();
    for (const wxString& path : files)
    {
        wxImage image;
        {
            const wxLogNull quiet;
            if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
                continue;
        }
        const wxString name = wxFileName{path}.GetFullName();
        const wxLogNull quiet; // A second start of the same process registers the same names again.
        wxMemoryFSHandler::RemoveFile(name);
        wxMemoryFSHandler::AddFile(name, image, wxBITMAP_TYPE_PNG);
    }
}

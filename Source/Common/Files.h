// Reading whole files, and the one way in which a user's file is written: whole or not at all.
#pragma once

#include "Common/Bytes.h"
#include "Platform/ReplacementFile.h"

#include <optional>
#include <wx/stream.h>

// A stream whose bytes replace the file on commit. Dropped without one, it leaves the old file as it was.
// Close the ZIP or zlib stream on top of it first.
class eSafeFile : public wxOutputStream
{
public:
    explicit eSafeFile(const wxString& path, eFileAccess access = eFileAccess::usual);

    // False when the file cannot be created.
    bool isOpen() const { return m_file.isOpen(); }

    // A failure is remembered: it is enough to check the commit.
    bool write(eByteSpan bytes);
    [[nodiscard]] bool commit();

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;
    wxFileOffset OnSysTell() const override { return m_size; }

private:
    bool flushBuffer();

    eReplacementFile m_file;
    eBytes m_buffer;
    wxFileOffset m_size = 0;
};

// Change logs and help markup are read whole, converted and laid out as a page on the GUI thread, which takes far more
// than the text: a table row of a megabyte takes half a gigabyte. None that people write comes near this, and no
// larger change log can be downloaded either.
inline constexpr uint64_t largestTextFile = 1024 * 1024;

// These two show no message. Only a regular file is read, and with a `largest` size none larger.
std::optional<eBytes> tryReadFile(const wxString& path, uint64_t largest = UINT64_MAX);
[[nodiscard]] bool tryWriteFile(const wxString& path, eByteSpan bytes, eFileAccess access = eFileAccess::usual);

// Why tryReadFile gives nothing for the path, as a sentence for the user; "File not found!" when nothing is there.
wxString whyFileCannotBeRead(const wxString& path, uint64_t largest = UINT64_MAX);

// These two tell the user of a failure.
std::optional<eBytes> readWholeFile(const wxString& path);
bool writeWholeFile(const wxString& path, eByteSpan bytes);

// Makes the folder and all above it. True when it exists afterwards. Shows no message.
bool createFolders(const wxString& folder);

// joinPath(folder, "QuickSave", name)
wxString joinPath(const wxString& folder, const wxString& name);

template <class... More>
wxString joinPath(const wxString& folder, const wxString& name, const wxString& next, const More&... more)
{
    return joinPath(joinPath(folder, name), next, more...);
}

// A name from outside (a device's, an element's) as one file or folder name that cannot lead anywhere else.
wxString safePathComponent(const wxString& name);

// The extension is given without its dot.
wxString replaceFileExtension(const wxString& path, const wxString& extension);

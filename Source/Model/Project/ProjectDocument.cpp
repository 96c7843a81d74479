// Reads a project file into a document and checks it. The model is not touched.
#include "Model/Project/ProjectDocument.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Xml.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Project/ProjectFormat.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <algorithm>

namespace
{

constexpr std::string_view zipSignature = "PK";

// Far beyond any real project, as a file and as its project entry: a larger file is not read into memory at all.
constexpr size_t largestProject = 64 << 20;

void warn(const wxString& text)
{
    showMessageBox(text, wxOK | wxICON_WARNING);
}

// Returns false so that a caller can tell the user and fail in one statement.
bool refuse(const wxString& text)
{
    warn(text);
    return false;
}

bool startsWith(eByteSpan bytes, std::string_view signature)
{
    // The size is tested first, because taking more bytes from a span than it holds is undefined.
    return bytes.size() >= signature.size() && std::ranges::equal(bytes.first(signature.size()), asBytes(signature));
}

// Empty when the entry is cut short, fails its checksum, or inflates beyond any real project.
eBytes readEntry(wxZipInputStream& archive)
{
    constexpr size_t largestEntry = largestProject;
    constexpr size_t chunkSize = 64 << 10;

    eBytes bytes;
    // The limit is tested before each chunk, so the buffer can pass it by less than one chunk and
    // memory stays bounded whatever size the archive claims.
    while (archive.IsOk() && bytes.size() < largestEntry)
    {
        const size_t size = bytes.size();
        bytes.resize(size + chunkSize);
        // The buffer grows by a full chunk and is cut back to what arrived: if 64 KiB are asked
        // for and 10 KiB come, 54 KiB are dropped again.
        bytes.resize(size + archive.Read(&bytes[size], chunkSize).LastRead());
    }
    // Reaching the end of the entry is the one good outcome. After a read error, or when the size
    // limit stopped the loop, the last error is something else and the partial data is thrown
    // away.
    return archive.GetLastError() == wxSTREAM_EOF ? std::move(bytes) : eBytes{};
}

// From its signature to its end chunk.
bool isWholePng(eByteSpan bytes)
{
    constexpr std::string_view endChunk = "IEND\xAE\x42\x60\x82";
    // The end chunk may lie anywhere after the start, so extra bytes behind it do not make an
    // image broken.
    return startsWith(bytes, "\x89PNG\r\n\x1A\n") && !std::ranges::search(bytes, asBytes(endChunk)).empty();
}

// "Failed to load embedded PNG files (a.png, b.png and 3 more)!": one message for a file, however many fail.
void reportBrokenImages(const std::vector<wxString>& names)
{
    constexpr size_t namesShown = 10;
    if (names.empty())
        return;
    if (names.size() == 1)
        return warn(wxString::Format("Failed to load embedded PNG file (%s)!", names[0]));
    // Eleven names are still listed in full, so the text never ends in "and 1 more". Twelve names
    // show ten "and 2 more".
    const size_t shown = names.size() > namesShown + 1 ? namesShown : names.size();
    wxString list = joinStrings({names.begin(), names.begin() + shown}, ", ");
    if (shown < names.size())
        list += wxString::Format(" and %zu more", names.size() - shown);
    warn(wxString::Format("Failed to load embedded PNG files (%s)!", list));
}

// False when the archive has no project entry.
bool readArchive(eProjectDocument& document, eByteSpan file)
{
    // Silences the messages that wxWidgets would log itself while this object lives; the user
    // hears of problems through warn() and refuse().
    const wxLogNull quiet;
    wxMemoryInputStream stream{file.data(), file.size()};
    wxZipInputStream archive{stream, wxConvUTF8};
    bool hasProject = false;
    bool hasUnnamedEntry = false;
    std::vector<wxString> brokenImages;
    while (const std::unique_ptr<wxZipEntry> entry{archive.GetNextEntry()})
    {
        const wxString name = entry->GetInternalName();
        if (name == projectEntryName)
        {
            hasProject = true;
            document.xml = parseXml(readEntry(archive));
            // hasProject is already true here, so the caller reports a corrupted structure and not
            // a missing project. Entries after this one are not read.
            if (!document.xml)
                break;
        }
        else if (endsWithNoCase(name, ".png"))
        {
            // A broken image does not stop the load. Its name is kept for the single message after
            // the loop, and the image is left out of the document.
            if (eBytes image = readEntry(archive); isWholePng(image))
                document.images[name] = std::move(image);
            else
                brokenImages.push_back(name);
        }
        else if (name.empty())
        {
            hasUnnamedEntry = true;
        }
    }
    if (hasUnnamedEntry)
        warn("Embedded project element has incorrect encoding. Use UTF8.");
    reportBrokenImages(brokenImages);
    return hasProject;
}

bool checkDocument(eProjectDocument& document)
{
    const wxXmlNode* root = document.xml->GetRoot();
    document.minimumClientVersion = parseVersionAttribute(root, "minimumClientVersion", "0.011");
    document.version = parseVersionAttribute(root, "version", "0.001");
    const unsigned family = parseVersionAttribute(root, "family", "0.001");

    // The version limits are tested before the structure, so a file that is too new is refused for
    // that reason even if its sections are missing as well.
    if (document.minimumClientVersion > newestFirmwareConfiguration)
    {
        const wxString text = wxString::Format(
            "Newer Client software is required\n\nTo open this file you need Client version %u.0 or later.\n",
            document.minimumClientVersion);
        showMessageWithBrowserButton(text + "You can download the latest software from " + getWebAddress(), "Cancel");
        return false;
    }
    if (family > newestFirmwareConfiguration)
        return refuse(wxString::Format(
            "To open this file you need firmware version %u.0 or later.\nPlease upgrade firmware of your device first.",
            family));
    // Applying the document starts from "scopes", so a document without it must not get past this
    // point.
    if (!findXmlChild(root, "scopes") || !findXmlChild(root, "loggedGroups") || document.version == unknownVersion)
        return refuse("Opened file has invalid structure and cannot be loaded!");
    return true;
}

bool parseProjectFile(eProjectDocument& document, eByteSpan file)
{
    // The content decides, not the file's extension: anything that does not begin with the ZIP
    // signature is parsed as bare XML.
    if (!startsWith(file, zipSignature))
        document.xml = parseXml(file);
    else if (!readArchive(document, file))
        return refuse("Opened file does not contain valid project file!");

    // Catches both routes: bare XML that did not parse, and a project entry that was damaged, too
    // large or malformed.
    if (!document.xml)
        return refuse("Opened file has corrupted structure and cannot be loaded!");
    return checkDocument(document);
}

}

bool readProjectDocument(eProjectDocument& document, const wxString& path)
{
    // Clears what an earlier read left, so images of another project cannot linger in a reused
    // document.
    document = {};
    document.path = path;
    const std::optional<eBytes> file = tryReadFile(path, largestProject);
    if (!file)
        return refuse(whyFileCannotBeRead(path, largestProject));
    if (file->size() < zipSignature.size())
        return refuse("Opened file is truncated and cannot be loaded!");
    return parseProjectFile(document, *file);
}

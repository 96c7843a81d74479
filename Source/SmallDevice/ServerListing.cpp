#include "SmallDevice/ServerListing.h"

#include "SmallDevice/Downloads.h"

#include "Common/ChangelogHtml.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Platform/Folders.h"

#include <algorithm>

namespace
{
// "http:", "mailto:": letters, digits, "+", "-" and "." before a colon.
bool hasScheme(const wxString& name)
{
    const int colon = name.Find(':');
    if (colon <= 0)
        return false;
    for (int i = 0; i < colon; ++i)
    {
        const wxUniChar c = name[i];
        if (!wxIsalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}
} // namespace

bool isPlainListingName(const wxString& name)
{
    if (name.empty() || name == "/" || name.Contains("..") || name.Contains("\\") || hasScheme(name))
        return false;
    const size_t slash = name.find('/');
    if (slash != wxString::npos && slash != name.length() - 1)
        return false;
    for (wxUniChar c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return name != "." && name != "./";
}

std::vector<eTSServerEntry> listingEntries(const std::vector<eTSLink>& links,
                                           const std::function<bool(const wxString& lowerName)>& accept,
                                           eListingOrder order)
{
    std::vector<eTSServerEntry> entries;
    for (const eTSLink& link : links)
        if (isPlainListingName(link.address) && accept(link.address.Lower()))
            entries.push_back({link.address, link.dateTime});
    std::stable_sort(entries.begin(), entries.end(), [order](const eTSServerEntry& a, const eTSServerEntry& b) {
        const int compared = naturalCompareNoCase(a.name, b.name);
        return order == eListingOrder::ascending ? compared < 0 : compared > 0;
    });
    return entries;
}

bool eTSFirmwareListing::anyPreRelease() const
{
    return std::any_of(entries.begin(), entries.end(), [](const eTSServerEntry& e) { return e.preRelease; });
}

std::vector<size_t> eTSFirmwareListing::shown(bool showPreRelease) const
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < entries.size(); ++i)
        if (showPreRelease || !entries[i].preRelease)
            indexes.push_back(i);
    return indexes;
}

wxString changelogFileName(const wxString& kindName)
{
    return kindName + "Changelog.td";
}

std::optional<std::vector<eTSLink>> readServerListing(eTSServerDownloads& downloads, const wxString& address)
{
    std::vector<eTSLink> links;
    if (!downloads.downloadFileList(links, address))
        return std::nullopt;
    debugTrace("%i links\n", static_cast<int>(links.size()));
    for (const eTSLink& link : links)
        debugTrace("%s\n", link.address);
    return links;
}

std::vector<eTSServerEntry> deviceFolderEntries(const std::vector<eTSLink>& links)
{
    return listingEntries(
        links, [](const wxString& lower) { return lower.EndsWith("/"); }, eListingOrder::ascending);
}

std::vector<eTSServerEntry> projectFileEntries(const std::vector<eTSLink>& links)
{
    return listingEntries(
        links,
        [](const wxString& lower) {
            const int dot = lower.Find('.', true);
            // A folder is no file, whatever its name.
            return dot != wxNOT_FOUND && lower.Mid(dot).StartsWith(".tsl-") && !lower.EndsWith("/");
        },
        eListingOrder::ascending);
}

wxString projectCacheFolder()
{
    return userPath(".cache") + "/";
}

std::optional<eTSFirmwareListing> readFirmwareListing(eTSServerDownloads& downloads, const wxString& webFolder,
                                                      const wxString& kindName, bool packageMode)
{
    const std::optional<std::vector<eTSLink>> read = readServerListing(downloads, webFolder);
    if (!read)
        return std::nullopt;
    const std::vector<eTSLink>& links = *read;

    const wxString extension = packageMode ? ".package" : ".bin";
    eTSFirmwareListing listing;
    listing.entries = listingEntries(
        links, [&](const wxString& lower) { return lower.EndsWith(extension); }, eListingOrder::descending);
    for (eTSServerEntry& entry : listing.entries)
        entry.preRelease = isPreReleaseName(entry.name.Lower().RemoveLast(extension.length()));
    const wxString changelog = changelogFileName(kindName);
    listing.changelogPresent =
        isPlainListingName(changelog) &&
        std::any_of(links.begin(), links.end(), [&](const eTSLink& link) { return link.address == changelog; });
    return listing;
}

wxString documentsRelativePath(const wxString& path)
{
    const wxString documents = getDocumentsFolder();
    wxString rest;
    if (!documents.empty() && path.StartsWith(documents, &rest) && (rest.empty() || rest[0] == '/'))
        return "Documents" + rest;
    return path;
}

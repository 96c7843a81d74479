// The entries of a file server's folder listing that may be offered to the user and stored under their own name:
// what both the upgrade wizard and the project browser list.
#pragma once

#include "SmallDevice/LinkParser.h"

#include <functional>
#include <optional>
#include <vector>

class eTSServerDownloads;

struct eTSServerEntry
{
    wxString name; // The link target: a file name, or a folder name ending in "/".
    wxString date;
    bool preRelease = false;
};

// True for a plain file name, or a folder name with one final "/": no "..", backslash, scheme or other "/", no control
// character. Any other link could lead a download outside its folder.
bool isPlainListingName(const wxString& name);

enum class eListingOrder
{
    ascending,
    descending, // Newest version first.
};

// The plain links that `accept` takes (it is given the lower-cased name), sorted by name in natural order, case
// ignored.
std::vector<eTSServerEntry> listingEntries(const std::vector<eTSLink>& links,
                                           const std::function<bool(const wxString& lowerName)>& accept,
                                           eListingOrder order);

// The links of a folder listing, or nothing when it could not be fetched (the download has told the user).
std::optional<std::vector<eTSLink>> readServerListing(eTSServerDownloads& downloads, const wxString& address);

// The device folders of the server's own listing: names that end in "/", in natural order.
std::vector<eTSServerEntry> deviceFolderEntries(const std::vector<eTSLink>& links);
// The project files of a device folder: files whose extension begins with ".tsl-", case ignored, in natural order.
std::vector<eTSServerEntry> projectFileEntries(const std::vector<eTSLink>& links);
// Where project files from the server are kept: <documents>/VELLIX/.cache/
wxString projectCacheFolder();

// A device's folder of firmware files or packages, with its change log.
struct eTSFirmwareListing
{
    std::vector<eTSServerEntry> entries;
    bool changelogPresent = false;

    bool anyPreRelease() const;
    // The entries shown: all of them, or the released ones only. The indexes are those of `entries`.
    std::vector<size_t> shown(bool showPreRelease) const;
};

// "<kind>Changelog.td"
wxString changelogFileName(const wxString& kindName);

// Fetches the listing of the web folder; nothing when it failed (the download has told the user).
std::optional<eTSFirmwareListing> readFirmwareListing(eTSServerDownloads& downloads, const wxString& webFolder,
                                                      const wxString& kindName, bool packageMode);

// The path as the user is shown it: the documents folder at its start reads "Documents".
wxString documentsRelativePath(const wxString& path);

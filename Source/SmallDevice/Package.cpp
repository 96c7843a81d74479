/*
 * Saves a device as a zip archive of fixed named entries and loads it back. Writing goes through a
 * temporary state that is committed only when complete. Reading first gathers all entries in local
 * buffers and checks their presence and sizes, then fills the device in order: descriptor,
 * variables, record, web address. The descriptor leads because it tells how large the variables
 * must be and whether a web address belongs to the package.
 */
#include "SmallDevice/Package.h"

#include "Common/Files.h"

#include <memory>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace SmallDevice;

namespace
{
const char* const versionEntry = "version.bin";
const char* const signatureEntry = "signature.bin";
const char* const commentEntry = "comment.bin";
const char* const descriptorEntry = "descriptor.bin";
const char* const variablesEntry = "variables.bin";
const char* const webAddressEntry = "customUrl.bin";

constexpr size_t versionSize = 8;

bool putEntry(wxZipOutputStream& archive, const char* name, eByteSpan bytes)
{
    if (!archive.PutNextEntry(name, wxDateTime::Now()))
        return false;
    // An empty entry consists of its header alone, as the variables may; a short write counts as a
    // failure.
    return bytes.empty() || archive.Write(bytes.data(), bytes.size()).LastWrite() == bytes.size();
}

// The number of bytes read, or -1 with the message.
long readEntry(wxZipInputStream& archive, const wxZipEntry& entry, eMutableByteSpan destination, wxString& message)
{
    const wxFileOffset size = entry.GetSize();
    // A negative size is ruled out before the cast, which would turn it into a huge number.
    if (size < 0 || static_cast<uint64_t>(size) > destination.size())
    {
        message = wxString::Format("File '%s' too big.", entry.GetName());
        return -1;
    }
    const bool whole = size == 0 || archive.Read(destination.data(), size).LastRead() == static_cast<size_t>(size);
    // The archive checks an entry's CRC-32 only as its end is reached: a read past the last byte ends it cleanly
    // at the end of the entry, or fails on damaged bytes.
    uint8_t beyond = 0;
    if (!whole || archive.Read(&beyond, 1).LastRead() != 0 || archive.GetLastError() != wxSTREAM_EOF)
    {
        message = wxString::Format("File '%s' could not be read.", entry.GetName());
        return -1;
    }
    return static_cast<long>(size);
}
} // namespace

wxString packageExtension(const eTSDevice& device)
{
    return "tsl-" + device.kindFileName();
}

bool writePackage(const eTSDevice& device, const wxString& path, wxString& message)
{
    eSafeFile file{path};
    if (!file.isOpen())
    {
        message = wxString::Format("Failed to create file '%s'.", path);
        return false;
    }
    const eTSRecord& record = device.record();
    bool written;
    {
        // The inner block ends the archive's life before the file beneath it is committed.
        wxZipOutputStream archive{file};
        written = putEntry(archive, versionEntry, {&record[versionBytesAt], versionSize}) &&
                  putEntry(archive, signatureEntry, {&record[kindNameAt], kindNameSize}) &&
                  putEntry(archive, commentEntry, {&record[commentAt], commentSize}) &&
                  putEntry(archive, descriptorEntry, device.rawDescriptor()) &&
                  putEntry(archive, variablesEntry, device.variables());
        if (written && device.descriptor() && (device.descriptor()->flags() & customWebAddressFlag))
            written = putEntry(archive, webAddressEntry, device.customWebAddress());
        // Close stands first so that it runs even after a failed entry, and its own failure counts
        // too, since it writes the archive's directory.
        written = archive.Close() && written;
    }
    // Only a whole archive replaces the file that was there.
    if (!written || !file.commit())
    {
        message = wxString::Format("Failed to write to file '%s'.", path);
        return false;
    }
    return true;
}

bool readPackage(eTSDevice& device, const wxString& path, wxString& message, const eTSFileServer& server)
{
    // Happens before any check, so the device is no longer live even when the package is then
    // refused.
    device.setLive(false);
    eTSRecord record{};
    // The package has no entry for the address, so those bytes start as 0xFF rather than zero.
    std::fill_n(record.begin(), addressSize, 0xFF);

    // A folder opens as a stream that reads nothing, and a pipe or device would block or never end.
    if (wxFileName::Exists(path) && !wxFileName::FileExists(path))
    {
        message = whyFileCannotBeRead(path);
        return false;
    }
    wxFFileInputStream stream{path};
    if (!stream.IsOk())
    {
        message = "Could not open file.";
        return false;
    }

    // The buffers have the largest size allowed, which lets readEntry refuse anything longer
    // before it reads.
    eBytes descriptor(maxDescriptorSize);
    eBytes variables(maxVariablesSize);
    std::array<uint8_t, maxWebAddressSize> webAddress{};
    // The order is used below by number: 0 to 2 fill parts of the record, 3 is the descriptor, 4
    // the variables and 5 the web address. A new entry in between would shift those meanings.
    struct eSlot
    {
        const char* name;
        eMutableByteSpan destination;
        long size = -1; // Missing.
    } slots[] = {
        {versionEntry, {&record[versionBytesAt], versionSize}},
        {signatureEntry, {&record[kindNameAt], kindNameSize}},
        {commentEntry, {&record[commentAt], commentSize}},
        {descriptorEntry, descriptor},
        {variablesEntry, variables},
        {webAddressEntry, webAddress},
    };

    // A damaged archive is told of in the message; the toolkit would add boxes of its own.
    const wxLogNull quiet;
    wxZipInputStream archive{stream, wxConvUTF8};
    // Entries with unknown names are passed over. When a name occurs twice, the later entry
    // overwrites the earlier one and its size.
    while (const std::unique_ptr<wxZipEntry> entry{archive.GetNextEntry()})
        for (eSlot& slot : slots)
            if (entry->GetInternalName() == slot.name)
            {
                slot.size = readEntry(archive, *entry, slot.destination, message);
                if (slot.size < 0)
                    return false;
            }

    // The flags count only if the descriptor that was read reaches as far as their byte.
    const bool wantsWebAddress = slots[3].size >= long(flagsAt + 1) && (descriptor[flagsAt] & customWebAddressFlag);
    // The first five entries are required; the web address is required only when the descriptor
    // asks for it.
    for (size_t i = 0; i < std::size(slots); ++i)
        if (slots[i].size < 0 && (i < 5 || wantsWebAddress))
        {
            message = wxString::Format("Entry '%s' is missing.", slots[i].name);
            return false;
        }
    // These three go straight into fixed fields of the record, so a version entry of 7 bytes is
    // refused where 8 are due.
    for (size_t i = 0; i < 3; ++i)
        if (static_cast<size_t>(slots[i].size) != slots[i].destination.size())
        {
            message = wxString::Format("Entry '%s' has wrong size: %i bytes.", slots[i].name, int(slots[i].size));
            return false;
        }

    if (!device.setDescriptorBytes({descriptor.data(), static_cast<size_t>(slots[3].size)}, message))
        return false;
    if (static_cast<size_t>(slots[4].size) != device.descriptor()->variablesSize())
    {
        // The new descriptor is already in the device at this point, so the state marks that its
        // variables do not match.
        device.setState(eTSDevice::wrongVariables);
        message = "Wrong size of variable file.";
        return false;
    }
    device.setVariablesBytes({variables.data(), static_cast<size_t>(slots[4].size)});
    device.setRecord(record);
    if (device.descriptor()->flags() & customWebAddressFlag)
    {
        device.setCustomWebAddress({webAddress.data(), static_cast<size_t>(slots[5].size)});
        device.applyCustomWebAddress();
    }
    else
    {
        // Clears an address left from an earlier package before the default folder is set.
        device.setCustomWebAddress({});
        device.setDefaultWebFolder(server);
    }
    // Reached only after every check has passed.
    device.setState(eTSDevice::ready);
    return true;
}

/*
 * Damages the two things a small device's code takes in, project files and frames from the bus,
 * and puts a device's state into text for comparison. A project is unpacked into a map of entries,
 * damaged there and packed again, so that damage gets past the zip's own checks. Frames are
 * damaged one at a time as they are read; writing is passed on untouched.
 */
#include "SmallDeviceInput.h"

#include "Samples.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sstream>

using namespace SmallDevice;

std::string deviceState(const eTSDevice& device)
{
    std::ostringstream text;
    text << device.isReady() << ' ' << device.kindName() << ' ' << device.comment() << ' ' << device.versionText()
         << ' ' << device.serialText() << '\n';
    // Without a descriptor the state is the first line alone.
    if (device.descriptor())
        for (const eTSVariableEntry& entry : device.descriptor()->entries())
            text << entry.name << '=' << device.getValue(entry) << '\n';
    return text.str();
}

eEntries unzipped(const wxString& path)
{
    eEntries entries;
    wxFFileInputStream file{path};
    wxZipInputStream zip{file};
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
    {
        eBytes content;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            content.insert(content.end(), buffer, buffer + zip.LastRead());
        // If a name occurs twice in the zip, the later entry replaces the earlier one.
        entries[entry->GetName().utf8_string()] = content;
    }
    return entries;
}

void zip(const wxString& path, const eEntries& entries)
{
    wxFFileOutputStream file{path};
    wxZipOutputStream out{file};
    for (const auto& [name, content] : entries)
    {
        out.PutNextEntry(wxString::FromUTF8(name));
        out.Write(content.data(), content.size());
    }
    out.Close();
}

// The entries are taken by value, so the caller's sample stays whole. Erasing may use them up
// before the changes are done, which ends the loop.
void damageProject(eMutator& mutator, eEntries entries, const wxString& path)
{
    for (size_t left = mutator.changeCount(); left > 0 && !entries.empty(); --left)
    {
        auto entry = std::next(entries.begin(), static_cast<long>(mutator.below(entries.size())));
        if (mutator.oneIn(10))
            entries.erase(entry);
        else
            entry->second = mutator.mutateBytes(entry->second);
    }
    zip(path, entries);
    if (mutator.oneIn(8))
    {
        const std::string bytes = eSandbox::readFile(path);
        writeInput(path, mutator.mutateBytes(eBytes(bytes.begin(), bytes.end())));
    }
}

std::optional<eCanFrame> eDamagingPort::read(int timeoutMs, uint16_t& errors)
{
    std::optional<eCanFrame> frame = m_bus.read(timeoutMs, errors);
    // Without a mutator the port passes everything on unchanged.
    if (!frame || !mutator || !mutator->oneIn(damageOneIn))
        return frame;
    switch (mutator->below(4))
    {
    // Only the bytes that the frame's length covers are damaged.
    case 0: mutator->overwrite(eMutableByteSpan{frame->data.data(), frame->dlc}); break;
    // Any length from 0 to 8, while the data stays as it was.
    case 1: frame->dlc = static_cast<uint8_t>(mutator->below(9)); break;
    // Flips one of the 11 bits of a standard CAN id.
    case 2: frame->id ^= 1u << mutator->below(11); break;
    // To the caller this looks the same as no reply within the timeout.
    default: return std::nullopt; // Lost.
    }
    return frame;
}

#include "Core/Firmware/FirmwareUpgraderBase.h"

#include "Common/Crc16.h"
#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"

#include <wx/filename.h>

namespace
{
constexpr uint8_t erasedFlash = 0xFF;

// "name_90_3.bin" is 90.3, and "name_1_020_3.bin" is 1020.3. In tenths.
std::optional<int> versionFromFileName(const wxString& name)
{
    const wxArrayString parts = wxSplit(name, '_', '\0');
    const bool longForm = parts.size() > 3;
    int major = 0;
    int thousands = 0;
    if (parts.size() < 3 || !tryParseInt(longForm ? parts[2].Left(3) : parts[1], major) ||
        (longForm && !tryParseInt(parts[1].Left(1), thousands)) || major < 0 || major > UINT16_MAX)
        return std::nullopt;
    const wxString& tail = parts[longForm ? 3 : 2];
    const wxString minor = tail.substr(0, tail.find_first_not_of("0123456789"));
    return (thousands * 1000 + major) * 10 + parseNumberText(minor.Right(1));
}
}

bool eFirmwareUpgraderBase::loadFirmwareFile(const wxString& path, const eFirmwareTarget& target)
{
    m_payload.clear();
    m_extensionBlocks.clear();
    m_version = 0;
    const auto file = readWholeFile(path);
    if (!file)
        return false;

    eByteReader in{*file};
    auto refusal = readHeader(in, target);
    if (!refusal)
        refusal = readPayload(in.rest(), path, target);
    if (refusal)
        showErrorBox(*refusal);
    return !refusal;
}

std::optional<wxString> eFirmwareUpgraderBase::readHeader(eByteReader& in, const eFirmwareTarget& target)
{
    if (in.remaining() <= eFirmwareHeader::size)
        return "File corrupted.";
    const auto header = eFirmwareHeader::decode(in.bytes(eFirmwareHeader::size));
    if (!header)
        return "Wrong file header.";
    m_header = *header;
    const eByteSpan blocks = in.bytes(header->extensionBlockCount * eFirmwareHeader::extensionBlockSize);
    if (in.overran())
        return "Read file error.";
    m_extensionBlocks.assign(blocks.begin(), blocks.end());

    if (header->formatVersion >= eFirmwareHeader::firstFormatWithCrc && header->headerCrc != header->computeCrc(blocks))
        return "Wrong CRC of the firmware file header.";
    if (target.smallDevice &&
        std::tie(header->clientMajor, header->clientMinor) > std::tie(target.clientMajor, target.clientMinor))
        return wxString::Format("This firmware requires Tarsel version %i.%i or newer.\nPlease download it from %s",
                                header->clientMajor, header->clientMinor, getWebAddress());
    if (header->formatVersion > eFirmwareHeader::newestFormat)
        return wxString::Format("The firmware file format V%i is not supported by the application.\nPlease download "
                                "the latest version from %s",
                                header->formatVersion, getWebAddress());
    if (header->architecture != target.architecture)
        return "This firmware is not compatible with such device (arch mismatch).";
    if (wxString message; !checkCompatibility(message, target))
        return message;
    return std::nullopt;
}

std::optional<wxString> eFirmwareUpgraderBase::readPayload(eByteSpan payload, const wxString& path,
                                                           const eFirmwareTarget& target)
{
    if (payload.size() < m_header.payloadLength)
        return "Firmware file is truncated.";
    if (payload.size() > m_header.payloadLength)
        return "Firmware file has junk at the end.";
    if (payload.size() > maxPayloadSize)
        return "Firmware file too large.";

    const auto version = m_header.firmwareVersion != 0 ? std::optional<int>{m_header.firmwareVersion}
                                                       : versionFromFileName(wxFileName{path}.GetFullName());
    if (!version)
        return "Could not parse firmware version from the file name.";
    if (*version / 10 < target.minimumMajor)
        return wxString::Format("This device requires firmware version %i.0 or later.", target.minimumMajor);
    if (crc16Modbus(payload) != m_header.payloadCrc)
        return "Wrong CRC of the firmware file.";

    m_payload.assign(payload.begin(), payload.end());
    m_version = *version;
    return std::nullopt;
}

bool eFirmwareUpgraderBase::checkCompatibility(wxString& message, const eFirmwareTarget& /*target*/) const
{
    message.clear();
    return true;
}

eBytes eFirmwareUpgraderBase::payloadInPages(size_t pageSize) const
{
    eBytes pages = m_payload;
    pages.resize(roundUp(pages.size(), pageSize), erasedFlash);
    return pages;
}

wxString firmwareFileName(int major, int minor)
{
    return wxString::Format("%s_%i_%i.bin", "vellix", major, minor);
}

wxString firmwareFilePath(int major, int minor)
{
    return joinPath(resourcePath("Firmware"), theProductName, firmwareFileName(major, minor));
}

// This release's official firmware is also its latest, so there is one file to look for.
void checkFirmwareFilesPresent()
{
    const wxString path = firmwareFilePath(clientVersionMajor, clientVersionMinor);
    if (wxDirExists(wxFileName{path}.GetPath()) && !wxFileExists(path))
        showErrorBox(wxString::Format("Official firmware file not found.\n\nFile: '%s'", path));
}

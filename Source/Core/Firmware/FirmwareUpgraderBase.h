#pragma once

#include "Protocol/FirmwareHeader.h"

// The device that a firmware file must suit.
struct eFirmwareTarget
{
    uint8_t architecture = eFirmwareHeader::engineControlUnit;
    std::optional<uint8_t> typeCode;
    wxString name;
    uint8_t minimumMajor = 0;

    // A small device, whose files say which version of the client they need.
    bool smallDevice = false;
    uint8_t clientMajor = 0;
    uint8_t clientMinor = 0;
};

// Reads a firmware file and checks it.
class eFirmwareUpgraderBase
{
public:
    static constexpr size_t maxPayloadSize = 1024 * 1024;

    virtual ~eFirmwareUpgraderBase() = default;

    // Tells the user why a file is refused; nothing of it is kept then.
    bool loadFirmwareFile(const wxString& path, const eFirmwareTarget& target);

    const eFirmwareHeader& header() const { return m_header; }
    eByteSpan extensionBlocks() const { return m_extensionBlocks; }
    eByteSpan payload() const { return m_payload; }

    // The payload, filled up to whole pages with the bytes of erased flash.
    eBytes payloadInPages(size_t pageSize) const;

    int majorVersion() const { return m_version / 10; }
    int minorVersion() const { return m_version % 10; }

protected:
    // A further check, once the header and the extension blocks are read. When it says no, `message` says why.
    virtual bool checkCompatibility(wxString& message, const eFirmwareTarget& target) const;

private:
    // These give the reason for refusing the file.
    std::optional<wxString> readHeader(eByteReader& in, const eFirmwareTarget& target);
    std::optional<wxString> readPayload(eByteSpan payload, const wxString& path, const eFirmwareTarget& target);

    eFirmwareHeader m_header;
    eBytes m_extensionBlocks;
    eBytes m_payload;
    int m_version = 0; // In tenths.
};

// "vellix_90_3.bin"
wxString firmwareFileName(int major, int minor);

// Where the installation keeps that firmware.
wxString firmwareFilePath(int major, int minor);

// At start-up: tells the user when an installation that comes with firmware lacks this release's.
void checkFirmwareFilesPresent();

#pragma once

#include "Core/SerialNumber.h"
#include "Protocol/LinkFrames.h"

// A unit found on the bus, and the work that the user left with it on switching to another one.
class eConnectedDevice
{
public:
    explicit eConnectedDevice(const eIdentityBlock& identity);

    const eIdentityBlock& getIdentity() const { return m_identity; }

    // One of the identity block's eight frames: 0 and 1 are the address, 2 the version, 3 the user page and 4 to 7 the
    // last text page.
    eFrameBytes getFrame(size_t index) const;

    eVersionFrame getVersion() const;
    void setVersion(const eVersionFrame& version);
    bool isInBootloader() const;

    wxString getDeviceName() const;
    void setNameBytes(std::span<const uint8_t, identityLayout::nameSize> name);

    eSerialNumber getSerialNumber() const;
    wxString getSerialNumberText() const;
    wxString getRevisionText() const;
    eIdentityStamp getIdentityStamp() const;

    // The address as 32 hexadecimal digits.
    wxString getProcessorId() const;
    bool isAddressTailEmpty() const;
    bool hasSameAddress(const eConnectedDevice& other) const;

    // The order of the device table: the greatest address first.
    static bool isOrderedBefore(const eConnectedDevice& a, const eConnectedDevice& b);

    // Copies the stored image, or the defaults when none was stored.
    void getStoredImage(eMutableByteSpan image) const;
    void setStoredImage(eByteSpan image);

    // Takes the identity of a later enumeration of the same unit, and keeps what was stored.
    void refreshIdentity(const eConnectedDevice& found) { m_identity = found.m_identity; }

    std::optional<uint16_t> storedConfigurationVersion;
    wxString storedProjectPath;

private:
    eIdentityBlock m_identity;
    eBytes m_storedImage;
};

// Empty when the unit has no name.
wxString decodeDeviceName(const eIdentityBlock& identity);

// "01 02 03 04  05 06 07 08".
wxString formatFrameBytes(const eFrameBytes& bytes);

// "0102030405060708".
wxString formatFrameBytesCompact(const eFrameBytes& bytes);

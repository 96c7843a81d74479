#pragma once

#include "Common/Bytes.h"

#include <array>
#include <optional>

class eCommunication;

// The unit's password and keys, and its firmware: unlocking it, making it forget its password, programming the
// package key, upgrading the firmware and building packages. Neither a password nor a key is ever traced. A part of
// `eCommunication`, for the GUI thread only.
class eDeviceAccess
{
public:
    explicit eDeviceAccess(eCommunication& comm) : m_comm{comm} {}

    // The password is its 16 stored bytes; the key is derived for the current device.
    void setPasswordKey(bool enabled, eByteSpan password);
    void clearPasswordKey();
    bool hasPasswordKey() const { return m_passwordBlock.has_value(); }
    // Shows the unit the password key and unlocks it. True without a key.
    bool unlockDevice();
    // Makes a locked unit forget its password, and with it its configuration and its encryption key.
    bool erasePassword();
    bool programEncryptionKey();

    // Asks for the file when the path is empty. Tells the user why it fails.
    bool upgradeFirmwareFromFile(const wxString& path);
    void buildPackageCommand();

private:
    eCommunication& m_comm;
    std::optional<std::array<uint8_t, 32>> m_passwordBlock;
};

#pragma once

#include "Common/Bytes.h"

#include <array>
#include <optional>

class eDeviceCommands;
class eDeviceList;
class eLinkState;

// The unit's password and keys: unlocking it, making it forget its password, programming the package key. Neither a
// password nor a key is ever traced. Built on the link's state, its device list and the commands that it sends; for the
// GUI thread only.
class eDeviceAccess
{
public:
    eDeviceAccess(const eLinkState& state, const eDeviceList& devices, eDeviceCommands& commands)
        : m_state{state}, m_devices{devices}, m_commands{commands}
    {
    }

    // The password is its 16 stored bytes; the key is derived for the current device.
    void setPasswordKey(bool enabled, eByteSpan password);
    void clearPasswordKey();
    bool hasPasswordKey() const { return m_passwordBlock.has_value(); }
    // Shows the unit the password key and unlocks it. True without a key.
    bool unlockDevice();
    // Makes a locked unit forget its password, and with it its configuration and its encryption key.
    bool erasePassword();
    bool programEncryptionKey();

private:
    // The exchange of `unlockDevice`, which touches nothing but the adapter and the key: it may run on a thread of its
    // own.
    bool sendPasswordKey() const;

    const eLinkState& m_state;
    const eDeviceList& m_devices;
    eDeviceCommands& m_commands;
    std::optional<std::array<uint8_t, 32>> m_passwordBlock;
};

#include "Core/DeviceAccess.h"

#include "Common/Prompter.h"
#include "Core/BackgroundExchanges.h"
#include "Core/DeviceCommands.h"
#include "Core/DeviceList.h"
#include "Core/LinkState.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Upload.h"
#include "Protocol/Blowfish.h"
#include "Protocol/PasswordKey.h"

#include <random>

void eDeviceAccess::setPasswordKey(bool enabled, eByteSpan password)
{
    std::optional<ePasswordKey> key;
    if (const eConnectedDevice* device = m_devices.getCurrentDevice(); enabled && device)
        key = ePasswordKey::derive(password, device->getIdentity(), initialHashState());
    m_passwordBlock = key ? std::optional{key->proof} : std::nullopt;
    theTransport->setReplyMask(key ? std::optional{key->replyMask} : std::nullopt);
}

void eDeviceAccess::clearPasswordKey()
{
    setPasswordKey(false, {});
}

bool eDeviceAccess::unlockDevice()
{
    if (m_state.isConnected())
        refreshPasswordKey();
    return sendPasswordKey();
}

bool eDeviceAccess::sendPasswordKey() const
{
    return !m_passwordBlock || (m_commands.sendItem(eItem::checkPassword, *m_passwordBlock) &&
                                m_commands.sendItem(eItem::unlock, *m_passwordBlock));
}

bool eDeviceAccess::erasePassword()
{
    // With a key that nobody knows, the unit takes none of the packages that were made for its former owner.
    std::random_device random;
    eBytes key(sizeof(eBlowfishContext::eKeyWords));
    std::ranges::generate(key, [&] { return static_cast<uint8_t>(random()); });
    eBlowfishContext context;
    context.setKeyFromBytes(key);
    clearPasswordKey();
    return m_commands.sendItem(eItem::programKey, context.toBigEndian());
}

// Behind a progress, with the exchanges on a thread of their own: a unit that has stopped answering freezes no window
// while the transport asks it again.
bool eDeviceAccess::programEncryptionKey()
{
    if (m_state.isConnected() && theBlowfishContext->blowfish_isEncrypted)
    {
        refreshPasswordKey();
        const eBytes key = theBlowfishContext->toBigEndian();
        if (awaitBehindProgress("Programming the key...", "Sending the encryption key to the device...", [&] {
                const eAdapterLock lock;
                return sendPasswordKey() && m_commands.sendItem(eItem::programKey, key);
            }))
            return true;
    }
    showErrorBox("Failed to program the encryption key.");
    return false;
}

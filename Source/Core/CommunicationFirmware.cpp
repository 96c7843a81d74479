// The communication object and the unit's secrets and firmware. Neither a password nor a key is ever traced.
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Core/Firmware/FirmwareUpgrader.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Upload.h"
#include "Protocol/Blowfish.h"
#include "Protocol/PasswordKey.h"

#include <random>

// Derives the key from the password and the unit's identity, so the same password gives another
// key on another unit. The proof is what `unlockDevice` sends, and the reply mask goes to the
// transport. When disabled, or without a current unit, both are cleared together.
void eCommunication::setPasswordKey(bool enabled, eByteSpan password)
{
    std::optional<ePasswordKey> key;
    if (enabled && getCurrentDevice())
        key = ePasswordKey::derive(password, getCurrentDevice()->getIdentity(), initialHashState());
    m_passwordBlock = key ? std::optional{key->proof} : std::nullopt;
    theTransport->setReplyMask(key ? std::optional{key->replyMask} : std::nullopt);
}

void eCommunication::clearPasswordKey()
{
    setPasswordKey(false, {});
}

bool eCommunication::unlockDevice()
{
    // While not connected, the proof that `setPasswordKey` left stands as it is.
    if (m_connected)
        refreshPasswordKey();
    // Without a proof there is nothing to unlock, which counts as success. Otherwise the unlock is
    // sent only after the check has succeeded.
    return !m_passwordBlock ||
           (sendItem(eItem::checkPassword, *m_passwordBlock) && sendItem(eItem::unlock, *m_passwordBlock));
}

bool eCommunication::erasePassword()
{
    // With a key that nobody knows, the unit takes none of the packages that were made for its former owner.
    std::random_device random;
    eBytes key(sizeof(eBlowfishContext::eKeyWords));
    std::ranges::generate(key, [&] { return static_cast<uint8_t>(random()); });
    eBlowfishContext context;
    context.setKeyFromBytes(key);
    // The proof and the mask are dropped before the new key is sent, and stay dropped if sending
    // fails.
    clearPasswordKey();
    return sendItem(eItem::programKey, context.toBigEndian());
}

bool eCommunication::programEncryptionKey()
{
    // The tests run in order, so the key is sent only to a connected unit that has been unlocked.
    // Any failure ends in the one message below.
    if (m_connected && theBlowfishContext->blowfish_isEncrypted && unlockDevice() &&
        sendItem(eItem::programKey, theBlowfishContext->toBigEndian()))
        return true;
    showErrorBox("Failed to program the encryption key.");
    return false;
}

bool eCommunication::upgradeFirmwareFromFile(const wxString& path)
{
    return !m_upgrading && eFirmwareUpgrader{*this}.upgrade(path);
}

void eCommunication::buildPackageCommand()
{
    const wxString folder = userPath("PACKAGES");
    createFolders(folder);
    if (const auto path = thePrompter->askFileToSave({"Build package", "Package file (*.package)|*.package", folder}))
        eFirmwareUpgrader{*this}.buildPackage(*path);
}

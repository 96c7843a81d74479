#include "Core/DeviceAccess.h"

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

void eDeviceAccess::setPasswordKey(bool enabled, eByteSpan password)
{
    std::optional<ePasswordKey> key;
    if (enabled && m_comm.getCurrentDevice())
        key = ePasswordKey::derive(password, m_comm.getCurrentDevice()->getIdentity(), initialHashState());
    m_passwordBlock = key ? std::optional{key->proof} : std::nullopt;
    theTransport->setReplyMask(key ? std::optional{key->replyMask} : std::nullopt);
}

void eDeviceAccess::clearPasswordKey()
{
    setPasswordKey(false, {});
}

bool eDeviceAccess::unlockDevice()
{
    if (m_comm.isConnected())
        refreshPasswordKey();
    return !m_passwordBlock || (m_comm.commands().sendItem(eItem::checkPassword, *m_passwordBlock) &&
                                m_comm.commands().sendItem(eItem::unlock, *m_passwordBlock));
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
    return m_comm.commands().sendItem(eItem::programKey, context.toBigEndian());
}

bool eDeviceAccess::programEncryptionKey()
{
    if (m_comm.isConnected() && theBlowfishContext->blowfish_isEncrypted && unlockDevice() &&
        m_comm.commands().sendItem(eItem::programKey, theBlowfishContext->toBigEndian()))
        return true;
    showErrorBox("Failed to program the encryption key.");
    return false;
}

bool eDeviceAccess::upgradeFirmwareFromFile(const wxString& path)
{
    return !m_comm.state().isUpgrading() && eFirmwareUpgrader{m_comm}.upgrade(path);
}

void eDeviceAccess::buildPackageCommand()
{
    const wxString folder = userPath("PACKAGES");
    createFolders(folder);
    if (const auto path = thePrompter->askFileToSave({"Build package", "Package file (*.package)|*.package", folder}))
        eFirmwareUpgrader{m_comm}.buildPackage(*path);
}

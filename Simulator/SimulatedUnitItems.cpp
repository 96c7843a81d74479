// What the items of a request do to the unit.
#include "Protocol/Blowfish.h"
#include "Protocol/PasswordKey.h"
#include "Simulator/SimulatedUnit.h"

// A packet that is refused leaves the configuration as it was.
bool eSimulatedUnit::applyItems(eByteSpan items)
{
    // Items change the memory one after another, so undoing the earlier ones when a later one
    // fails takes a copy from before the first.
    const eUnitMemory before = memory;
    for (eByteReader in{items}; !in.atEnd();)
    {
        const auto item = static_cast<eItem>(in.u8());
        // Only an item that has a payload carries a length field; for the others, the next byte is
        // already the next item.
        const eByteSpan bytes = in.bytes(hasPayload(item) ? in.u16() : 0);
        eByteReader payload{bytes};
        // The overrun test comes first, so a truncated item is never applied. A handler must also
        // consume its payload exactly: bytes left over refuse the packet.
        if (in.overran() || (refuses && refuses(item, bytes)) || !applyItem(item, payload) || payload.overran() ||
            !payload.atEnd())
        {
            memory = before;
            return false;
        }
        if (onItem)
            onItem(item, bytes);
    }
    return true;
}

// The handlers are asked in turn. An empty result means that the item is not theirs and the next
// one is tried, while false refuses it and ends the search. The order matters: security items come
// before the lock test, all others after it.
bool eSimulatedUnit::applyItem(eItem item, eByteReader& payload)
{
    if (isInBootloader())
    {
        const bool applied = flash.applyBootloaderItem(item, payload).value_or(false);
        if (applied && item == eItem::endUpgrade)
        {
            m_settings.layoutError = 0;
            // The boot waits until receive has the acknowledgement queued.
            m_restartPending = true;
            flashChanged();
        }
        return applied;
    }

    if (const auto result = applySecurityItem(item, payload))
        return *result;
    if (!m_unlocked)
        return false;
    if (const auto result = applyControlItem(item, payload))
        return *result;
    if (const auto result = memory.applyItem(item, payload))
        return *result;
    for (const auto& feature : m_features)
        if (const auto result = feature->applyItem(item, payload))
            return *result;
    return false;
}

// The only items that a locked unit takes.
std::optional<bool> eSimulatedUnit::applySecurityItem(eItem item, eByteReader& payload)
{
    if (item == eItem::checkPassword || item == eItem::unlock)
    {
        const eByteSpan proof = payload.rest();
        const auto key = passwordKey();
        // Without a key any proof is right. checkPassword only tests the proof, and a wrong one
        // never locks a unit that is already unlocked.
        const bool right = !key || std::ranges::equal(proof, key->proof);
        m_unlocked |= right && item == eItem::unlock;
        return right;
    }
    if (item != eItem::programKey)
        return std::nullopt;

    const eByteSpan key = payload.rest();
    if (key.size() != eBlowfishContext::deviceRecordSize)
        return false;
    flash.encryptionKey.assign(key.begin(), key.end());
    // Whoever replaces the key without knowing the password gets an empty unit.
    if (!std::exchange(m_unlocked, true))
    {
        memory = eUnitMemory{m_description};
        // Stored before flashChanged, so that the callback saves the emptied memory.
        flash.store(memory);
    }
    flashChanged();
    return true;
}

std::optional<bool> eSimulatedUnit::applyControlItem(eItem item, eByteReader& payload)
{
    switch (item)
    {
    case eItem::beginUpload: m_damaged = true; return true; // Until the upload ends, the memory is half old, half new.
    // An unsound memory refuses the item and keeps m_damaged set, which also bars makePermanent.
    case eItem::endUpload: m_damaged = !memory.isSound(); return !m_damaged;
    case eItem::reboot: m_restartPending = true; return true;
    case eItem::enterBootloader:
        // This is what isInBootloader tests, so any later items of the same packet already go to
        // the bootloader.
        flash.firmwareVersion = 0;
        flash.text.clear();
        m_restartPending = true;
        flashChanged();
        return true;
    case eItem::startBlobStream:
    {
        eBlobStreamRequest request;
        request.kind = payload.u8();
        request.parameter = payload.u32();
        // Checked here because applyItems looks for an overrun only afterwards, when the streams
        // would have begun.
        if (payload.overran())
            return false;
        for (const auto& feature : m_features)
            feature->streamBlobs(request);
        return true;
    }
    case eItem::stopBlobStream:
        for (const auto& feature : m_features)
            feature->streamBlobs(std::nullopt);
        return true;
    case eItem::writeDeviceName:
        std::ranges::copy(payload.bytes(flash.name.size()), flash.name.begin());
        flashChanged();
        return true;
    default: return std::nullopt;
    }
}

std::optional<ePasswordKey> eSimulatedUnit::passwordKey() const
{
    // Derived afresh from the working memory, so a changed password counts before it is made
    // permanent.
    return ePasswordKey::derive(memory.password(), identity(), m_description.passwordHashState);
}

bool eSimulatedUnit::makePermanent()
{
    if (!m_unlocked || isInBootloader() || m_damaged)
        return false;
    flash.store(memory);
    flashChanged();
    return true;
}

void eSimulatedUnit::flashChanged()
{
    if (onFlashChanged)
        onFlashChanged();
}

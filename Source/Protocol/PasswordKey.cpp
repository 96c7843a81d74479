#include "Protocol/PasswordKey.h"

std::optional<ePasswordKey> ePasswordKey::derive(eByteSpan password, const eIdentityBlock& identity,
                                                 const eHashState& initialState)
{
    ePassword padded{};
    const size_t length = std::ranges::find(password, 0) - password.begin();
    if (length == 0)
        return std::nullopt;
    std::copy_n(password.begin(), std::min(length, padded.size()), padded.begin());

    eByteReader address{identity};
    const eHashKey hashKey{address.u32(), address.u32(), address.u32(), address.u32()};
    eHashBlock block{};
    const uint64_t mask = devicePasswordHash(block, padded, hashKey, initialState);

    ePasswordKey key{};
    for (size_t i = 0; i < block.size(); ++i)
        storeU32(&key.proof[i * sizeof block[i]], block[i]);
    storeU32(&key.replyMask[0], static_cast<uint32_t>(mask >> 32));
    storeU32(&key.replyMask[4], static_cast<uint32_t>(mask));
    return key;
}

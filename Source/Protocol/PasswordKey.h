#pragma once

#include "Protocol/LinkFrames.h"
#include "Protocol/PasswordHash.h"

// What a password comes to on the bus, for one unit.
struct ePasswordKey
{
    // Nothing for an empty password. The password ends at its first zero byte, or after 16 bytes.
    static std::optional<ePasswordKey> derive(eByteSpan password, const eIdentityBlock& identity,
                                              const eHashState& initialState);

    std::array<uint8_t, 32> proof; // The payload of the items that check the password and unlock the unit.
    eFrameBytes replyMask;
};

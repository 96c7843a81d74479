// Turns a device's password into the two values with which the link talks to a protected device.
// The hash is a reduced SHA-1 compression with an initial state of its own, as the device computes it.
#pragma once

#include <array>
#include <cstdint>

using eHashState = std::array<uint32_t, 5>;
using eHashKey = std::array<uint32_t, 4>;
using eHashBlock = std::array<uint32_t, 8>;
using ePassword = std::array<uint8_t, 16>;

// The secret that client and device share: the setting "passwordHashState" (40 hexadecimal digits), or our default.
eHashState initialHashState();

// Fills the block that proves the password, and returns the mask of the device's protected replies.
uint64_t devicePasswordHash(eHashBlock& block, const ePassword& password, const eHashKey& key,
                            const eHashState& initialState);

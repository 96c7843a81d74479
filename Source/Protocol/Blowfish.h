// The cipher of firmware packages: Blowfish with eight rounds.
#pragma once

#include "Common/Bytes.h"
#include "Common/Single.h"

#include <array>

constexpr size_t BLOWFISH_N = 8;

// A key, ready for use. All zeros stand for no key.
struct eBlowfishContext
{
    static constexpr size_t deviceRecordSize = 4608;
    using eKeyWords = std::array<uint32_t, 7>;

    // Takes the setting "encriptionKey" when it is 56 hexadecimal digits; otherwise there is no key.
    void initFromSettings();

    void setKeyFromHex(const wxString& digits);
    void setKeyFromBytes(eByteSpan key);
    void setKeyWords(const eKeyWords& key);

    // Block by block, in place. The length is a multiple of 8.
    void encryptBuffer(eMutableByteSpan data) const;
    void decryptBuffer(eMutableByteSpan data) const;

    // The record that programs the key into a device.
    eBytes toBigEndian() const;

    std::array<std::array<uint32_t, 256>, 4> blowfish_S{};
    std::array<uint32_t, BLOWFISH_N + 2> blowfish_P{};
    bool blowfish_isEncrypted = false;
};

uint32_t blowfishRound(const eBlowfishContext& context, uint32_t half);
void blowfishEncryptBlock(const eBlowfishContext& context, uint32_t& left, uint32_t& right);
void blowfishDecryptBlock(const eBlowfishContext& context, uint32_t& left, uint32_t& right);

// The user's package key.
inline eSingle<eBlowfishContext> theBlowfishContext;

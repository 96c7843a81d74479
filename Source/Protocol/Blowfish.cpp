/*
 * Enciphers and deciphers buffers in blocks of two 32-bit halves, and builds the key tables for
 * it. A key passes from hexadecimal digits to bytes to seven words, and setKeyWords() mixes these
 * with the digits of pi, which are calculated here rather than stored. The tables must be set up
 * before a buffer is processed; encryption and decryption then only read them.
 */
#include "Protocol/Blowfish.h"

#include "Common/Numbers.h"
#include "Common/SettingsStore.h"

namespace
{
constexpr size_t keyDigits = 56;
constexpr size_t blockSize = 8;
// No fewer than the 10 + 4 x 256 = 1034 words that setKeyWords() takes.
constexpr size_t streamWords = 1152;
constexpr size_t wordsInRecord = 96;

// A number with one word before the point, the stream's words after it, and a few more that take the rounding errors.
using eFixedPoint = std::array<uint32_t, 1 + streamWords + 2>;

// Long division from the highest word down. The rest stays below the divisor, so each quotient
// fits in 32 bits: 1.0 / 5 leaves 0 and rest 1, then 2^32 / 5 gives 0x33333333.
void divide(eFixedPoint& number, uint32_t divisor)
{
    uint64_t rest = 0;
    for (uint32_t& word : number)
    {
        rest = rest << 32 | word;
        word = static_cast<uint32_t>(rest / divisor);
        rest %= divisor;
    }
}

void accumulate(eFixedPoint& sum, const eFixedPoint& term, int sign)
{
    int64_t carry = 0;
    // Lowest word first. The carry is signed: 0 - 1 stores 0xFFFFFFFF and hands -1 to the next
    // word as a borrow.
    for (size_t i = sum.size(); i-- > 0; carry >>= 32)
    {
        carry += int64_t{sum[i]} + sign * int64_t{term[i]};
        sum[i] = static_cast<uint32_t>(carry);
    }
}

// Adds sign x factor x arctan(1 / x), by its series.
void addArcTangent(eFixedPoint& sum, int sign, uint32_t factor, uint32_t x)
{
    eFixedPoint power{factor};
    divide(power, x);
    // `power` is factor / x^odd. Division rounds down, so it reaches zero and ends the loop once
    // terms are too small to count.
    for (uint32_t odd = 1; power != eFixedPoint{}; odd += 2, sign = -sign)
    {
        eFixedPoint term = power;
        divide(term, odd);
        accumulate(sum, term, sign);
        divide(power, x * x);
    }
}

// The fraction of pi, by Machin's formula. Computed only if a key is ever set.
std::span<const uint32_t> g_blowfishTable()
{
    static const eFixedPoint pi = [] {
        eFixedPoint sum{};
        addArcTangent(sum, 1, 16, 5);
        addArcTangent(sum, -1, 4, 239);
        return sum;
    }();
    // Leaves out the 3 before the point; the first word is 0x243F6A88.
    return std::span{pi}.subspan(1, streamWords);
}

template <class Cipher>
void forEachBlock(const eBlowfishContext& context, eMutableByteSpan data, Cipher cipher)
{
    // Blocks do not depend on each other. Bytes after the last whole block stay as they are: of
    // 20, the last 4.
    for (size_t at = 0; at + blockSize <= data.size(); at += blockSize)
    {
        uint32_t left = loadU32(&data[at]);
        uint32_t right = loadU32(&data[at + 4]);
        cipher(context, left, right);
        storeU32(&data[at], left);
        storeU32(&data[at + 4], right);
    }
}

// Deciphering is enciphering with the P-array backwards.
template <class Iterator>
void runRounds(const eBlowfishContext& context, Iterator p, uint32_t& left, uint32_t& right)
{
    left ^= p[0];
    for (size_t round = 1; round <= BLOWFISH_N; ++round)
    {
        right ^= blowfishRound(context, left) ^ p[round];
        std::swap(left, right);
    }
    // This swap puts the half that met the last subkey on the left, where a run with the subkeys
    // reversed removes it first.
    right ^= p[BLOWFISH_N + 1];
    std::swap(left, right);
}
}

uint32_t blowfishRound(const eBlowfishContext& context, uint32_t half)
{
    const auto& s = context.blowfish_S;
    // 0x01020304 picks entries 1, 2, 3 and 4 of the four boxes. The sums wrap at 32 bits.
    return ((s[0][half >> 24] + s[1][half >> 16 & 0xFF]) ^ s[2][half >> 8 & 0xFF]) + s[3][half & 0xFF];
}

void blowfishEncryptBlock(const eBlowfishContext& context, uint32_t& left, uint32_t& right)
{
    runRounds(context, context.blowfish_P.begin(), left, right);
}

void blowfishDecryptBlock(const eBlowfishContext& context, uint32_t& left, uint32_t& right)
{
    runRounds(context, context.blowfish_P.rbegin(), left, right);
}

void eBlowfishContext::initFromSettings()
{
    *this = {};
    // The context is already cleared, so an unusable setting also drops an earlier key. Only this
    // method sets blowfish_isEncrypted.
    const wxString key = theSettingsStore->read("encriptionKey");
    if (key.length() != keyDigits || key.find_first_not_of("0123456789abcdefABCDEF") != wxString::npos)
        return;
    setKeyFromHex(key);
    blowfish_isEncrypted = true;
}

void eBlowfishContext::setKeyFromHex(const wxString& digits)
{
    eBytes key;
    for (size_t i = 0; i + 1 < digits.length(); i += 2)
        key.push_back(static_cast<uint8_t>(hexCharValue(digits[i]) << 4 | hexCharValue(digits[i + 1])));
    setKeyFromBytes(key);
}

void eBlowfishContext::setKeyFromBytes(eByteSpan key)
{
    eKeyWords words{};
    // A short key repeats until 28 bytes are filled, so it must not be empty: AA BB CC gives
    // 0xAABBCCAA, 0xBBCCAABB and so on. Bytes past the 28th are ignored.
    for (size_t i = 0; i < sizeof words; ++i)
        words[i / 4] = words[i / 4] << 8 | key[i % key.size()];
    setKeyWords(words);
}

void eBlowfishContext::setKeyWords(const eKeyWords& key)
{
    auto constant = g_blowfishTable().begin();
    for (size_t i = 0; i < blowfish_P.size(); ++i)
        blowfish_P[i] = *constant++ ^ key[i % key.size()];
    for (auto& box : blowfish_S)
        for (uint32_t& word : box)
            word = *constant++;

    // Each result is the next input and replaces table words that the following encryption already
    // uses. The subkeys must therefore come before the boxes, and every table must be filled
    // before the first step.
    uint32_t left = 0;
    uint32_t right = 0;
    const auto scramble = [&](std::span<uint32_t> words) {
        for (size_t i = 0; i < words.size(); i += 2)
        {
            blowfishEncryptBlock(*this, left, right);
            words[i] = left;
            words[i + 1] = right;
        }
    };
    scramble(blowfish_P);
    for (auto& box : blowfish_S)
        scramble(box);
}

void eBlowfishContext::encryptBuffer(eMutableByteSpan data) const
{
    forEachBlock(*this, data, blowfishEncryptBlock);
}

void eBlowfishContext::decryptBuffer(eMutableByteSpan data) const
{
    forEachBlock(*this, data, blowfishDecryptBlock);
}

eBytes eBlowfishContext::toBigEndian() const
{
    constexpr uint8_t blowfish_zeros1[] = {1, 0, 0};
    constexpr size_t blowfish_zeros2 = 20;
    constexpr size_t blowfish_ones = 64;
    const auto blowfish_piTable = g_blowfishTable().first(wordsInRecord);

    eBytes record;
    eByteWriter out{record};
    const auto writeWords = [&](std::span<const uint32_t> words) {
        for (const uint32_t word : words)
            out.u32(word);
    };
    for (const auto& box : blowfish_S)
        writeWords(box);
    writeWords(blowfish_P);
    // These 88 bytes, with 4096 of boxes, 40 of subkeys and 384 of pi, make up deviceRecordSize.
    out.u8(blowfish_isEncrypted).bytes(blowfish_zeros1).fill(blowfish_zeros2).fill(blowfish_ones, 0xFF);
    writeWords(blowfish_piTable);
    return record;
}

#include "Protocol/PasswordHash.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Common/SettingsStore.h"
#include "Common/Text.h"

#include <bit>

namespace
{
constexpr eHashState defaultHashState = {0x7C3A91E5, 0x1D84B62F, 0xA95E0C73, 0x42F7D8B1, 0xE6103B9D};
constexpr int roundsPerGroup = 5;

// Word t is kept at t mod 16.
using eSchedule = std::array<uint32_t, 16>;

template <class Mix>
void runRounds(eHashState& state, eSchedule& w, int first, int count, uint32_t constant, Mix mix)
{
    for (int t = first; t < first + count; ++t)
    {
        if (t >= 16)
            w[t % 16] = std::rotl(w[(t - 3) % 16] ^ w[(t - 8) % 16] ^ w[(t - 14) % 16] ^ w[t % 16], 1);
        const auto [a, b, c, d, e] = state;
        state = {std::rotl(a, 5) + mix(b, c, d) + e + constant + w[t % 16], a, std::rotl(b, 30), c, d};
    }
}

void hashBlockStart(eHashState& state, eSchedule& w, const eHashBlock& input, const eHashKey& key)
{
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = input[i % 8] ^ key[i % 4 ^ 1];
    runRounds(state, w, 0, 16, 0x5A827999, [](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); });
}

void hashParityRounds(eHashState& state, eSchedule& w, int t)
{
    state.fill(uint32_t{state[0]});
    runRounds(state, w, t, roundsPerGroup, 0x6ED9EBA1, [](uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; });
}

void hashMajorityRounds(eHashState& state, eSchedule& w, int t)
{
    state.fill(uint32_t{state[0]});
    runRounds(state, w, t, roundsPerGroup, 0x8F1BBCDC,
              [](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (b & d) | (c & d); });
}

eHashState compress(eHashState state, eSchedule& w, const eHashBlock& input, const eHashKey& key)
{
    hashBlockStart(state, w, input, key);
    for (const int t : {16, 21, 26, 31})
        hashParityRounds(state, w, t);
    for (const int t : {36, 41, 46, 51})
        hashMajorityRounds(state, w, t);
    return state;
}
}

eHashState initialHashState()
{
    constexpr size_t digitsPerWord = 8;
    eHashState state{};
    const wxString digits = theSettingsStore ? trimmed(theSettingsStore->read("passwordHashState")) : wxString{};
    if (digits.length() != state.size() * digitsPerWord || !isNumberText("0x" + digits))
        return defaultHashState;
    for (size_t i = 0; i < digits.length(); ++i)
        state[i / digitsPerWord] = state[i / digitsPerWord] << 4 | hexCharValue(digits[i]);
    return state;
}

uint64_t devicePasswordHash(eHashBlock& block, const ePassword& password, const eHashKey& key,
                            const eHashState& initialState)
{
    eHashBlock input{};
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = loadU16(&password[2 * i]);

    eSchedule w{};
    eHashState s = compress(initialState, w, input, key);
    block = {s[0], s[1], s[2], s[3], s[4], w[8] ^ s[1] ^ s[0], w[9] ^ s[3] ^ s[2], w[10] ^ s[4] ^ s[0]};

    s = compress(initialState, w, block, key);
    return uint64_t{s[4] ^ s[3] ^ s[2]} << 32 | (s[4] ^ s[1] ^ s[0]);
}

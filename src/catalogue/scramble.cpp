/*
 * XORs a buffer in place with a repeating key, begun afresh on each call, so running it twice
 * restores the bytes.
 */
#include "catalogue/scramble.h"

#include "build_settings.h"

#include <cstring>

static_assert(sizeof(ScrambleKey) == ScrambleKeyLength + 1, "ScrambleKey must be 136 characters");

namespace {

// Whole key periods go eight bytes at a time (136 = 17 x 8); the compiler widens further.
constexpr size_t KeyWords = ScrambleKeyLength / 8;

struct TKeyWords {
    uint64_t Words[KeyWords];
    TKeyWords() { std::memcpy(Words, ScrambleKey, ScrambleKeyLength); }
};

const TKeyWords& Key() {
    static const TKeyWords key;
    return key;
}

} // namespace

void Descramble(uint8_t* buffer, size_t count) {
    const TKeyWords& key = Key();
    size_t done = 0;
    for (; count - done >= ScrambleKeyLength; done += ScrambleKeyLength) {
        uint64_t block[KeyWords];
        // Copied out because buffer need not be aligned for uint64_t.
        std::memcpy(block, buffer + done, ScrambleKeyLength);
        for (size_t w = 0; w < KeyWords; ++w)
            block[w] ^= key.Words[w];
        std::memcpy(buffer + done, block, ScrambleKeyLength);
    }
    // k starts at 0 because the blocks end on a whole period: of 300 bytes, 272 go above and 28
    // here.
    for (size_t k = 0; done < count; ++done, ++k) {
        buffer[done] = static_cast<uint8_t>(buffer[done] ^ static_cast<uint8_t>(ScrambleKey[k]));
    }
}

#include "core/catalogue/scramble.h"

#include "build_settings.h"

#include <cstring>

namespace core {

static_assert(sizeof(ScrambleKey) == ScrambleKeyLength + 1, "ScrambleKey must be 136 characters");

namespace {

// Two key periods at a time (272 = 17 x 16 bytes).
constexpr size_t PeriodWords = ScrambleKeyLength / 8;
constexpr size_t PairWords = 2 * PeriodWords;

struct TKeyWords {
    uint64_t Words[PairWords];
    TKeyWords() {
        std::memcpy(Words, ScrambleKey, ScrambleKeyLength);
        std::memcpy(Words + PeriodWords, ScrambleKey, ScrambleKeyLength);
    }
};

const TKeyWords& Key() {
    static const TKeyWords key;
    return key;
}

// Two words as one 16-byte value, which both compilers keep in one vector register.
typedef uint64_t TWordPair __attribute__((vector_size(16)));

// XORs `words` words of the key into the buffer, in place, two at a time.
void XorWords(uint8_t* at, const uint64_t* key, size_t words) {
    size_t w = 0;
    for (; w + 2 <= words; w += 2, at += 16) {
        TWordPair data, mask;
        std::memcpy(&data, at, 16);
        std::memcpy(&mask, key + w, 16);
        data ^= mask;
        std::memcpy(at, &data, 16);
    }
    if (w < words) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        word ^= key[w];
        std::memcpy(at, &word, 8);
    }
}

} // namespace

void Descramble(uint8_t* buffer, size_t count) {
    const TKeyWords& key = Key();
    size_t done = 0;
    for (; count - done >= 2 * ScrambleKeyLength; done += 2 * ScrambleKeyLength)
        XorWords(buffer + done, key.Words, PairWords);
    if (count - done >= ScrambleKeyLength) {
        XorWords(buffer + done, key.Words, PeriodWords);
        done += ScrambleKeyLength;
    }
    for (size_t k = 0; done < count; ++done, ++k) {
        buffer[done] = static_cast<uint8_t>(buffer[done] ^ static_cast<uint8_t>(ScrambleKey[k]));
    }
}

} // namespace core

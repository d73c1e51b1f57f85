#include "core/catalogue/scramble.h"

#include "build_settings.h"

#include <cstring>

namespace core {

static_assert(sizeof(ScrambleKey) == ScrambleKeyLength + 1, "ScrambleKey must be 136 characters");

namespace {

// The key repeated for a whole number of the widest vectors (8 key lengths, 17 vectors of 64
// bytes), and one vector more: a block is XORed in one load of the key from wherever in the key
// it starts, and the key's position wraps once in 17 vectors.
constexpr size_t Widest = 64, RingLength = ScrambleKeyLength * 8;
static_assert(RingLength % Widest == 0);
struct TKeyRing {
    uint8_t Key[RingLength + Widest];
    TKeyRing() {
        for (size_t i = 0; i < sizeof Key; ++i)
            Key[i] = static_cast<uint8_t>(ScrambleKey[i % ScrambleKeyLength]);
    }
};

const uint8_t* KeyRing() {
    static const TKeyRing ring;
    return ring.Key;
}

template <size_t Width>
__attribute__((always_inline)) inline void XorBlocks(uint8_t* buffer, size_t count,
                                                     const uint8_t* key) {
    typedef uint8_t TVector __attribute__((vector_size(Width)));
    size_t i = 0, phase = 0;
    for (; count - i >= Width; i += Width) {
        TVector data, mask;
        std::memcpy(&data, buffer + i, Width);
        std::memcpy(&mask, key + phase, Width);
        data ^= mask;
        std::memcpy(buffer + i, &data, Width);
        phase += Width;
        if (phase >= RingLength) phase -= RingLength;
    }
    for (; i < count; ++i)
        buffer[i] = static_cast<uint8_t>(buffer[i] ^ key[phase++]);
}

void XorNarrow(uint8_t* buffer, size_t count, const uint8_t* key) {
    XorBlocks<16>(buffer, count, key);
}

__attribute__((target("avx2"))) void XorAvx2(uint8_t* buffer, size_t count, const uint8_t* key) {
    XorBlocks<32>(buffer, count, key);
}

__attribute__((target("avx512f,avx512bw"))) void XorAvx512(uint8_t* buffer, size_t count,
                                                           const uint8_t* key) {
    XorBlocks<64>(buffer, count, key);
}

} // namespace

void Descramble(uint8_t* buffer, size_t count, TVectorWidth width) {
    const uint8_t* const key = KeyRing();
    switch (UsableVectorWidth(width)) {
    case TVectorWidth::Avx512:
        XorAvx512(buffer, count, key);
        break;
    case TVectorWidth::Avx2:
        XorAvx2(buffer, count, key);
        break;
    case TVectorWidth::Narrow:
        XorNarrow(buffer, count, key);
        break;
    }
}

} // namespace core

#include "core/catalogue/scramble.h"

#include "build_settings.h"

#include <cstring>

namespace core {

static_assert(sizeof(ScrambleKey) == ScrambleKeyLength + 1, "ScrambleKey must be 136 characters");

namespace {

constexpr size_t Widest = 64, RingLength = ScrambleRingLength;
static_assert(RingLength % Widest == 0);
struct TKeyRing {
    uint8_t Key[RingLength + Widest];
    TKeyRing() {
        for (size_t i = 0; i < sizeof Key; ++i)
            Key[i] = static_cast<uint8_t>(ScrambleKey[i % ScrambleKeyLength]);
    }
};

} // namespace

const uint8_t* ScrambleKeyRing() {
    static const TKeyRing ring;
    return ring.Key;
}

namespace {

template <size_t Width>
__attribute__((always_inline)) inline void XorBlocks(uint8_t* to, const uint8_t* from, size_t count,
                                                     size_t phase, const uint8_t* key) {
    typedef uint8_t TVector __attribute__((vector_size(Width)));
    size_t i = 0;
    for (; count - i >= Width; i += Width) {
        TVector data, mask;
        std::memcpy(&data, from + i, Width);
        std::memcpy(&mask, key + phase, Width);
        data ^= mask;
        std::memcpy(to + i, &data, Width);
        phase += Width;
        if (phase >= RingLength) phase -= RingLength;
    }
    for (; i < count; ++i)
        to[i] = static_cast<uint8_t>(from[i] ^ key[phase++]);
}

void XorNarrow(uint8_t* to, const uint8_t* from, size_t count, size_t phase, const uint8_t* key) {
    XorBlocks<16>(to, from, count, phase, key);
}

__attribute__((target("avx2"))) void XorAvx2(uint8_t* to, const uint8_t* from, size_t count,
                                             size_t phase, const uint8_t* key) {
    XorBlocks<32>(to, from, count, phase, key);
}

__attribute__((target("avx512f,avx512bw"))) void
XorAvx512(uint8_t* to, const uint8_t* from, size_t count, size_t phase, const uint8_t* key) {
    XorBlocks<64>(to, from, count, phase, key);
}

} // namespace

void DescrambleTo(uint8_t* to, const uint8_t* from, size_t count, size_t phase,
                  TVectorWidth width) {
    const uint8_t* const key = ScrambleKeyRing();
    switch (UsableVectorWidth(width)) {
    case TVectorWidth::Avx512:
        XorAvx512(to, from, count, phase, key);
        break;
    case TVectorWidth::Avx2:
        XorAvx2(to, from, count, phase, key);
        break;
    case TVectorWidth::Narrow:
        XorNarrow(to, from, count, phase, key);
        break;
    }
}

void Descramble(uint8_t* buffer, size_t count) {
    DescrambleTo(buffer, buffer, count, 0);
}

} // namespace core

#include "core/search/storedprobe.h"

#include "core/body/packets.h"
#include "core/catalogue/scramble.h"
#include "core/search/bodyscan.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MAGVIEW_X86 1
#include <immintrin.h>
#endif

namespace core {

namespace {

// The key from a block's start on, for a whole block: each block starts on the key's start, so
// the key of the byte at a block's position i is Key[i], with no position carried. None for a
// stream not scrambled.
struct TBlockKeys {
    uint8_t Key[TStoredProbe::BlockSize] = {};
    uint8_t None[TStoredProbe::BlockSize] = {};
    TBlockKeys() { Descramble(Key, sizeof Key); }
};

const TBlockKeys& BlockKeys() {
    static const TBlockKeys keys;
    return keys;
}

// How many of a block's bytes are each chosen byte.
struct TCounts {
    uint64_t Chosen1 = 0, Chosen2 = 0;
};

// The bytes from `from` on, one at a time, as the vector loops take them.
void TakeBytes(const uint8_t* stored, size_t from, size_t count, const uint8_t* key, uint8_t byte1,
               uint8_t fold1, uint8_t byte2, uint8_t fold2, TCounts& counts) {
    for (size_t i = from; i < count; ++i) {
        const auto b = static_cast<uint8_t>(stored[i] ^ key[i]);
        counts.Chosen1 += (b | fold1) == byte1 ? 1u : 0u;
        counts.Chosen2 += (b | fold2) == byte2 ? 1u : 0u;
    }
}

#if defined(MAGVIEW_X86)
void TakeNarrow(const uint8_t* stored, size_t count, const uint8_t* key, uint8_t byte1,
                uint8_t fold1, uint8_t byte2, uint8_t fold2, TCounts& counts) {
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(byte1)),
                  f1 = _mm_set1_epi8(static_cast<char>(fold1)),
                  b2 = _mm_set1_epi8(static_cast<char>(byte2)),
                  f2 = _mm_set1_epi8(static_cast<char>(fold2));
    size_t i = 0;
    unsigned chosen1 = 0, chosen2 = 0;
    for (; count - i >= 16; i += 16) {
        const __m128i v =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + i)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i)));
        chosen1 += static_cast<unsigned>(__builtin_popcount(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, f1), b1)))));
        chosen2 += static_cast<unsigned>(__builtin_popcount(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, f2), b2)))));
    }
    counts.Chosen1 += chosen1;
    counts.Chosen2 += chosen2;
    TakeBytes(stored, i, count, key, byte1, fold1, byte2, fold2, counts);
}

__attribute__((target("avx2,popcnt"))) void TakeAvx2(const uint8_t* stored, size_t count,
                                                     const uint8_t* key, uint8_t byte1,
                                                     uint8_t fold1, uint8_t byte2, uint8_t fold2,
                                                     TCounts& counts) {
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(byte1)),
                  f1 = _mm256_set1_epi8(static_cast<char>(fold1)),
                  b2 = _mm256_set1_epi8(static_cast<char>(byte2)),
                  f2 = _mm256_set1_epi8(static_cast<char>(fold2));
    size_t i = 0;
    unsigned chosen1 = 0, chosen2 = 0;
    for (; count - i >= 32; i += 32) {
        const __m256i v =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(stored + i)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + i)));
        chosen1 += static_cast<unsigned>(_mm_popcnt_u32(static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(v, f1), b1)))));
        chosen2 += static_cast<unsigned>(_mm_popcnt_u32(static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(v, f2), b2)))));
    }
    counts.Chosen1 += chosen1;
    counts.Chosen2 += chosen2;
    TakeBytes(stored, i, count, key, byte1, fold1, byte2, fold2, counts);
}

__attribute__((target("avx512f,avx512bw,popcnt"))) void
TakeAvx512(const uint8_t* stored, size_t count, const uint8_t* key, uint8_t byte1, uint8_t fold1,
           uint8_t byte2, uint8_t fold2, TCounts& counts) {
    const __m512i b1 = _mm512_set1_epi8(static_cast<char>(byte1)),
                  f1 = _mm512_set1_epi8(static_cast<char>(fold1)),
                  b2 = _mm512_set1_epi8(static_cast<char>(byte2)),
                  f2 = _mm512_set1_epi8(static_cast<char>(fold2));
    size_t i = 0;
    uint64_t chosen1 = 0, chosen2 = 0;
    for (; count - i >= 64; i += 64) {
        const __m512i v =
            _mm512_xor_si512(_mm512_loadu_si512(stored + i), _mm512_loadu_si512(key + i));
        chosen1 += static_cast<uint64_t>(
            _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(_mm512_or_si512(v, f1), b1)));
        chosen2 += static_cast<uint64_t>(
            _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(_mm512_or_si512(v, f2), b2)));
    }
    counts.Chosen1 += chosen1;
    counts.Chosen2 += chosen2;
    TakeBytes(stored, i, count, key, byte1, fold1, byte2, fold2, counts);
}
#endif

} // namespace

TStoredProbe::TStoredProbe(const TPhraseScanner& scanner, TVectorWidth width)
    : Byte1(scanner.First().Byte), Fold1(scanner.First().Fold), Byte2(scanner.Second().Byte),
      Fold2(scanner.Second().Fold), Width(UsableVectorWidth(width)) {}

void TStoredProbe::Reset(bool packed) {
    Packed = packed;
    Chosen1 = Chosen2 = Headers1 = Headers2 = 0;
    TextLength = 0;
    Carry = 0;
}

void TStoredProbe::Take(const uint8_t* stored, size_t count, bool scrambled) {
    // A block at a time, counted and then walked while it is in the core's first cache; once
    // both bytes are seen nothing more is asked, and the rest is left.
    for (size_t at = 0; at < count && !SawBoth(); at += BlockSize)
        TakeBlock(stored + at, std::min(BlockSize, count - at), scrambled);
}

void TStoredProbe::TakeBlock(const uint8_t* stored, size_t count, bool scrambled) {
    const uint8_t* const key = scrambled ? BlockKeys().Key : BlockKeys().None;
    TCounts counts;
#if defined(MAGVIEW_X86)
    if (Width == TVectorWidth::Avx512)
        TakeAvx512(stored, count, key, Byte1, Fold1, Byte2, Fold2, counts);
    else if (Width == TVectorWidth::Avx2)
        TakeAvx2(stored, count, key, Byte1, Fold1, Byte2, Fold2, counts);
    else
        TakeNarrow(stored, count, key, Byte1, Fold1, Byte2, Fold2, counts);
#else
    TakeBytes(stored, 0, count, key, Byte1, Fold1, Byte2, Fold2, counts);
#endif
    Chosen1 += counts.Chosen1;
    Chosen2 += counts.Chosen2;
    if (!Packed) {
        TextLength += count;
        return;
    }
    // From header to header, each descrambled by the key at its place in the block; a packet
    // may run on into the next bytes. A last packet cut short is counted whole: more text,
    // never less.
    size_t pos = Carry;
    uint64_t text = 0, headers1 = 0, headers2 = 0;
    while (pos < count) {
        const auto k = static_cast<uint8_t>(stored[pos] ^ key[pos]);
        headers1 += (k | Fold1) == Byte1 ? 1u : 0u;
        headers2 += (k | Fold2) == Byte2 ? 1u : 0u;
        if (k <= MaxLiteralPacket) {
            text += k;
            pos += 1 + size_t{k};
        } else {
            text += k - MaxLiteralPacket;
            pos += 2;
        }
    }
    Carry = pos - count;
    TextLength += text;
    Headers1 += headers1;
    Headers2 += headers2;
}

} // namespace core

#include "core/search/bodyscan.h"

#include "core/body/lines.h"
#include "core/common/processor.h"
#include "core/common/text.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// 32 bytes at a time where the processor has AVX2, chosen while running, so the build still
// runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MAGVIEW_AVX2 1
#include <immintrin.h>
#endif

namespace core {

std::string SearchPhrase(std::string_view typed) {
    std::string phrase = UpperCopy(typed);
    if (phrase.size() > MaxPhrase) phrase.resize(MaxPhrase);
    return phrase;
}

bool ContainsPhrase(std::string_view text, std::string_view upperPhrase) {
    if (text.empty()) return false;
    if (upperPhrase.size() > text.size()) return false;
    for (size_t at = 0; at + upperPhrase.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < upperPhrase.size() && UpperChar(text[at + k]) == upperPhrase[k])
            ++k;
        if (k == upperPhrase.size()) return true;
    }
    return false;
}

namespace {

// How often a byte turns up in the magazine's running text, roughly (letters with both cases
// together); the scanner tests the phrase's two rarest bytes first.
uint16_t Commonness(uint8_t byte) {
    static constexpr std::array<uint8_t, 26> Letters = {82, 15, 28, 43, 127, 22, 20, 61, 70,
                                                        2,  8,  40, 24, 67,  75, 19, 1,  60,
                                                        63, 91, 28, 10, 24,  2,  20, 1};
    if (byte >= 'A' && byte <= 'Z') return Letters[static_cast<size_t>(byte - 'A')];
    if (byte == ' ') return 180;
    if (byte == Cr || byte == Lf) return 20;
    if (byte == '.' || byte == ',' || byte == '-' || byte == '\'' || byte == '"') return 10;
    if (byte >= '0' && byte <= '9') return 5;
    if (byte > ' ' && byte < 127) return 3;
    return 1;
}

bool IsUpperLetter(uint8_t byte) {
    return byte >= 'A' && byte <= 'Z';
}

size_t FindCr(std::string_view text, size_t from) {
    if (from >= text.size()) return std::string_view::npos;
    const void* found = std::memchr(text.data() + from, Cr, text.size() - from);
    return found == nullptr ? std::string_view::npos
                            : static_cast<size_t>(static_cast<const char*>(found) - text.data());
}

// The last CR before position end, or npos.
size_t FindCrBefore(std::string_view text, size_t end) {
    while (end > 0) {
        if (text[--end] == Cr) return end;
    }
    return std::string_view::npos;
}

// Text from start (a line's first position) to end, with the LF of a CR LF break left out
// and cut to MaxContext.
std::string ContextText(std::string_view text, size_t start, size_t end, bool afterCr) {
    if (afterCr && start < end && text[start] == Lf) ++start;
    if (start >= end) return {};
    return std::string(text.substr(start, std::min(end - start, MaxContext)));
}

#if defined(MAGVIEW_AVX2)
// The sum of the 32 byte lanes.
__attribute__((target("avx2"))) size_t SumLanes(const __m256i& lanes) {
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    return static_cast<size_t>(_mm256_extract_epi64(sums, 0)) +
           static_cast<size_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<size_t>(_mm256_extract_epi64(sums, 2)) +
           static_cast<size_t>(_mm256_extract_epi64(sums, 3));
}

// The CRs in whole blocks of 32 bytes from the start of text; at is left past them.
__attribute__((target("avx2"))) size_t CountCrAvx2(std::string_view text, size_t& at) {
    size_t count = 0;
    const __m256i cr = _mm256_set1_epi8(Cr);
    while (text.size() - at >= 32) {
        const size_t blocks = std::min<size_t>((text.size() - at) / 32, 255);
        __m256i lanes = _mm256_setzero_si256();
        for (size_t b = 0; b < blocks; ++b, at += 32) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(v, cr));
        }
        count += SumLanes(lanes);
    }
    return count;
}
#endif

} // namespace

size_t CountCr(std::string_view text) {
    size_t count = 0, at = 0;
#if defined(MAGVIEW_AVX2)
    if (HasAvx2()) count = CountCrAvx2(text, at);
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time, summed in byte lanes that are emptied before they can wrap.
    const __m128i cr = _mm_set1_epi8(Cr);
    while (text.size() - at >= 16) {
        const size_t blocks = std::min<size_t>((text.size() - at) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b, at += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, cr));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count +=
            static_cast<size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(sums))) +
            static_cast<size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8))));
    }
#endif
    for (; at < text.size(); ++at)
        count += text[at] == Cr ? 1u : 0u;
    return count;
}

TPhraseScanner::TPhraseScanner(std::string_view upperPhrase) : Phrase(upperPhrase) {
    if (Phrase.empty()) return;
    auto rarer = [this](size_t a, size_t b) {
        return Commonness(static_cast<uint8_t>(Phrase[a])) <
               Commonness(static_cast<uint8_t>(Phrase[b]));
    };
    Offset1 = 0;
    for (size_t k = 1; k < Phrase.size(); ++k)
        if (rarer(k, Offset1)) Offset1 = k;
    Offset2 = Offset1;
    for (size_t k = 0; k < Phrase.size(); ++k)
        if (k != Offset1 && (Offset2 == Offset1 || rarer(k, Offset2))) Offset2 = k;
    auto setUp = [this](size_t offset, uint8_t& byte, uint8_t& fold) {
        const auto b = static_cast<uint8_t>(Phrase[offset]);
        fold = IsUpperLetter(b) ? 0x20 : 0;
        byte = static_cast<uint8_t>(b | fold);
    };
    setUp(Offset1, Byte1, Fold1);
    setUp(Offset2, Byte2, Fold2);
#if defined(MAGVIEW_AVX2)
    Wide = HasAvx2();
#endif
}

bool TPhraseScanner::MatchesAt(const char* at) const {
    for (size_t k = 0; k < Phrase.size(); ++k) {
        if (UpperChar(at[k]) != Phrase[k]) return false;
    }
    return true;
}

size_t TPhraseScanner::FindScalar(std::string_view text, size_t from) const {
    const size_t last = text.size() - Phrase.size();
    for (size_t at = from; at <= last; ++at) {
        const auto b1 = static_cast<uint8_t>(text[at + Offset1]);
        if ((b1 | Fold1) != Byte1) continue;
        const auto b2 = static_cast<uint8_t>(text[at + Offset2]);
        if ((b2 | Fold2) != Byte2) continue;
        if (MatchesAt(text.data() + at)) return at;
    }
    return npos;
}

#if defined(MAGVIEW_AVX2)
namespace {

// The phrase's two chosen bytes, 32 positions at a time.
struct TWideProbe {
    __m256i Fold1, Byte1, Fold2, Byte2;
    size_t Offset1, Offset2;
};

__attribute__((target("avx2"))) TWideProbe MakeWideProbe(uint8_t fold1, uint8_t byte1,
                                                         uint8_t fold2, uint8_t byte2,
                                                         size_t offset1, size_t offset2) {
    return {_mm256_set1_epi8(static_cast<char>(fold1)),
            _mm256_set1_epi8(static_cast<char>(byte1)),
            _mm256_set1_epi8(static_cast<char>(fold2)),
            _mm256_set1_epi8(static_cast<char>(byte2)),
            offset1,
            offset2};
}

// 0xFF in the lanes of the 32 bytes from at that are CR.
__attribute__((target("avx2"))) inline __m256i CrsIn(const char* at, const __m256i& cr) {
    return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), cr);
}

// One bit for each of the 32 positions from at where both chosen bytes match.
__attribute__((target("avx2"))) unsigned WideCandidates(const TWideProbe& probe, const char* at) {
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + probe.Offset1));
    const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + probe.Offset2));
    const __m256i hit =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(v1, probe.Fold1), probe.Byte1),
                         _mm256_cmpeq_epi8(_mm256_or_si256(v2, probe.Fold2), probe.Byte2));
    return static_cast<unsigned>(_mm256_movemask_epi8(hit));
}

} // namespace
#endif

// Inlined into the vector loops: a call per block would cost more than the block.
__attribute__((always_inline)) inline size_t TPhraseScanner::FirstMatch(const char* base, size_t at,
                                                                        unsigned candidates) const {
    while (candidates != 0) {
        const auto bit = static_cast<size_t>(__builtin_ctz(candidates));
        if (MatchesAt(base + at + bit)) return at + bit;
        candidates &= candidates - 1;
    }
    return npos;
}

#if defined(MAGVIEW_AVX2)
__attribute__((target("avx2"))) size_t TPhraseScanner::FindWide(std::string_view text,
                                                                size_t& at) const {
    constexpr size_t Width = 32;
    if (text.size() - Phrase.size() + 1 < Width) return npos;
    const size_t end = text.size() - Phrase.size() + 1 - Width; // last block start
    const char* base = text.data();
    const TWideProbe probe = MakeWideProbe(Fold1, Byte1, Fold2, Byte2, Offset1, Offset2);
    for (; at <= end; at += Width) {
        const size_t found = FirstMatch(base, at, WideCandidates(probe, base + at));
        if (found != npos) return found;
    }
    return npos;
}

// FindWide that also counts the CRs at the positions it passes over, in the same loads.
__attribute__((target("avx2"))) size_t
TPhraseScanner::FindWideCountingCr(std::string_view text, size_t& at, size_t& crs) const {
    constexpr size_t Width = 32;
    crs = 0;
    if (text.size() - Phrase.size() + 1 < Width) return npos;
    const size_t end = text.size() - Phrase.size() + 1 - Width; // last block start
    const char* base = text.data();
    const TWideProbe probe = MakeWideProbe(Fold1, Byte1, Fold2, Byte2, Offset1, Offset2);
    const __m256i cr = _mm256_set1_epi8(Cr);
    while (at <= end) {
        // Byte lanes emptied before they can wrap: two blocks a step, one test of their
        // candidates together, at most 127 steps and a last block.
        __m256i lanes = _mm256_setzero_si256();
        size_t steps = 0;
        // At a match, crs holds the CRs before the blocks it is in (at is left at them).
        for (; steps < 127 && at + Width <= end; ++steps, at += 2 * Width) {
            const unsigned first = WideCandidates(probe, base + at);
            const unsigned second = WideCandidates(probe, base + at + Width);
            if ((first | second) != 0) {
                size_t found = FirstMatch(base, at, first);
                if (found == npos) found = FirstMatch(base, at + Width, second);
                if (found != npos) {
                    crs += SumLanes(lanes);
                    return found;
                }
            }
            lanes = _mm256_sub_epi8(lanes, CrsIn(base + at, cr));
            lanes = _mm256_sub_epi8(lanes, CrsIn(base + at + Width, cr));
        }
        if (steps < 127 && at <= end) {
            const size_t found = FirstMatch(base, at, WideCandidates(probe, base + at));
            if (found != npos) {
                crs += SumLanes(lanes);
                return found;
            }
            lanes = _mm256_sub_epi8(lanes, CrsIn(base + at, cr));
            at += Width;
        }
        crs += SumLanes(lanes);
    }
    return npos;
}
#endif

size_t TPhraseScanner::Find(std::string_view text, size_t& crs, size_t& counted) const {
    // The positions a match could start at.
    const size_t starts =
        text.size() - std::min(text.size(), Phrase.empty() ? 0 : Phrase.size() - 1);
    size_t at = 0;
    crs = 0;
#if defined(MAGVIEW_AVX2)
    if (Wide && !Phrase.empty() && text.size() >= Phrase.size()) {
        const size_t found = FindWideCountingCr(text, at, crs);
        counted = at;
        if (found != npos) return found;
    }
#endif
    counted = at;
    const size_t found = Find(text.substr(at));
    if (found != npos) return at + found;
    crs += CountCr(text.substr(at, starts - at));
    counted = starts;
    return npos;
}

size_t TPhraseScanner::Find(std::string_view text) const {
    if (text.empty() || Phrase.size() > text.size()) return npos;
    if (Phrase.empty()) return 0;
    size_t at = 0;
#if defined(MAGVIEW_AVX2)
    if (Wide) {
        const size_t found = FindWide(text, at);
        if (found != npos) return found;
    }
#endif
#if defined(__SSE2__)
    // Sixteen starting positions at a time; both loads stay inside the text.
    constexpr size_t Width = 16;
    if (text.size() - Phrase.size() + 1 >= Width) {
        const size_t end = text.size() - Phrase.size() + 1 - Width; // last block start
        const char* base = text.data();
        const __m128i fold1 = _mm_set1_epi8(static_cast<char>(Fold1));
        const __m128i byte1 = _mm_set1_epi8(static_cast<char>(Byte1));
        const __m128i fold2 = _mm_set1_epi8(static_cast<char>(Fold2));
        const __m128i byte2 = _mm_set1_epi8(static_cast<char>(Byte2));
        for (; at <= end; at += Width) {
            const __m128i v1 =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + Offset1));
            const __m128i v2 =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + Offset2));
            const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v1, fold1), byte1),
                                              _mm_cmpeq_epi8(_mm_or_si128(v2, fold2), byte2));
            const size_t found =
                FirstMatch(base, at, static_cast<unsigned>(_mm_movemask_epi8(hit)));
            if (found != npos) return found;
        }
    }
#endif
    return FindScalar(text, at);
}

TBodyMatch MatchContext(std::string_view text, size_t at) {
    TBodyMatch match;
    // A CR at the match itself already starts the next line.
    const size_t lineCr = FindCrBefore(text, std::min(at + 1, text.size()));
    const size_t lineStart = lineCr == std::string_view::npos ? 0 : lineCr + 1;
    match.LineNumber = static_cast<uint32_t>(1 + CountCr(text.substr(0, lineStart)));
    if (lineCr != std::string_view::npos) {
        const size_t previousCr = FindCrBefore(text, lineCr);
        const size_t previousStart = previousCr == std::string_view::npos ? 0 : previousCr + 1;
        match.Before =
            ContextText(text, previousStart, lineCr, previousCr != std::string_view::npos);
    }
    const size_t lineEnd = FindCr(text, lineStart);
    match.Line = ContextText(text, lineStart, std::min(lineEnd, text.size()),
                             lineCr != std::string_view::npos);
    if (lineEnd != std::string_view::npos) {
        const size_t afterCr = FindCr(text, lineEnd + 1);
        // The text after the hit line never takes the body's last character.
        const size_t afterEnd = std::min(afterCr, text.size() - 1);
        match.After = ContextText(text, lineEnd + 1, afterEnd, true);
    }
    return match;
}

bool ScanBody(std::string_view text, const TPhraseScanner& scanner, TBodyMatch& match) {
    const size_t at = scanner.Find(text);
    if (at == TPhraseScanner::npos) return false;
    match = MatchContext(text, at);
    return true;
}

} // namespace core

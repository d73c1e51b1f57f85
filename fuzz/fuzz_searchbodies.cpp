// Bytes as a stored article body in a data file, read by the search piece by piece: one flag
// byte (packed, scrambled, the vector width and a letter of a phrase), one byte that chooses
// the piece sizes and the phrase's other letter, then the stored block. The pieces must make
// the text the whole pipeline gives, and never more than was asked; a body whose stored bytes
// are found unable to hold the phrase must have a text that does not, and is not damaged; else
// the pieces read on from there are the whole text.
#include "core/body/bodyread.h"
#include "core/search/bodyscan.h"
#include "core/search/searchbodies.h"
#include "core/search/storedprobe.h"
#include "fuzzcheck.h"
#include "fuzzscratch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    TBodyRef body;
    body.FileName = "B.QWI";
    body.Offset = 1;
    body.Packed = data[0] & 1;
    body.Scrambled = data[0] & 2;
    const uint8_t sizes = data[1];
    std::string stored(reinterpret_cast<const char*>(data + 2), size - 2);
    body.Length = static_cast<uint32_t>(stored.size());

    static const TFuzzScratch scratch;
    if (!scratch.Write("B.QWI", "x" + stored)) return 0;
    std::string copy = stored, expected;
    const TBodyOutcome outcome = DecodeArticleBody(copy, body, expected);

    TSearchBodies bodies(scratch.Path);
    std::string problem;

    // A phrase of two letters or a letter and a byte that packets' headers take (1 to 128).
    static constexpr TVectorWidth Widths[] = {TVectorWidth::Narrow, TVectorWidth::Avx2,
                                              TVectorWidth::Avx512, TVectorWidth::Avx512};
    const std::string phrase = {
        static_cast<char>('A' + (data[0] >> 4) % 26),
        static_cast<char>((sizes & 0x80) != 0 ? 'A' + sizes % 26 : 1 + sizes % 128)};
    const TPhraseScanner scanner(phrase);
    TStoredProbe probe(scanner, Widths[(data[0] >> 2) & 3]);
    Check(bodies.Start(body, problem));
    // When the stored bytes may hold the phrase, the reader goes on from the body's start: the
    // pieces below are its text all the same.
    if (bodies.CannotHold(probe)) {
        Check(outcome == BodyOk && scanner.Find(expected) == TPhraseScanner::npos);
        Check(bodies.Start(body, problem));
    }
    static std::vector<char> out(8192 + TPieceSource::PieceSlack);
    // The pieces are compared with the text as they come: a copy of texts of up to 16 MiB,
    // grown piece by piece, cost more than the search's reading.
    const std::string_view whole = outcome == BodyOk ? std::string_view(expected) : "";
    size_t got = 0;
    for (size_t piece = 0;; ++piece) {
        // Whole key periods or odd sizes, as the bits of the second byte say, from 136 bytes on.
        const size_t capacity = (sizes >> (piece % 8) & 1) != 0 ? 136 * (1 + piece % 60)
                                                                : 136 + (piece * 37 + sizes) % 8000;
        size_t produced = 0;
        // Only a body that would expand too far fails, as the whole pipeline finds it.
        if (!bodies.Next(out.data(), capacity, produced)) {
            Check(outcome == BodyDamaged);
            return 0;
        }
        Check(produced <= capacity);
        if (produced == 0) break;
        if (outcome == BodyOk)
            Check(produced <= whole.size() - got &&
                  whole.substr(got, produced) == std::string_view(out.data(), produced));
        got += produced;
        Check(got <= MaxExpandedLength + capacity);
    }
    if (outcome == BodyOk) Check(got == whole.size());
    return 0;
}

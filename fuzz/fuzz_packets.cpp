// Bytes as a packed stream, through every reader of the format at once: one flag byte (the
// stream scrambled, the expander's whole packets 32 bytes at a time or 16), one byte that chooses
// the piece sizes, then the stored stream. The whole-block read, the two-pass load, the search's
// pieces, `qwi verify`'s check and the expander fed in pieces of any size must all agree with a
// byte-by-byte reading of the format.
#include "core/body/bodyread.h"
#include "core/body/packets.h"
#include "core/catalogue/scramble.h"
#include "core/search/searchbodies.h"
#include "fuzzcheck.h"
#include "fuzzscratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace core;

namespace {

// The format read one byte at a time from the descrambled stream.
struct TReference {
    std::string Text;
    bool Cut = false;
    size_t CutAt = 0;
};

TReference ReadReference(std::string stream, bool scrambled) {
    if (scrambled) Descramble(reinterpret_cast<uint8_t*>(stream.data()), stream.size());
    TReference reference;
    for (size_t pos = 0; pos < stream.size();) {
        const size_t header = pos;
        const auto k = static_cast<uint8_t>(stream[pos++]);
        if (k <= 128) {
            const size_t n = std::min<size_t>(k, stream.size() - pos);
            reference.Text.append(stream, pos, n);
            pos += n;
            reference.Cut = n < k;
        } else if (pos < stream.size()) {
            reference.Text.append(k - 128u, stream[pos++]);
        } else {
            reference.Cut = true;
        }
        if (reference.Cut) reference.CutAt = header;
    }
    return reference;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool scrambled = data[0] & 1, avx2 = data[0] & 2;
    const uint8_t sizes = data[1];
    const std::string stream(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    const TReference reference = ReadReference(stream, scrambled);
    const bool fits = reference.Text.size() <= MaxExpandedLength;
    const TBodyRef body{.FileName = "P.QWI",
                        .Offset = 3,
                        .Length = static_cast<uint32_t>(stream.size()),
                        .Packed = true,
                        .Scrambled = scrambled};

    // qwi verify's check.
    const TPacketCheck check = CheckPackedStream(bytes, stream.size(), scrambled);
    Check(check.Text == reference.Text.size() && check.Cut == reference.Cut);
    if (check.Cut) Check(check.CutAt == reference.CutAt && check.TextBefore <= check.Text);

    // The expander itself, fed stored pieces and rooms of the sizes the second byte chooses
    // (but not a byte at a time through a long text: a few hundred calls show every cut).
    {
        TPacketExpander packets(scrambled, avx2);
        const size_t in = std::max<size_t>(1 + sizes % 16 * 37, stream.size() / 256);
        const size_t room = std::max<size_t>(1 + sizes / 16 * 53, reference.Text.size() / 256);
        std::vector<char> out(room);
        std::string text;
        for (size_t at = 0;;) {
            const size_t count = std::min(in, stream.size() - at);
            size_t used = 0;
            const size_t made = packets.Expand(bytes + at, count, used, out.data(), room);
            Check(used <= count && made <= room && (used == count || made == room));
            text.append(out.data(), made);
            at += used;
            if (made == 0 && used == 0) break;
            if (text.size() > reference.Text.size()) break;
        }
        Check(text == reference.Text);
    }

    // The whole block, as display and extraction read it.
    std::string copy = stream, whole;
    const TBodyOutcome outcome = DecodeArticleBody(copy, body, whole);
    Check(outcome == (fits ? BodyOk : BodyDamaged));
    if (fits) Check(whole == reference.Text);

    // The two-pass load of a long article, in chunks and steps the second byte chooses.
    {
        TBodyLoad load;
        TBodyText block;
        const size_t chunk = ScrambleKeyLength * (1 + sizes % 5);
        const TStoredRead read = [&stream](char* into, size_t offset, size_t count) {
            std::memcpy(into, stream.data() + offset, count);
            return count;
        };
        Check(load.Measure(body, read, block, chunk) == outcome);
        if (outcome == BodyOk) {
            while (!load.Done())
                Check(load.Step(read, block, 1 + sizes * 97u));
            Check(block.View() == reference.Text);
        }
    }

    // The search's pieces, read from a data file.
    static const TFuzzScratch scratch;
    if (!scratch.Write("P.QWI", "abc" + stream)) return 0;
    TSearchBodies bodies(scratch.Path);
    std::string problem;
    Check(bodies.Start(body, problem));
    static std::vector<char> out(8192 + TPieceSource::PieceSlack);
    std::string pieces;
    for (size_t piece = 0;; ++piece) {
        const size_t capacity = 136 + (piece * 61 + sizes * 7u) % 8000;
        size_t produced = 0;
        // The search finds a stream too long only once it is read past the limit.
        if (!bodies.Next(out.data(), capacity, produced)) {
            Check(!fits && pieces.size() + produced > MaxExpandedLength);
            break;
        }
        if (produced == 0) break;
        pieces.append(out.data(), produced);
    }
    if (fits) Check(pieces == reference.Text);
    return 0;
}

// The body scan against a plain reading of its rules: the first byte gives the phrase length,
// the phrase follows, the rest is the body. The fast scanner must find the same first match
// and the same three context texts as the position-by-position walk below.
#include "core/body/lines.h"
#include "core/common/text.h"
#include "core/search/bodyscan.h"
#include "core/search/piecescan.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace core;

namespace {

// A line's text from start to end; the LF of a CR LF break is not part of the next line.
std::string LineText(std::string_view body, size_t start, size_t end) {
    if (start > 0 && body[start - 1] == Cr && start < end && body[start] == Lf) ++start;
    std::string text;
    for (size_t i = start; i < end && text.size() < MaxContext; ++i)
        text += body[i];
    return text;
}

bool ReferenceScan(std::string_view body, std::string_view phrase, TBodyMatch& match) {
    const size_t n = body.size();
    size_t current = 0, previous = 0;
    bool hasPrevious = false;
    for (size_t i = 0; i < n; ++i) {
        if (body[i] == Cr) {
            previous = current;
            hasPrevious = true;
            current = i + 1;
        }
        size_t k = 0;
        while (k < phrase.size() && i + k < n && UpperChar(body[i + k]) == phrase[k])
            ++k;
        if (k < phrase.size()) continue;
        match = {};
        if (hasPrevious) match.Before = LineText(body, previous, current - 1);
        size_t end = current;
        while (end < n && body[end] != Cr)
            ++end;
        match.Line = LineText(body, current, end);
        if (end < n) {
            size_t after = end + 1;
            while (after < n - 1 && body[after] != Cr)
                ++after;
            match.After = LineText(body, end + 1, std::max(after, end + 1));
        }
        return true;
    }
    return false;
}

// The body in pieces whose sizes follow from its own bytes, 1 to 97.
class TBytePieces : public TPieceSource {
  public:
    explicit TBytePieces(std::string_view text) : Text(text) {}
    bool Next(char* out, size_t capacity, size_t& produced) override {
        const size_t want = Text.empty() ? 0 : 1 + static_cast<unsigned char>(Text[0]) % 97;
        produced = std::min({want, capacity, Text.size()});
        std::copy_n(Text.data(), produced, out);
        Text.remove_prefix(produced);
        return true;
    }

  private:
    std::string_view Text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t phraseLength = std::min<size_t>(data[0] % 8, size - 1);
    const std::string phrase =
        SearchPhrase(std::string_view(reinterpret_cast<const char*>(data + 1), phraseLength));
    const std::string_view body(reinterpret_cast<const char*>(data + 1 + phraseLength),
                                size - 1 - phraseLength);

    const TPhraseScanner scanner(phrase);
    TBodyMatch fast, reference;
    const bool found = ScanBody(body, scanner, fast);
    Check(found == ReferenceScan(body, phrase, reference));
    // In pieces: the same match and context wherever the pieces break.
    static TPieceScanBuffer buffer;
    TBytePieces pieces(body);
    TBodyMatch piecewise;
    Check((ScanBodyPieces(pieces, scanner, buffer, piecewise) == PieceScanMatch) == found);
    if (!found) return 0;
    Check(fast.Before == reference.Before);
    Check(fast.Line == reference.Line);
    Check(fast.After == reference.After);
    for (const std::string* text : {&fast.Before, &fast.Line, &fast.After})
        Check(text->size() <= MaxContext);
    Check(piecewise.Before == fast.Before && piecewise.Line == fast.Line &&
          piecewise.After == fast.After && piecewise.LineNumber == fast.LineNumber);
    return 0;
}

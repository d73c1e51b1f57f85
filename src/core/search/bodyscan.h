// Finding a phrase in field texts and article bodies, letter case folded (ASCII only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr size_t MaxPhrase = 128; // characters the Search dialog takes
inline constexpr size_t MaxContext = 85; // characters kept of each context text
// Characters of the line after a hit line the search reads to decide the hit (a body that
// turns out unreadable further on makes a hit only where that much could be read): a little
// more than its context text, so that the rule that the body's last character is never taken
// cannot shorten that text where the body goes on.
inline constexpr size_t AfterSize = MaxContext + 3;

// The phrase as the search compares it: UpperCopy of the text, cut to MaxPhrase.
std::string SearchPhrase(std::string_view typed);

// True when upperPhrase occurs in the upper-case copy of text. The empty phrase is contained
// in every non-empty text and in no empty one.
bool ContainsPhrase(std::string_view text, std::string_view upperPhrase);

// Finds an upper-case phrase in article bodies. Built once per search: it picks two rarely
// seen bytes of the phrase and tests them sixteen positions at a time, so most of a body is
// passed over without looking at each byte on its own.
class TPhraseScanner {
  public:
    explicit TPhraseScanner(std::string_view upperPhrase);

    // The 0-based position of the first match in text, or npos. The empty phrase matches at
    // 0 of a non-empty text; a phrase never matches where it would run past the end.
    size_t Find(std::string_view text) const;
    // Find, and the CRs it counted in the same pass where it can: crs is the number of CRs in
    // the first `counted` bytes of text. When nothing is found those are the positions a match
    // could have started at (all but the last Length() - 1); at a match, at most the bytes
    // before it, so that a hit does not count its text twice.
    size_t Find(std::string_view text, size_t& crs, size_t& counted) const;

    size_t Length() const { return Phrase.size(); }

    // A byte the scanner tests first: a text byte b is it when (b | Fold) == Byte.
    struct TProbeByte {
        uint8_t Byte, Fold;
    };
    TProbeByte First() const { return {Byte1, Fold1}; }
    TProbeByte Second() const { return {Byte2, Fold2}; }

    static constexpr size_t npos = std::string_view::npos;

  private:
    bool MatchesAt(const char* at) const;
    size_t FindScalar(std::string_view text, size_t from) const;
    // The first of the candidate positions at + bit (one bit each) where the phrase matches.
    size_t FirstMatch(const char* base, size_t at, unsigned candidates) const;
    // The first match in blocks of 32 positions from at on; at is left past the blocks.
    size_t FindWide(std::string_view text, size_t& at) const;
    size_t FindWideCountingCr(std::string_view text, size_t& at, size_t& crs) const;

    std::string Phrase;
    // The two bytes tested first: their offsets in the phrase, and a byte compared with
    // (b | Fold) so that a letter's two cases count alike.
    size_t Offset1 = 0, Offset2 = 0;
    uint8_t Byte1 = 0, Byte2 = 0, Fold1 = 0, Fold2 = 0;
    bool Wide = false; // the processor has AVX2
};

// Where a body matched: the line before the line of the match, that line, and the text of
// the line after it, each cut to MaxContext characters; and the 1-based number of that line
// (CR ends a line).
struct TBodyMatch {
    std::string Before, Line, After;
    uint32_t LineNumber = 0;
};

// The number of CR bytes in text.
size_t CountCr(std::string_view text);

// The context of a match at 0-based position `at` of text. Lines end at CR; an LF right after
// a CR belongs to the line break. After takes no character at the body's last position.
TBodyMatch MatchContext(std::string_view text, size_t at);

// The scan of one body: true on a match, with its context in match.
bool ScanBody(std::string_view text, const TPhraseScanner& scanner, TBodyMatch& match);

} // namespace core

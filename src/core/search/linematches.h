// Where a phrase matches within the lines of an article as they are shown: the search's own
// scanner run over one line at a time, so a match never spans a line break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/bodyscan.h"

namespace core {

// Cells of a line covered by matches: Start is 0-based, End exclusive.
struct TMatchSpan {
    size_t Start = 0, End = 0;
    bool operator==(const TMatchSpan&) const = default;
};

class TLineMatcher {
  public:
    // The phrase as typed; it is compared as the search compares it (SearchPhrase).
    explicit TLineMatcher(std::string_view typed);

    // The empty phrase marks nothing and finds nothing here.
    bool Empty() const { return Phrase.empty(); }
    const std::string& UpperPhrase() const { return Phrase; }

    bool HasMatch(std::string_view line) const;
    // The cells of line[from, to) that lie in a match of the whole line, in order; matches
    // that overlap or touch are one span. Only the text near the range is looked at, so a
    // window over a very long line costs its width.
    std::vector<TMatchSpan> Spans(std::string_view line, size_t from, size_t to) const;

  private:
    std::string Phrase;
    TPhraseScanner Scanner;
};

} // namespace core

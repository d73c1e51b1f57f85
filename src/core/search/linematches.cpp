/*
 * Finds a phrase in a single line and turns the matches near a requested window into ordered,
 * merged spans, clipped to the window but counted from the line's start.
 */
#include "core/search/linematches.h"

#include <algorithm>

namespace core {

// Phrase must stay declared before Scanner: members are built in that order, and Scanner is made
// from Phrase.
TLineMatcher::TLineMatcher(std::string_view typed) : Phrase(SearchPhrase(typed)), Scanner(Phrase) {}

bool TLineMatcher::HasMatch(std::string_view line) const {
    return !Phrase.empty() && Scanner.Find(line) != TPhraseScanner::npos;
}

std::vector<TMatchSpan> TLineMatcher::Spans(std::string_view line, size_t from, size_t to) const {
    std::vector<TMatchSpan> spans;
    to = std::min(to, line.size());
    if (Phrase.empty() || from >= to) return spans;
    // Matches that reach into the range start at most a phrase's length before it.
    const size_t length = Phrase.size();
    // For a phrase of 4 and the range [10, 20), [7, 23) is scanned: a match at 7 still covers cell
    // 10, and one at 19 ends at 23.
    const size_t first = from >= length - 1 ? from - (length - 1) : 0;
    const size_t last = std::min(line.size(), to + length - 1);
    const std::string_view part = line.substr(first, last - first);
    for (size_t at = 0; at < part.size();) {
        const size_t found = Scanner.Find(part.substr(at));
        if (found == TPhraseScanner::npos) break;
        const size_t start = std::max(first + at + found, from);
        const size_t end = std::min(first + at + found + length, to);
        if (start < end) {
            // Starts never decrease, so only the last span can join the new one.
            if (!spans.empty() && start <= spans.back().End)
                spans.back().End = std::max(spans.back().End, end);
            else
                spans.push_back({start, end});
        }
        at += found + 1; // overlapping matches count too
    }
    return spans;
}

} // namespace core

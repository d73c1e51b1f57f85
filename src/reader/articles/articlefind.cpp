/*
 * Holds the state of a find within one article: the phrase, its matcher and the numbers of the
 * lines that match. SetPhrase scans all the lines once; the other methods work from that list, so
 * it must be called again when the lines change. AtOrAfter, After and Before step through the list
 * and wrap round at its ends.
 */
#include "reader/articles/articlefind.h"

#include <algorithm>

using namespace core;

namespace reader {

void TArticleFind::SetPhrase(std::string_view typed, const TLineCollection& lines) {
    Clear();
    auto matcher = std::make_unique<TLineMatcher>(typed);
    // An empty phrase leaves the find cleared, as Clear has already run.
    if (matcher->Empty()) return;
    Typed = std::string(typed.substr(0, MaxPhrase));
    // Line numbers are added in rising order, and the binary searches below depend on that.
    const int count = lines.GetCount();
    for (int i = 0; i < count; ++i)
        if (matcher->HasMatch(lines.LineAt(i))) Lines.push_back(i);
    Matcher = std::move(matcher);
}

void TArticleFind::Clear() {
    Typed.clear();
    Matcher.reset();
    // Assigning a new vector gives the memory back, which clear() need not do.
    Lines = std::vector<int>();
}

bool TArticleFind::LineHasMatch(int line) const {
    return std::binary_search(Lines.begin(), Lines.end(), line);
}

std::vector<TMatchSpan> TArticleFind::Spans(int line, std::string_view text, size_t from,
                                            size_t to) const {
    if (Matcher == nullptr || !LineHasMatch(line)) return {};
    return Matcher->Spans(text, from, to);
}

TMatchSpan TArticleFind::FirstSpan(int line, std::string_view text) const {
    if (Matcher == nullptr || !LineHasMatch(line)) return {};
    // Widening the range a phrase at a time finds the first run without scanning the rest.
    for (size_t to = std::max<size_t>(1, Matcher->UpperPhrase().size());; to *= 2) {
        // For a phrase of 4 in a text of 100 the range ends at 4, 8, 16 and so on up to 128. A run
        // ending exactly at 8 is looked at again with 16.
        const std::vector<TMatchSpan> spans = Matcher->Spans(text, 0, to);
        if (!spans.empty()) {
            // A run reaching the range's end may go on past it.
            if (spans.front().End < to || to >= text.size()) return spans.front();
        }
        if (to >= text.size()) return {};
    }
}

TFindStep TArticleFind::AtOrAfter(int line) const {
    if (Lines.empty()) return {};
    const auto it = std::lower_bound(Lines.begin(), Lines.end(), line);
    if (it == Lines.end()) return {Lines.front(), true};
    return {*it, false};
}

TFindStep TArticleFind::After(int line) const {
    if (Lines.empty()) return {};
    // upper_bound passes over the line itself, so from 3 the step goes to 9.
    const auto it = std::upper_bound(Lines.begin(), Lines.end(), line);
    if (it == Lines.end()) return {Lines.front(), true};
    return {*it, false};
}

TFindStep TArticleFind::Before(int line) const {
    if (Lines.empty()) return {};
    // The entry before the first one not below line is the match wanted: from 9 it is 3, and from
    // 3 it wraps to 9.
    const auto it = std::lower_bound(Lines.begin(), Lines.end(), line);
    if (it == Lines.begin()) return {Lines.back(), true};
    return {*(it - 1), false};
}

} // namespace reader

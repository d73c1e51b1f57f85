// TArticleFind: the phrase an article window finds and marks, and the lines holding it. The
// lines are scanned once when the phrase is set; drawing asks for the marks of the lines it
// shows, and moving to a match looks the line up in the sorted list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/linematches.h"
#include "reader/articles/linecollection.h"

namespace reader {

// Where a move to a match goes: Line -1 when the article holds no match; Wrapped when it
// went past the last (or first) match and started again at the other end.
struct TFindStep {
    int Line = -1;
    bool Wrapped = false;
};

class TArticleFind {
  public:
    // The phrase as typed (cut to MaxPhrase); the empty one forgets the phrase.
    void SetPhrase(std::string_view typed, const TLineCollection& lines);
    void Clear();

    bool HasPhrase() const { return Matcher != nullptr; }
    const std::string& Phrase() const { return Typed; }
    // The lines holding a match, ascending.
    const std::vector<int>& MatchLines() const { return Lines; }
    bool LineHasMatch(int line) const;
    // The marked cells of text (line `line` of the article) within [from, to).
    std::vector<core::TMatchSpan> Spans(int line, std::string_view text, size_t from,
                                        size_t to) const;
    // The first marked run of text (line `line`); empty ({0, 0}) when the line holds none.
    core::TMatchSpan FirstSpan(int line, std::string_view text) const;

    TFindStep AtOrAfter(int line) const;
    TFindStep After(int line) const;
    TFindStep Before(int line) const;

  private:
    std::string Typed;
    std::unique_ptr<core::TLineMatcher> Matcher;
    std::vector<int> Lines;
};

} // namespace reader

// The marks of a phrase within one line: the search's own matching (ASCII letters either
// case, other bytes exactly), every occurrence, and only the cells of the range asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/linematches.h"

using namespace core;

namespace {

TEST(LineMatches, SpansOfEveryOccurrence) {
    struct Case {
        const char* Name;
        std::string Phrase, Line;
        size_t From, To;
        std::vector<TMatchSpan> Spans;
        bool Has = true; // somewhere in the whole line
    } cases[] = {
        {"two on a line, one at its end",
         "heat",
         "Heat at first, then more heat",
         0,
         80,
         {{0, 4}, {25, 29}}},
        {"case folded both ways", "HeAt", "hEaT", 0, 80, {{0, 4}}},
        {"other bytes only themselves", "\x82t\xE9", "\x82T\xE9 \x90t\xE9", 0, 80, {{0, 3}}},
        {"overlapping ones are one span", "aa", "xaaay", 0, 80, {{1, 4}}},
        {"touching ones are one span", "ab", "abab", 0, 80, {{0, 4}}},
        {"cut at the range's left edge",
         "heat",
         "Heat at first, then more heat",
         2,
         80,
         {{2, 4}, {25, 29}}},
        {"cut at its right edge",
         "heat",
         "Heat at first, then more heat",
         0,
         27,
         {{0, 4}, {25, 27}}},
        {"a match reaching in from the left", "first", "Heat at first", 10, 13, {{10, 13}}},
        {"a match reaching out to the right", "first", "Heat at first", 0, 9, {{8, 9}}},
        {"a range past the line", "heat", "heat", 4, 80, {}},
        {"no match", "cold", "Heat at first", 0, 80, {}, false},
        {"a phrase longer than the line", "heating", "heat", 0, 80, {}, false},
        {"the empty phrase marks nothing", "", "heat", 0, 80, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLineMatcher matcher(c.Phrase);
        EXPECT_EQ(matcher.Spans(c.Line, c.From, c.To), c.Spans);
        EXPECT_EQ(matcher.HasMatch(c.Line), c.Has);
    }
}

TEST(LineMatches, AgreesWithTheSearchOnEveryLine) {
    // The scanner's own wide path: lines longer than its 16-position blocks.
    const std::string line = std::string(40, '.') + "Modem" + std::string(30, ' ') + "MODEM!";
    const TLineMatcher matcher("modem");
    EXPECT_EQ(matcher.UpperPhrase(), "MODEM");
    EXPECT_EQ(TPhraseScanner("MODEM").Find(line), 40u);
    EXPECT_EQ(matcher.Spans(line, 0, line.size()), (std::vector<TMatchSpan>{{40, 45}, {75, 80}}));
    // Only the part near the range is looked at, so far-off matches are not reported.
    EXPECT_EQ(matcher.Spans(line, 50, 60), std::vector<TMatchSpan>{});
}

TEST(LineMatches, ThePhraseIsCutAsTheSearchCutsIt) {
    const std::string typed(200, 'x');
    const TLineMatcher matcher(typed);
    EXPECT_EQ(matcher.UpperPhrase(), std::string(MaxPhrase, 'X'));
    EXPECT_TRUE(matcher.HasMatch(std::string(MaxPhrase, 'x')));
}

} // namespace

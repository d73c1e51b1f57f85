// The body scan: where a phrase matches and the three context texts taken around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/search/bodyscan.h"

using namespace core;

namespace {

// One body and phrase with the expected outcome. The three texts are compared only when Found is
// true.
struct ScanCase {
    const char* Name;
    std::string Body;
    std::string Phrase; // as typed
    bool Found;
    // Each text is cut at 85 characters. Line may include the body's last character but After does
    // not: "a\rb\rcd" searched for "b" gives "c".
    std::string Before, Line, After;
};

TEST(BodyScan, ContextOfTheFirstMatch) {
    const std::string longLine(100, 'L');
    const ScanCase cases[] = {
        {"first line: no line before", "Hello world\r\nsecond\r\n", "world", true, "",
         "Hello world", "second"},
        {"last line without a final CR: nothing after", "one\r\ntwo\r\nthree end", "END", true,
         "two", "three end", ""},
        {"middle line of CR LF text", "one\r\ntwo\r\nthree\r\n", "two", true, "one", "two",
         "three"},
        {"lone CR breaks, the last character is never after", "a\rb\rc", "b", true, "a", "b", ""},
        {"lone CR breaks, after stops short of the end", "a\rb\rcd", "b", true, "a", "b", "c"},
        {"after ends at the next CR", "x\r\nhit\r\nnext\r\nmore\r\n", "HIT", true, "x", "hit",
         "next"},
        {"an LF not after a CR stays in the line", "top\r\na\nb\r\n", "b", true, "top", "a\nb", ""},
        {"LF CR ends a line with its LF", "x\n\rhit\r\n", "hit", true, "x\n", "hit", ""},
        {"empty lines around", "\r\n\r\nhit\r\n\r\n", "hit", true, "", "hit", ""},
        {"context cut at 85", longLine + "\r\n" + longLine + "x\r\n" + longLine + "\r\n", "LX",
         true, std::string(85, 'L'), std::string(85, 'L'), std::string(85, 'L')},
        {"a match past the cut still is a match", std::string(200, '-') + "tail", "TAIL", true, "",
         std::string(85, '-'), ""},
        {"first match wins", "one hit\r\ntwo hit\r\n", "hit", true, "", "one hit", "two hit"},
        {"phrase running past the end", "abc", "bcd", false, "", "", ""},
        {"phrase longer than the body", "ab", "abc", false, "", "", ""},
        {"empty body", "", "a", false, "", "", ""},
        {"empty phrase matches at the first character", "  body\r\nnext\r\n", "", true, "",
         "  body", "next"},
        {"empty phrase, empty body", "", "", false, "", "", ""},
        {"letters of either case", "MiXeD case", "mIxEd", true, "", "MiXeD case", ""},
        {"non-ASCII letters match only themselves", "caf\x82 CAF\x90", "caf\x90", true, "",
         "caf\x82 CAF\x90", ""},
        {"no case folding of accented letters", "caf\x82", "CAF\x90", false, "", "", ""},
        {"only letters fold: @ is not `", "a`b", "a@b", false, "", "", ""},
        {"only letters fold: [ is not {", "{x}", "[X]", false, "", "", ""},
        {"control bytes are characters", "a\x01\x02z\r\n", "\x02Z", true, "", "a\x01\x02z", ""},
        {"a CR in the phrase: the match is in the line it starts in", "ab\rcd\ref", "b\rc", true,
         "", "ab", "cd"},
        {"a match at a CR belongs to the next line", "ab\rcd\ref", "\rc", true, "ab", "cd", "e"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scanner is given the phrase as SearchPhrase returns it, upper-cased and cut, not as
        // typed.
        const TPhraseScanner scanner(SearchPhrase(c.Phrase));
        TBodyMatch match;
        // A wrong result ends the test here, since the context texts would then mean nothing.
        ASSERT_EQ(ScanBody(c.Body, scanner, match), c.Found);
        if (!c.Found) continue;
        EXPECT_EQ(match.Before, c.Before);
        EXPECT_EQ(match.Line, c.Line);
        EXPECT_EQ(match.After, c.After);
    }
}

// Every start position and every text length around the sixteen-position steps.
TEST(BodyScan, FindsTheFirstMatchAtEveryPosition) {
    // The lengths 1, 2, 6 and 19 include a phrase longer than one sixteen-position step.
    for (const std::string phrase : {"Q", "QZ", "NEEDLE", "A NEEDLE IN THE HAY"}) {
        // Texts of up to 69 characters span four full steps and a remainder.
        for (size_t length = phrase.size(); length < 70; ++length) {
            for (size_t at = 0; at + phrase.size() <= length; ++at) {
                // The filler folds to E, which also occurs inside two of the phrases, so near
                // matches arise; none of the phrases starts with E, so the first full match is
                // still at the chosen position.
                std::string text(length, 'e');
                // Every second character gets bit 0x20, which lowers letters and leaves spaces
                // alone: NEEDLE is written as "NeEdLe", so both cases must match.
                for (size_t k = 0; k < phrase.size(); ++k)
                    text[at + k] = static_cast<char>(k % 2 == 0 ? phrase[k] : phrase[k] | 0x20);
                SCOPED_TRACE(phrase + " in " + std::to_string(length) + " at " +
                             std::to_string(at));
                const TPhraseScanner scanner(phrase);
                EXPECT_EQ(scanner.Find(text), at);
                // A phrase cut short by the end of the text is not found.
                EXPECT_EQ(scanner.Find(std::string_view(text).substr(0, at + phrase.size() - 1)),
                          TPhraseScanner::npos);
            }
        }
    }
}

TEST(BodyScan, FieldContainment) {
    struct Case {
        const char* Text;
        // ContainsPhrase folds the text but expects the phrase folded beforehand. An empty phrase
        // is contained in any text except an empty one, as in ScanBody.
        const char* Phrase; // upper case already
        bool Contained;
    } cases[] = {
        {"Ann Smith", "SMITH", true},
        {"Ann Smith", "SMITHS", false},
        {"Ann Smith", "", true},
        {"", "", false},
        {"", "A", false},
        {"caf\x82", "CAF\x82", true},
        {"caf\x82", "CAF\x90", false},
        {"x`y", "X@Y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " / " + c.Phrase);
        EXPECT_EQ(ContainsPhrase(c.Text, c.Phrase), c.Contained);
    }
}

TEST(BodyScan, PhraseIsUpperCasedAndCut) {
    // Only the ASCII letters change; the bytes 0x82 and 0xE9 stay as typed.
    EXPECT_EQ(SearchPhrase("Disk \x82t\xE9"), "DISK \x82T\xE9");
    // A phrase that is too long is shortened to MaxPhrase characters, not refused.
    EXPECT_EQ(SearchPhrase(std::string(200, 'a')), std::string(MaxPhrase, 'A'));
}

// A body of `lines` lines of `width` characters, each ended by CR LF; line `hit` (1-based)
// ends in the phrase NEEDLE instead.
std::string FixedWidthLines(size_t lines, size_t width, size_t hit) {
    std::string body;
    for (size_t n = 1; n <= lines; ++n) {
        std::string line(width, static_cast<char>('a' + n % 26));
        if (n == hit) line.replace(width - 6, 6, "needle");
        body += line + "\r\n";
    }
    return body;
}

size_t ScalarCrs(std::string_view text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
}

// The vector counts of CRs add byte lanes that wrap at 256: long runs of lines as wide as a
// block (30 characters and CR LF are 32 bytes, one CR in the same lane of every block) and a
// body of CRs only fill a lane fastest. Each count is the plain one, wherever the text starts.
TEST(BodyScan, CrCountsOfLongRunsOfFixedWidthLinesAreExact) {
    const TPhraseScanner absent("NOWHERE"), needle("NEEDLE");
    std::vector<std::string> bodies;
    for (size_t width : {size_t{14}, size_t{30}, size_t{31}, size_t{33}, size_t{62}})
        bodies.push_back(FixedWidthLines(2000, width, 1901));
    bodies.push_back(std::string(20000, '\r'));
    for (const std::string& body : bodies) {
        for (size_t from = 0; from < 40; ++from) {
            const std::string_view text = std::string_view(body).substr(from);
            SCOPED_TRACE(std::to_string(body.size()) + " bytes from " + std::to_string(from));
            ASSERT_EQ(CountCr(text), ScalarCrs(text));
            size_t crs = 0, counted = 0;
            ASSERT_EQ(absent.Find(text, crs, counted), TPhraseScanner::npos);
            // The CRs where a match could have started: all but the last 6 positions.
            ASSERT_EQ(counted, text.size() - 6);
            ASSERT_EQ(crs, ScalarCrs(text.substr(0, counted)));
            // At a match, the CRs of the bytes counted, none past the match.
            const size_t found = needle.Find(text, crs, counted);
            ASSERT_EQ(found, text.find("needle"));
            if (found == TPhraseScanner::npos) continue;
            ASSERT_LE(counted, found);
            ASSERT_EQ(crs, ScalarCrs(text.substr(0, counted)));
        }
    }
}

// qwi search -n and the reader's body hits give the line number of the match: 1901, not what
// a wrapped lane leaves of it.
TEST(BodyScan, LineNumberOfAMatchFarIntoFixedWidthLines) {
    const TPhraseScanner needle("NEEDLE");
    for (size_t width : {size_t{14}, size_t{30}, size_t{31}, size_t{62}})
        for (size_t hit : {size_t{1}, size_t{2}, size_t{1901}, size_t{2000}}) {
            SCOPED_TRACE(std::to_string(width) + " wide, line " + std::to_string(hit));
            const std::string body = FixedWidthLines(2000, width, hit);
            TBodyMatch match;
            ASSERT_TRUE(ScanBody(body, needle, match));
            EXPECT_EQ(match.LineNumber, hit);
            EXPECT_EQ(match.Line.substr(match.Line.size() - 6), "needle");
            EXPECT_EQ(MatchContext(body, body.find("needle")).LineNumber, hit);
        }
}

} // namespace

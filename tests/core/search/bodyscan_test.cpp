// The body scan: where a phrase matches and the three context texts taken around it.
#include <gtest/gtest.h>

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

} // namespace

// The scan of a body in pieces finds the match and the context that the scan of the whole
// text finds, wherever the pieces break.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/search/bodyscan.h"
#include "core/search/piecescan.h"

using namespace core;

namespace {

// A text given in pieces of the sizes listed (repeated), or of random sizes from a seed;
// it can be told to fail at a piece.
class TStringSource : public TPieceSource {
  public:
    TStringSource(std::string text, std::vector<size_t> sizes)
        : Text(std::move(text)), Sizes(std::move(sizes)) {}
    bool Next(char* out, size_t capacity, size_t& produced) override {
        produced = 0;
        if (Taken == FailAt) return false;
        ++Taken;
        size_t size = Sizes.empty() ? Random() % 300 + 1 : Sizes[(Taken - 1) % Sizes.size()];
        size = std::min({size, capacity, Text.size() - At});
        std::copy_n(Text.data() + At, size, out);
        // What lies past the piece is not text: garbage there must not be found.
        std::fill_n(out + size, TPieceSource::PieceSlack, 'Z');
        At += size;
        produced = size;
        return true;
    }
    std::string Text;
    std::vector<size_t> Sizes;
    std::minstd_rand Random{7};
    size_t At = 0, Taken = 0, FailAt = SIZE_MAX;
};

void ExpectSameAsWhole(const std::string& body, const std::string& phrase,
                       const std::vector<size_t>& sizes, TPieceScanBuffer& buffer) {
    const TPhraseScanner scanner(phrase);
    TBodyMatch whole, pieces;
    const bool found = ScanBody(body, scanner, whole);
    TStringSource source(body, sizes);
    const TPieceScanOutcome outcome = ScanBodyPieces(source, scanner, buffer, pieces);
    ASSERT_EQ(outcome, found ? PieceScanMatch : PieceScanNoMatch);
    if (!found) return;
    EXPECT_EQ(pieces.Before, whole.Before);
    EXPECT_EQ(pieces.Line, whole.Line);
    EXPECT_EQ(pieces.After, whole.After);
    EXPECT_EQ(pieces.LineNumber, whole.LineNumber);
}

// Lines as wide as a vector block (30 characters and CR LF), far more of them than a byte
// lane can count: line `hit` holds NEEDLE.
std::string BlockWideLines(size_t hit) {
    std::string body;
    for (size_t n = 1; n <= 2000; ++n)
        body += (n == hit ? std::string(24, 'w') + "needle" : std::string(30, 'w')) + "\r\n";
    return body;
}

TEST(PieceScan, SameMatchAndContextWhereverThePiecesBreak) {
    const std::string longLine(100, 'L');
    const std::string cases[][2] = {
        {"Hello world\r\nsecond\r\n", "WORLD"},
        {"one\r\ntwo\r\nthree end", "END"},
        {"a\rb\rc", "B"},
        {"a\rb\rcd", "B"},
        {"top\r\na\nb\r\n", "B"},
        {"x\n\rhit\r\n", "HIT"},
        {"\r\n\r\nhit\r\n\r\n", "HIT"},
        {longLine + "\r\n" + longLine + "x\r\n" + longLine + "\r\n", "LX"},
        {longLine + "\r\n\n" + longLine + "x\r\n\n" + longLine + longLine, "LX"},
        {std::string(200, '-') + "tail", "TAIL"},
        {"ab\rcd\ref", "B\rC"},
        {"ab\rcd\ref", "\rC"},
        {"ab\r\r\rcd", "\r"},
        {"  body\r\nnext\r\n", ""},
        {"abc", "BCD"},
        {"", "A"},
        {"", ""},
        {BlockWideLines(1901), "NEEDLE"},
    };
    TPieceScanBuffer buffer;
    const std::vector<size_t> sizes[] = {{1},  {2},  {3},  {5},  {16},   {85},
                                         {86}, {87}, {88}, {89}, {1000}, {7, 1, 130}};
    for (const auto& c : cases) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(c[0].substr(0, 20) + " / " + c[1] + " / " + std::to_string(s[0]));
            ExpectSameAsWhole(c[0], c[1], s, buffer);
        }
    }
}

// Bodies of few distinct bytes, so that lines, breaks and near-matches crowd each other.
TEST(PieceScan, RandomBodiesAgreeWithTheWholeScan) {
    const char alphabet[] = {'a', 'b', 'B', '\r', '\n', ' ', 'x'};
    std::minstd_rand random(1);
    TPieceScanBuffer buffer;
    for (int round = 0; round < 3000; ++round) {
        std::string body(random() % 700, ' ');
        for (char& c : body)
            c = alphabet[random() % sizeof alphabet];
        std::string phrase(random() % 5, ' ');
        for (char& c : phrase)
            c = UpperChar(alphabet[random() % sizeof alphabet]);
        SCOPED_TRACE(round);
        ExpectSameAsWhole(body, phrase, {}, buffer);
    }
}

// The line number counted piece by piece is the line's own, however many lines come first.
TEST(PieceScan, LineNumberFarIntoBlockWideLines) {
    TPieceScanBuffer buffer;
    for (size_t hit : {size_t{1901}, size_t{2000}})
        for (size_t size : {size_t{16}, size_t{1000}, size_t{8192}, size_t{70000}}) {
            SCOPED_TRACE(std::to_string(hit) + " in pieces of " + std::to_string(size));
            TStringSource source(BlockWideLines(hit), {size});
            TBodyMatch match;
            ASSERT_EQ(ScanBodyPieces(source, TPhraseScanner("NEEDLE"), buffer, match),
                      PieceScanMatch);
            EXPECT_EQ(match.LineNumber, hit);
        }
}

TEST(PieceScan, ReadsOnOnlyAsFarAsTheContextNeeds) {
    std::string body = "first\r\nthe hit\r\nafter it\r\n";
    body += std::string(100000, 'x');
    TPieceScanBuffer buffer;
    TStringSource source(body, {10});
    TBodyMatch match;
    ASSERT_EQ(ScanBodyPieces(source, TPhraseScanner("HIT"), buffer, match), PieceScanMatch);
    EXPECT_EQ(match.After, "after it");
    EXPECT_EQ(match.LineNumber, 2u);
    EXPECT_EQ(source.Taken, 3u);
}

TEST(PieceScan, ASourceThatFailsFailsTheScan) {
    const std::string body = "one\r\ntwo hit\r\nthree\r\nfour\r\n";
    struct Case {
        size_t FailAt;
        TPieceScanOutcome Outcome;
    } cases[] = {
        {0, PieceScanFailed},
        {1, PieceScanFailed}, // before the match
        {2, PieceScanFailed}, // after the match, before its line ends
        {3, PieceScanMatch},  // the after text is complete
    };
    TPieceScanBuffer buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FailAt);
        TStringSource source(body, {7});
        source.FailAt = c.FailAt;
        TBodyMatch match;
        EXPECT_EQ(ScanBodyPieces(source, TPhraseScanner("HIT"), buffer, match), c.Outcome);
    }
}

} // namespace

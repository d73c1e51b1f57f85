// A body's stored bytes read in place of its text: it cannot hold the phrase exactly when its
// text lacks one of the two bytes the scanner tests first and is not damaged, whatever bytes
// its packets' headers are, wherever the stored pieces cut the packets.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/body/bodyread.h"
#include "core/catalogue/scramble.h"
#include "core/search/bodyscan.h"
#include "core/search/searchbodies.h"
#include "core/search/storedprobe.h"
#include "support/searchpieces.h"
#include "support/tempdir.h"

using namespace core;

namespace {

// A packed stream written packet by packet.
struct TStream {
    std::vector<uint8_t> Bytes;

    TStream& Literal(const std::string& text) {
        for (size_t at = 0; at < text.size(); at += MaxLiteralPacket) {
            const size_t n = std::min<size_t>(MaxLiteralPacket, text.size() - at);
            Bytes.push_back(static_cast<uint8_t>(n));
            Bytes.insert(Bytes.end(), text.begin() + static_cast<long>(at),
                         text.begin() + static_cast<long>(at + n));
        }
        return *this;
    }
    TStream& Run(char byte, size_t count) {
        for (; count > 0;) {
            const size_t n = std::min<size_t>(count, 127);
            Bytes.push_back(static_cast<uint8_t>(MaxLiteralPacket + n));
            Bytes.push_back(static_cast<uint8_t>(byte));
            count -= n;
        }
        return *this;
    }
    TStream& Raw(std::vector<uint8_t> bytes) {
        Bytes.insert(Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
};

// What the search's reader makes of the body: whether its stored bytes cannot hold the phrase.
// When they may, the reader then gives the text from its start, as after Start: the same
// text as reading the body piece by piece from a new Start.
bool CannotHold(const TTempDir& dir, const TBodyRef& body, const std::string& phrase,
                TVectorWidth width) {
    TSearchBodies bodies(dir.Path.string());
    const TPhraseScanner scanner(phrase);
    TStoredProbe probe(scanner, width);
    std::string problem;
    if (!bodies.Start(body, problem)) return false;
    if (bodies.CannotHold(probe)) return true;
    std::string text, expected;
    // Pieces smaller than the first stored piece, which is then given in several.
    constexpr size_t Capacity = ScrambleKeyLength * 7;
    std::vector<char> piece(Capacity + TPieceSource::PieceSlack);
    bool read = true;
    for (size_t produced = 1; read && produced > 0;) {
        read = bodies.Next(piece.data(), Capacity, produced);
        text.append(piece.data(), produced);
    }
    TSearchBodies again(dir.Path.string());
    // A damaged body fails either way.
    EXPECT_EQ(ReadInPieces(again, body, expected, problem), read);
    if (read) {
        EXPECT_TRUE(text == expected) << text.size() << " bytes, not " << expected.size();
    }
    return false;
}

// The answer from the text itself: one of the chosen bytes missing, and not damaged.
bool TextCannotHold(const std::vector<uint8_t>& plain, bool packed, const std::string& phrase) {
    std::string text(plain.begin(), plain.end());
    if (packed && !ExpandRuns(plain.data(), plain.size(), text)) return false;
    const TPhraseScanner scanner(phrase);
    const auto has = [&text](TPhraseScanner::TProbeByte b) {
        for (const char c : text)
            if ((static_cast<uint8_t>(c) | b.Fold) == b.Byte) return true;
        return false;
    };
    return !has(scanner.First()) || !has(scanner.Second());
}

constexpr TVectorWidth Widths[] = {TVectorWidth::Narrow, TVectorWidth::Avx2, TVectorWidth::Avx512};

} // namespace

TEST(StoredProbe, AgreesWithTheTextWhateverTheHeadersAndPieces) {
    // Headers of 81 and 88 are 'Q' and 'X'; the first piece ends at 4352 stored bytes, the
    // next ones 130560 later.
    const std::string filler81(81, 'a'), filler88(88, 'b');
    struct Case {
        std::string Name;
        TStream Stream;
        bool Expected;
    } cases[] = {
        {"the bytes only as headers", TStream().Literal(filler81).Literal(filler88), true},
        {"one byte in the text, the other a header",
         TStream().Literal(filler81).Literal(filler88 + "x"), true},
        {"both bytes in the text", TStream().Literal(filler81 + "q").Literal("X"), false},
        {"a byte only as a run's byte", TStream().Run('Q', 300).Literal("x"), false},
        {"empty literals between", TStream().Raw({0, 0, 0}).Literal("qx").Raw({0}), false},
        {"a run cut short at the end", TStream().Literal(filler81 + "x").Raw({200}), true},
        {"past 16 MiB of text", TStream().Literal("x").Run('a', MaxExpandedLength), false},
    };
    TTempDir dir;
    for (const Case& c : cases) {
        for (const bool scrambled : {false, true}) {
            std::vector<uint8_t> stored = c.Stream.Bytes;
            if (scrambled) Descramble(stored.data(), stored.size());
            dir.Write("P.QWI", stored);
            const TBodyRef body{.FileName = "P.QWI",
                                .Offset = 0,
                                .Length = static_cast<uint32_t>(stored.size()),
                                .Packed = true,
                                .Scrambled = scrambled};
            EXPECT_EQ(TextCannotHold(c.Stream.Bytes, true, "QX"), c.Expected) << c.Name;
            for (const TVectorWidth width : Widths) {
                SCOPED_TRACE(testing::Message() << c.Name << (scrambled ? ", scrambled" : "")
                                                << ", vectors of " << static_cast<int>(width));
                EXPECT_EQ(CannotHold(dir, body, "QX", width), c.Expected);
            }
        }
    }
}

// A literal across the end of the first stored piece (4352 bytes), at every cut, then a
// header that is the phrase's byte: the walk from header to header goes on in the next piece
// where the packet ends, so the header is found a header, and a last letter of the literal
// found text.
TEST(StoredProbe, PacketsAcrossThePiecesEndAreWalkedOn) {
    TTempDir dir;
    for (int cut = -140; cut <= 4; ++cut) {
        for (const char last : {'c', 'q'}) {
            // Empty literals, one byte each, put the next packet where it is wanted.
            TStream stream;
            stream.Raw(std::vector<uint8_t>(static_cast<size_t>(4352 + cut), 0))
                .Literal(std::string(127, 'c') + last)
                .Literal(std::string(81, 'a') + "x");
            dir.Write("E.QWI", stream.Bytes);
            const TBodyRef body{.FileName = "E.QWI",
                                .Offset = 0,
                                .Length = static_cast<uint32_t>(stream.Bytes.size()),
                                .Packed = true};
            SCOPED_TRACE(testing::Message() << "cut " << cut << ", last letter " << last);
            EXPECT_EQ(CannotHold(dir, body, "QX", BestVectorWidth()), last == 'c');
        }
    }
}

// Random streams of letters, runs, empty packets and headers of every value, over several
// pieces: the stored bytes answer as the text does, both ways.
TEST(StoredProbe, RandomStreamsAnswerAsTheirTexts) {
    std::mt19937 random(20270104);
    TTempDir dir;
    for (int n = 0; n < 40; ++n) {
        TStream stream;
        const std::string letters = n % 2 == 0 ? "abcdefgh" : "abcdqxyz";
        const size_t length = n % 5 == 0 ? 400000 : 3000 + random() % 20000;
        while (stream.Bytes.size() < length) {
            switch (random() % 4) {
            case 0:
                stream.Run(letters[random() % letters.size()], 1 + random() % 300);
                break;
            case 1:
                stream.Raw({0});
                break;
            default: {
                std::string text(random() % 129, ' ');
                for (char& c : text)
                    c = letters[random() % letters.size()];
                stream.Literal(text);
            }
            }
        }
        const bool scrambled = n % 3 != 0, packed = n % 7 != 0;
        std::vector<uint8_t> stored = stream.Bytes;
        if (scrambled) Descramble(stored.data(), stored.size());
        dir.Write("R.QWI", stored);
        const TBodyRef body{.FileName = "R.QWI",
                            .Offset = 0,
                            .Length = static_cast<uint32_t>(stored.size()),
                            .Packed = packed,
                            .Scrambled = scrambled};
        for (const std::string phrase : {"QX", "AZ", "H", "\x51"}) {
            const bool expected = TextCannotHold(stream.Bytes, packed, phrase);
            for (const TVectorWidth width : Widths) {
                SCOPED_TRACE(testing::Message() << "stream " << n << ", phrase " << phrase
                                                << ", vectors of " << static_cast<int>(width));
                EXPECT_EQ(CannotHold(dir, body, phrase, width), expected);
            }
        }
    }
}

// A length past the file's end: the bytes the file holds are probed, as the scan reads them.
TEST(StoredProbe, ABodyPastItsFilesEndIsProbedAsFarAsTheFileGoes) {
    TTempDir dir;
    dir.Write("S.QWI", TStream().Literal("abq").Bytes);
    for (const uint32_t length : {3u, 4u, 100u}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(CannotHold(dir,
                             {.FileName = "S.QWI", .Offset = 0, .Length = length, .Packed = true},
                             "QB", BestVectorWidth()),
                  length < 4);
    }
}

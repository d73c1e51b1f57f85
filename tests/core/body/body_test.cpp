/*
 * Checks the way from an article's stored bytes to its lines: the byte sum is tested on the stored
 * form, then the bytes are descrambled, runs are expanded and the text is split at CRs. Several
 * routes must agree: a read into a string, a read in place, and a load in two passes, where
 * Measure or Start comes first and Step follows until Done. Decoding the whole block is the
 * yardstick for the pieces. The helpers build stored streams, deliver them whole or cut short, and
 * drive the passes.
 */
#include "core/body/bodyread.h"
#include "core/body/lines.h"

#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"
#include "core/catalogue/scramble.h"
#include "core/common/runerror.h"
#include "support/articles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace core;

namespace {

// Goes by the string's length, so NUL bytes inside it are kept, and a char such as \x82 becomes
// 0x82 whether or not char is signed.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string Expand(const std::vector<uint8_t>& stream) {
    // Starts with text in the string, so an expansion that appended instead of replacing would
    // show.
    std::string text = "left over";
    EXPECT_TRUE(ExpandRuns(stream.data(), stream.size(), text));
    return text;
}

// A stream of runs producing exactly `total` bytes.
std::vector<uint8_t> RunsOf(size_t total) {
    // Each run takes two bytes, the control byte 128 + run and the byte to repeat. A control byte
    // ends at 255, hence at most 127 to a run: a total of 300 gives 255 'r', 255 'r', 174 'r',
    // that is 127 + 127 + 46.
    std::vector<uint8_t> stream;
    while (total > 0) {
        size_t run = std::min<size_t>(total, 127);
        stream.push_back(static_cast<uint8_t>(128 + run));
        stream.push_back('r');
        total -= run;
    }
    return stream;
}

} // namespace

// Bytes are summed as unsigned values: "abc" gives 97 + 98 + 99 = 294 and two 0xFF bytes give 510.
// The long strings need more than 16 bits: 70000 * 255 = 17850000 matches, but its low 16 bits,
// 24208, must not.
TEST(ChecksumMatches, ComparesTheByteSum) {
    struct Case {
        std::string Bytes;
        uint32_t Sum;
        bool Matches;
    } cases[] = {{"abc", 294, true},
                 {"abc", 295, false},
                 {"", 0, true},
                 {"", 1, false},
                 {"\xFF\xFF", 510, true},
                 {std::string(40000, '\x80'), 40000u * 128, true},
                 {std::string(70000, '\xFF'), 70000u * 255, true},
                 {std::string(70000, '\xFF'), (70000u * 255) & 0xFFFF, false}};
    for (const Case& c : cases) {
        // Keeps the trace short, since some cases hold 70000 bytes.
        SCOPED_TRACE(c.Bytes.substr(0, 8) + " " + std::to_string(c.Sum));
        EXPECT_EQ(ChecksumMatches(reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size(),
                                  c.Sum),
                  c.Matches);
    }
}

// A control byte up to 128 announces that many literal bytes; a higher one repeats the next byte
// control - 128 times. So {130, 45, 2, 111, 107} is two '-' and then "ok". A stream that ends
// early is still accepted: a literal gives the bytes that remain, and a run without its byte gives
// nothing.
TEST(ExpandRuns, ProducesLiteralsAndRuns) {
    std::vector<uint8_t> literal128 = {128};
    std::string bytes128;
    // The bytes 255 down to 128, which would nearly all read as run controls if the expander lost
    // its place inside the literal.
    for (int i = 0; i < 128; ++i)
        bytes128 += static_cast<char>(255 - i);
    literal128.insert(literal128.end(), bytes128.begin(), bytes128.end());
    // Short packets with a long stream still to come: each is copied as a whole block, and
    // the next packet's bytes must replace what the block put past it.
    std::vector<uint8_t> shortThenLong = {2, 'a', 'b', 130, 'x', 1, 'c'};
    shortThenLong.insert(shortThenLong.end(), literal128.begin(), literal128.end());
    struct Case {
        std::string Name;
        std::vector<uint8_t> Stream;
        std::string Text;
    } cases[] = {
        {"empty stream", {}, ""},
        {"empty literal", {0}, ""},
        {"abc", {3, 97, 98, 99}, "abc"},
        {"run of one", {129, 120}, "x"},
        {"run of 127", {255, 120}, std::string(127, 'x')},
        {"literal of 128", literal128, bytes128},
        {"short packets before a long literal", shortThenLong, "abxxc" + bytes128},
        {"run then literal", {130, 45, 2, 111, 107}, "--ok"},
        {"empty literals between", {0, 1, 'a', 0, 0, 129, 'b', 0}, "ab"},
        {"short last literal copies what remains", {5, 'a', 'b'}, "ab"},
        {"literal naming 128 with none left", {1, 'z', 128}, "z"},
        {"run without its byte", {3, 'a', 'b', 'c', 200}, "abc"},
        {"lone run control", {255}, ""},
        {"control bytes are text", {3, 13, 10, 26}, "\r\n\x1A"},
        {"past twice the stored length grows",
         {255, 'x', 255, 'y'},
         std::string(127, 'x') + std::string(127, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Expand(c.Stream), c.Text);
    }
}

// The limit itself is still accepted and one byte more is refused. A refusal leaves the string
// empty, not filled up to the limit.
TEST(ExpandRuns, RefusesOutputPast16MiB) {
    struct Case {
        size_t Produced;
        bool Fits;
    } cases[] = {
        {MaxExpandedLength, true}, {MaxExpandedLength + 1, false}, {MaxExpandedLength * 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Produced);
        std::vector<uint8_t> stream = RunsOf(c.Produced);
        std::string text;
        EXPECT_EQ(ExpandRuns(stream.data(), stream.size(), text), c.Fits);
        EXPECT_EQ(text.size(), c.Fits ? c.Produced : 0u);
        if (c.Fits) {
            EXPECT_EQ(text.find_first_not_of('r'), std::string::npos);
        }
    }
}

// A CR ends a line and LFs vanish wherever they stand. What follows the last CR is a line of its
// own unless it is empty or is exactly one \x1A. So "x\r\n\x1A" gives one line, while
// "x\r\x1A\x1A" gives two, the second holding both marks.
TEST(SplitArticleLines, CrEndsLinesAndLfIsIgnored) {
    using TLines = std::vector<std::string>;
    std::string long300(300, 'w');
    struct Case {
        std::string Name, Text;
        TLines Lines;
    } cases[] = {
        {"CR LF lines", "one\r\ntwo\r\n", {"one", "two"}},
        {"final line without CR", "one\r\ntwo", {"one", "two"}},
        {"two CRs", "\r\r", {"", ""}},
        {"LF inside a line", "a\nb\r", {"ab"}},
        {"lone LF", "\n", {}},
        {"LF CR", "\n\r", {""}},
        {"empty text", "", {}},
        {"text without CR", "abc", {"abc"}},
        {"final end mark dropped", "x\r\n\x1A", {"x"}},
        {"final lone end mark dropped", "\x1A", {}},
        {"end mark with text kept", "x\r\nend\x1A", {"x", "end\x1A"}},
        {"two end marks kept", "x\r\x1A\x1A", {"x", "\x1A\x1A"}},
        {"end mark inside", "a\x1A\r\nb\r\n", {"a\x1A", "b"}},
        {"control characters kept", "\t\x07\x1B\r\n", {"\t\x07\x1B"}},
        {"300 characters kept whole", long300 + "\r\nnext\r\n", {long300, "next"}},
        {"line after a long one starts empty", long300 + "\r\r\n", {long300, ""}},
        {"LF before a final line", "a\r\n\nb", {"a", "b"}},
        {"only LFs after last CR", "a\r\n\n\n", {"a"}},
        {"NUL bytes kept", std::string("a\0b\r", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLines delivered;
        SplitArticleLines(c.Text, [&](std::string_view line) { delivered.emplace_back(line); });
        EXPECT_EQ(delivered, c.Lines);
        // In place, each line lies inside the text, after the one before it.
        std::string bytes = c.Text;
        TLines inPlace;
        size_t after = 0;
        // The lines are ranges of the block itself, so for "a\nb\r" to come out as "ab" the LF
        // inside has to be closed up. That changes the bytes, hence the copy, and it must not
        // disturb lines already handed out, hence the check against after.
        ForEachLineInPlace(bytes.data(), bytes.size(), [&](size_t offset, size_t length) {
            EXPECT_GE(offset, after);
            EXPECT_LE(offset + length, bytes.size());
            after = offset + length;
            inPlace.push_back(bytes.substr(offset, length));
        });
        // Both splitters must find the same lines.
        EXPECT_EQ(inPlace, c.Lines);
    }
}

namespace {

// The record of a stored article with the full path of its file; Read puts that path into the body
// reference before reading.
struct TStoredArticle {
    std::string File;
    TArticle Article;
};

// Writes one index file through the core writer and loads it to learn its record.
TStoredArticle StoreArticle(const TTempDir& dir, const TArticleSource& source) {
    // The file holds a single article, found as number 1 of department 1 because both count from
    // 1. The record is copied into the result, as the catalogue ends with this function.
    dir.Write("BODY.QWI", BuildIndexFile({source}));
    TCatalogue catalogue;
    TCatalogueLoader loader(catalogue);
    loader.ReadIndexFile(dir.Path.string(), "BODY.QWI");
    return {dir.File("BODY.QWI"), catalogue.Department(1).Article(1)};
}

// Reads the body both ways, into a string and in place into one block, which must agree; on
// a failure the block is left empty. Returns the outcome; `text` as ReadArticleBody leaves it.
TBodyOutcome ReadBoth(const TBodyRef& body, std::string& text) {
    // Gives the block a size beforehand, so that an empty block after a failure shows that the
    // read cleared it.
    TBodyText block;
    block.Resize(7);
    const TBodyOutcome inPlace = ReadArticleBody(body, block);
    const TBodyOutcome outcome = ReadArticleBody(body, text);
    // The two reads differ on failure: the block ends up empty, while the string's state is left
    // for the caller to check.
    EXPECT_EQ(inPlace, outcome);
    if (outcome == BodyOk)
        EXPECT_TRUE(block.View() == text) << "in place " << block.Size() << " bytes";
    else
        EXPECT_EQ(block.Size(), 0u);
    return outcome;
}

TBodyOutcome Read(const TStoredArticle& s, std::string& text) {
    // Works on a copy of the reference, so the full path does not get into the stored record and a
    // test can alter that record between reads.
    TBodyRef body = s.Article.Body;
    body.FileName = s.File;
    return ReadBoth(body, text);
}

// Lines with 0 to 89 spaces in a row and some bytes above 127, so packing meets both runs and
// literals. The final resize makes the size exact and may cut the last line anywhere.
std::string LongBody(size_t size) {
    std::string body;
    for (size_t i = 0; body.size() < size; ++i) {
        body += "Line " + std::to_string(i) + std::string(i % 90, ' ') + "\x82\xC4\xC4\xC4\r\n";
    }
    body.resize(size);
    return body;
}

} // namespace

// Writes the body in each form and reads it back. A record that is not extended carries no
// checksum, which is checked through HasChecksum. Sizes above 65536 would lose bytes if a length
// were kept in 16 bits.
TEST(ReadArticleBody, UndoesEveryStoredForm) {
    struct Case {
        std::string Name, Body;
        bool Scramble, Pack, Extended;
        uint32_t Gap;
    } cases[] = {
        {"plain", "Hello\r\nworld\r\n", false, false, true, 0},
        {"scrambled", "Hello\r\nworld\r\n", true, false, true, 0},
        {"packed", "aaaaaaaaaaaaaa\r\n--------\r\n", false, true, true, 0},
        {"scrambled and packed", "aaaaaaaaaaaaaa\r\n--------\r\n", true, true, true, 0},
        {"16-bit record", "short\r\n", true, true, false, 100},
        {"empty body", "", true, true, true, 0},
        {"past 64 KiB", LongBody(100000), true, true, true, 70000},
        {"plain past 64 KiB", LongBody(70000), false, false, true, 0},
        {"runs of spaces", std::string(1000, ' ') + "\r\n" + std::string(300, '='), true, true,
         true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        TArticleSource source = Article("T", "D", "A. Writer", c.Body);
        source.Scramble = c.Scramble;
        source.Pack = c.Pack;
        source.Extended = c.Extended;
        source.Gap = c.Gap;
        TStoredArticle stored = StoreArticle(dir, source);
        EXPECT_EQ(stored.Article.Body.HasChecksum, c.Extended);
        std::string text = "stale";
        ASSERT_EQ(Read(stored, text), BodyOk);
        EXPECT_EQ(text, c.Body);
    }
}

// Builds the stored form by hand, without the index file writer. Descramble is applied to plain
// packed bytes to scramble them, which works because applying it twice gives the original back. If
// the reader expanded first, it would take scrambled bytes for control bytes.
TEST(ReadArticleBody, DescramblesBeforeExpanding) {
    std::string body = "xxxxxxxxxx yyyyyyyyyy\r\n";
    std::vector<uint8_t> stored = PackRuns(Bytes(body));
    Descramble(stored.data(), stored.size());
    // Two bytes in front of the body, so that its offset is not zero.
    std::vector<uint8_t> file = {0, 0};
    file.insert(file.end(), stored.begin(), stored.end());
    TTempDir dir;
    dir.Write("H.QWI", file);
    std::string text;
    const TBodyRef ref{.FileName = dir.File("H.QWI"),
                       .Offset = 2,
                       .Length = static_cast<uint32_t>(stored.size()),
                       .Packed = true,
                       .Scrambled = true};
    ASSERT_EQ(ReadBoth(ref, text), BodyOk);
    EXPECT_EQ(text, body);
}

// The body "abc" lies at offset 2 and sums to 294. A wrong sum of 295 fails when HasChecksum is
// set and is ignored otherwise. An empty body sums to 0, so a stored sum of 1 fails it, and it may
// start at offset 5, the very end of the file.
TEST(ReadArticleBody, TestsTheChecksumOnStoredBytes) {
    TTempDir dir;
    TStoredArticle stored = StoreArticle(dir, Article("T", "D", "A. Writer", "abc"));
    std::vector<uint8_t> bytes = Bytes(std::string("\0\0abc", 5));
    dir.Write("ABC.QWI", bytes);
    struct Case {
        uint32_t Offset, Length, Sum;
        bool Tested;
        TBodyOutcome Outcome;
    } cases[] = {
        {2, 3, 294, true, BodyOk},           {2, 3, 295, true, BodyChecksumFailed},
        {2, 3, 295, false, BodyOk},          {2, 0, 0, true, BodyOk},
        {2, 0, 1, true, BodyChecksumFailed}, {5, 0, 0, true, BodyOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + " " + std::to_string(c.Sum));
        std::string text = "stale";
        EXPECT_EQ(ReadBoth({.FileName = dir.File("ABC.QWI"),
                            .Offset = c.Offset,
                            .Length = c.Length,
                            .Checksum = c.Sum,
                            .HasChecksum = c.Tested},
                           text),
                  c.Outcome);
        if (c.Outcome == BodyOk) {
            EXPECT_EQ(text, std::string("abc").substr(0, c.Length));
            // An empty body has no lines at all, rather than one empty line.
            size_t lines = 0;
            SplitArticleLines(text, [&lines](std::string_view) { ++lines; });
            EXPECT_EQ(lines, c.Length ? 1u : 0u);
        }
    }
    std::string text;
    EXPECT_EQ(Read(stored, text), BodyOk);
    stored.Article.Body.Checksum += 1;
    EXPECT_EQ(Read(stored, text), BodyChecksumFailed);
}

// The range must lie within the ten bytes: 10+0 does, 11+0 does not, although it asks for nothing.
// The huge values catch 32-bit sums: 0xFFFFFFFF + 1 would wrap to 0 and 5 + 0xFFFFFFFE to 3, both
// of which look as if they fitted.
TEST(ReadArticleBody, ShortReadsFailWithoutStopping) {
    TTempDir dir;
    dir.Write("TEN.QWI", std::vector<uint8_t>(10, 'a'));
    struct Case {
        uint32_t Offset, Length;
        TBodyOutcome Outcome;
    } cases[] = {
        {0, 10, BodyOk},
        {0, 11, BodyReadFailed},
        {9, 2, BodyReadFailed},
        {10, 0, BodyOk},
        {11, 0, BodyReadFailed},
        {0xFFFFFFFF, 1, BodyReadFailed},
        {0, 0xFFFFFFFF, BodyReadFailed},
        {5, 0xFFFFFFFE, BodyReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Offset) + "+" + std::to_string(c.Length));
        std::string text = "stale";
        EXPECT_EQ(ReadBoth({.FileName = dir.File("TEN.QWI"),
                            .Offset = c.Offset,
                            .Length = c.Length,
                            .Packed = true,
                            .Scrambled = true},
                           text),
                  c.Outcome);
        // On a failed read the caller's string keeps what it held before.
        if (c.Outcome != BodyOk) {
            EXPECT_EQ(text, "stale");
        }
    }
}

TEST(ReadArticleBody, ExpansionPast16MiBIsDamage) {
    TTempDir dir;
    // The stream itself takes only about 264 KB, since two bytes stand for up to 127, so it is the
    // expansion and not the stored length that goes over the limit.
    std::vector<uint8_t> stream = RunsOf(MaxExpandedLength + 100);
    std::vector<uint8_t> file = {0, 0};
    file.insert(file.end(), stream.begin(), stream.end());
    dir.Write("BIG.QWI", file);
    std::string text = "stale";
    EXPECT_EQ(ReadBoth({.FileName = dir.File("BIG.QWI"),
                        .Offset = 2,
                        .Length = static_cast<uint32_t>(stream.size()),
                        .Packed = true},
                       text),
              BodyDamaged);
    EXPECT_EQ(text, "stale");
}

// A record whose stored length is over 16 MiB, inside a sparse file that really is that long:
// damaged, found before its buffer is allocated (a length near 4 GiB would take gigabytes).
TEST(ReadArticleBody, AStoredLengthOver16MiBIsDamage) {
    TTempDir dir;
    struct Case {
        uint32_t Length;
        bool Packed;
        TBodyOutcome Outcome;
    } cases[] = {
        {static_cast<uint32_t>(MaxStoredLength), false, BodyOk},
        {static_cast<uint32_t>(MaxStoredLength) + 1, false, BodyDamaged},
        {static_cast<uint32_t>(MaxStoredLength) + 1, true, BodyDamaged},
        {0xFFFFFF00u, false, BodyDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + (c.Packed ? " packed" : " plain"));
        dir.Write("HUGE.QWI", {0, 0});
        // Growing the file fills it with zero bytes, so the length asked for is really there and a
        // short read cannot be the cause of the failure.
        std::filesystem::resize_file(dir.Path / "HUGE.QWI", uint64_t{2} + c.Length);
        std::string text = "stale";
        EXPECT_EQ(ReadBoth({.FileName = dir.File("HUGE.QWI"),
                            .Offset = 2,
                            .Length = c.Length,
                            .Packed = c.Packed},
                           text),
                  c.Outcome);
        if (c.Outcome != BodyOk) {
            // Compared with EXPECT_TRUE, so a mismatch does not print a text of many megabytes.
            EXPECT_TRUE(text == "stale") << "a text of " << text.size() << " bytes";
        }
    }
}

// A file that cannot be opened throws TRunError with the code and the path, unlike a short read,
// which returns an outcome. A directory in the file's place counts as access denied, and a missing
// parent directory as file not found. Both forms of the read must throw alike.
TEST(ReadArticleBody, UnopenableDataFileStops) {
    TTempDir dir;
    std::filesystem::create_directory(dir.Path / "SUB.QWI");
    struct Case {
        std::string File;
        int Code;
    } cases[] = {{dir.File("GONE.QWI"), reFileNotFound},
                 {dir.File("SUB.QWI"), reAccessDenied},
                 {dir.File("GONE/X.QWI"), reFileNotFound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        std::string text;
        try {
            ReadArticleBody({.FileName = c.File, .Length = 1}, text);
            ADD_FAILURE() << "read";
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, c.Code);
            EXPECT_EQ(error.FileName, c.File);
        }
        TBodyText block;
        try {
            ReadArticleBody({.FileName = c.File, .Length = 1}, block);
            ADD_FAILURE() << "read in place";
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, c.Code);
            EXPECT_EQ(error.FileName, c.File);
        }
    }
}

namespace {

// The left operand is taken by value and extended, so the caller's own vector stays as it was.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// n literal packets of 128 bytes each.
std::vector<uint8_t> LiteralsOf(size_t packets) {
    // A packet is stored as 129 bytes, the control byte 128 and its text. The letters start one
    // further on in each packet, so a packet that is lost, doubled or swapped with its neighbour
    // changes the text.
    std::vector<uint8_t> stream;
    for (size_t p = 0; p < packets; ++p) {
        stream.push_back(128);
        for (size_t i = 0; i < 128; ++i)
            stream.push_back(static_cast<uint8_t>('a' + (p + i) % 26));
    }
    return stream;
}

} // namespace

namespace {

// The stored block as a data file gives it, `shortAt` bytes in: fewer than asked from there.
TStoredRead ReadFrom(const std::vector<uint8_t>& stored, size_t shortAt = SIZE_MAX) {
    // Holds the stored bytes by reference, so they must outlive the reader, and an offset must not
    // lie past their end or the subtraction would wrap. With shortAt 4000, a request for 1024
    // bytes at 3072 would reach 4096 and so gets 928; requests from 4000 on get 0.
    return [&stored, shortAt](char* into, size_t offset, size_t count) {
        size_t give = std::min(count, stored.size() - offset);
        if (offset + give > shortAt) give = shortAt > offset ? shortAt - offset : 0;
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (give > 0) std::memcpy(into, stored.data() + offset, give);
        return give;
    };
}

uint32_t SumOf(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return sum;
}

// Both passes of the two-pass load, run to the end in steps of a chunk.
TBodyOutcome LoadInPasses(const TBodyRef& body, const TStoredRead& read, TBodyText& text,
                          size_t chunk = StreamChunk) {
    // Measure has to come first, as the steps check themselves against what it found. Its failure
    // is returned as it is; a step that returns false is a test failure, because both passes read
    // the same bytes here.
    TBodyLoad load;
    const TBodyOutcome outcome = load.Measure(body, read, text, chunk);
    if (outcome != BodyOk) return outcome;
    while (!load.Done()) {
        if (!load.Step(read, text, chunk)) {
            ADD_FAILURE() << "pass 2 disagrees with pass 1";
            return BodyReadFailed;
        }
    }
    return BodyOk;
}

// The stream expanded in stored pieces of `in` bytes into rooms of `room` bytes, whole
// packets 32 bytes at a time or 16.
std::string ExpandInPieces(const std::vector<uint8_t>& stream, size_t in, size_t room, bool avx2) {
    // One expander serves all the pieces, because it carries a packet that was cut at the end of
    // one piece over to the next.
    TPacketExpander packets(false, avx2);
    std::string text;
    std::vector<char> out(room);
    for (size_t at = 0;;) {
        const size_t count = std::min(in, stream.size() - at);
        size_t used = 0;
        const size_t made = packets.Expand(stream.data() + at, count, used, out.data(), room);
        EXPECT_LE(used, count);
        EXPECT_LE(made, room);
        // Bytes are left only when the room filled.
        if (used < count) {
            EXPECT_EQ(made, room);
        }
        text.append(out.data(), made);
        // Bytes left over because the room was full are offered again at the start of the next
        // piece.
        at += used;
        // Using up the input is not enough to stop. With a room of 1, {255, 'x'} is soon consumed
        // while most of its 127 bytes are still owed, so calls go on with no input until one makes
        // nothing.
        if (made == 0 && used == 0 && at == stream.size()) break;
    }
    return text;
}

} // namespace

// Expanded in stored pieces and rooms of any size, a packet and the key cut at every piece's
// end, a stream gives what expanding it whole gives, whatever the order of runs and literals,
// and the damaged endings; measured, as long a text.
TEST(TPacketExpander, PiecesOfAnySizeGiveTheWholeText) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
    // multiplication wraps in 32 bits, which is well defined for unsigned values.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    std::vector<uint8_t> random;
    for (int i = 0; i < 20000; ++i)
        random.push_back(static_cast<uint8_t>(next()));
    struct Case {
        std::string Name;
        std::vector<uint8_t> Stream;
    } cases[] = {
        {"empty", {}},
        {"one empty packet", {0}},
        {"runs, then literals", RunsOf(100000) + LiteralsOf(500)},
        {"literals, then runs", LiteralsOf(500) + RunsOf(100000)},
        {"literals only", LiteralsOf(1000)},
        {"runs and literals by turns", RunsOf(127) + LiteralsOf(1) + RunsOf(300) + LiteralsOf(2)},
        {"last packet names more than remain", LiteralsOf(3) + Bytes("\x7F"
                                                                     "abc")},
        {"last run without its byte", RunsOf(1000) + std::vector<uint8_t>{200}},
        {"short literals", {1, 'a', 2, 'b', 'c', 0, 3, 'd', 'e', 'f'}},
        {"random bytes", random},
        {"exactly 16 MiB", RunsOf(MaxExpandedLength)},
    };
    // Pairs of stored bytes per piece and room for the text. Pieces of 1 part a control byte from
    // its data; 129 is a whole literal packet, while a room of 127 is one byte too small for its
    // text.
    const std::pair<size_t, size_t> pieces[] = {{1, 1},     {1, 5000},  {7, 3},       {136, 128},
                                                {129, 127}, {130, 200}, {4096, 32640}};
    for (const Case& c : cases) {
        std::string expected;
        ASSERT_TRUE(ExpandRuns(c.Stream.data(), c.Stream.size(), expected));
        // Measuring uses an expander of its own, since the state left by one stream would run on
        // into the next.
        TPacketExpander measured;
        EXPECT_EQ(measured.Measure(c.Stream.data(), c.Stream.size()), expected.size());
        for (const auto& [in, room] : pieces) {
            for (const bool avx2 : {false, true}) {
                // Tiny pieces are skipped for streams above 100000 stored bytes, such as the
                // 129000 of the 1000 literal packets, to keep the test short.
                if (c.Stream.size() > 100000 && in < 100) continue;
                SCOPED_TRACE(testing::Message() << c.Name << ", pieces of " << in << ", rooms of "
                                                << room << (avx2 ? ", AVX2" : ""));
                const std::string text = ExpandInPieces(c.Stream, in, room, avx2);
                EXPECT_TRUE(text == expected) << text.size() << " bytes, not " << expected.size();
            }
        }
    }
}

// The stored bytes all arrive here, and it is the sum or the expansion that fails. The sum of a
// packed body includes its control bytes: 3 + 294 = 297, not the sum of the text.
TEST(TBodyLoad, FailuresOfTheStepsAfterTheReadLeaveNoText) {
    struct Case {
        std::string Name;
        std::vector<uint8_t> Stored;
        TBodyRef Body;
        TBodyOutcome Outcome;
    } cases[] = {
        {"checksum",
         Bytes("abc"),
         {.FileName = "", .Checksum = 295, .HasChecksum = true},
         BodyChecksumFailed},
        {"checksum of a packed body",
         Bytes("\x03"
               "abc"),
         {.FileName = "", .Checksum = 1, .Packed = true, .HasChecksum = true},
         BodyChecksumFailed},
        {"past 16 MiB",
         RunsOf(MaxExpandedLength + 1),
         {.FileName = "", .Packed = true},
         BodyDamaged},
        {"plain and tested",
         Bytes("abc"),
         {.FileName = "", .Checksum = 294, .HasChecksum = true},
         BodyOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBodyText text;
        TBodyRef body = c.Body;
        body.Length = static_cast<uint32_t>(c.Stored.size());
        EXPECT_EQ(LoadInPasses(body, ReadFrom(c.Stored), text), c.Outcome);
        // The one case that succeeds is not packed, so its text is as long as its stored form.
        EXPECT_EQ(text.Size(), c.Outcome == BodyOk ? c.Stored.size() : 0u);
    }
}

// Read in chunks and decoded as they come, a body comes out as decoding it whole gives it:
// packets cut at every chunk boundary, the key running on from chunk to chunk, the checksum
// summed over them.
TEST(TBodyLoad, GivesWhatDecodingTheWholeBlockGives) {
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    std::vector<uint8_t> random;
    for (int i = 0; i < 5000; ++i)
        random.push_back(static_cast<uint8_t>(next()));
    struct Case {
        std::string Name;
        std::vector<uint8_t> Plain; // the stored bytes before scrambling
        bool Packed;
    } cases[] = {
        {"empty", {}, true},
        {"literals", LiteralsOf(3000), true},
        {"runs", RunsOf(40000), true},
        {"runs and literals by turns", RunsOf(127) + LiteralsOf(1) + RunsOf(300) + LiteralsOf(2),
         true},
        {"last packet names more than remain",
         LiteralsOf(300) + Bytes("\x7F"
                                 "abc"),
         true},
        {"last run without its byte", RunsOf(1000) + std::vector<uint8_t>{200}, true},
        {"random bytes", random, true},
        {"random bytes, not packed", random, false},
        {"exactly 16 MiB", RunsOf(MaxExpandedLength), true},
    };
    // Chunk sizes that cut the key differently: inside it at each byte, exactly at its end, and
    // five bytes further on with each chunk, so a key restarted at a chunk's start would give
    // wrong text.
    const size_t chunks[] = {1, ScrambleKeyLength, 2 * ScrambleKeyLength + 5, StreamChunk};
    for (const Case& c : cases) {
        for (const bool scrambled : {false, true}) {
            std::vector<uint8_t> stored = c.Plain;
            // Scrambled after packing, and before the sum is taken, because the checksum covers
            // the bytes as they are stored.
            if (scrambled) Descramble(stored.data(), stored.size());
            const TBodyRef body{.FileName = "",
                                .Length = static_cast<uint32_t>(stored.size()),
                                .Checksum = SumOf(stored),
                                .Packed = c.Packed,
                                .Scrambled = scrambled,
                                .HasChecksum = true};
            // Decoding gets its own copy, so the stored bytes remain as they were for the loads in
            // chunks.
            std::string copy(stored.begin(), stored.end()), expected;
            ASSERT_EQ(DecodeArticleBody(copy, body, expected), BodyOk);
            for (const size_t chunk : chunks) {
                SCOPED_TRACE(testing::Message() << c.Name << (scrambled ? ", scrambled" : "")
                                                << ", chunks of " << chunk);
                TBodyText text;
                ASSERT_EQ(LoadInPasses(body, ReadFrom(stored), text, chunk), BodyOk);
                EXPECT_TRUE(text.View() == expected)
                    << text.Size() << " bytes, not " << expected.size();
            }
        }
    }
}

// The failures are those of reading the whole block and decoding it: a read that gives less
// at any chunk, a checksum (tested over every stored byte, also past an expansion that went
// over 16 MiB), and the expansion past 16 MiB; each leaves no text.
TEST(TBodyLoad, FailuresAreThoseOfTheWholeBlockAndLeaveNoText) {
    // One byte over the limit. With a wrong sum as well, the checksum failure is the one reported,
    // so measuring must go on summing to the end after the limit is passed.
    const std::vector<uint8_t> over = RunsOf(MaxExpandedLength + 1);
    const std::vector<uint8_t> literals = LiteralsOf(5000);
    struct Case {
        std::string Name;
        const std::vector<uint8_t>* Stored;
        uint32_t Checksum;
        size_t ShortAt;
        TBodyOutcome Outcome;
    } cases[] = {
        {"short in the first chunk", &literals, SumOf(literals), 10, BodyReadFailed},
        {"short in a later chunk", &literals, SumOf(literals), 4000, BodyReadFailed},
        {"short at the last byte", &literals, SumOf(literals), literals.size() - 1, BodyReadFailed},
        {"checksum", &literals, SumOf(literals) + 1, SIZE_MAX, BodyChecksumFailed},
        {"past 16 MiB", &over, SumOf(over), SIZE_MAX, BodyDamaged},
        {"past 16 MiB with a wrong checksum", &over, SumOf(over) - 1, SIZE_MAX, BodyChecksumFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBodyRef body{.FileName = "",
                            .Length = static_cast<uint32_t>(c.Stored->size()),
                            .Checksum = c.Checksum,
                            .Packed = true,
                            .HasChecksum = true};
        TBodyText text;
        // With chunks of 1024, a read short at 10 fails in the first chunk and one short at 4000
        // in the fourth, which covers 3072 to 4095.
        EXPECT_EQ(LoadInPasses(body, ReadFrom(*c.Stored, c.ShortAt), text, 1024), c.Outcome);
        EXPECT_EQ(text.Size(), 0u);
    }
}

namespace {

// A text's lines as the whole-text split finds them in place.
std::vector<std::string> LinesInPlace(std::string text) {
    // Takes the text by value because the split rewrites it in place, and copies each line out as
    // it is delivered.
    std::vector<std::string> lines;
    ForEachLineInPlace(text.data(), text.size(), [&](size_t offset, size_t length) {
        lines.push_back(text.substr(offset, length));
    });
    return lines;
}

} // namespace

// A text split as it grows, up to its last CR at every cut and the last line at the end,
// gives the lines of the whole text: CR LF and LF CR pairs cut in two, lines of LFs, the
// end mark, the text after the last CR.
TEST(ForEachEndedLineInPlace, SplitAsItGrowsGivesTheWholeTextsLines) {
    const std::string texts[] = {
        "one\r\ntwo\r\n",   "one\r\ntwo",         "\r\r",      "a\nb\r",   "\n",
        "ab\n\rcd\r\n\n",   "x\r\n\x1A",          "x\r\x1A\n", "\n\n\x1A", "\r\n\n\nq\nr\r\nz",
        "no CR at all\n\n", "\x1A\x1A\r\n\x1A\r", "",
    };
    for (const std::string& text : texts) {
        const std::vector<std::string> whole = LinesInPlace(text);
        // Includes both ends: at 0 the first call sees no text, and at the full size the second
        // call has nothing new.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(text) << " cut at " << cut);
            std::string bytes = text;
            std::vector<std::string> lines;
            auto deliver = [&](size_t offset, size_t length) {
                lines.push_back(bytes.substr(offset, length));
            };
            // Returns where the text not yet delivered begins, and the next call must start there.
            // For "one\r\ntwo" cut at 2 the first call finds no CR, the second delivers "one", and
            // "two", which has no CR, is left to LastLineInPlace.
            size_t start = ForEachEndedLineInPlace(bytes.data(), 0, cut, deliver);
            start = ForEachEndedLineInPlace(bytes.data(), start, bytes.size(), deliver);
            LastLineInPlace(bytes.data(), start, bytes.size(), deliver);
            EXPECT_EQ(lines, whole);
        }
    }
}

namespace {

// The stored form of a text: packed or not, then scrambled or not.
std::vector<uint8_t> Stored(const std::string& text, bool packed, bool scrambled) {
    // Packing must come before scrambling, because reading undoes the two in the opposite order.
    std::vector<uint8_t> stored = packed ? PackRuns(Bytes(text)) : Bytes(text);
    if (scrambled) Descramble(stored.data(), stored.size());
    return stored;
}

// CR LF lines of 1 to 300 characters, with runs in them for the packer.
std::string VariedLines(size_t bytes) {
    // Line n has (n * 37) % 300 + 1 characters, so the first three have 1, 38 and 75. In every 50
    // characters the first 20 are dashes, which pack as a run, and the other 30 are changing
    // letters. Lines are not cut, so the text may be longer than asked for and ends in CR LF.
    std::string text;
    for (size_t n = 0; text.size() < bytes; ++n) {
        const size_t length = (n * 37) % 300 + 1;
        for (size_t i = 0; i < length; ++i)
            text += i % 50 < 20 ? '-' : static_cast<char>('a' + (n + i) % 26);
        text += "\r\n";
    }
    return text;
}

// What a stepped load came to; the text stays empty when the first pass fails.
struct TLoadResult {
    TBodyOutcome Outcome;
    std::string Text;
};

// The two passes over `stored`, pass 2 in steps of `step` stored bytes; every step must agree
// and add to the decoded text, which must begin as `expected` does.
TLoadResult LoadInSteps(const TBodyRef& body, const std::vector<uint8_t>& stored, size_t chunk,
                        size_t step, const std::string& expected) {
    TBodyLoad load;
    TBodyText text;
    const TBodyOutcome outcome = load.Measure(body, ReadFrom(stored), text, chunk);
    if (outcome != BodyOk) {
        EXPECT_EQ(text.Size(), 0u);
        return {outcome, ""};
    }
    // After the first pass the length of the text is known, though none of it is decoded yet.
    EXPECT_EQ(load.TextSize(), expected.size());
    EXPECT_EQ(load.Decoded(), 0u);
    size_t decoded = 0;
    for (int steps = 0; !load.Done(); ++steps) {
        if (!load.Step(ReadFrom(stored), text, step)) {
            // Stops here, as a load that disagrees does not become done and the loop would not
            // end.
            ADD_FAILURE() << "step " << steps << " disagrees with the first pass";
            break;
        }
        EXPECT_GE(load.Decoded(), decoded);
        decoded = load.Decoded();
        EXPECT_LE(decoded, load.TextSize());
        // Compares all the text decoded so far and not just the new part, so a step that damaged
        // earlier text is caught.
        EXPECT_TRUE(text.View().substr(0, decoded) == std::string_view(expected).substr(0, decoded))
            << "after step " << steps;
    }
    return {outcome, std::string(text.View().substr(0, load.TextSize()))};
}

} // namespace

// Read in two passes, the second in steps, a body gives the outcome and the text of the
// whole block's read, for every stored form: packets, keys and CR LF pairs cut at every chunk
// and step, the checksum tested over all stored bytes before the expansion's limit.
TEST(TBodyLoad, GivesWhatTheWholeBlocksReadGives) {
    const std::string varied = VariedLines(60000);
    const std::vector<uint8_t> over = RunsOf(MaxExpandedLength + 1);
    struct Case {
        std::string Name;
        std::vector<uint8_t> Stored;
        bool Packed, Scrambled, HasChecksum;
        int SumOff; // added to the stored bytes' sum to give the checksum
        size_t ShortAt = SIZE_MAX;
    } cases[] = {
        {"plain", Stored(varied, false, false), false, false, false, 0},
        {"plain, tested", Stored(varied, false, false), false, false, true, 0},
        {"scrambled", Stored(varied, false, true), false, true, true, 0},
        {"packed", Stored(varied, true, false), true, false, false, 0},
        {"packed and scrambled", Stored(varied, true, true), true, true, true, 0},
        {"ending in the end mark", Stored(varied + "\x1A", true, true), true, true, true, 0},
        {"ending without a CR", Stored(varied + "last", true, true), true, true, true, 0},
        {"empty", {}, true, true, true, 0},
        {"checksum", Stored(varied, true, true), true, true, true, 1},
        {"checksum of a plain body", Stored(varied, false, true), false, true, true, -1},
        {"last packet names more than remain",
         LiteralsOf(300) + Bytes("\x7F"
                                 "abc"),
         true, false, true, 0},
        {"past 16 MiB", over, true, false, false, 0},
        {"past 16 MiB with a wrong checksum", over, true, false, true, 1},
        {"exactly 16 MiB", RunsOf(MaxExpandedLength), true, false, true, 0},
        {"short read", Stored(varied, true, true), true, true, true, 0, 30000},
        {"short read of a plain body", Stored(varied, false, false), false, false, false, 0, 30000},
    };
    // Chunks are whole multiples of the key in the first two sizes. Steps run from a single stored
    // byte, which cuts each packet, to SIZE_MAX, which asks for all the rest in one go.
    const size_t chunks[] = {ScrambleKeyLength, 7 * ScrambleKeyLength, StreamChunk};
    const size_t steps[] = {1, 5000, SIZE_MAX};
    for (const Case& c : cases) {
        // A SumOff of -1 becomes 0xFFFFFFFF and wraps in the addition, which lowers the checksum
        // by one.
        TBodyRef body{.FileName = "",
                      .Length = static_cast<uint32_t>(c.Stored.size()),
                      .Checksum = SumOf(c.Stored) + static_cast<uint32_t>(c.SumOff),
                      .Packed = c.Packed,
                      .Scrambled = c.Scrambled,
                      .HasChecksum = c.HasChecksum};
        // The whole block, as a data file cut short at ShortAt gives it.
        std::string stored(c.Stored.begin(), c.Stored.end()), text;
        // A block cut short is not decoded, since reading it whole would already have failed. When
        // decoding fails, the text has to stay empty to match the empty text of the stepped load.
        const TBodyOutcome expected =
            c.ShortAt < c.Stored.size() ? BodyReadFailed : DecodeArticleBody(stored, body, text);
        for (const size_t chunk : chunks) {
            for (const size_t step : steps) {
                if (c.Stored.size() > 1000000 && (step == 1 || chunk != StreamChunk)) continue;
                SCOPED_TRACE(testing::Message()
                             << c.Name << ", chunks of " << chunk << ", steps of " << step);
                if (c.ShortAt != SIZE_MAX) {
                    // A plain body without a sum is not read by pass 1 (its text is as long
                    // as it is stored; a data file's size is tested before): pass 2 finds it.
                    TBodyLoad load;
                    TBodyText measured;
                    const TStoredRead read = ReadFrom(c.Stored, c.ShortAt);
                    const bool unread = !c.Packed && !c.HasChecksum;
                    EXPECT_EQ(load.Measure(body, read, measured, chunk),
                              unread ? BodyOk : expected);
                    EXPECT_EQ(measured.Size(), unread ? c.Stored.size() : 0u);
                    if (unread) {
                        // The step that meets the short read returns false and ends the loop with
                        // the load unfinished.
                        while (!load.Done() && load.Step(read, measured, step)) {
                        }
                        EXPECT_FALSE(load.Done());
                    }
                    continue;
                }
                const TLoadResult result = LoadInSteps(body, c.Stored, chunk, step, text);
                EXPECT_EQ(result.Outcome, expected);
                EXPECT_TRUE(result.Text == text)
                    << result.Text.size() << " bytes, not " << text.size();
            }
        }
    }
}

// Stored bytes that change between the passes make pass 2 disagree, never write past the
// measured text: other bytes of the same sum and size are taken as they are, another sum,
// a longer or shorter expansion and a short read are not.
TEST(TBodyLoad, StoredBytesChangedBetweenThePassesDisagree) {
    const std::string text = VariedLines(40000);
    const std::vector<uint8_t> first = Stored(text, true, true);
    std::vector<uint8_t> swapped = Bytes(text);
    // Exchanges the first two characters, '-' and CR, so the text differs while its length and its
    // byte sum do not.
    std::swap(swapped[0], swapped[1]); // same bytes, same sum
    std::vector<uint8_t> otherSum = first;
    // Flipping the lowest bit changes the sum by exactly one.
    otherSum[100] ^= 1;
    std::vector<uint8_t> longer = first, shorter = first;
    longer.back() = 0xFF; // the last run's byte becomes a run header without its byte:
    shorter.pop_back();   // ... or the stream is one byte short
    struct Case {
        std::string Name;
        std::vector<uint8_t> Second;
        bool Packed, HasChecksum;
        size_t ShortAt;
        bool Agrees;
    } cases[] = {
        {"the same bytes", first, true, true, SIZE_MAX, true},
        {"other bytes, same sum", Stored(std::string(swapped.begin(), swapped.end()), false, true),
         false, true, SIZE_MAX, true},
        {"another sum", otherSum, true, true, SIZE_MAX, false},
        {"a longer text", RunsOf(text.size() + 5000), true, false, SIZE_MAX, false},
        {"a shorter text", RunsOf(text.size() - 5000), true, false, SIZE_MAX, false},
        {"a short read", first, true, true, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // What the first pass reads: the packed form, or the plain one for the case whose second
        // bytes are not packed.
        const std::vector<uint8_t> stored = c.Packed ? first : Stored(text, false, true);
        std::vector<uint8_t> second = c.Second;
        // Filled up with zeros to the length the first pass read, so a shorter stream is seen as
        // changed bytes and not as a short read.
        second.resize(std::max(second.size(), stored.size()));
        const TBodyRef body{.FileName = "",
                            .Length = static_cast<uint32_t>(stored.size()),
                            .Checksum = SumOf(stored),
                            .Packed = c.Packed,
                            .Scrambled = true,
                            .HasChecksum = c.HasChecksum};
        TBodyLoad load;
        TBodyText block;
        ASSERT_EQ(load.Measure(body, ReadFrom(stored), block, 1024), BodyOk);
        // The block gets its size from the first pass, and whatever the second one reads must not
        // change that.
        const size_t room = block.Size();
        bool agrees = true;
        // Ends at the first step that disagrees; a load that agreed to the end must be done, and
        // one that did not must not be.
        while (agrees && !load.Done())
            agrees = load.Step(ReadFrom(second, c.ShortAt), block, 3000);
        EXPECT_EQ(agrees, c.Agrees);
        EXPECT_EQ(load.Done(), c.Agrees);
        EXPECT_LE(load.Decoded(), load.TextSize());
        EXPECT_EQ(block.Size(), room);
    }
}

// Over a data file, a file changed after the first pass ends the body as reading it whole
// then gives: the new text, the checksum failure, a short read, no file.
TEST(TArticleBodyLoad, AFileChangedBetweenThePassesIsReadWholeAgain) {
    TTempDir dir;
    const std::string path = dir / "DATA.QWI";
    const std::string text = VariedLines(50000), other = VariedLines(30000) + "other\r\n";
    const std::vector<uint8_t> stored = Stored(text, true, true);
    // Another text in the same stored length: its packets, then empty ones.
    std::vector<uint8_t> rewritten = PackRuns(Bytes(other));
    // The next line pads up to the stored length, but would cut packets off if this text packed to
    // more.
    ASSERT_LT(rewritten.size(), stored.size());
    rewritten.resize(stored.size(), 0);
    // Scrambled after the padding, so the zeros come out again as empty packets when they are
    // read.
    Descramble(rewritten.data(), rewritten.size());
    // A change in the part already decoded is not seen: the text is the one read.
    std::vector<uint8_t> broken = stored;
    // Ten bytes before the end, far behind what the single step before the change has decoded, so
    // the second pass still meets it. The flipped bit changes the sum by 64.
    broken[stored.size() - 10] ^= 0x40;
    const std::vector<uint8_t> cut(stored.begin(), stored.begin() + 20000);
    // Puts other bytes before the body, so a reread that forgot the offset would give a different
    // result.
    const std::vector<uint8_t> gap(100, 'g');
    struct Case {
        std::string Name;
        const std::vector<uint8_t>* Now; // null: the file is removed
        bool HasChecksum;
        TBodyOutcome Outcome;
        bool Reread;
    } cases[] = {
        {"unchanged", &stored, true, BodyOk, false},
        {"another text", &rewritten, false, BodyOk, true},
        {"a broken sum", &broken, true, BodyChecksumFailed, true},
        {"cut short", &cut, true, BodyReadFailed, true},
        {"removed", nullptr, true, BodyReadFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written anew for each case, because the case before may have changed or removed the
        // file.
        dir.Write("DATA.QWI", gap + stored);
        const TBodyRef body{.FileName = path,
                            .Offset = 100,
                            .Length = static_cast<uint32_t>(stored.size()),
                            .Checksum = SumOf(stored),
                            .Packed = true,
                            .Scrambled = true,
                            .HasChecksum = c.HasChecksum};
        TArticleBodyLoad load;
        TBodyText block;
        ASSERT_EQ(load.Start(body, block, 2048), BodyOk);
        load.Step(block, 4096);
        // The first pass and one step are over, and the load must still have work left, or the
        // change below would come too late to be noticed.
        ASSERT_FALSE(load.Done());
        TBodyText whole;
        // With the file gone, reading it whole would throw, so there is no text to compare with;
        // the load itself ends in BodyReadFailed without throwing.
        if (c.Now == nullptr) {
            std::filesystem::remove(path);
        } else {
            dir.Write("DATA.QWI", gap + *c.Now);
            EXPECT_EQ(ReadArticleBody(body, whole), c.Outcome);
        }
        // The loop ends for the failures too: once the passes disagree, the load reads the file
        // whole and is then done with that read's outcome.
        while (!load.Done())
            load.Step(block, 4096);
        EXPECT_EQ(load.Reread(), c.Reread);
        EXPECT_EQ(load.Outcome(), c.Outcome);
        if (c.Outcome != BodyOk) {
            EXPECT_EQ(block.Size(), 0u);
            continue;
        }
        // After a reread the whole block is the text; otherwise just its first TextSize() bytes
        // are.
        const std::string_view got =
            c.Reread ? block.View() : block.View().substr(0, load.TextSize());
        EXPECT_TRUE(got == whole.View()) << got.size() << " bytes, not " << whole.Size();
        EXPECT_TRUE(got == (c.Reread ? other : text));
    }
}

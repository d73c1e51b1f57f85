/*
 * Checks the conversion between an article written as a UTF-8 text, with header lines, a blank
 * line and then the body, and the article source that holds PC bytes. Refused texts come first,
 * each with the line and column of its problem, then accepted ones with the fields, body bytes and
 * storage choices they yield. The last test formats an article, parses the result and compares
 * every field it set, so the writer and the parser have to change together. The tables run in
 * loops, with a trace naming the failing row.
 */
#include "articletext.h"

#include <gtest/gtest.h>

using namespace core;
using namespace qwi;

namespace {

const std::string Header = "Title: T\nAuthor: A\nDate: 01/26\nDepartment: D\nKeywords: k\n"
                           "Order: 1\n";

TEST(ArticleText, Refusals) {
    struct Case {
        const char* Name;
        std::string Text;
        // Both count from 1; column 0 marks a problem that belongs to the line as a whole.
        int Line, Column;
        const char* Fragment;
    };
    const Case cases[] = {
        {"missing title", "Author: A\nDate: d\nDepartment: D\nKeywords: k\nOrder: 1\n\nbody\n", 6,
         0, "missing 'Title:'"},
        {"missing order", "Title: T\nAuthor: A\nDate: d\nDepartment: D\nKeywords: k\n\n", 6, 0,
         "missing 'Order:'"},
        {"title of 41", "Title: " + std::string(41, 'x') + "\n" + Header.substr(9) + "\n", 1, 0,
         "Title is 41 characters long; at most 40 fit"},
        {"line without colon", Header + "X\n", 7, 0, "expected a header line"},
        {"author of 26",
         "Title: T\nAuthor: " + std::string(26, 'a') + "\n" + Header.substr(19) + "\n", 2, 0,
         "Author is 26 characters long; at most 25 fit"},
        {"unknown header", Header + "Colour: red\n\n", 7, 0, "unknown header 'Colour'"},
        {"twice", Header + "title: again\n\n", 7, 0, "'Title:' given twice (first on line 1)"},
        {"order 999", "Title: T\nAuthor: A\nDate: d\nDepartment: D\nKeywords: k\nOrder: 999\n\n", 6,
         0, "Order must be a whole number from 0 to 998"},
        {"order word", "Title: T\nAuthor: A\nDate: d\nDepartment: D\nKeywords: k\nOrder: one\n\n",
         6, 0, "Order must be"},
        {"weight too big", Header + "Weight: 65536\n\n", 7, 0, "Weight must be"},
        {"order-by-weight", Header + "Order-By-Weight: maybe\n\n", 7, 0, "'yes' or 'no'"},
        {"storage word", Header + "Storage: squashed\n\n", 7, 0, "Storage takes"},
        {"storage conflict", Header + "Storage: packed, unpacked\n\n", 7, 0, "Storage takes"},
        {"gap word", Header + "Gap: lots\n\n", 7, 0, "Gap must be"},
        {"no blank line", Header, 6, 0, "must end with a blank line"},
        {"empty file", "", 1, 0, "missing 'Title:' header"},
        {"em dash in body",
         Header + "\nfine\nab\xE2\x80\x94"
                  "c\n",
         9, 3, "U+2014 has no code-page-437 form"},
        {"column counts characters", Header + "\néé€\n", 8, 3, "U+20AC"},
        {"bad utf8 in title", "Title: caf\xE9\n" + Header.substr(9) + "\n", 1, 11,
         "not valid UTF-8"},
        {"date of 6", "Title: T\nAuthor: A\nDate: 012026\nDepartment: D\nKeywords: k\nOrder: 1\n\n",
         3, 0, "Date is 6 characters long; at most 5 fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TTextProblem> problems;
        // An empty result is what refuses the text; the problems only explain it, so both are
        // checked.
        EXPECT_FALSE(ParseArticleText(c.Text, TStorage{}, problems).has_value());
        bool found = false;
        // One text can have several problems, as the empty one does, so others are let pass. Each
        // problem that contains the fragment must have the expected position.
        for (const TTextProblem& p : problems)
            if (p.Message.find(c.Fragment) != std::string::npos) {
                found = true;
                EXPECT_EQ(p.Line, c.Line) << p.Message;
                EXPECT_EQ(p.Column, c.Column) << p.Message;
            }
        // Without this a case whose message never appears would pass, since the position checks
        // run only on a match.
        EXPECT_TRUE(found) << "no problem mentions: " << c.Fragment;
    }
}

TEST(ArticleText, FieldsBodyAndStorage) {
    struct Case {
        const char* Name;
        std::string Text;
        // The storage used where the text has no Storage line; an empty initialiser gives
        // scrambled, packed and extended, as the cases show.
        TStorage Defaults;
        std::string Body;
        bool Scramble, Pack, Extended;
        uint32_t Gap;
    };
    // Either kind of line end becomes CR LF, but a last line left open stays open. The blank line
    // that ends the headers is not part of the body, while later ones are kept. A note and an
    // inverse circle glyph stand for the bytes CR and LF themselves, so that row starts with a
    // pair that came from no line end. In the override row, plain and no-checksum turn off two
    // settings and the unmentioned packing keeps its default, false. The gap of 70000 needs more
    // than 16 bits.
    const Case cases[] = {
        {"lf lines", Header + "\none\ntwo\n", {}, "one\r\ntwo\r\n", true, true, true, 0},
        {"crlf lines", Header + "\r\none\r\ntwo\r\n", {}, "one\r\ntwo\r\n", true, true, true, 0},
        {"last line open", Header + "\none\ntwo", {}, "one\r\ntwo", true, true, true, 0},
        {"empty body", Header + "\n", {}, "", true, true, true, 0},
        {"blank lines kept", Header + "\n\n\nx\n\n", {}, "\r\n\r\nx\r\n\r\n", true, true, true, 0},
        {"glyphs to bytes", Header + "\n♪◙○\tå\n", {}, "\r\n\x09\t\x86\r\n", true, true, true, 0},
        {"defaults", Header + "\nx\n", {false, false, false}, "x\r\n", false, false, false, 0},
        {"storage overrides",
         Header + "Storage: plain no-checksum\nGap: 70000\n\nx\n",
         {true, false, true},
         "x\r\n",
         false,
         false,
         false,
         70000},
        {"bom skipped", "\xEF\xBB\xBF" + Header + "\nx\n", {}, "x\r\n", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TTextProblem> problems;
        std::optional<TArticleText> text = ParseArticleText(c.Text, c.Defaults, problems);
        // Stops the test before the empty optional would be read; the check on problems keeps the
        // message from indexing an empty vector.
        ASSERT_TRUE(text.has_value()) << (problems.empty() ? "" : problems[0].Message);
        const TArticleSource& s = text->Source;
        EXPECT_EQ(s.Title, "T");
        EXPECT_EQ(s.Author, "A");
        EXPECT_EQ(s.Date, "01/26");
        EXPECT_EQ(s.Department, "D");
        EXPECT_EQ(s.Keywords, "k");
        EXPECT_EQ(s.OrderKey, 1);
        EXPECT_EQ(s.Body, c.Body);
        EXPECT_EQ(s.Scramble, c.Scramble);
        EXPECT_EQ(s.Pack, c.Pack);
        EXPECT_EQ(s.Extended, c.Extended);
        EXPECT_EQ(s.Gap, c.Gap);
    }
}

TEST(ArticleText, CapacitiesCountPcCharacters) {
    // 40 accented letters are 80 bytes of UTF-8 but 40 PC characters: they fit.
    std::string title;
    for (int i = 0; i < 40; ++i)
        title += "é";
    std::vector<TTextProblem> problems;
    std::optional<TArticleText> text =
        ParseArticleText("Title: " + title + "\n" + Header.substr(9) + "\n", TStorage{}, problems);
    ASSERT_TRUE(text.has_value());
    // The accented letter is the single byte 0x82 in code page 437, so the 80 input bytes come
    // back as 40.
    EXPECT_EQ(text->Source.Title, std::string(40, '\x82'));
}

TEST(ArticleText, FormatThenParseGivesTheSameArticle) {
    struct Case {
        const char* Name;
        TArticleSource Source;
    };
    // Fills the fields that vary by case and gives the others fixed values that test limits: 998
    // is the highest order accepted, the keywords are empty, and the author has two bytes above
    // ASCII.
    auto make = [](std::string title, std::string body, bool scramble, bool pack, bool extended,
                   uint32_t gap, uint16_t weight, bool byWeight) {
        TArticleSource s;
        s.Title = std::move(title);
        s.Author = "Jos\x82 M\x81ller";
        s.Date = "12/99";
        s.Department = "Letters";
        s.Keywords = "";
        s.OrderKey = 998;
        s.OrderWeight = weight;
        s.OrderByWeight = byWeight;
        s.Body = std::move(body);
        s.Scramble = scramble;
        s.Pack = pack;
        s.Extended = extended;
        s.Gap = gap;
        return s;
    };
    // Bodies with lone CR or LF bytes, or with LF before CR, must not be turned into ordinary line
    // ends. The explicit lengths 6 and 7 keep the NUL bytes, at which a plain literal would end.
    // Spaces at both ends of a title must survive too.
    const Case cases[] = {
        {"plain text", make("Hello", "one\r\ntwo\r\n", true, true, true, 0, 0, false)},
        {"no final line end", make("x", "one\r\ntwo", false, true, false, 0, 7, true)},
        {"lone cr and lf", make("x", "a\rb\nc\r\r\n\n\r", true, false, true, 12, 0, false)},
        {"lf cr order", make("x", "a\n\r\nb", true, true, true, 0, 0, false)},
        {"control bytes",
         make("x", std::string("\0\x01\x1a\x1b\x7f\t", 6) + "\r\n", true, true, true, 0, 0, false)},
        {"spaces at title ends", make("  two spaces  ", "", false, false, false, 0, 0, false)},
        {"control bytes in title",
         make(std::string("a\tb\rc\n\0", 7), "", true, true, true, 0, 0, false)},
        {"high bytes",
         make("\xC9\xCD\xBB \x82", "\xB0\xB1\xB2\xDB\r\n", true, true, true, 0, 0, false)},
        {"empty title", make("", "x\r\n", true, true, true, 0, 0, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = FormatArticleText(c.Source);
        std::vector<TTextProblem> problems;
        // The defaults passed here have every storage setting on, so the cases with a setting off
        // pass only if the formatted text states it.
        std::optional<TArticleText> parsed = ParseArticleText(text, TStorage{}, problems);
        ASSERT_TRUE(parsed.has_value()) << (problems.empty() ? "" : problems[0].Message);
        const TArticleSource& s = parsed->Source;
        EXPECT_EQ(s.Title, c.Source.Title);
        EXPECT_EQ(s.Author, c.Source.Author);
        EXPECT_EQ(s.Date, c.Source.Date);
        EXPECT_EQ(s.Department, c.Source.Department);
        EXPECT_EQ(s.Keywords, c.Source.Keywords);
        EXPECT_EQ(s.OrderKey, c.Source.OrderKey);
        EXPECT_EQ(s.OrderWeight, c.Source.OrderWeight);
        EXPECT_EQ(s.OrderByWeight, c.Source.OrderByWeight);
        EXPECT_EQ(s.Body, c.Source.Body);
        EXPECT_EQ(s.Scramble, c.Source.Scramble);
        EXPECT_EQ(s.Pack, c.Source.Pack);
        EXPECT_EQ(s.Extended, c.Source.Extended);
        EXPECT_EQ(s.Gap, c.Source.Gap);
    }
}

} // namespace

/*
 * Writes article texts into a temporary directory, runs "qwi pack" on them and checks either the
 * index it built or the refusal. Successful output is read back and decoded with DecodeIndexImage,
 * so the tests see the stored fields, flags and bytes. Refusals must name the file and line at
 * fault and leave the output path as it was. Refused texts give status 1, wrong usage gives 2.
 */
#include "core/catalogue/indexfile.h"
#include "qwirun.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

const std::string Header = "Title: T\nAuthor: A\nDate: 01/26\nDepartment: D\nKeywords: k\n"
                           "Order: 1\n";

TEST(QwiPack, BuildsWhatTheTextsSay) {
    TTempDir dir;
    WriteBytes(dir / "a.txt", "Title: Café\nAuthor: Zoë\nDate: 02/26\nDepartment: Hobbies\n"
                              "Keywords: kites\nOrder: 3\nWeight: 9\nOrder-By-Weight: yes\n\n"
                              "┌──┐\n└──┘\n");
    // The Storage line turns off packing and the checksum for this article only; the first one
    // keeps the defaults.
    WriteBytes(dir / "b.txt", Header + "Storage: plain, unpacked, no-checksum\n\nx\n");
    TRunResult run = RunQwi({"pack", "-o", dir / "OUT.QWI", dir / "a.txt", dir / "b.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;

    const std::string bytes = ReadFileBytes(dir / "OUT.QWI");
    const TIndexImage image = DecodeIndexImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(image.Status, IndexImageOk);
    ASSERT_EQ(image.Entries.size(), 2u);
    const TIndexEntry& a = image.Entries[0];
    // The texts are UTF-8 and the index holds code page 437: é becomes 0x82 and ë 0x89.
    EXPECT_EQ(a.Title, "Caf\x82");
    EXPECT_EQ(a.Author, "Zo\x89");
    EXPECT_EQ(a.Date, "02/26");
    EXPECT_EQ(a.Department, "Hobbies");
    EXPECT_EQ(a.Keywords, "kites");
    EXPECT_EQ(a.OrderKey, 3);
    EXPECT_EQ(a.OrderWeight, 9);
    EXPECT_EQ(a.OrderByWeight, 1);
    EXPECT_EQ(a.Plain, 0);
    // Only zero or not zero matters for these flags, so no particular value is demanded.
    EXPECT_NE(a.Packed, 0);
    EXPECT_NE(a.Extended, 0);
    const TIndexEntry& b = image.Entries[1];
    EXPECT_NE(b.Plain, 0);
    EXPECT_EQ(b.Packed, 0);
    EXPECT_EQ(b.Extended, 0);
    // This body is stored plain and unpacked, so it can be read straight from the file at its
    // 16-bit offset and length. The newline of the text has become CR LF.
    EXPECT_EQ(bytes.substr(b.Offset16, b.Length16), "x\r\n");

    // The first article is packed and not plain, so this checks the way there and back: the box
    // characters must return as their code page 437 bytes, with CR LF line ends.
    TRunResult cat = RunQwi({"cat", dir / "OUT.QWI", "1", "--raw"});
    EXPECT_EQ(cat.Out, "\xDA\xC4\xC4\xBF\r\n\xC0\xC4\xC4\xD9\r\n");
}

TEST(QwiPack, OptionsSetTheDefaultStorage) {
    struct Case {
        std::vector<std::string> Options;
        uint8_t Plain, Packed, Extended;
    };
    // Packing and the checksum are on by default and plain storage is off; each option flips one
    // flag and leaves the other two alone.
    const Case cases[] = {
        {{}, 0, 1, 1},
        {{"--plain"}, 1, 1, 1},
        {{"--unpacked"}, 0, 0, 1},
        {{"--no-checksum"}, 0, 1, 0},
        {{"--plain", "--unpacked", "--no-checksum"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options.size());
        TTempDir dir;
        WriteBytes(dir / "a.txt", Header + "\nbody\n");
        std::vector<std::string> args = {"pack", dir / "a.txt", "-o", dir / "OUT.QWI"};
        // The options come after the text and the output name, so they must be accepted there too.
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        TRunResult run = RunQwi(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::string bytes = ReadFileBytes(dir / "OUT.QWI");
        const TIndexImage image =
            DecodeIndexImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_EQ(image.Entries.size(), 1u);
        EXPECT_EQ(image.Entries[0].Plain != 0, c.Plain != 0);
        EXPECT_EQ(image.Entries[0].Packed != 0, c.Packed != 0);
        EXPECT_EQ(image.Entries[0].Extended != 0, c.Extended != 0);
    }
}

TEST(QwiPack, RefusalsNameFileAndLineAndWriteNothing) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Options;
        std::string Where; // file:line[:column] after the path
        std::string Fragment;
    };
    const Case cases[] = {
        {"missing field",
         "Title: T\nAuthor: A\nDate: d\nKeywords: k\nOrder: 1\n\nx\n",
         {},
         ":6: ",
         "missing 'Department:' header"},
        {"long title",
         "Title: " + std::string(41, 'x') + "\n" + Header.substr(9) + "\n",
         {},
         ":1: ",
         "at most 40 fit"},
        {"long keywords",
         "Title: T\nAuthor: A\nDate: 01/26\nDepartment: D\nKeywords: " + std::string(81, 'k') +
             "\nOrder: 1\n\n",
         {},
         ":5: ",
         "Keywords is 81 characters long; at most 80 fit"},
        {"no cp437 form", Header + "\nIt’s\n", {}, ":8:3: ", "U+2019 has no code-page-437 form"},
        {"16-bit past 64 KiB",
         Header + "Storage: no-checksum\nGap: 70000\n\nx\n",
         {},
         ":7: ",
         "without checksum (16-bit) cannot describe a body at offset 70252"},
        {"16-bit too long by option",
         Header + "\n" + std::string(70000, 'y') + "\n",
         {"--no-checksum", "--unpacked"},
         ":1: ",
         "cannot describe a body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        // An output file from before shows whether a refused run touched it.
        WriteBytes(dir / "OUT.QWI", "old contents");
        WriteBytes(dir / "a.txt", c.Text);
        std::vector<std::string> args = {"pack", "-o", dir / "OUT.QWI", dir / "a.txt"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        TRunResult run = RunQwi(args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(dir / "a.txt" + c.Where), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(c.Fragment), std::string::npos) << run.Err;
        EXPECT_EQ(ReadFileBytes(dir / "OUT.QWI"), "old contents");
        // Only OUT.QWI and a.txt may be there; a third entry would be a leftover of the refused
        // run.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path),
                                std::filesystem::directory_iterator()),
                  2)
            << "a temporary file was left behind";
    }
}

// The limit is tested from both sides: 51 texts are refused with the name of the last one, and the
// same command line without it succeeds.
TEST(QwiPack, RefusesAFiftyFirstArticle) {
    TTempDir dir;
    std::vector<std::string> args = {"pack", "-o", dir / "OUT.QWI"};
    for (int i = 1; i <= 51; ++i) {
        const std::string name = dir / ("a" + std::to_string(i) + ".txt");
        WriteBytes(name, Header + "\nbody\n");
        args.push_back(name);
    }
    TRunResult run = RunQwi(args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(dir / "a51.txt" + ":1: more than 50 articles"), std::string::npos)
        << run.Err;
    // There was no output file before, and a refused run must not create one.
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.QWI"));

    // Drops a51.txt, the last argument, which leaves exactly 50 articles.
    args.pop_back();
    TRunResult fifty = RunQwi(args);
    EXPECT_EQ(fifty.Status, 0) << fifty.Err;
    EXPECT_EQ(RunQwi({"verify", dir / "OUT.QWI"}).Status, 0);
}

TEST(QwiPack, ReportsEveryProblemOfEveryFile) {
    TTempDir dir;
    WriteBytes(dir / "a.txt",
               "Title: " + std::string(50, 'x') + "\n" + Header.substr(9) + "Weight: -1\n\n");
    WriteBytes(dir / "b.txt", Header + "\nok\n");
    TRunResult run =
        RunQwi({"pack", "-o", dir / "OUT.QWI", dir / "a.txt", dir / "b.txt", dir / "missing.txt"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(dir / "a.txt:1: "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(dir / "a.txt:7: Weight must be"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(dir / "missing.txt: cannot read"), std::string::npos) << run.Err;
    // The good text between the two bad ones must not be mentioned, yet its being good does not
    // lead to an output file.
    EXPECT_EQ(run.Err.find("b.txt"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.QWI"));
}

TEST(QwiPack, UsageErrors) {
    // In turn: nothing given, no output named, -o without its value, and an unknown option. Each
    // must end with status 2 and point to the help of pack.
    const std::vector<std::vector<std::string>> cases = {
        {"pack"}, {"pack", "a.txt"}, {"pack", "-o"}, {"pack", "--squash", "-o", "X.QWI", "a.txt"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        TRunResult run = RunQwi(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("qwi pack --help"), std::string::npos) << run.Err;
    }
}

} // namespace

// qwi search: the hit lines, the choice of fields, and grep's exit statuses.
#include "core/catalogue/indexfile.h"
#include "core/catalogue/indexwriter.h"
#include "qwirun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

using namespace core;

namespace {

// Builds an article in the News department, so a test's articles share one numbering and key
// decides their place in it. Scrambling and packing stay on from SampleArticle, which means a body
// hit also proves that the body was decoded.
TArticleSource Source(const std::string& title, const std::string& author,
                      const std::string& keywords, const std::string& body, uint16_t key) {
    TArticleSource s = SampleArticle(title);
    s.Department = "News";
    s.Author = author;
    s.Keywords = keywords;
    s.Body = body;
    s.OrderKey = key;
    return s;
}

// Writes one issue whose five articles hold the phrase zed in different places: the first in
// author, keywords and body at once, the next three in title, keywords and body, the last nowhere.
// Tests add further files or directories to Dir when they need them.
struct QwiSearch : ::testing::Test {
    TTempDir Dir;
    void SetUp() override {
        WriteBytes(Dir / "ISSUE1.QWI",
                   BuildIndexFile({
                       Source("Modems", "Zed Ray", "zed", "Zed wrote it.\r\n", 1),
                       Source("Zed Notes", "Bob", "notes", "none\r\n", 2),
                       Source("Editors", "Cy", "editing, zed", "none\r\n", 3),
                       Source("Caf\x82 life", "Di", "food", "start\r\n\x01 zed \x82t\x82\r\n", 4),
                       Source("Plain", "Eve", "x", "nothing\r\n", 5),
                   }));
    }
    // Puts the command name in front, so the cases list only what follows search.
    TRunResult Search(std::vector<std::string> args) {
        std::vector<std::string> command = {"search"};
        command.insert(command.end(), args.begin(), args.end());
        return RunQwi(command);
    }
};

// An article gives one line even when several fields match: Modems has the phrase in three fields
// and is reported as author. Only a body hit carries the matching line as a last column. The
// upper-case ZED shows that plain letters match in either case.
TEST_F(QwiSearch, OneLinePerHitWithItsKind) {
    const TRunResult run = Search({Dir.Path.string(), "ZED"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "1\t1\tISSUE1.QWI\t1\tauthor\tModems\n"
                       "1\t2\tISSUE1.QWI\t2\ttitle\tZed Notes\n"
                       "1\t3\tISSUE1.QWI\t3\tkeywords\tEditors\n"
                       "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t☺ zed été\n");
    EXPECT_EQ(run.Err, "");
}

// Field order in --in does not matter: body,author still reports Modems by its author. With -n the
// line number, counted from 1, is put before the text of a body hit and nothing is added to other
// hits; the Café article gives 2 because its first line is start. The last two cases search for
// the text -n itself, once after -e and once after the end of options.
TEST_F(QwiSearch, FieldsChosenWithIn) {
    const std::string dir = Dir.Path.string();
    struct Case {
        std::vector<std::string> Args;
        std::string Out;
    } cases[] = {
        {{dir, "zed", "--in", "body"},
         "1\t1\tISSUE1.QWI\t1\tbody\tModems\tZed wrote it.\n"
         "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t☺ zed été\n"},
        {{"--in=keywords,title", dir, "zed"},
         "1\t1\tISSUE1.QWI\t1\tkeywords\tModems\n"
         "1\t2\tISSUE1.QWI\t2\ttitle\tZed Notes\n"
         "1\t3\tISSUE1.QWI\t3\tkeywords\tEditors\n"},
        {{dir, "--in", "author", "zed"}, "1\t1\tISSUE1.QWI\t1\tauthor\tModems\n"},
        {{dir, "été", "--in", "body"}, "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t☺ zed été\n"},
        {{dir, "ÉTÉ", "--in", "body"}, ""}, // accented letters keep their case
        {{"-n", dir, "zed", "--in", "body"},
         "1\t1\tISSUE1.QWI\t1\tbody\tModems\t1\tZed wrote it.\n"
         "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t2\t☺ zed été\n"},
        {{"--line-number", "--in=body,author", dir, "zed"},
         "1\t1\tISSUE1.QWI\t1\tauthor\tModems\n"
         "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t2\t☺ zed été\n"},
        {{"-e", "zed", "--in", "body", dir},
         "1\t1\tISSUE1.QWI\t1\tbody\tModems\tZed wrote it.\n"
         "1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t☺ zed été\n"},
        {{"-ezed", "-j", "1", "--in", "author", dir}, "1\t1\tISSUE1.QWI\t1\tauthor\tModems\n"},
        {{"-j3", "--threads=2", "--threads", "7", "--in", "author", dir, "zed"},
         "1\t1\tISSUE1.QWI\t1\tauthor\tModems\n"},
        {{"--in", "body", "-e", "-n", dir}, ""}, // -e takes the next argument as it stands
        {{"--in", "body", "--", dir, "-n"}, ""},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so a case needs at least that many.
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        const TRunResult run = Search(c.Args);
        // The expected status follows from the expected output: no hits means 1, as with grep.
        EXPECT_EQ(run.Status, c.Out.empty() ? 1 : 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out);
    }
}

// Separates finding nothing, status 1, from errors, status 2; neither may print on stdout. The
// thread count is tried on both sides of its range, with 0 and 1025, and as text that is no
// number. The three bytes in the character set case are the UTF-8 form of U+20AC, and the message
// names that code point.
TEST_F(QwiSearch, ExitStatusesLikeGrep) {
    const std::string dir = Dir.Path.string();
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
        std::string ErrPart;
    } cases[] = {
        {"nothing found", {dir, "quux"}, 1, ""},
        {"missing directory",
         {dir + "/none", "zed"},
         2,
         "qwi search: cannot open " + dir + "/none: No such file or directory\n"},
        {"empty directory name", {"", "zed"}, 2, "qwi search: the directory name is empty"},
        {"unknown field", {dir, "zed", "--in", "body,date"}, 2, "--in takes"},
        {"no phrase", {dir}, 2, "needs a directory and a phrase"},
        {"unknown option", {dir, "zed", "-x"}, 2, "unknown option '-x'"},
        {"phrase outside the PC character set", {dir, "\xE2\x82\xAC"}, 2, "U+20AC"},
        {"no threads", {"-j", "0", dir, "zed"}, 2, "-j takes a number of threads from 1 to 1024"},
        {"threads not a number", {"-j", "x", dir, "zed"}, 2, "-j takes a number"},
        {"too many threads", {"--threads=1025", dir, "zed"}, 2, "-j takes a number"},
        {"-j without its number", {dir, "zed", "-j"}, 2, "-j takes a number"},
        {"-e without a directory", {"-e", "zed"}, 2, "needs a directory"},
        {"-e without its phrase", {dir, "-e"}, 2, "-e needs a phrase"},
        {"two phrases", {"-e", "a", "-e", "b", dir}, 2, "-e takes one phrase"},
        {"an empty one of many directories",
         {"-e", "zed", dir, ""},
         2,
         "the directory name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRunResult run = Search(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out, "");
        // An empty ErrPart is found in any text, so the case without hits puts no demand on
        // stderr.
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << run.Err;
    }
}

TEST_F(QwiSearch, OutputThatCannotBeWrittenIsAnErrorSaidOnce) {
    // Hits or none, what cannot be written is an error (status 2) reported in one line.
    for (const char* phrase : {"zed", "quux"}) {
        SCOPED_TRACE(phrase);
        const std::string err = Dir / "err";
        // This goes through the shell rather than RunQwi, so the paths are quoted to reach the
        // program as single words.
        const std::string command = std::string(QWI_PATH) + " search '" + Dir.Path.string() + "' " +
                                    phrase + " >/dev/full 2>'" + err + "'";
        // system() returns a wait status, not the exit status, hence the two macros below.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // Only zed has hits to write, so only that run meets the full device and ends with 2. For
        // quux nothing is printed, nothing can fail, and the status stays at 1 for no hits.
        EXPECT_EQ(WEXITSTATUS(status), std::string(phrase) == "zed" ? 2 : 1);
        const std::string said = ReadFileBytes(err);
        EXPECT_EQ(said, std::string(phrase) == "zed"
                            ? "qwi search: cannot write the output (No space left on device)\n"
                            : "");
    }
}

TEST_F(QwiSearch, UnsearchedArticlesAreNamedWithoutChangingTheStatus) {
    // A body stored as it stands but marked packed: its runs would expand far too far.
    TArticleSource runs = Source("Runs", "Fay", "r", "", 6);
    // Adds 300,000 bytes of two-byte pairs. Scrambling and packing are switched off below so that
    // they reach the file unchanged.
    for (int i = 0; i < 150000; ++i)
        runs.Body += "\xFFq";
    runs.Scramble = runs.Pack = false;
    std::vector<uint8_t> file = BuildIndexFile({runs, Source("Found", "Gus", "g", "zed\r\n", 7)});
    // The flag is changed in the built file rather than in the source, because BuildIndexFile
    // would pack the body if asked to. Only the first entry, at the start of the table, is edited;
    // the article Found after it stays readable. Nothing takes effect until PutTable copies the
    // table back.
    std::vector<uint8_t> table = TableOf(file);
    TIndexEntry entry = DecodeIndexEntry(table.data());
    entry.Packed = 1;
    EncodeIndexEntry(entry, table.data());
    PutTable(file, table);
    // In a directory whose name would drive the terminal if printed as it stands.
    const std::filesystem::path magazine = Dir.Path / "m\x1b[31m";
    std::filesystem::create_directory(magazine);
    // The copied issue supplies articles 1 to 5 of News, so the damaged one, with key 6, becomes
    // the article 1.6 named in the message.
    std::filesystem::copy_file(Dir / "ISSUE1.QWI", magazine / "ISSUE1.QWI");
    WriteBytes((magazine / "ISSUE2.QWI").string(), file);

    for (const char* phrase : {"zed", "quux"}) {
        SCOPED_TRACE(phrase);
        const TRunResult run = Search({magazine.string(), phrase, "--in", "body"});
        EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;
        // The status depends on hits alone: zed is found in readable bodies and gives 0, quux
        // gives 1, although one article was skipped both times.
        EXPECT_EQ(run.Status, std::string(phrase) == "zed" ? 0 : 1);
        EXPECT_NE(run.Err.find("article 1.6 not searched: An article body in "), std::string::npos)
            << run.Err;
        EXPECT_NE(run.Err.find("ISSUE2.QWI is damaged."), std::string::npos) << run.Err;
    }
}

} // namespace

namespace {

// An archive of issues in one run: each line starts with its magazine's directory, and a
// directory that cannot be loaded is said and makes the status 2 after the others are done.
TEST_F(QwiSearch, ManyMagazinesAtOnce) {
    // This directory lies inside the first one, yet its article must appear only under its own
    // name: a magazine's subdirectories are not searched with it.
    const std::filesystem::path second = Dir.Path / "second";
    std::filesystem::create_directory(second);
    WriteBytes((second / "A.QWI").string(),
               BuildIndexFile({Source("Zed again", "Hal", "k", "nothing\r\n", 1)}));
    const std::string one = Dir.Path.string(), two = second.string();
    const TRunResult run = Search({"-e", "zed", "--in", "title,body", one, two});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Lines come in the order the directories were given, and article numbers start again at 1 in
    // each.
    EXPECT_EQ(run.Out, one + "\t1\t1\tISSUE1.QWI\t1\tbody\tModems\tZed wrote it.\n" + one +
                           "\t1\t2\tISSUE1.QWI\t2\ttitle\tZed Notes\n" + one +
                           "\t1\t4\tISSUE1.QWI\t4\tbody\tCafé life\t☺ zed été\n" + two +
                           "\t1\t1\tA.QWI\t1\ttitle\tZed again\n");

    // The directory that cannot be opened comes first, which shows that the search goes on to the
    // next one.
    const TRunResult missing = Search({"-e", "zed", "--in", "title", one + "/none", two});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out, two + "\t1\t1\tA.QWI\t1\ttitle\tZed again\n");
    EXPECT_NE(missing.Err.find("cannot open " + one + "/none"), std::string::npos) << missing.Err;
}

// Many articles on many threads print exactly what one thread prints, up to the most threads
// -j takes (1025 is refused, see above).
TEST_F(QwiSearch, EveryNumberOfThreadsPrintsTheSame) {
    std::vector<TArticleSource> articles;
    for (int n = 0; n < 48; ++n) {
        std::string body;
        for (int line = 0; line < 200 + n * 37; ++line)
            body += "line " + std::to_string(line) + (line == n * 29 ? " zed" : "") + "\r\n";
        TArticleSource s =
            Source("Article " + std::to_string(n), "Ann", "k", body, static_cast<uint16_t>(n));
        // Halves and thirds together give the four combinations of packing and scrambling within
        // any six articles.
        s.Pack = n % 2 == 0;
        s.Scramble = n % 3 == 0;
        articles.push_back(s);
    }
    WriteBytes(Dir / "ISSUE2.QWI", BuildIndexFile(articles));
    const TRunResult one = Search({"-n", "-j", "1", Dir.Path.string(), "zed"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_NE(one.Out.find("\tbody\tArticle 47\t1364\tline 1363 zed\n"), std::string::npos)
        << one.Out;
    // 1024 threads are far more than the 53 articles, so many have no article to take.
    for (const char* threads : {"2", "5", "16", "1024"}) {
        SCOPED_TRACE(threads);
        const TRunResult many = Search({"-n", "-j", threads, Dir.Path.string(), "zed"});
        EXPECT_EQ(many.Status, 0);
        // Comparing the whole output checks the order of the lines as well as their content.
        EXPECT_EQ(many.Out, one.Out);
    }
}

} // namespace

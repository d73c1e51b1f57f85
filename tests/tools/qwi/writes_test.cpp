// What qwi's outputs may replace, and what a signal in the middle of writing one leaves.
#include "qwirun.h"

#include "support/direntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace core;

namespace {

namespace fs = std::filesystem;

const std::string Article = "Title: T\nAuthor: A\nDate: 01/26\nDepartment: D\nKeywords: k\n"
                            "Order: 1\n\nA line.\n";

// pack -o and unpack -d replace regular files only: a FIFO or directory in the way is named
// and left as it is.
TEST(QwiWrites, OutputsNeverReplaceWhatIsNotARegularFile) {
    TTempDir dir;
    WriteBytes(dir / "a.txt", Article);
    ASSERT_EQ(::mkfifo((dir / "PIPE.QWI").c_str(), 0666), 0);
    fs::create_directory(dir / "DIR.QWI");
    fs::create_directories(dir / "out/01-t.txt");
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {"pack onto a FIFO",
         {"pack", "-o", dir / "PIPE.QWI", dir / "a.txt"},
         "qwi pack: " + dir / "PIPE.QWI" + ": cannot write (it is not a regular file)\n"},
        {"pack onto a directory",
         {"pack", "-o", dir / "DIR.QWI", dir / "a.txt"},
         "qwi pack: " + dir / "DIR.QWI" + ": cannot write (it is not a regular file)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunResult run = RunQwi(c.Args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, c.Err);
    }
    WriteBytes(dir / "A.QWI", BuildIndexFile({SampleArticle("T")}));
    TRunResult unpack = RunQwi({"unpack", dir / "A.QWI", "-d", dir / "out"});
    EXPECT_EQ(unpack.Status, 1);
    EXPECT_NE(unpack.Err.find(dir / "out/01-t.txt" + ": cannot write (it is not a regular file)"),
              std::string::npos)
        << unpack.Err;
    EXPECT_TRUE(fs::is_fifo(dir / "PIPE.QWI"));
    EXPECT_TRUE(fs::is_empty(dir / "DIR.QWI"));
    EXPECT_TRUE(fs::is_empty(dir / "out/01-t.txt"));
    EXPECT_EQ(SortedEntries(dir.Path),
              (std::vector<std::string>{"A.QWI", "DIR.QWI", "PIPE.QWI", "a.txt", "out"}));
    EXPECT_EQ(SortedEntries(dir / "out"), std::vector<std::string>{"01-t.txt"});
}

// The file size limit stops qwi with SIGXFSZ in the middle of writing its output: the old
// output stays and no temporary file is left.
TEST(QwiWrites, ASignalInTheMiddleOfAWriteLeavesNoTemporaryFile) {
    TTempDir dir;
    std::string body;
    for (int i = 0; body.size() < 400000; ++i)
        body += "Line " + std::to_string(i * 7919) + " of a long article.\n";
    WriteBytes(dir / "a.txt", Article + body);
    WriteBytes(dir / "OUT.QWI", "old contents");

    rlimit size{}, core{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &size), 0);
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    rlimit small = size, none = core;
    small.rlim_cur = 64 * 1024;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &none), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_DFL); // an ignored signal is inherited
    TRunResult run = RunQwi({"pack", "-o", dir / "OUT.QWI", dir / "a.txt"});
    std::signal(SIGXFSZ, previous);
    ::setrlimit(RLIMIT_FSIZE, &size);
    ::setrlimit(RLIMIT_CORE, &core);

    EXPECT_EQ(run.Status, -1) << "ended by the signal\n" << run.Err;
    EXPECT_EQ(ReadFileBytes(dir / "OUT.QWI"), "old contents");
    EXPECT_EQ(SortedEntries(dir.Path), (std::vector<std::string>{"OUT.QWI", "a.txt"}));
}

// Output to a full device says why it could not be written, however much there was: a write
// larger than stdout's buffer fails at once, long before the final flush.
TEST(QwiWrites, OutputThatCannotBeWrittenSaysWhyLargeOrSmall) {
    TTempDir dir;
    std::string longBody;
    for (int i = 0; longBody.size() < 64 * 1024; ++i)
        longBody += "Line " + std::to_string(i) + " of a long zed article.\r\n";
    for (int file = 0; file < 8; ++file) {
        std::vector<TArticleSource> articles;
        for (int a = 0; a < 50; ++a) {
            const std::string n = std::to_string(file * 50 + a);
            TArticleSource article = SampleArticle("A title long enough to fill its field " + n);
            article.Department = "Department " + std::to_string(a % 20);
            article.Author = "An author named " + n;
            article.Body = a == 0 ? longBody : "zed\r\n";
            article.Keywords = std::string(70, 'k') + " " + n;
            articles.push_back(article);
        }
        WriteBytes(dir / ("BIG" + std::to_string(file) + ".QWI"), BuildIndexFile(articles));
    }
    WriteBytes(dir / "SMALL.QWI", BuildIndexFile({SampleArticle("t")}));
    struct Case {
        std::vector<std::string> Args;
        int Status;
        bool Large; // more than twice what stdout's buffer holds (4 KiB for /dev/full)
    };
    const Case cases[] = {
        {{"catalogue", "."}, 1, true},
        {{"stats", "."}, 1, true},
        {{"search", ".", "zed"}, 2, true},
        {{"list", "BIG0.QWI", "BIG1.QWI", "BIG2.QWI", "BIG3.QWI"}, 1, true},
        {{"cat", "BIG0.QWI", "1"}, 1, true},
        {{"list", "SMALL.QWI"}, 1, false},
        {{"--help"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args.back());
        const TRunResult written = RunQwi(c.Args, dir.Path);
        ASSERT_EQ(written.Status, 0) << written.Err;
        EXPECT_EQ(written.Out.size() > 8 * 1024, c.Large) << written.Out.size();
        const TRunResult full = RunQwi(c.Args, dir.Path, TStdout::Full);
        EXPECT_EQ(full.Status, c.Status);
        const std::string prefix = c.Args[0][0] == '-' ? "qwi: " : "qwi " + c.Args[0] + ": ";
        EXPECT_EQ(full.Err, prefix + "cannot write the output (No space left on device)\n");
    }
}

} // namespace

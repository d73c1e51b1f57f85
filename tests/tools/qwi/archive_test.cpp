// qwi over an archive: several DIRs in every command, every record on request, hits that lead
// to their text, the field header, JSON Lines (read back with a JSON parser), all the hit
// lines with their context, counts, colour on a terminal, and a bad DIR among good ones.
#include "core/catalogue/indexwriter.h"
#include "qwirun.h"
#include "support/programargs.h"
#include "support/ptychild.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace core;
using nlohmann::json;

namespace {

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines. A carriage return
// stays in its line, so comparing with plain text also proves that qwi printed none there.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at tabs and keeps empty fields, so that a column's index holds whatever its neighbours
// contain: "a\t\tb" gives three fields. An empty line gives one empty field, hence [0] exists in
// any result.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Without a further tab, tab - start is a huge count, which substr cuts at the end of the
        // line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Every line of text with prefix in front.
std::string Prefixed(const std::string& prefix, const std::string& text) {
    std::string out;
    for (const std::string& line : Lines(text))
        out += prefix + line + '\n';
    return out;
}

// Empty output gives no objects, so callers check the size before they index.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> objects;
    for (const std::string& line : Lines(text))
        objects.push_back(json::parse(line)); // throws, and fails the test, on a bad line
    return objects;
}

// An article with the fields the tests compare; the others stay as SampleArticle sets them. Author
// and keywords are the same throughout, so an authors report over these pieces has a single row.
// The key decides the article's place within its department.
TArticleSource Piece(const std::string& title, const std::string& department,
                     const std::string& body, uint16_t key) {
    TArticleSource s = SampleArticle(title);
    s.Department = department;
    s.Author = "Ann";
    s.Keywords = "k";
    s.Body = body;
    s.OrderKey = key;
    return s;
}

// disk1: a small magazine of our own; disk2: a copy of it; big: its second issue copied 30
// times beside one issue of 30 departments, past the reader's 64 articles a department and
// 25 departments.
struct QwiArchive : ::testing::Test {
    // Holds the three DIRs and whatever broken files a test adds, so no test touches another's
    // data.
    TTempDir Root;
    std::string Disk1, Disk2, Big;
    // The records of Big without the reader's limits, set at the end of SetUp.
    int BigRecords = 0;

    void SetUp() override {
        Disk1 = (Root.Path / "disk1").string();
        Disk2 = (Root.Path / "disk2").string();
        Big = (Root.Path / "big").string();
        for (const std::string& dir : {Disk1, Disk2, Big})
            std::filesystem::create_directory(dir);
        WriteBytes(
            Disk1 + "/DOFIRST.QWI",
            BuildIndexFile({
                Piece("Modems", "News", "one\r\nthe zed line\r\nthree\r\nzed again\r\nend", 1),
                Piece("Zed Notes", "News", "none\r\n", 2),
                Piece("Cafe\x01", "Letters", "x\r\n", 3),
            }));
        // Mail has key 1 and so precedes the Letters article of the first issue, which has key 3.
        // Disk1 thus holds 5 articles in 3 departments, and "zed" is found in 3 of them: Modems,
        // Zed Notes and Mail.
        WriteBytes(Disk1 + "/ISSUE2.QWI",
                   BuildIndexFile({Piece("Mail", "Letters", "a\r\nb zed\r\nc\r\n", 1),
                                   Piece("Quiet", "Games", "nothing\r\n", 4)}));
        // Identical files make each figure for both DIRs twice that of Disk1, while the department
        // names stay the same three.
        for (const char* name : {"DOFIRST.QWI", "ISSUE2.QWI"})
            std::filesystem::copy_file(Disk1 + "/" + name, Disk2 + "/" + name);
        std::vector<TArticleSource> departments;
        // Thirty different names with one article each, five departments more than the limit of
        // 25.
        for (int d = 0; d < 30; ++d)
            departments.push_back(Piece("Dept piece " + std::to_string(d),
                                        "Dept " + std::to_string(d), "body\r\n", 1));
        WriteBytes(Big + "/DOFIRST.QWI", BuildIndexFile(departments));
        // Each copy adds one Letters and one Games article, so both departments get 30 and the
        // archive has 32 departments.
        for (int copy = 0; copy < 30; ++copy)
            std::filesystem::copy_file(Disk1 + "/ISSUE2.QWI",
                                       Big + "/COPY" + std::to_string(copy) + ".QWI");
        // 30 single articles and 30 copies of two records: 90.
        BigRecords = 30 + 30 * 2;
    }
};

// Runs a command on each DIR alone, puts the DIR and a tab before each line, and expects the run
// over both to print exactly these lines, one DIR after the other. Statistics are the exception:
// they merge the DIRs, so their figures are compared as sums.
TEST_F(QwiArchive, SeveralDirsAreWhatEachGivesInTurn) {
    struct Case {
        const char* Name;
        std::vector<std::string> Before, After; // the args around the DIRs
    } cases[] = {
        {"catalogue", {"catalogue"}, {}},
        {"search", {"search", "-n", "-e", "zed"}, {}},
        {"search of bodies", {"search", "--in", "body", "-e", "zed"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string expected;
        for (const std::string& dir : {Disk1, Disk2}) {
            std::vector<std::string> args = c.Before;
            args.push_back(dir);
            args.insert(args.end(), c.After.begin(), c.After.end());
            const TRunResult one = RunQwi(args);
            // A failed single run would make the expected text wrong, so the test stops here
            // instead of comparing.
            ASSERT_EQ(one.Status, 0) << one.Err;
            expected += Prefixed(dir + "\t", one.Out);
        }
        std::vector<std::string> args = c.Before;
        args.push_back(Disk1);
        args.push_back(Disk2);
        const TRunResult both = RunQwi(args);
        EXPECT_EQ(both.Status, 0) << both.Err;
        EXPECT_EQ(both.Out, expected);
        EXPECT_EQ(both.Err, "");
    }

    // Statistics count the two as one archive.
    const TRunResult misc = RunQwi({"stats", Disk1, Disk2, "misc"});
    EXPECT_EQ(misc.Status, 0) << misc.Err;
    // The byte count is taken from the output itself; what is checked is its label and place, and
    // that nothing follows. Departments of the same name merge, so 3 stays 3 while 5 articles
    // become 10.
    EXPECT_EQ(misc.Out,
              "Departments\t3\nArticles\t10\nBytes\t" + Fields(Lines(misc.Out)[2])[1] + "\n");
    const TRunResult one = RunQwi({"stats", Disk1, "departments"});
    const TRunResult both = RunQwi({"stats", Disk1, Disk2, "departments"});
    // The loop below indexes both outputs by the same i, so their sizes must agree first.
    ASSERT_EQ(Lines(one.Out).size(), Lines(both.Out).size());
    for (size_t i = 0; i < Lines(one.Out).size(); ++i) {
        const std::vector<std::string> a = Fields(Lines(one.Out)[i]),
                                       b = Fields(Lines(both.Out)[i]);
        // Rows are paired by position: doubling the figures must not change the order of the
        // departments either.
        EXPECT_EQ(b[0], a[0]);
        EXPECT_EQ(std::stoi(b[1]), 2 * std::stoi(a[1]));
        EXPECT_EQ(std::stoll(b[2]), 2 * std::stoll(a[2]));
    }
    const TRunResult issues = RunQwi({"stats", Disk1, Disk2, "issues"});
    std::set<std::string> labels;
    for (const std::string& line : Lines(issues.Out))
        labels.insert(Fields(line)[0]);
    // With two DIRs the label carries the path. By file name alone the two DOFIRST.QWI would fall
    // into one row.
    EXPECT_EQ(labels, (std::set<std::string>{Disk1 + "/DOFIRST.QWI", Disk1 + "/ISSUE2.QWI",
                                             Disk2 + "/DOFIRST.QWI", Disk2 + "/ISSUE2.QWI"}));
    // A second DIR is told from a report by being a directory.
    EXPECT_EQ(RunQwi({"stats", Disk1, Disk2}).Status, 0);
}

// Runs each command twice over Big, with and without --all-records. The limited run must say on
// stderr that it skipped records; the full run must print the larger number of lines and leave
// stderr empty.
TEST_F(QwiArchive, AllRecordsGoesPastTheReadersLimits) {
    struct Case {
        std::vector<std::string> Args;
        // Mail is in Letters, which the first 25 departments leave no room for: no hit with the
        // limits, one from each of the 30 copies without. The departments report grows from 25
        // rows to 32, the 30 of the first issue with Letters and Games.
        size_t Lines, LinesWithAll;
    } cases[] = {
        // 25 departments of the first issue, Letters and Games left out with 60 records.
        {{"catalogue", Big}, 25, static_cast<size_t>(BigRecords)},
        {{"search", "--in", "title", Big, "Mail"}, 0, 30},
        {{"stats", Big, "departments"}, 25, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        const TRunResult limited = RunQwi(c.Args);
        EXPECT_EQ(Lines(limited.Out).size(), c.Lines);
        EXPECT_NE(limited.Err.find("records skipped: the catalogue holds at most 25 departments"),
                  std::string::npos)
            << limited.Err;
        std::vector<std::string> args = c.Args;
        // The option goes right behind the command's name, before the DIR and the other options.
        args.insert(args.begin() + 1, "--all-records");
        const TRunResult all = RunQwi(args);
        EXPECT_EQ(all.Status, 0) << all.Err;
        EXPECT_EQ(all.Err, "");
        EXPECT_EQ(Lines(all.Out).size(), c.LinesWithAll);
    }
    // Every record once, numbered within its department from 1 on, in the department's order.
    const TRunResult all = RunQwi({"catalogue", "--all-records", Big});
    // File name and record number together identify a record. As the output has 90 lines, 90
    // different pairs mean that none is missing and none comes twice.
    std::set<std::string> records;
    std::vector<int> letters;
    for (const std::string& line : Lines(all.Out)) {
        const std::vector<std::string> f = Fields(line);
        // A single DIR gives no dir column, so file and record are fields 7 and 8 here; with
        // several DIRs they are 8 and 9.
        records.insert(f[7] + "#" + f[8]);
        if (f[2] == "Letters") letters.push_back(std::stoi(f[1]));
    }
    EXPECT_EQ(records.size(), static_cast<size_t>(BigRecords));
    // Letters comes from the copies alone, one Mail each. The numbers are collected in output
    // order, so the loop checks both the numbering from 1 to 30 and the order of the lines.
    ASSERT_EQ(letters.size(), 30u);
    for (size_t i = 0; i < letters.size(); ++i)
        EXPECT_EQ(letters[i], static_cast<int>(i + 1));
    const TRunResult misc = RunQwi({"stats", "--all-records", Big, "misc"});
    EXPECT_EQ(Lines(misc.Out)[1], "Articles\t" + std::to_string(BigRecords));
}

// Takes DIR, file and record number from an output line, gives them to qwi cat and compares the
// first line of the text with the one known for that title. This keeps the columns usable as
// arguments to another command.
TEST_F(QwiArchive, EveryHitAndCatalogueLineLeadsToItsText) {
    // Each article's body starts its own way.
    const std::map<std::string, std::string> FirstLines = {{"Modems", "one"},
                                                           {"Zed Notes", "none"},
                                                           {"Cafe☺", "x"},
                                                           {"Mail", "a"},
                                                           {"Quiet", "nothing"}};
    const TRunResult search = RunQwi({"search", "-e", "zed", Disk1, Disk2});
    const TRunResult catalogue = RunQwi({"catalogue", Disk1, Disk2});
    ASSERT_EQ(search.Status, 0);
    // The last three members are column indexes. Two DIRs put the path in column 0 and shift the
    // others by one. A search line has the matched field's name before the title, which makes the
    // title column 6.
    struct Case {
        const TRunResult* Run;
        size_t File, Record, Title;
    } cases[] = {{&search, 3, 4, 6}, {&catalogue, 8, 9, 4}};
    for (const Case& c : cases) {
        // Without output the loop below would run no check at all.
        ASSERT_FALSE(c.Run->Out.empty());
        for (const std::string& line : Lines(c.Run->Out)) {
            SCOPED_TRACE(line);
            const std::vector<std::string> f = Fields(line);
            const TRunResult text = RunQwi({"cat", f[0] + "/" + f[c.File], f[c.Record]});
            EXPECT_EQ(text.Status, 0) << text.Err;
            // Stops with a readable failure on an unexpected title, where at() would throw.
            ASSERT_TRUE(FirstLines.contains(f[c.Title]));
            EXPECT_EQ(Lines(text.Out).at(0), FirstLines.at(f[c.Title]));
        }
    }
}

// The header must have as many fields as each line below it, in the forms with and without DIR,
// line number and count. The dir column appears with two DIRs; a count over one DIR begins with
// the number of articles.
TEST_F(QwiArchive, TheHeaderNamesEveryField) {
    struct Case {
        std::vector<std::string> Args;
        const char* First; // the header's first field
    } cases[] = {
        {{"catalogue", "--header", Disk1}, "department"},
        {{"catalogue", "--header", Disk1, Disk2}, "dir"},
        {{"search", "--header", "--in", "body", Disk1, "zed"}, "department"},
        {{"search", "--header", "-n", "--in", "body", "-e", "zed", Disk1, Disk2}, "dir"},
        {{"search", "--header", "-c", "-e", "zed", Disk1, Disk2}, "dir"},
        {{"search", "--header", "-c", Disk1, "zed"}, "articles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[2] + " " + c.First);
        const TRunResult run = RunQwi(c.Args);
        const std::vector<std::string> lines = Lines(run.Out);
        // A header alone would pass the loop below unchecked, so at least one data line is
        // required.
        ASSERT_GE(lines.size(), 2u) << run.Err;
        const std::vector<std::string> header = Fields(lines[0]);
        EXPECT_EQ(header[0], c.First);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(Fields(lines[i]).size(), header.size()) << lines[i];
    }
}

// Reads the JSON of each command back and compares it with the TSV of the same run or with the
// known contents of Disk1. Numbers must be JSON numbers: a quoted "1" would not equal the result
// of stoi.
TEST_F(QwiArchive, JsonLinesReadBackAsTheTsvSays) {
    // The catalogue: one object per line of the TSV, with the same values.
    const TRunResult tsv = RunQwi({"catalogue", Disk1, Disk2});
    const TRunResult js = RunQwi({"catalogue", "--json", Disk1, Disk2});
    ASSERT_EQ(js.Status, 0) << js.Err;
    const std::vector<json> articles = JsonLines(js.Out);
    // One object for each TSV line, so that index i means the same article in both.
    ASSERT_EQ(articles.size(), Lines(tsv.Out).size());
    for (size_t i = 0; i < articles.size(); ++i) {
        const std::vector<std::string> f = Fields(Lines(tsv.Out)[i]);
        const json& a = articles[i];
        EXPECT_EQ(a["type"], "article");
        EXPECT_EQ(a["dir"], f[0]);
        EXPECT_EQ(a["department"], std::stoi(f[1]));
        EXPECT_EQ(a["article"], std::stoi(f[2]));
        EXPECT_EQ(a["department_name"], f[3]);
        EXPECT_EQ(a["title"], f[4]);
        EXPECT_EQ(a["author"], f[5]);
        EXPECT_EQ(a["date"], f[6]);
        EXPECT_EQ(a["length"], std::stoi(f[7]));
        EXPECT_EQ(a["file"], f[8]);
        EXPECT_EQ(a["record"], std::stoi(f[9]));
        // Compared with the value Piece sets, not with a TSV field.
        EXPECT_EQ(a["keywords"], "k");
    }
    // A control byte of a title is its PC glyph, in UTF-8.
    EXPECT_EQ(articles[3]["title"], "Cafe☺");

    // Search: hits, the context of a body hit, and the summary last.
    const TRunResult hits = RunQwi({"search", "--json", "-C", "1", "-e", "zed", Disk1});
    const std::vector<json> objects = JsonLines(hits.Out);
    ASSERT_GE(objects.size(), 2u);
    const json& summary = objects.back();
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["articles_searched"], 5);
    EXPECT_EQ(summary["articles_found"], 3);
    // The summary is itself one of the objects, hence the 1 taken off.
    EXPECT_EQ(summary["hits"], objects.size() - 1);
    EXPECT_EQ(summary["unreadable"], 0);
    const json& body = objects[0];
    EXPECT_EQ(body["type"], "hit");
    EXPECT_EQ(body["field"], "body");
    EXPECT_EQ(body["title"], "Modems");
    EXPECT_EQ(body["line_number"], 2);
    EXPECT_EQ(body["line"], "the zed line");
    EXPECT_EQ(body["before"], json::array({"one"}));
    EXPECT_EQ(body["after"], json::array({"three"}));
    // Zed Notes matches in its title, and a title hit has no line to show.
    EXPECT_EQ(objects[1]["field"], "title");
    EXPECT_FALSE(objects[1].contains("line"));

    // Statistics: the rows of the TSV, and the totals.
    const TRunResult rows = RunQwi({"stats", "--json", Disk1, "authors"});
    const std::vector<json> authors = JsonLines(rows.Out);
    // All five articles of Disk1 have the same author.
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(authors[0]["type"], "row");
    EXPECT_EQ(authors[0]["report"], "authors");
    EXPECT_EQ(authors[0]["label"], "Ann");
    EXPECT_EQ(authors[0]["articles"], 5);
    const std::vector<json> all = JsonLines(RunQwi({"stats", "--json", Disk1, Disk2}).Out);
    // Without a report's name the totals come last. As in the TSV, the second DIR doubles the
    // articles and leaves the departments at 3.
    EXPECT_EQ(all.back()["type"], "misc");
    EXPECT_EQ(all.back()["articles"], 10);
    EXPECT_EQ(all.back()["departments"], 3);

    // list and verify: a file, its records, its problems.
    const std::vector<json> listed =
        JsonLines(RunQwi({"list", "--json", Disk1 + "/ISSUE2.QWI"}).Out);
    // One object for the file and then one for each of its two records, which are numbered from 1.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]["records"], 2);
    EXPECT_EQ(listed[2]["record"], 2);
    EXPECT_EQ(listed[2]["title"], "Quiet");
    // A single byte is no index file, so verify has a problem to report.
    WriteBytes(Root / "bad.QWI", std::string("x"));
    const TRunResult verified =
        RunQwi({"verify", "--json", Disk1 + "/ISSUE2.QWI", (Root / "bad.QWI")});
    EXPECT_EQ(verified.Status, 1);
    const std::vector<json> checks = JsonLines(verified.Out);
    // The sound file gives one object. The bad one gives its problem first and then its own object
    // with the number of problems; the exit status is 1 although the other file passed.
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0]["ok"], true);
    EXPECT_EQ(checks[1]["type"], "problem");
    EXPECT_EQ(checks[2]["problems"], 1);
}

// Compares the complete output of search for the options that choose lines, so an extra, missing
// or misplaced line fails.
TEST_F(QwiArchive, AllLinesContextAndCount) {
    // The columns shared by the lines about Modems: department 1, article 1, file and record 1.
    // There is no dir column, as these cases search one DIR.
    const std::string lead = "1\t1\tDOFIRST.QWI\t1\t";
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Out;
    } cases[] = {
        {"first line only",
         {"-n", "--in", "body", Disk1, "zed"},
         lead + "body\tModems\t2\tthe zed line\n"
                "2\t1\tISSUE2.QWI\t1\tbody\tMail\t2\tb zed\n"},
        {"all lines",
         {"-n", "--all-lines", "--in", "body", Disk1, "zed"},
         lead + "body\tModems\t2\tthe zed line\n" + lead + "body\tModems\t4\tzed again\n" +
             "2\t1\tISSUE2.QWI\t1\tbody\tMail\t2\tb zed\n"},
        {"context",
         {"-n", "-C1", "--in", "body", Disk1, "zed"},
         lead + "body\tModems\t2\tthe zed line\n" + lead + "before\tModems\t1\tone\n" + lead +
             "after\tModems\t3\tthree\n" + "2\t1\tISSUE2.QWI\t1\tbody\tMail\t2\tb zed\n" +
             "2\t1\tISSUE2.QWI\t1\tbefore\tMail\t1\ta\n" +
             "2\t1\tISSUE2.QWI\t1\tafter\tMail\t3\tc\n"},
        {"context at the end of a body",
         {"--all-lines", "--context", "2", "--in", "body", Disk1, "again"},
         lead + "body\tModems\tzed again\n" + lead + "before\tModems\tthe zed line\n" + lead +
             "before\tModems\tthree\n" + lead + "after\tModems\tend\n"},
        {"count", {"-c", Disk1, "zed"}, "3\n"},
        {"count per DIR",
         {"--count", "-e", "zed", Disk1, Disk2},
         Disk1 + "\t3\n" + Disk2 + "\t3\n"},
        {"count of nothing", {"-c", Disk1, "quux"}, "0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = {"search"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRunResult run = RunQwi(args);
        // As with grep, finding nothing is status 1; "0\n" is the output of the one case here
        // without a match.
        EXPECT_EQ(run.Status, c.Out == "0\n" ? 1 : 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out);
    }
}

// The output as a terminal gets it: qwi on a pseudo terminal, NO_COLOR as given.
std::string OnTerminal(const std::vector<std::string>& args, const char* noColor) {
    // The function runs in the child process, so its changes to the environment do not reach the
    // test.
    TPtyChild child([&](int) {
        // Null removes the variable and "" sets it to nothing; the tests need both, as an empty
        // NO_COLOR does not turn colour off.
        if (noColor == nullptr) {
            ::unsetenv("NO_COLOR");
        } else {
            ::setenv("NO_COLOR", noColor, 1);
        }
        TProgramArgs(QWI_PATH, args).Exec();
        // Reached when Exec could not start qwi; 127 is the shell's status for a command not
        // found.
        return 127;
    });
    // Output is read after the child has ended, so that it holds everything qwi wrote.
    child.Finish();
    return child.Output;
}

// Goes through the sources of the decision in order of strength: an explicit --color wins, then a
// non-empty NO_COLOR turns colour off, and otherwise colour depends on whether the output is a
// terminal.
TEST_F(QwiArchive, ColourOnlyOnATerminalOrWhenAskedFor) {
    // The escape sequence for bold red, which is put around the matched text.
    const std::string match = "\x1b[1;31m";
    const std::vector<std::string> search = {"search", "--in", "body", "-e", "zed", Disk1, Disk2};
    struct Case {
        const char* Name;
        const char* Color; // the --color option, or none
        bool Terminal;
        const char* NoColor;
        bool Coloured;
    } cases[] = {
        {"pipe", nullptr, false, nullptr, false},
        {"pipe, always", "--color=always", false, "1", true},
        {"pipe, auto", "--color=auto", false, nullptr, false},
        {"terminal", nullptr, true, nullptr, true},
        {"terminal, empty NO_COLOR", nullptr, true, "", true},
        {"terminal, NO_COLOR", nullptr, true, "1", false},
        {"terminal, never", "--color", true, nullptr, false},
        {"terminal, always over NO_COLOR", "--color=always", true, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = search;
        // Options go behind "search", before its own arguments.
        if (c.Color != nullptr) args.insert(args.begin() + 1, c.Color);
        // The bare option stands for the two-word form: "never" becomes the next argument, which
        // tests that --color takes its value from there too.
        if (std::string(c.Color ? c.Color : "") == "--color")
            args.insert(args.begin() + 2, "never");
        std::string out;
        if (c.Terminal) {
            out = OnTerminal(args, c.NoColor);
        } else {
            // The environment of the test reaches qwi; NO_COLOR set for the case alone.
            if (c.NoColor) ::setenv("NO_COLOR", c.NoColor, 1);
            out = RunQwi(args).Out;
            ::unsetenv("NO_COLOR");
        }
        EXPECT_EQ(out.find(match + "zed\x1b[0m") != std::string::npos, c.Coloured) << out;
        // Beyond the match itself, uncoloured output must not contain a single escape byte.
        EXPECT_EQ(out.find('\x1b') != std::string::npos, c.Coloured) << out;
        // Shows that the search did find something; empty output would pass the two checks above
        // in the uncoloured cases.
        EXPECT_NE(out.find("Modems"), std::string::npos) << out;
    }
    // The DIR and the file as ripgrep colours paths, the numbers as its line numbers.
    const std::string coloured =
        RunQwi({"search", "--color=always", "-n", "--in", "body", "-e", "zed", Disk1, Disk2}).Out;
    // The tabs stay outside the colours, and the field name and the title have none.
    EXPECT_EQ(Lines(coloured)[0],
              "\x1b[35m" + Disk1 +
                  "\x1b[0m\t\x1b[32m1\x1b[0m\t\x1b[32m1\x1b[0m"
                  "\t\x1b[35mDOFIRST.QWI\x1b[0m\t\x1b[32m1\x1b[0m\tbody\tModems\t"
                  "\x1b[32m2\x1b[0m\tthe \x1b[1;31mzed\x1b[0m line");
    // An unknown value is an error of usage, status 2, which differs from finding nothing, status
    // 1.
    EXPECT_EQ(RunQwi({"search", "--color=sometimes", Disk1, "zed"}).Status, 2);
}

// One DIR is missing or holds an unreadable file, and the results of Disk1 must still appear on
// stdout while stderr names the bad one.
TEST_F(QwiArchive, ABadDirIsSaidAndTheOthersStillGo) {
    const std::string bad = (Root.Path / "broken").string();
    std::filesystem::create_directory(bad);
    WriteBytes(bad + "/A.QWI", std::string("x"));
    const std::string missing = (Root.Path / "none").string();
    // A search with any trouble ends with 2, even though it found matches. Catalogue and stats
    // tell the cases apart: 2 for a DIR that cannot be opened, 1 for a file in it that cannot be
    // read.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Said, Shown; // the start of stderr; what stdout holds of disk1
    } cases[] = {
        {{"search", "-e", "zed", missing, Disk1},
         2,
         "qwi search: cannot open " + missing + ": ",
         "\tModems\t"},
        {{"search", "-e", "zed", bad, Disk1}, 2, "qwi search: " + bad + "/A.QWI: ", "\tModems\t"},
        {{"catalogue", Disk1, missing},
         2,
         "qwi catalogue: cannot open " + missing + ": ",
         "\tModems\t"},
        {{"catalogue", bad, Disk1}, 1, "qwi catalogue: " + bad + "/A.QWI: ", "\tModems\t"},
        {{"stats", bad, Disk1, "misc"}, 1, "qwi stats: " + bad + "/A.QWI: ", "Articles\t5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Said);
        const TRunResult run = RunQwi(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        // rfind from position 0 tests for a prefix, so the reason after the path is left open.
        EXPECT_EQ(run.Err.rfind(c.Said, 0), 0u) << run.Err;
        EXPECT_NE(run.Out.find(c.Shown), std::string::npos) << run.Out;
    }
    // What cannot be written is an error with its reason.
    const TRunResult full = RunQwi({"catalogue", "--json", Disk1}, {}, TStdout::Full);
    // Here stdout is full from the start: the failed write must reach the exit status, and the
    // message is compared whole, with the system's reason.
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "qwi catalogue: cannot write the output (No space left on device)\n");
}

} // namespace

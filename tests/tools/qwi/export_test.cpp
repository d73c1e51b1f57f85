// qwi export: each kind of page of the site and the text files, on a magazine of hostile
// titles (markup, "../", slashes, control bytes, a directory name of 255 bytes).
#include "export/exportnames.h"
#include "export/htmltext.h"
#include "qwirun.h"
#include "support/ptychild.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;
using namespace qwi;
namespace fs = std::filesystem;

namespace {

// Used as a title: it has to come out escaped in pages, with its slash and angle brackets replaced
// in file names.
const std::string Markup = "<script>alert(1)</script>";
// Starts with byte 0x01 and an escape sequence that clears a terminal, so copying it unchanged
// would be visible in the output.
const std::string Control = "\x01\x1b[2J clear";
// The second line tries to close the element that holds the text. The third has an entity already
// spelt out, which must become "&amp;amp;" in a page, or the reader would see a bare ampersand.
const std::string HostileBody = "one\r\n</pre><script>x()</script>\r\n&amp; \x01\x1b[31m"
                                "\xB3\xDB\r\n";

// The author contains both kinds of quote and an ampersand, so every article built here also tests
// the escaping of that field.
TArticleSource Hostile(const std::string& title, const std::string& department, uint16_t key = 0,
                       const std::string& body = "Text\r\n") {
    return Article(title, department, "A & \"B\" 'C'", body, key);
}

// Every file under root (relative path -> bytes); symbolic links are reported as such.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Has to come before the test for a regular file, which follows links and would return the
        // target's bytes as if they were in the folder.
        if (entry.is_symlink())
            files[relative] = "<link>";
        else if (entry.is_regular_file())
            files[relative] = ReadFileBytes(entry.path().string());
    }
    return files;
}

// Gives each test two magazines, the first with a damaged article in its second issue. An export
// of both therefore ends with status 1 even when everything else is written.
struct QwiExport : ::testing::Test {
    TTempDir Dir;
    // 127 two-byte characters and one more byte: the longest name a folder may have.
    const std::string MagazineName = [] {
        std::string name;
        // 127 times two bytes plus the final x makes 255. The two-byte letters also mean that a
        // cut at an odd length would split a character.
        for (int i = 0; i < 127; ++i)
            name += "\xC3\xA9";
        return name + "x";
    }();
    std::string Magazine, Other;

    void SetUp() override {
        Magazine = Dir / MagazineName;
        Other = Dir / "second";
        fs::create_directory(Magazine);
        fs::create_directory(Other);
        // Records are deliberately out of reading order. By order key and then title, News reads
        // apple (1), Zoo (1), b (2), and the article with key 5 from the other issue becomes the
        // fourth. The second department has equal keys, so only titles sort it. One department is
        // called like the contents file, another like the parent directory.
        WriteBytes(Magazine + "/DOFIRST.QWI",
                   BuildIndexFile({
                       Hostile("Zoo", "News", 1),
                       Hostile("b", "News", 2),
                       Hostile("apple", "News", 1),
                       Hostile(Markup, "<b>Desk</b> & co", 0, HostileBody),
                       Hostile("../../x", "<b>Desk</b> & co"),
                       Hostile("a/b", "<b>Desk</b> & co"),
                       Hostile(Control, "<b>Desk</b> & co"),
                       Hostile("Same", "<b>Desk</b> & co"),
                       Hostile("same", "<b>Desk</b> & co"),
                       Hostile("index", "INDEX.txt"),
                       Hostile("dots", ".."),
                   }));
        // The last byte of the file is the last body's: its checksum no longer adds up.
        std::vector<uint8_t> damaged = BuildIndexFile({Hostile("Broken", "News", 5, "Bad\r\n")});
        damaged.back() ^= 0x55;
        WriteBytes(Magazine + "/ISSUE2.QWI", damaged);
        // A department name shared with the first magazine, so the two must be kept apart by
        // magazine.
        WriteBytes(Other + "/DOFIRST.QWI", BuildIndexFile({Hostile("Second", "News")}));
    }

    TRunResult Export(const std::string& out, const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), options.begin(), options.end());
        // The order of the magazines sets their numbers: the first becomes m1 in the site, the
        // second m2.
        for (const std::string& arg : {std::string("-o"), out, Magazine, Other})
            args.push_back(arg);
        return RunQwi(args);
    }
};

TEST_F(QwiExport, EachPageShowsTheMagazineAsText) {
    const std::string site = Dir / "site";
    const TRunResult run = Export(site);
    // The damaged article is named, and the export goes on to the end.
    EXPECT_EQ(run.Status, 1);
    // Article 1.4 is the fourth of the first department, although it is record 1 of its own issue
    // file.
    EXPECT_NE(run.Err.find("ISSUE2.QWI record 1 (article 1.4, Broken): Checksum error while "
                           "reading article"),
              std::string::npos)
        << run.Err;
    const std::map<std::string, std::string> files = FilesUnder(site);

    const std::string escapedMarkup = "&lt;script&gt;alert(1)&lt;/script&gt;";
    const std::string escapedDepartment = "&lt;b&gt;Desk&lt;/b&gt; &amp; co";
    struct Case {
        const char* Page;
        std::vector<std::string> Has; // in this order
        std::vector<std::string> HasNot;
    };
    // An article page is named by department and place, so m1/2-3.html is the third article of the
    // second department, which is record 4 of its issue. The first article there has no previous
    // link even though another department precedes it. The damaged article still gets a page, with
    // the problem in place of the text.
    const Case cases[] = {
        {"index.html",
         {"<a href=\"m1/index.html\">" + std::string(MagazineName) + "</a>",
          "DOFIRST.QWI, ISSUE2.QWI", "<a href=\"m2/index.html\">second</a>"},
         {}},
        // The Browse Index order: keys first, then titles letter case ignored.
        {"m1/index.html",
         {"<h2 id=\"d1\">News</h2>", ">apple</a>", ">Zoo</a>", ">b</a>", ">Broken</a>",
          "<h2 id=\"d2\">" + escapedDepartment + "</h2>", "☺←[2J clear",
          "A &amp; &quot;B&quot; &#39;C&#39; · 05/94 · ", "../../x", escapedMarkup, "a/b"},
         {Markup, "<b>Desk"}},
        {"m1/2-1.html", {"<h1>☺←[2J clear</h1>", "rel=\"next\""}, {Control, "rel=\"prev\""}},
        {"m1/2-3.html",
         {"<title>" + escapedMarkup, "<h1>" + escapedMarkup + "</h1>", "<dt>Record</dt><dd>4</dd>",
          "<span id=\"L1\">one</span>",
          "<span id=\"L2\">&lt;/pre&gt;&lt;script&gt;x()&lt;/script&gt;</span>",
          "<span id=\"L3\">&amp;amp; ☺←[31m│█</span>", "rel=\"prev\"", "rel=\"next\""},
         {Markup, "</pre><script>"}},
        {"m1/1-4.html",
         {"<p class=\"problem\">Checksum error while reading article</p>"},
         {"<pre"}},
        {"m1/stats.html",
         {"<h2>Misc Statistics</h2>", "<h2>Department Statistics</h2>", "<svg", escapedDepartment,
          "<h2>Issue Statistics</h2>", "<h2>Author Statistics</h2>"},
         {"<b>Desk"}},
        {"stats.html", {"<th scope=\"row\">Total Magazines</th><td class=\"num\">2</td>"}, {}},
        {"search.html", {"<form", "name=\"in\" value=\"keywords\" checked", "search.js"}, {}},
        // The search data keeps one character per byte, of the byte's code.
        {"m1/search-1.js",
         {"\"" + std::string("<script>alert(1)</script>") + "\"",
          "\"one\\r\\n</pre><script>x()</script>\\r\\n&amp; \\x01\\x1b[31m\u00B3\u00DB\\r\\n\"",
          "\"A & \\\"B\\\" 'C'\""},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(files.count(c.Page));
        const std::string& page = files.at(c.Page);
        // Moves past each text found, so the next one must come after it; this is what checks the
        // sorting. A missing text leaves the position alone and the remaining ones are still
        // looked for.
        size_t at = 0;
        for (const std::string& text : c.Has) {
            const size_t found = page.find(text, at);
            EXPECT_NE(found, std::string::npos) << "missing or out of order: " << text;
            if (found != std::string::npos) at = found + text.size();
        }
        for (const std::string& text : c.HasNot)
            EXPECT_EQ(page.find(text), std::string::npos) << text;
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // Holds for the script files too: they must spell control bytes as escapes. The cast is
        // needed because bytes above 127 may be negative as char.
        for (char c : bytes)
            ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\n') << int(c);
        if (name.ends_with(".html")) {
            EXPECT_EQ(bytes.rfind("<!DOCTYPE html>\n", 0), 0u);
        }
    }
}

TEST_F(QwiExport, TextFilesStayInsideWithNamesOfTheirOwn) {
    const std::string out = Dir / "text";
    const TRunResult run = Export(out, {"--format", "text"});
    // The damaged article again, not a failure of the text format.
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::map<std::string, std::string> files = FilesUnder(out);
    // The magazine's folder is its name, cut to leave room for a number.
    const std::string magazine = MagazineName.substr(0, 246);
    // Angle brackets and the slash each become an underscore, while the ampersand and spaces are
    // kept.
    const std::string desk = magazine + "/_b_Desk__b_ & co/";
    // The number in front is the article's place in its department. It keeps "Same" and "same"
    // apart even where letter case is ignored, and it means the dots of the "../../x" title no
    // longer lead the name. The department called INDEX.txt gets a number because the contents
    // file already has that name, and the one called ".." becomes a single underscore.
    const std::vector<std::string> expected = {
        desk + "01 ☺←[2J clear.txt",
        desk + "02 .._.._x.txt",
        desk + "03 _script_alert(1)__script_.txt",
        desk + "04 a_b.txt",
        desk + "05 Same.txt",
        desk + "06 same.txt",
        magazine + "/INDEX.txt (2)/01 index.txt",
        magazine + "/_/01 dots.txt",
        magazine + "/News/01 apple.txt",
        magazine + "/INDEX.txt",
        "second/News/01 Second.txt",
        "second/INDEX.txt",
    };
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files.count(name));
    }
    // An unreadable article leaves no file behind, but it keeps its number 04 and is listed in the
    // contents with the reason.
    EXPECT_EQ(files.count(magazine + "/News/04 Broken.txt"), 0u);
    // Text files use a plain LF and glyphs for control bytes, and their markup is left unescaped.
    EXPECT_EQ(files.at(desk + "03 _script_alert(1)__script_.txt"),
              "one\n</pre><script>x()</script>\n&amp; ☺←[31m│█\n");
    const std::string& index = files.at(magazine + "/INDEX.txt");
    EXPECT_NE(index.find("  04  Broken  -  A & \"B\" 'C'  -  not written: Checksum error while "
                         "reading article\n"),
              std::string::npos)
        << index;
    // The contents show the title as it is and the file under its cleaned name.
    EXPECT_NE(index.find("  02  ../../x  -  A & \"B\" 'C'  -  _b_Desk__b_ & co/02 .._.._x.txt\n"),
              std::string::npos)
        << index;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The limit applies to each component of the path, not to the path as a whole.
        for (const fs::path& part : fs::path(name))
            EXPECT_LE(part.string().size(), MaxNameBytes);
    }
    // Nothing beside the export: the temporary directory holds what it held.
    std::vector<std::string> top;
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    // A title or department that escaped through ".." would show up here as an extra entry. The
    // magazine comes last because its first byte, 0xC3, sorts after ASCII.
    EXPECT_EQ(top, (std::vector<std::string>{"second", "text", MagazineName}));
}

TEST_F(QwiExport, TheSameMagazinesGiveTheSameBytes) {
    for (const char* format : {"html", "text"}) {
        SCOPED_TRACE(format);
        const std::string first = Dir / (std::string(format) + "1");
        const std::string second = Dir / (std::string(format) + "2");
        // The status is not checked, since the damaged article makes it 1 each time.
        Export(first, {"--format", format});
        Export(second, {"--format", format});
        const auto a = FilesUnder(first), b = FilesUnder(second);
        // Two exports that wrote nothing would also be equal, so a minimum is asked for first.
        EXPECT_GT(a.size(), 10u);
        // Compared as a truth value, so a difference does not print the contents of both folders.
        EXPECT_TRUE(a == b);
    }
}

// A statistics table row: its label (as the page shows it), articles and bytes.
using TPageRow = std::tuple<std::string, int64_t, int64_t>;

// The rows of each report of a statistics page under its title, and the totals by name.
std::map<std::string, std::vector<TPageRow>> PageReports(const std::string& page) {
    std::map<std::string, std::vector<TPageRow>> reports;
    // The label stays escaped as in the page, so whoever compares it must escape the expected one
    // as well.
    const std::regex row("<tr><td>([^<]*)</td><td class=\"num\">(\\d+)</td><td "
                         "class=\"num\">(-?\\d+)</td></tr>");
    const std::regex total("<tr><th scope=\"row\">([^<]*)</th><td class=\"num\">(-?\\d+)</td>");
    const std::sregex_iterator end;
    // Works through one report at a time, from its title to the end of its section, and stops if
    // either closing tag is missing.
    for (size_t at = page.find("<h2>"); at != std::string::npos; at = page.find("<h2>", at)) {
        const size_t titleEnd = page.find("</h2>", at), sectionEnd = page.find("</section>", at);
        if (titleEnd == std::string::npos || sectionEnd == std::string::npos) break;
        // The 4 is the length of the opening tag. The rows stay in page order, so comparing
        // reports also compares their sorting.
        std::vector<TPageRow>& rows = reports[page.substr(at + 4, titleEnd - at - 4)];
        // Kept in a variable because the regex iterators refer to the string while they run.
        const std::string body = page.substr(titleEnd, sectionEnd - titleEnd);
        for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r)
            rows.emplace_back((*r)[1], std::stoll((*r)[2]), std::stoll((*r)[3]));
        // Totals have a name and one number; the byte column is filled with 0 to fit the row type.
        for (std::sregex_iterator t(body.begin(), body.end(), total); t != end; ++t)
            rows.emplace_back((*t)[1], std::stoll((*t)[2]), 0);
        // Continuing from the section's end keeps the search from finding the same title again.
        at = sectionEnd;
    }
    return reports;
}

TEST_F(QwiExport, TheArchiveStatisticsAreWhatQwiStatsGives) {
    // Departments spelt in other letter cases, authors differing only in case, the empty
    // name beside one called "Unlisted", and issue files of the same name on both disks.
    const std::string first = Dir / "first", second = Dir / "other", site = Dir / "stats";
    fs::create_directory(first);
    fs::create_directory(second);
    // Stored as it stands, so each byte sum is the body's size and the rows' order tells.
    const auto stored = [](const std::string& department, const std::string& author, size_t size) {
        // Two bytes are left for the line end added below, so a size of 40 gives 38 letters and CR
        // LF; sizes under 2 would wrap around.
        TArticleSource article = Article("T", department, author, std::string(size - 2, 'x'));
        article.Body += "\r\n";
        // Packing would shrink the runs of x and with them the byte sums.
        article.Pack = false;
        return article;
    };
    // Together with the other directory, News sums to 40 + 25 + 17 = 82 bytes and Letters to 12 +
    // 60 = 72, ahead of Desk with 30 and the marked-up name with 8.
    WriteBytes(first + "/DOFIRST.QWI",
               BuildIndexFile({stored("News", "Ann", 40), stored("Letters", "", 12),
                               stored("Desk", "Bob", 30)}));
    WriteBytes(second + "/DOFIRST.QWI",
               BuildIndexFile({stored("NEWS", "ann", 25), stored("letters", "Unlisted", 60),
                               stored("<b>Desk</b>", "Ann", 8)}));
    WriteBytes(second + "/ISSUE2.QWI", BuildIndexFile({stored("news", "", 17)}));
    const TRunResult run = RunQwi({"export", "-o", site, first, second});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TRunResult stats = RunQwi({"stats", "--json", first, second});
    ASSERT_EQ(stats.Status, 0) << stats.Err;

    const std::map<std::string, std::string> titles = {{"departments", "Department Statistics"},
                                                       {"issues", "Issue Statistics"},
                                                       {"authors", "Author Statistics"}};
    std::map<std::string, std::vector<TPageRow>> expected;
    // The reference stays valid while other reports are added, since a map does not move its
    // elements.
    std::vector<TPageRow>& totals = expected["Misc Statistics"];
    // Added by hand: it is the number of directories given, and the loop takes only departments,
    // articles and bytes from the misc line.
    totals.emplace_back("Total Magazines", 2, 0);
    std::istringstream lines(stats.Out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object["type"] == "misc") {
            totals.emplace_back("Total Departments", object["departments"], 0);
            totals.emplace_back("Total Articles", object["articles"], 0);
            totals.emplace_back("Total Bytes", object["bytes"], 0);
        } else {
            // An unknown report name makes at() throw, so a new report cannot slip by unnoticed.
            // The label is escaped because the page's rows are read in their escaped form.
            expected[titles.at(object["report"])].emplace_back(
                HtmlEscape(object["label"].get<std::string>()), object["articles"],
                object["bytes"]);
        }
    }
    // The comparison covers the merging: three departments by letter case, two authors
    // shown as "Unlisted", and an issue file per disk.
    EXPECT_EQ(expected["Department Statistics"].size(), 4u);
    EXPECT_EQ(std::count_if(expected["Author Statistics"].begin(),
                            expected["Author Statistics"].end(),
                            [](const TPageRow& row) { return std::get<0>(row) == "Unlisted"; }),
              2);
    EXPECT_EQ(expected["Issue Statistics"].size(), 3u);
    EXPECT_EQ(PageReports(ReadFileBytes(site + "/stats.html")), expected);
}

TEST_F(QwiExport, AFolderInUseIsWrittenOnlyWithForceAndNeverThroughALink) {
    const std::string out = Dir / "used", outside = Dir / "outside.html";
    fs::create_directory(out);
    WriteBytes(out + "/keep.txt", std::string("mine"));
    WriteBytes(outside, std::string("not the export's"));
    // The link has the name of a page the export writes, so opening it for writing would overwrite
    // the file outside.
    fs::create_symlink(outside, out + "/index.html");

    TRunResult run = Export(out);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("is not empty (--force writes into it all the same)"), std::string::npos)
        << run.Err;
    // The refusal came before anything was written: only the kept file and the link are there.
    EXPECT_EQ(FilesUnder(out).size(), 2u);

    run = Export(out, {"--force"});
    EXPECT_EQ(run.Status, 1) << run.Err; // the damaged article
    EXPECT_EQ(ReadFileBytes(outside), "not the export's");
    EXPECT_EQ(ReadFileBytes(out + "/keep.txt"), "mine");
    // The link itself was replaced by a regular file, which is why its target kept its contents.
    EXPECT_FALSE(fs::is_symlink(out + "/index.html"));
    EXPECT_NE(ReadFileBytes(out + "/index.html").find("Magazine archive"), std::string::npos);
    // Not a terminal: no progress line.
    EXPECT_EQ(run.Err.find("articles,"), std::string::npos) << run.Err;
}

TEST_F(QwiExport, OnATerminalAProgressLineIsDrawnAndCleared) {
    const std::string out = Dir / "progress";
    // A pseudo-terminal is needed because the progress line is not drawn when the output is
    // captured, as the test before shows.
    TPtyChild child([&](int) {
        ::execl(QWI_PATH, "qwi", "export", "-o", out.c_str(), Other.c_str(), nullptr);
        // Reached only if the program could not be started; the status check below then fails with
        // 127.
        return 127;
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << child.Output;
    // A carriage return and an erase-to-end-of-line come before the text, so each update replaces
    // the last.
    EXPECT_NE(child.Output.find("\r\x1b[Kqwi export: 1 of 1 articles, second"), std::string::npos)
        << child.Output;
    // The line is cleared at the end, and nothing else is written.
    EXPECT_TRUE(child.Output.ends_with("\r\x1b[K")) << child.Output;
}

TEST_F(QwiExport, UsageErrors) {
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"export", Magazine}, "needs an output directory (-o OUTDIR)"},
        {{"export", "-o", Dir / "x"}, "needs a magazine directory"},
        {{"export", "--format", "pdf", "-o", Dir / "x", Magazine}, "--format takes html or text"},
        {{"export", "--fast", "-o", Dir / "x", Magazine}, "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const TRunResult run = RunQwi(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // Wrong arguments must be found before the output directory is created.
    EXPECT_FALSE(fs::exists(Dir / "x"));
}

TEST(ExportNames, PlainComponentsOfTheirOwn) {
    struct Case {
        std::string Wanted, Suffix, Name;
    };
    const std::string long300(300, 'a');
    // A leading dot gets an underscore in front, spaces and dots at the ends go, and a name with
    // nothing left becomes an underscore. The long name is cut to 255 - 4 - 8 = 243 letters, which
    // leaves room for the suffix and a number in brackets.
    const Case cases[] = {
        {"News", ".txt", "News.txt"},
        {"../../x", "", "_.._.._x"},
        {"..", "", "_"},
        {".hidden", "", "_.hidden"},
        {"a/b\\c:d*e?f\"g<h>i|j", "", "a_b_c_d_e_f_g_h_i_j"},
        {"  spaced. ", "", "spaced"},
        {"", ".txt", "_.txt"},
        {long300, ".txt", std::string(255 - 4 - 8, 'a') + ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Wanted);
        // A fresh set for each case, so that no name is numbered because of an earlier one.
        TNameSet names;
        EXPECT_EQ(names.Take(c.Wanted, c.Suffix), c.Name);
    }
    // A cut never splits a character.
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xE2\x94\x80"; // ─
    const std::string cut = SafeName(wide, 8);
    // The room left is 255 - 8 = 247 bytes, but at three bytes a character only 82 fit whole,
    // which is 246.
    EXPECT_EQ(cut.size(), 246u);
    EXPECT_EQ(cut.size() % 3, 0u);

    TNameSet names;
    EXPECT_EQ(names.Take("Same", ".txt"), "Same.txt");
    // Names that differ only in case count as taken, and the number goes before the suffix.
    EXPECT_EQ(names.Take("same", ".txt"), "same (2).txt");
    EXPECT_EQ(names.Take("SAME", ".txt"), "SAME (3).txt");
    EXPECT_EQ(names.Take("a/b"), "a_b");
    // The clash is judged on the cleaned name: the slash had already become an underscore.
    EXPECT_EQ(names.Take("a_b"), "a_b (2)");
}

TEST(ExportText, EscapedForPagesAndScripts) {
    struct Case {
        std::string Pc, Html, Script;
    };
    // The same bytes take two forms. For a page, control bytes turn into glyphs and 0x82 into the
    // accented letter; in a script they become escapes, and 0x82 becomes the character U+0082, so
    // the search data can be matched byte by byte. The length of 4 keeps the leading NUL.
    const Case cases[] = {
        {"<a href='x'>&", "&lt;a href=&#39;x&#39;&gt;&amp;", "\"<a href='x'>&\""},
        {"say \"hi\"\\", "say &quot;hi&quot;\\", "\"say \\\"hi\\\"\\\\\""},
        {std::string("\x00\x01\x1b\x7f", 4), "␀☺←⌂", "\"\\x00\\x01\\x1b\\x7f\""},
        {"\r\n\t", "♪◙○", "\"\\r\\n\\t\""},
        {"\x82\xB3\xFF", "é│\u00A0", "\"\u0082\u00B3\u00FF\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Html);
        EXPECT_EQ(HtmlField(c.Pc), c.Html);
        EXPECT_EQ(ScriptPcString(c.Pc), c.Script);
    }
    // U+2028 counts as a line end in JavaScript and could break a string literal in older engines,
    // so it is written as an escape. The literal is split because b would extend the hex escape.
    EXPECT_EQ(ScriptText("a\xE2\x80\xA8"
                         "b"),
              "\"a\\u2028b\"");
}

} // namespace

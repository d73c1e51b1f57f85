// The extracted file, byte for byte, and what a failed extraction leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "reader/articles/extract.h"
#include "support/magazine.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// One text goes both into the WriteExtractedFile calls and into the bytes built by Header and
// Trailer. The tests share a pattern: write ISSUE1.QWI into a fresh magazine, load its catalogue,
// change the directory if the case needs it, extract, then compare status, message, file bytes and
// what the directory holds. Loading comes before the damage, so the article's offset and length
// are those of the intact file.
constexpr char Notice[] = "The Test Gazette (c) its writers";

// The labels are padded so that their colons line up, and an empty title or author still leaves
// its label and the space after it. A blank line stands on each side of the notice, so the body
// starts right after the returned text.
std::string Header(const std::string& title, const std::string& author) {
    return "   Title: " + title + "\r\n  Author: " + author + "\r\n\r\n" + Notice + "\r\n\r\n";
}

// Written after a body that was read whole. The body already ends in CR LF, so the leading CR LF
// here makes an empty line before the closing notice.
std::string Trailer() {
    return std::string("\r\n") + Notice + "\r\n";
}

// The fields extraction takes, the body found in the magazine's directory as the reader finds it.
TExtractFields FieldsOf(const TMagazine& m, const TArticle& a) {
    return {m.Catalogue.OpenedBody(a.Body), a.Title.str(), a.Author.str()};
}

// A message of the cases below as it names the index file: by its path in the magazine.
std::string Named(const TMagazine& m, std::string text) {
    // The 10 is the length of "ISSUE1.QWI". A message without that name, such as the checksum one,
    // comes back unchanged.
    const size_t at = text.find("ISSUE1.QWI");
    if (at != std::string::npos) text.replace(at, 10, m.FilePath("ISSUE1.QWI"));
    return text;
}

// Flips one stored byte of article 1 of department 1, so its checksum fails.
void CorruptStoredByte(const TMagazine& m, const TArticle& a) {
    std::string bytes = m.ReadFile(a.Body.FileName);
    // XOR with 1 changes the byte whatever its value, and the file keeps its length, so the body
    // can still be read in full and the checksum is what fails.
    bytes[a.Body.Offset] = static_cast<char>(bytes[a.Body.Offset] ^ 0x01);
    m.WriteFile(a.Body.FileName, bytes);
}

} // namespace

TEST(WriteExtractedFile, WritesHeaderLinesAndNoticeByteForByte) {
    // The cases pin down the line rule: a CR ends a line and an LF is dropped. "a\nb\r\nc\r\n"
    // therefore gives "ab" and "c", "a\nb\nc\n" gives the single line "abc", and an unfinished
    // last line gets its CR LF. The literal "\x81" stands apart from "ber" because b and e are hex
    // digits and would be taken into the escape.
    struct Case {
        const char* Name;
        TArticleSource Source;
        std::string Expected;
    } cases[] = {
        {"normal article", Article("Disk Care", "Hardware", "Ann Smith", "One\r\nTwo\r\n"),
         Header("Disk Care", "Ann Smith") + "One\r\nTwo\r\n" + Trailer()},
        {"empty title and author", Article("", "Hardware", "", "Body\r\n"),
         Header("", "") + "Body\r\n" + Trailer()},
        {"no final CR keeps the last line", Article("Tail", "Hardware", "A", "One\r\nTwo"),
         Header("Tail", "A") + "One\r\nTwo\r\n" + Trailer()},
        {"LF alone ends no line", Article("Unix", "Hardware", "B", "a\nb\nc\n"),
         Header("Unix", "B") + "abc\r\n" + Trailer()},
        {"LF-only lines before a CR join", Article("Mixed", "Hardware", "C", "a\nb\r\nc\r\n"),
         Header("Mixed", "C") + "ab\r\nc\r\n" + Trailer()},
        {"empty body", Article("Empty", "Hardware", "D", ""), Header("Empty", "D") + Trailer()},
        {"empty lines and PC bytes kept",
         Article("\x81"
                 "ber",
                 "Hardware", "\xC9\xCD\xBB", "\r\n\xB3 box \xB3\r\n\r\n"),
         Header("\x81"
                "ber",
                "\xC9\xCD\xBB") +
             "\r\n\xB3 box \xB3\r\n\r\n" + Trailer()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both stored forms of an article must give the same extracted bytes, so the expected text
        // doesn't depend on this flag.
        for (bool plain : {false, true}) {
            SCOPED_TRACE(plain ? "stored plain" : "stored scrambled and packed");
            TMagazine m;
            TArticleSource source = c.Source;
            source.Scramble = source.Pack = !plain;
            m.WriteIssue("ISSUE1.QWI", {source});
            m.Load();
            const TExtractResult r = WriteExtractedFile(
                m.FilePath("OUT.TXT"), FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
            EXPECT_EQ(r.Status, ExtractWritten) << r.Message;
            EXPECT_EQ(r.Message, "");
            EXPECT_EQ(m.ReadFile("OUT.TXT"), c.Expected);
        }
    }
}

TEST(WriteExtractedFile, ArticleStoredPast64KiBIsReadFromItsFullOffset) {
    TMagazine m;
    TArticleSource first = Article("First", "Far", "A", "near\r\n");
    first.OrderKey = 1;
    TArticleSource far = Article("Far Away", "Far", "B", "far line one\r\nfar line two\r\n");
    far.OrderKey = 2;
    // The gap pushes the second body beyond what 16 bits can hold. An offset of 70000 cut to 16
    // bits would be 4464, which points at the wrong bytes.
    far.Gap = 70000;
    m.WriteIssue("ISSUE1.QWI", {first, far});
    m.Load();
    const TArticle& a = m.Catalogue.Department(1).Article(2);
    // These two checks stop the test if article 2 is not the distant one or lies within the first
    // 64 KiB, since the extraction would then prove nothing about large offsets.
    ASSERT_EQ(a.Title, "Far Away");
    ASSERT_GT(a.Body.Offset, 65535u);
    const TExtractResult r = WriteExtractedFile(m.FilePath("FAR.TXT"), FieldsOf(m, a), Notice);
    EXPECT_EQ(r.Status, ExtractWritten) << r.Message;
    EXPECT_EQ(m.ReadFile("FAR.TXT"),
              Header("Far Away", "B") + "far line one\r\nfar line two\r\n" + Trailer());
}

TEST(WriteExtractedFile, UnreadableBodiesKeepTheHeaderAndSaySo) {
    // The two failures differ in what follows the header: a checksum mismatch puts its message
    // into the file as a line, while a short read adds nothing and reports through the message
    // alone.
    struct Case {
        const char* Name;
        bool Corrupt;  // flip a stored byte: the checksum fails
        bool Truncate; // cut the file inside the body: a short read
        TExtractStatus Status;
        std::string Body; // after the header
        std::string Message;
    } cases[] = {
        {"checksum mismatch", true, false, ExtractChecksumFailed,
         "Checksum error while reading article!\r\n", "Checksum error while reading article!"},
        {"short read", false, true, ExtractBodyUnreadable, "",
         "The article could not be read from ISSUE1.QWI; only its header was extracted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagazine m;
        m.WriteIssue("ISSUE1.QWI", {Article("Broken", "Dept", "Z", "Some text\r\nMore\r\n")});
        m.Load();
        // Taken from the catalogue before the file is damaged, because both kinds of damage are
        // placed by this body's offset and length.
        const TArticle& a = m.Catalogue.Department(1).Article(1);
        if (c.Corrupt) CorruptStoredByte(m, a);
        // Cuts off the last stored byte of the body. With offset 100 and length 20 the file keeps
        // 119 bytes, so 19 of the 20 can be read.
        if (c.Truncate)
            std::filesystem::resize_file(m.FilePath(a.Body.FileName),
                                         a.Body.Offset + a.Body.Length - 1);
        const TExtractResult r = WriteExtractedFile(m.FilePath("OUT.TXT"), FieldsOf(m, a), Notice);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Message, Named(m, c.Message));
        // The closing notice is expected in neither case, so its absence marks an incomplete
        // extraction.
        EXPECT_EQ(m.ReadFile("OUT.TXT"), Header("Broken", "Z") + c.Body);
    }
}

TEST(WriteExtractedFile, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    TMagazine m;
    m.WriteIssue("ISSUE1.QWI", {Article("New", "Dept", "N", "fresh\r\n")});
    m.Load();
    // Much longer than the new text, so old bytes left behind the new end would show in the
    // comparison.
    m.WriteFile("OUT.TXT", std::string(5000, 'o'));
    const TExtractResult r = WriteExtractedFile(
        m.FilePath("OUT.TXT"), FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
    EXPECT_EQ(r.Status, ExtractWritten) << r.Message;
    EXPECT_EQ(m.ReadFile("OUT.TXT"), Header("New", "N") + "fresh\r\n" + Trailer());
    // The whole listing is compared, so a leftover file of any name fails the test.
    EXPECT_EQ(m.Entries(), (std::vector<std::string>{"ISSUE1.QWI", "OUT.TXT"}));
}

TEST(WriteExtractedFile, UnopenableDataFileWritesNothing) {
    struct Case {
        const char* Name;
        bool Directory; // the index file is replaced by a directory, else removed
        std::string Message;
        // The listing after both targets have been tried; NEW.TXT is in neither list because a
        // failed open must not create it.
        std::vector<std::string> Left;
    } cases[] = {
        {"data file removed", false, "Cannot open ISSUE1.QWI: File not found.", {"OLD.TXT"}},
        {"data file replaced by a directory",
         true,
         "Cannot open ISSUE1.QWI: it is a directory.",
         {"ISSUE1.QWI", "OLD.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagazine m;
        m.WriteIssue("ISSUE1.QWI", {Article("Gone", "Dept", "G", "text\r\n")});
        m.Load();
        m.WriteFile("OLD.TXT", "old bytes");
        // Removed after Load, so the catalogue still describes an article whose data is gone.
        std::filesystem::remove(m.FilePath("ISSUE1.QWI"));
        if (c.Directory) std::filesystem::create_directory(m.FilePath("ISSUE1.QWI"));
        // One name is new and the other already has contents: the first must not appear and the
        // second must keep its old bytes.
        for (const char* target : {"NEW.TXT", "OLD.TXT"}) {
            SCOPED_TRACE(target);
            const TExtractResult r = WriteExtractedFile(
                m.FilePath(target), FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
            EXPECT_EQ(r.Status, ExtractDataUnopenable);
            EXPECT_EQ(r.Message, Named(m, c.Message));
        }
        EXPECT_EQ(m.Entries(), c.Left);
        EXPECT_EQ(m.ReadFile("OLD.TXT"), "old bytes");
    }
}

// A directory, FIFO or device is never replaced by the extracted file (as /dev/null would be).
TEST(WriteExtractedFile, UnwritableTargetsNameTheFileAndChangeNothing) {
    struct Case {
        const char* Name;
        std::string Target; // relative to the magazine's directory
        // The end of the message, after "Cannot write", the target's path and a colon.
        std::string Reason;
    } cases[] = {
        {"directory does not exist", "NO/SUCH/DIR/OUT.TXT", "No such file or directory"},
        {"target is a directory", "SUBDIR", "it is not a regular file"},
        {"target is a FIFO", "PIPE", "it is not a regular file"},
        {"target links to a FIFO", "TOPIPE", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagazine m;
        m.WriteIssue("ISSUE1.QWI", {Article("Any", "Dept", "A", "text\r\n")});
        m.Load();
        std::filesystem::create_directory(m.FilePath("SUBDIR"));
        m.WriteFile("SUBDIR/KEEP", "kept");
        // An assertion, since two cases depend on the FIFO. Opening a FIFO for writing blocks
        // until a reader comes, so code that simply opened the target would hang here.
        ASSERT_EQ(::mkfifo(m.FilePath("PIPE").c_str(), 0666), 0);
        std::filesystem::create_symlink("PIPE", m.FilePath("TOPIPE"));
        // The message must give the path as it was passed in: for TOPIPE it names the link, not
        // the FIFO behind it.
        const std::string target = m.FilePath(c.Target);
        const TExtractResult r =
            WriteExtractedFile(target, FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
        EXPECT_EQ(r.Status, ExtractWriteFailed);
        EXPECT_EQ(r.Message, "Cannot write " + target + ": " + c.Reason + ".");
        // The same four entries are expected in each case, so the missing directories of the first
        // one must not be created either.
        EXPECT_EQ(m.Entries(),
                  (std::vector<std::string>{"ISSUE1.QWI", "PIPE", "SUBDIR", "TOPIPE"}));
        EXPECT_EQ(m.ReadFile("SUBDIR/KEEP"), "kept");
        EXPECT_TRUE(std::filesystem::is_fifo(m.FilePath("PIPE")));
    }
}

// A file whose mode has no write bit is read-only for everyone, the superuser too. A directory
// without write bits binds only other users (the superuser may create files in it).
TEST(WriteExtractedFile, ReadOnlyTargetsAreLeftAsTheyWere) {
    struct Case {
        const char* Name;
        bool ReadOnlyDirectory; // else a read-only file
        const char* Reason;
    } cases[] = {{"read-only directory", true, "Permission denied"},
                 {"read-only file", false, "it is read-only"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Run as the superuser, the test covers the read-only file alone.
        if (c.ReadOnlyDirectory && ::geteuid() == 0) continue;
        TMagazine m;
        m.WriteIssue("ISSUE1.QWI", {Article("Any", "Dept", "A", "text\r\n")});
        m.Load();
        std::filesystem::create_directory(m.FilePath("RO"));
        m.WriteFile("RO/OUT.TXT", "old");
        namespace fs = std::filesystem;
        // Only one of the two is locked. A read-only file in a writable directory could still be
        // replaced by a rename, which needs write permission on the directory and not on the file,
        // so this case needs a refusal of its own.
        const fs::path locked = c.ReadOnlyDirectory ? m.FilePath("RO") : m.FilePath("RO/OUT.TXT");
        const fs::perms before = fs::status(locked).permissions();
        // Only the write bits go. The directory stays searchable and the file readable, so the
        // refusal comes from writing.
        fs::permissions(locked,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const TExtractResult r = WriteExtractedFile(
            m.FilePath("RO/OUT.TXT"), FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
        // Restored before the checks, so the mode is back whatever they find; without it an
        // ordinary user could not delete what is in RO.
        fs::permissions(locked, before);
        EXPECT_EQ(r.Status, ExtractWriteFailed);
        EXPECT_EQ(r.Message, "Cannot write " + m.FilePath("RO/OUT.TXT") + ": " + c.Reason + ".");
        EXPECT_EQ(m.ReadFile("RO/OUT.TXT"), "old");
        // RO is listed separately because Entries gives the names at the top of the magazine's
        // directory, where a file left inside RO would not show.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(m.FilePath("RO")))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, (std::vector<std::string>{"OUT.TXT"}));
    }
}

// A name that is a symbolic link stands for the file it links to: that file gets the article,
// and the link stays a link (a rename over the link would replace the link instead).
TEST(WriteExtractedFile, ALinkedNameReplacesTheFileItLinksTo) {
    namespace fs = std::filesystem;
    struct Case {
        const char* Name;
        // Empty stands for the absolute path of SUB/REAL.TXT, which is known only once the case's
        // magazine exists.
        std::string LinkTo; // as stored in the link
        bool RealExists;
    } cases[] = {
        {"relative link to an existing file", "SUB/REAL.TXT", true},
        {"absolute link to an existing file", "", true},
        {"link to a file not there yet", "SUB/REAL.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagazine m;
        m.WriteIssue("ISSUE1.QWI", {Article("New", "Dept", "N", "fresh\r\n")});
        m.Load();
        fs::create_directory(m.FilePath("SUB"));
        // Without this file the link dangles, and the extraction must create the file it points
        // to.
        if (c.RealExists) m.WriteFile("SUB/REAL.TXT", "old");
        const std::string linkTo = c.LinkTo.empty() ? m.FilePath("SUB/REAL.TXT") : c.LinkTo;
        // A relative link is resolved from the directory that holds it, so "SUB/REAL.TXT" works
        // whatever the working directory is.
        fs::create_symlink(linkTo, m.FilePath("LINK.TXT"));
        const TExtractResult r = WriteExtractedFile(
            m.FilePath("LINK.TXT"), FieldsOf(m, m.Catalogue.Department(1).Article(1)), Notice);
        EXPECT_EQ(r.Status, ExtractWritten) << r.Message;
        EXPECT_TRUE(fs::is_symlink(m.FilePath("LINK.TXT")));
        // The link's stored text must be unchanged too: a relative link stays relative.
        EXPECT_EQ(fs::read_symlink(m.FilePath("LINK.TXT")).string(), linkTo);
        EXPECT_EQ(m.ReadFile("SUB/REAL.TXT"), Header("New", "N") + "fresh\r\n" + Trailer());
        EXPECT_EQ(m.Entries(), (std::vector<std::string>{"ISSUE1.QWI", "LINK.TXT", "SUB"}));
        // A temporary file could be left beside the link or beside the real file, so both
        // directories are checked.
        std::vector<std::string> inSub;
        for (const auto& e : fs::directory_iterator(m.FilePath("SUB")))
            inSub.push_back(e.path().filename().string());
        EXPECT_EQ(inSub, (std::vector<std::string>{"REAL.TXT"}));
    }
}

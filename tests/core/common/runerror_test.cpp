/*
 * Checks how operating system errors become TRunError values with DOS-style codes, and how such an
 * error is turned into one printable line. TBinaryFile is then tested as a source of these errors,
 * along with its short reads and its two notions of size.
 */
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"
#include "support/tempdir.h"
#include "support/terminaltext.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;

TEST(RunError, MapsOsErrorsToDosCodes) {
    struct Case {
        int Err;
        // Several system errors share a code: ENOTDIR and ENAMETOOLONG both give 3, and EACCES,
        // EPERM and EISDIR all give 5.
        int Code;
        const char* Meaning;
    } cases[] = {
        {ENOENT, 2, "File not found"},       {ENOTDIR, 3, "Path not found"},
        {ENAMETOOLONG, 3, "Path not found"}, {EACCES, 5, "Access denied"},
        {EPERM, 5, "Access denied"},         {EISDIR, 5, "Access denied"},
        {ENOMEM, 203, "Heap exhausted"},     {EIO, 162, "Hardware failure"},
        {EMFILE, 4, "Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Err);
        try {
            // Must throw. The catch block continues with the next case, so the failure after it is
            // reached only if the call returns.
            RunErrorFromErrno(c.Err, "ISSUE1.QWI");
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, c.Code);
            EXPECT_EQ(error.FileName, "ISSUE1.QWI");
            EXPECT_EQ(RunErrorMeaning(error.Code), c.Meaning);
            continue;
        }
        ADD_FAILURE() << "no TRunError thrown";
    }
}

TEST(RunError, OtherOsErrorsKeepTheirNumber) {
    try {
        // EXDEV stands for an error without a code of its own: the number passes through
        // unchanged, and the test asks for some meaning text without fixing its wording.
        RunErrorFromErrno(EXDEV, "A.QWI");
    } catch (const TRunError& error) {
        EXPECT_EQ(error.Code, EXDEV);
        EXPECT_FALSE(RunErrorMeaning(EXDEV).empty());
        return;
    }
    ADD_FAILURE() << "no TRunError thrown";
}

TEST(RunError, LineNamesCodeMeaningAndFile) {
    struct Case {
        int Code;
        // An empty file name drops the parentheses too. The bytes C2 9B are valid UTF-8 but encode
        // a control, so they show as two glyphs, while C3 A9 is a printable letter and stays.
        std::string File, Line;
    } cases[] = {
        {2, "DOFIRST.QWI", "Runtime error 2: File not found (DOFIRST.QWI)"},
        {100, "ISSUE7.QWI", "Runtime error 100: Read past end of file (ISSUE7.QWI)"},
        {5, "x.qwi", "Runtime error 5: Access denied (x.qwi)"},
        {203, "", "Runtime error 203: Heap exhausted"},
        {3, "sub/A.QWI", "Runtime error 3: Path not found (sub/A.QWI)"},
        // A directory's names reach the console: control bytes must not drive the terminal.
        {100, "a\x1B]0;x\x07.QWI", "Runtime error 100: Read past end of file (a←]0;x•.QWI)"},
        {2, "\r\n\x7F\x01.QWI", "Runtime error 2: File not found (♪◙⌂☺.QWI)"},
        {100,
         "\xC2\x9B"
         "2J\x9B"
         "31mEVIL.QWI",
         "Runtime error 100: Read past end of file (┬¢2J¢31mEVIL.QWI)"},
        {2, "caf\xC3\xA9.QWI", "Runtime error 2: File not found (caf\xC3\xA9.QWI)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TRunError error(c.Code, c.File);
        EXPECT_EQ(RunErrorLine(error), c.Line);
        // FileName keeps the raw bytes, so it still matches the name on disk; only the message
        // text is made printable.
        EXPECT_EQ(error.FileName, c.File);
        EXPECT_EQ(TerminalProblem(error.what()), "") << error.what();
    }
}

TEST(BinaryFile, OpenFailuresBecomeRunErrors) {
    TTempDir dir;
    // A regular file used as a directory in "plain/below" yields code 3, unlike a name that is
    // simply absent, which yields 2.
    dir.Write("plain", {1, 2, 3});
    std::filesystem::create_directory(dir.Path / "folder");
    struct Case {
        std::string Path;
        int Code;
    } cases[] = {
        {dir.File("missing"), 2},
        {dir.File("plain") + "/below", 3},
        {dir.File("folder"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            // The second argument is the name errors carry, independent of the path that is
            // opened.
            TBinaryFile file(c.Path, "shown name");
            ADD_FAILURE() << "opened";
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, c.Code);
            EXPECT_EQ(error.FileName, "shown name");
        }
    }
}

TEST(BinaryFile, ReadsStopAtTheEnd) {
    TTempDir dir;
    dir.Write("five", {1, 2, 3, 4, 5});
    TBinaryFile file(dir.File("five"), "five");
    EXPECT_EQ(file.Size(), 5u);
    uint8_t buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 2);
    // Asks for 8 bytes with 3 left: the count is short and nothing is thrown. ReadAt behaves
    // likewise, giving 1 byte from offset 4 and 0 from offset 9, past the end.
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(file.ReadAt(buffer, 8, 4), 1u);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(file.ReadAt(buffer, 8, 9), 0u);
}

TEST(BinaryFile, KeepsTheSizeItWasOpenedWithWhileSizeAsksAgain) {
    TTempDir dir;
    dir.Write("five", {1, 2, 3, 4, 5});
    TBinaryFile file(dir.File("five"), "five");
    // Rewritten while the file is open, so the two sizes part: 5 from opening, 7 when asked now.
    dir.Write("five", {1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(file.OpenedSize(), 5u);
    EXPECT_EQ(file.Size(), 7u);
}

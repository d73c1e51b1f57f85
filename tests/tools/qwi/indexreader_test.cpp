/*
 * Checks that ReadWholeFile returns the same bytes from a regular file and from a pipe, and that
 * it throws TQwiError once the content exceeds the given limit. Each case puts its bytes in both
 * kinds of source and reads them by path.
 */
#include "indexreader.h"
#include "qwierror.h"
#include "qwirun.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace qwi;

namespace {

// A pipe holding `bytes` with its writing end closed, opened again by its /proc name, as a
// shell's `<(...)` hands a file to qwi.
struct TFilledPipe {
    int ReadEnd = -1;
    // The bytes must fit in the pipe's buffer: nobody reads until the constructor is done, so a
    // larger content would block in write. The largest case has 5000 bytes.
    explicit TFilledPipe(const std::string& bytes) {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
        ReadEnd = ends[0];
        size_t done = 0;
        // write may take only part of the bytes, so the loop goes on from where it stopped.
        while (done < bytes.size()) {
            const ssize_t put = ::write(ends[1], bytes.data() + done, bytes.size() - done);
            if (put <= 0) throw std::runtime_error("pipe write failed");
            done += static_cast<size_t>(put);
        }
        ::close(ends[1]);
    }
    ~TFilledPipe() { ::close(ReadEnd); }
    // The name is valid only in this process and while ReadEnd is open, so the object must outlive
    // the read.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(ReadEnd); }
};

TEST(ReadWholeFile, ReadsFilesAndPipesToTheirEnd) {
    struct Case {
        const char* Name;
        std::string Bytes;
        uint64_t MaxSize;
        bool TooLarge;
    };
    // The limit is inclusive: 100 bytes pass with a limit of 100, and 101 do not.
    const Case cases[] = {
        {"empty", "", 100, false},
        {"short text", "Title: T\n\nbody\n", 100, false},
        {"exactly the most", std::string(100, 'x'), 100, false},
        {"one byte over", std::string(101, 'x'), 100, true},
        {"several kilobytes", std::string(5000, 'y'), 60000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir / "file", c.Bytes);
        TFilledPipe pipe(c.Bytes);
        for (const std::string& path : {dir / "file", pipe.Path()}) {
            SCOPED_TRACE(path);
            // Both ways out are checked, so a missing exception fails the test just as an
            // unexpected one does.
            try {
                const std::vector<uint8_t> bytes = ReadWholeFile(path, c.MaxSize);
                EXPECT_FALSE(c.TooLarge);
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.Bytes);
            } catch (const TQwiError& error) {
                EXPECT_TRUE(c.TooLarge) << error.what();
                EXPECT_NE(std::string(error.what()).find(path + ": too large"), std::string::npos)
                    << error.what();
            }
        }
    }
}

} // namespace

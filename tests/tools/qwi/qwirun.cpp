/*
 * Starts qwi as a child process with its output captured, and makes or edits the index files that
 * the tests feed to it. RunQwi redirects the child's stdout and stderr into a temporary directory,
 * waits for it to end and reads both files back. TableOf and PutTable work as a pair: a test takes
 * the readable table out, changes it and puts it back scrambled.
 */
#include "qwirun.h"

#include "core/catalogue/indexfile.h"
#include "core/catalogue/scramble.h"
#include "support/files.h"
#include "support/programargs.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;

TRunResult RunQwi(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                  TStdout stdoutTo) {
    TTempDir capture;
    const std::string outPath = capture / "stdout", errPath = capture / "stderr";
    TProgramArgs argv(QWI_PATH, args);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = stdoutTo == TStdout::Full
                            ? ::open("/dev/full", O_WRONLY)
                            : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child leaves through _exit, which skips the destructors and stdio flushing that
        // belong to the parent's copy of the process. Status 126 means the setup failed, 127 that
        // Exec came back.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::close(out);
        ::close(err);
        // Closing waits until both files are open; with descriptor 1 free earlier, an open could
        // have taken it.
        if (stdoutTo == TStdout::Closed) ::close(1);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        argv.Exec();
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    TRunResult result;
    // A child ended by a signal gives -1, which no real exit status (0 to 255) can equal.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadFileBytes(outPath);
    result.Err = ReadFileBytes(errPath);
    return result;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

TArticleSource SampleArticle(const std::string& title, bool scramble, bool pack, bool extended) {
    TArticleSource article = Article(
        title, "Hardware", "Ada Byte",
        "First line of " + title + "\r\n" + std::string(70, '-') + "\r\nCaf\x82 end\r\n", 5);
    article.Date = "01/26";
    article.Keywords = "sample test";
    article.Scramble = scramble;
    article.Pack = pack;
    article.Extended = extended;
    return article;
}

std::vector<uint8_t> TableOf(const std::vector<uint8_t>& file) {
    // The count is stored low byte first: 0x02 0x01 means 258 records. A file shorter than two
    // bytes makes at() throw.
    const size_t count = static_cast<size_t>(file.at(0) | (file.at(1) << 8));
    std::vector<uint8_t> table(file.begin() + 2,
                               file.begin() + 2 + static_cast<ptrdiff_t>(IndexEntrySize * count));
    Descramble(table.data(), table.size());
    return table;
}

void PutTable(std::vector<uint8_t>& file, std::vector<uint8_t> table) {
    // The same Descramble call serves to scramble again, so this relies on it being its own
    // inverse. The table is taken by value, which leaves the caller's copy readable; it must keep
    // the size TableOf returned, or it would overwrite the bodies after it.
    Descramble(table.data(), table.size());
    std::copy(table.begin(), table.end(), file.begin() + 2);
}

// qwi: the companion tool for publishers and archivists of the magazine's index files.
#include "build_settings.h"
#include "cli.h"
#include "core/common/pendingfile.h"
#include "subcommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi <command> [arguments]\n"
    "       qwi -h | --help | -V | --version\n"
    "\n"
    "Reads and writes the magazine's article index files (*.QWI).\n"
    "\n"
    "commands:\n"
    "  catalogue [DIR...]       the catalogue the reader builds from DIR, one article a line\n"
    "  cat FILE N [--raw]       the text of record N of FILE\n"
    "  list FILE...             a table of each file's records\n"
    "  verify FILE...           check every record; exit 0 only when all is clean\n"
    "  pack -o OUT FILE...      build an index file from article text files\n"
    "  unpack FILE -d DIR       write every record of FILE as an article text file\n"
    "  stats DIR... [REPORT]    the reader's statistics reports for the magazines in DIR...\n"
    "  search DIR PHRASE        the articles of DIR that hold PHRASE, as the reader finds them\n"
    "  search -e PHRASE DIR...  the same over several magazines at once\n"
    "  export -o OUTDIR DIR...  the magazines as a static web site or as text files\n"
    "\n"
    "options:\n"
    "  -h, --help               this text\n"
    "  -V, --version            the version\n"
    "\n"
    "catalogue, search, stats, list and verify take --json for JSON Lines; catalogue, search\n"
    "and stats take --all-records for every record past the reader's limits.\n"
    "Text outside the files is UTF-8; inside it is the PC character set (code page 437).\n"
    "Run qwi help <command> or qwi <command> --help for the details of a command.\n";

struct TCommand {
    const char* Name;
    int (*Run)(const TArguments&);
    int Failure = ExitFailure; // the status of a failure the command does not report itself
};

constexpr TCommand Commands[] = {
    {"catalogue", RunCatalogue}, {"cat", RunCat},
    {"list", RunList},           {"verify", RunVerify},
    {"pack", RunPack},           {"unpack", RunUnpack},
    {"stats", RunStats},         {"search", RunSearch, SearchFailure},
    {"export", RunExport},
};

// A standard stream that qwi was started without is held by /dev/null, opened the wrong way
// round, so that no file qwi writes becomes it: writes to it still fail as to a closed one.
void HoldClosedStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) ::close(held); // fd was taken meanwhile; nothing to hold
    }
}

// A search over an archive keeps the data files of many magazines open for its threads, as
// many as a quarter of the handles the process may have: the soft limit of open files is
// raised towards the hard one (qwi waits on no descriptor with select, so a high one is fine).
void RaiseOpenFileLimit() {
    constexpr rlim_t Enough = 65536;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= Enough) return;
    const rlim_t wanted = std::min(limit.rlim_max, Enough);
    if (limit.rlim_cur >= wanted) return;
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Whether everything written to stdout has gone out; errno says why not.
bool OutputWritten() {
    errno = 0;
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

} // namespace

int Main(int argc, char** argv) {
    HoldClosedStreams();
    RaiseOpenFileLimit();
    // A signal that ends qwi while it writes a file takes the unfinished temporary file along.
    InstallPendingFileCleanup();
    if (argc < 2) {
        std::fputs(Help, stderr);
        return ExitUsage;
    }
    std::string name = argv[1];
    TArguments arguments(argv + 2, argv + argc);
    // "qwi help CMD" is "qwi CMD --help".
    if (name == "help" && arguments.size() == 1) {
        name = arguments.front();
        arguments = {"--help"};
    } else if (name == "help" && arguments.size() > 1) {
        Complain("qwi: help takes one command (see qwi --help)");
        return ExitUsage;
    }
    const bool help = name == "--help" || name == "-h" || name == "help";
    if (help || name == "--version" || name == "-V") {
        Print(help ? Help : std::string("qwi ") + ProgramVersion + "\n" + LicenceLine + "\n");
        if (OutputWritten()) return 0;
        Complain("qwi: " + CannotWriteOutputText());
        return ExitFailure;
    }

    const TCommand* command = nullptr;
    for (const TCommand& known : Commands)
        if (name == known.Name) command = &known;
    if (command == nullptr) {
        Complain("qwi: unknown command '" + name + "' (see qwi --help)");
        return ExitUsage;
    }
    int status;
    try {
        status = command->Run(arguments);
    } catch (const std::bad_alloc&) {
        Complain(name, "out of memory");
        return command->Failure;
    } catch (const std::exception& error) {
        Complain(name, error.what());
        return command->Failure;
    }
    if (!OutputWritten()) {
        Complain(name, CannotWriteOutputText());
        return status == 0 ? command->Failure : status;
    }
    return status;
}

} // namespace qwi

int main(int argc, char** argv) {
    return qwi::Main(argc, argv);
}

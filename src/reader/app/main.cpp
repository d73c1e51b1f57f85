// The reader's entry point: read the command line, load the catalogue on the plain console,
// then run the application on the terminal until the user quits.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "build_settings.h"
#include "core/archive/disks.h"
#include "core/catalogue/loader.h"
#include "core/common/pendingfile.h"
#include "core/common/runerror.h"
#include "framework/terminfo/terminalguard.h"
#include "framework/terminfo/terminfobackend.h"
#include "reader/app/commandline.h"
#include "reader/app/commands.h"
#include "reader/app/options.h"
#include "reader/app/readerapp.h"
#include "reader/app/startup.h"
#include "reader/archive/archive.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

int ReportLoadError(const TRunError& error) {
    std::fprintf(stderr, "%s\n", RunErrorLine(error).c_str());
    return error.Code;
}

// The running phase's report: through the application's exit when it exists (terminal
// restored first), else straight from the backend.
[[noreturn]] void ShowRunningError(TProgram* app, TBackend& backend, const TRunError& error) {
    if (app != nullptr) app->ExitWithLine(RunErrorLine(error), error.Code);
    backend.Suspend();
    std::_Exit(ReportLoadError(error));
}

// Writes an answer to stdout; a full disk or a closed stdout is said on stderr, since the
// answer asked for is lost.
int PrintAnswer(const std::string& text) {
    errno = 0;
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "magview: cannot write the output (%s)\n",
                 std::strerror(errno != 0 ? errno : EIO));
    return 1;
}

// Everything the command line asks for that ends before the terminal is touched; -1 to
// go on and run the reader (in the directory asked for).
int ActOnCommandLine(const TCommandLine& line) {
    switch (line.Action) {
    case TStartAction::ShowHelp:
        return PrintAnswer(UsageText());
    case TStartAction::ShowVersion:
        return PrintAnswer(VersionText());
    case TStartAction::UsageError:
        std::fprintf(stderr, "magview: %s\n%s", line.Problem.c_str(), UsageText().c_str());
        return 2;
    case TStartAction::Run:
        break;
    }
    if (!line.Dir.empty() && chdir(line.Dir.c_str()) != 0) {
        std::fprintf(stderr, "%s\n", CannotOpenText(line.Dir, errno).c_str());
        return 2;
    }
    return -1;
}

// The running phase over the catalogue (and the archive, if any): the terminal is taken, the
// application built, start run on it, then its event loop until the user quits.
int RunReader(const TTerminfoOptions& options, TCatalogue& catalogue, TArchive* archive,
              const std::function<void(TReaderApp&)>& start) {
    // A signal that ends the reader while it extracts takes the unfinished file along.
    SetSignalCleanup(RemovePendingFile);
    std::unique_ptr<TTerminfoBackend> backend;
    try {
        backend = std::make_unique<TTerminfoBackend>(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "magview: %s\n", error.what());
        return 1;
    }

    std::unique_ptr<TReaderApp> app;
    try {
        app = std::make_unique<TReaderApp>(backend.get(), catalogue, archive);
        start(*app);
        app->Run();
    } catch (const TRunError& error) {
        ShowRunningError(app.get(), *backend, error);
    } catch (const std::bad_alloc&) {
        ShowRunningError(app.get(), *backend, TRunError(reHeapExhausted, ""));
    }
    app.reset();
    backend.reset();
    return 0;
}

// Archive mode: no disk is open at first; the Magazines list is the first thing shown.
int RunArchive(const TTerminfoOptions& options, std::vector<TDisk> disks) {
    TCatalogue catalogue;
    TArchive archive(std::move(disks), catalogue);
    return RunReader(options, catalogue, &archive, [&archive](TReaderApp& app) {
        archive.AfterOpen = [&app](const TLoadReport& report) { AfterStartup(app, report); };
        RetrieveOptionsAtStartup(app, ".");
        TEvent list;
        list.What = evCommand;
        list.Message.Command = cmMagazines;
        app.PutEvent(list);
    });
}

// A directory without index files whose subdirectories hold them is an archive of disks.
bool HasDisks(const std::vector<TDisk>& disks) {
    for (const TDisk& disk : disks)
        if (disk.Problem.empty()) return true;
    return false;
}

} // namespace

int Main(int argc, char** argv) {
    const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const int ended = ActOnCommandLine(line);
    if (ended >= 0) return ended;
    TTerminfoOptions options;
    options.TerminalColours = line.TerminalColours;
    if (line.Dirs.size() > 1) return RunArchive(options, DisksNamed(line.Dirs, CurrentDirectory()));

    // Every index file is opened and checked before the terminal is touched, so that a bad
    // magazine is reported on the plain console; their records are filed after the first frame.
    TCatalogue catalogue;
    TCatalogueLoader loader(catalogue);
    std::vector<TCheckedIndexFile> indexFiles;
    try {
        indexFiles = loader.CheckIndexFiles(".");
    } catch (const TRunError& error) {
        return ReportLoadError(error);
    } catch (const std::bad_alloc&) {
        return ReportLoadError(TRunError(reHeapExhausted, ""));
    }
    if (indexFiles.empty()) {
        std::vector<TDisk> disks;
        try {
            if (IndexFileNames(".").empty()) disks = DisksUnder(".");
        } catch (const TRunError&) {
            // Not readable as a magazine either: the start goes on as before.
        }
        if (HasDisks(disks)) return RunArchive(options, std::move(disks));
    }

    return RunReader(options, catalogue, nullptr, [&](TReaderApp& app) {
        AfterStartup(app, [&] {
            loader.FileCheckedIndexFiles(indexFiles);
            loader.SortDepartments();
            return loader.Report;
        });
    });
}

} // namespace reader

int main(int argc, char** argv) {
    return reader::Main(argc, argv);
}

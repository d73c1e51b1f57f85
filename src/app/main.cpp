// The reader's entry point: load the catalogue on the plain console, then run the
// application on the terminal until the user quits.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "app/readerapp.h"
#include "app/startup.h"
#include "catalogue/loader.h"
#include "common/runerror.h"
#include "framework/terminal/cursesbackend.h"

namespace {

int ReportLoadError(const TRunError& error) {
    std::fprintf(stderr, "%s\n", RunErrorLine(error).c_str());
    return error.Code;
}

// The running phase's report: through the application when it exists (terminal restored
// first), else straight from the backend.
[[noreturn]] void ShowRunningError(TBackend& backend, const TRunError& error) {
    if (TProgram::Application != nullptr) TProgram::Application->ShowRunError(error);
    backend.Suspend();
    std::_Exit(ReportLoadError(error));
}

} // namespace

int main() {
    PrepareStartup();
    TLoadReport report;
    try {
        report = LoadCatalogue(".");
    } catch (const TRunError& error) {
        return ReportLoadError(error);
    } catch (const std::bad_alloc&) {
        return ReportLoadError(TRunError(203, ""));
    }

    std::unique_ptr<TCursesBackend> backend;
    try {
        backend = std::make_unique<TCursesBackend>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "magview: %s\n", error.what());
        return 1;
    }
    TProgram::SetBackend(backend.get());

    try {
        ConstructReaderApp();
        AfterStartup(report);
        ReaderApp().Run();
    } catch (const TRunError& error) {
        ShowRunningError(*backend, error);
    } catch (const std::bad_alloc&) {
        ShowRunningError(*backend, TRunError(203, ""));
    }
    DestroyReaderApp();
    backend.reset();
    return 0;
}

// The reader's entry point: load the catalogue on the plain console, then run the
// application on the terminal until the user quits.
#include <cstdio>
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
        ReaderApp().ShowRunError(error);
    } catch (const std::bad_alloc&) {
        ReaderApp().ShowRunError(TRunError(203, ""));
    }
    DestroyReaderApp();
    backend.reset();
    return 0;
}

/*
 * Loads a catalogue for a subcommand and turns the outcome into an exit status with messages on
 * stderr. A TRunError stops the load, and its file name and system error decide between the two
 * failure statuses. Records skipped because of the catalogue's limits are only noted, and the
 * status stays 0.
 */
#include "catalogueload.h"

#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"
#include "core/common/runerror.h"

#include <cstring>

namespace qwi {
using namespace core;

namespace {

// Adds the command prefix itself, so it calls the Complain that takes a whole line.
void NoteSkipped(std::string_view command, int count, const std::string& reason) {
    if (count <= 0) return;
    Complain("qwi " + std::string(command) + ": " + std::to_string(count) +
             (count == 1 ? " record" : " records") + " skipped: " + reason);
}

} // namespace

int LoadCatalogueFor(std::string_view command, const std::string& directory,
                     TCatalogue& catalogue) {
    TLoadReport report;
    try {
        // If LoadCatalogue throws, the assignment does not happen and the caller's catalogue stays
        // as it was.
        catalogue = LoadCatalogue(directory, report);
    } catch (const TRunError& error) {
        // A directory that cannot be read is a mistake of the command line, as for the reader.
        if (error.FileName == directory && error.OsError != 0) {
            Complain(command, "cannot open " + directory + ": " + std::strerror(error.OsError));
            return ExitUsage;
        }
        Complain(command,
                 (error.FileName.empty() ? "" : error.FileName + ": ") + RunErrorReason(error));
        return ExitFailure;
    }
    NoteSkipped(command, report.SkippedForDepartments,
                "the catalogue holds at most " + std::to_string(MaxDepartments) + " departments");
    NoteSkipped(command, report.SkippedForArticles,
                "a department holds at most " + std::to_string(MaxArticles) + " articles");
    return 0;
}

} // namespace qwi

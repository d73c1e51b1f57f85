/*
 * Loads magazine directories for the subcommands and turns what goes wrong into messages on stderr
 * and an exit status. Both public functions end in the same wrapper, which runs the load and
 * catches TRunError; other exceptions pass through to the caller. Records left out by the
 * catalogue's limits are noted only after a load has succeeded, and they do not change the status.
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

void NoteSkipped(std::string_view command, const std::string& where, int count,
                 const std::string& reason) {
    // Zero is silent, so callers can pass each counter of the report without testing it first.
    if (count <= 0) return;
    Complain("qwi " + std::string(command) + ": " + where + std::to_string(count) +
             (count == 1 ? " record" : " records") + " skipped: " + reason);
}

// Runs load(); a failure that stops the reader is said on stderr and gives its status.
template <class TLoad>
int ReportingLoadFailure(std::string_view command, const std::string& directory, TLoad&& load) {
    try {
        load();
    } catch (const TRunError& error) {
        // A directory that cannot be read is a mistake of the command line, as for the reader.
        if (error.FileName == directory && error.OsError != 0) {
            Complain(command, "cannot open " + directory + ": " + std::strerror(error.OsError));
            return ExitUsage;
        }
        // Also reached when the error names the directory itself but carries no system error
        // number. An error without a file name gives the bare reason, with no empty prefix before
        // it.
        Complain(command,
                 (error.FileName.empty() ? "" : error.FileName + ": ") + RunErrorReason(error));
        return ExitFailure;
    }
    return 0;
}

// LoadCatalogueFor; `where` starts the note of records left out.
int LoadCatalogueNoting(std::string_view command, const std::string& directory,
                        TCatalogue& catalogue, const std::string& where) {
    TLoadReport report;
    // The assignment happens only once LoadCatalogue has returned, so after a failure the caller's
    // catalogue still holds what it held before.
    if (const int status = ReportingLoadFailure(
            command, directory, [&] { catalogue = LoadCatalogue(directory, report); });
        status != 0)
        return status;
    NoteSkipped(command, where, report.SkippedForDepartments,
                "the catalogue holds at most " + std::to_string(MaxDepartments) + " departments");
    NoteSkipped(command, where, report.SkippedForArticles,
                "a department holds at most " + std::to_string(MaxArticles) + " articles");
    return 0;
}

} // namespace

int LoadCatalogueFor(std::string_view command, const std::string& directory,
                     TCatalogue& catalogue) {
    return LoadCatalogueNoting(command, directory, catalogue, "");
}

TLoadedMagazines LoadMagazines(std::string_view command,
                               const std::vector<std::string>& directories, bool allRecords) {
    TLoadedMagazines loaded;
    for (const std::string& directory : directories) {
        TLoadedMagazine magazine{directory, {}};
        int status = 0;
        if (allRecords) {
            status = ReportingLoadFailure(command, directory,
                                          [&] { magazine.Parts = LoadAllRecords(directory); });
        } else {
            TCatalogue catalogue;
            status = LoadCatalogueNoting(command, directory, catalogue,
                                         directories.size() > 1 ? directory + ": " : "");
            if (status == 0) magazine.Parts.push_back(WholePart(std::move(catalogue)));
        }
        if (status != 0) {
            // ExitUsage sticks once set: failures 1, 2, 1 in that order leave 2, while a later 2
            // replaces an earlier 1.
            if (loaded.Status != ExitUsage) loaded.Status = status;
            continue;
        }
        loaded.Magazines.push_back(std::move(magazine));
    }
    return loaded;
}

} // namespace qwi

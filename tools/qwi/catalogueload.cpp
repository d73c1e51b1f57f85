#include "catalogueload.h"

#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"
#include "core/common/runerror.h"

namespace qwi {
using namespace core;

namespace {

void NoteSkipped(std::string_view command, int count, const std::string& reason) {
    if (count <= 0) return;
    Complain("qwi " + std::string(command) + ": " + std::to_string(count) +
             (count == 1 ? " record" : " records") + " skipped: " + reason);
}

} // namespace

int LoadCatalogueFor(std::string_view command, const std::string& directory) {
    TLoadReport report;
    try {
        report = LoadCatalogue(directory);
    } catch (const TRunError& error) {
        Complain(RunErrorLine(error));
        return error.Code;
    }
    NoteSkipped(command, report.SkippedForDepartments,
                "the catalogue holds at most " + std::to_string(MaxDepartments) + " departments");
    NoteSkipped(command, report.SkippedForArticles,
                "a department holds at most " + std::to_string(MaxArticles) + " articles");
    return 0;
}

} // namespace qwi

// qwi stats DIR... [REPORT]: the reader's statistics reports as TAB-separated lines.
#include "catalogueload.h"
#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/stats/statcount.h"
#include "cp437.h"
#include "jsonlines.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace qwi {
using namespace core;

namespace {

// Turns the operands into a list of directories and at most one report, loads the directories, and
// prints counts over all of them together. Each loaded catalogue is passed by pointer with a name
// prefix to the counting code, which returns rows or totals that are formatted as TAB-separated
// text or JSON Lines. A table of reports drives both the choice of one report and the printing of
// all four. Usage errors are returned before anything is loaded, while a partly failed load still
// prints its counts and passes on the load status.
constexpr char Help[] =
    "usage: qwi stats [--all-records] [--json] DIR... [departments|issues|authors|misc]\n"
    "\n"
    "Loads the index files of each DIR as the reader does and prints its statistics reports,\n"
    "counted by the reader's own code:\n"
    "  departments, issues, authors: one line per row in the reader's order (largest byte\n"
    "    sum first), with TAB-separated fields: label, articles, bytes\n"
    "  misc: the lines Departments, Articles and Bytes, each with its total\n"
    "Without a report name prints all four, each headed by its title and followed by an\n"
    "empty line. Control bytes print as their PC glyphs, so every line is one row.\n"
    "Several DIRs are counted as one archive: departments and authors merged by name\n"
    "(departments with letter case ignored, as the reader merges them), issue files named\n"
    "DIR/FILE, Misc the totals. A last operand that names a report is the report (give a\n"
    "directory of that name as ./NAME), and so is a second one that is no directory.\n"
    "  --all-records  every record of every index file, past the reader's 25 departments and\n"
    "                 64 articles a department (see qwi catalogue)\n"
    "  --json         JSON Lines instead: one object per row and one of the totals (qwi(1))\n"
    "A DIR that cannot be loaded is named on stderr and the others are counted.\n"
    "Exits 1 when an index file cannot be loaded, 2 when a DIR cannot be read.\n";

using TCatalogues = std::vector<TCountedCatalogue>;

// One row of the report table. Count and LabelText are either both set, for a report made of rows,
// or both null, for the totals, which ReportLines formats itself.
struct TReport {
    const char* Name;
    const char* Title;
    TStatRowList (*Count)(std::span<const TCountedCatalogue>);
    // Prints a row's label: FieldText for the magazine's names, VisibleName for files.
    std::string (*LabelText)(std::string_view);
};

// The order here is the order of printing when no report is named. Name is matched against the
// operand and also goes into the JSON output, while Title is used only as a text heading.
constexpr TReport Reports[] = {
    {"departments", DeptStatsTitle, CountDepartments, FieldText},
    {"issues", IssueStatsTitle, CountIssues, VisibleName},
    {"authors", AuthorStatsTitle, CountAuthors, FieldText},
    {"misc", MiscStatsTitle, nullptr, nullptr},
};

std::string ReportLines(const TReport& report, const TCatalogues& catalogues, bool json) {
    std::string out;
    // This test has to stay ahead of the row code below, which calls both function pointers
    // without checking them.
    if (report.Count == nullptr) {
        const TMiscTotals totals = CountMisc(catalogues);
        if (json)
            return JsonLine({{"type", "misc"},
                             {"report", report.Name},
                             {"departments", totals.Departments},
                             {"articles", totals.Articles},
                             {"bytes", totals.Bytes}});
        return "Departments\t" + std::to_string(totals.Departments) + "\nArticles\t" +
               std::to_string(totals.Articles) + "\nBytes\t" + SumText(totals.Bytes) + '\n';
    }
    const TStatRowList rows = report.Count(catalogues);
    // Rows keep the order the count function gave them; nothing is sorted here. No rows give an
    // empty string, so a text report is then just its title and the empty line.
    for (const TStatRow& row : rows.All()) {
        if (json) {
            out += JsonLine({{"type", "row"},
                             {"report", report.Name},
                             {"label", report.LabelText(row.Label)},
                             {"articles", row.Count},
                             {"bytes", row.Bytes}});
        } else {
            out += report.LabelText(row.Label) + '\t' + std::to_string(row.Count) + '\t' +
                   SumText(row.Bytes) + '\n';
        }
    }
    return out;
}

} // namespace

int RunStats(const TArguments& arguments) {
    if (WantsHelp(arguments)) return PrintHelp(Help);
    bool allRecords = false, json = false;
    std::optional<TArguments> operands =
        OperandsAndFlags("stats", arguments, {{"--all-records", &allRecords}, {"--json", &json}});
    if (!operands) return ExitUsage;
    TArguments& args = *operands;
    if (args.empty()) return UsageError("stats", "needs a directory");

    // The match is exact, so "Issues" is not a report. The pointer returned refers to the static
    // table and stays valid after the call.
    const auto reportNamed = [](const std::string& name) -> const TReport* {
        for (const TReport& report : Reports)
            if (name == report.Name) return &report;
        return nullptr;
    };
    // The error_code overload makes a missing or unreadable path count as no directory instead of
    // throwing.
    const auto isDirectory = [](const std::string& name) {
        std::error_code error;
        return std::filesystem::is_directory(name, error);
    };
    const TReport* chosen = nullptr;
    // A lone operand is never taken as the report: "qwi stats issues" leaves chosen null, and the
    // loop further down accepts "issues" only if it is a directory.
    if (args.size() >= 2) {
        chosen = reportNamed(args.back());
        // A second word that is no directory is meant as a report, as it always was.
        if (chosen == nullptr && args.size() == 2 && !isDirectory(args[1]))
            return UsageError("stats", "unknown report '" + args[1] +
                                           "' (departments, issues, authors or misc)");
        // From here on args holds directories only, which the checks, the loading and the prefix
        // choice below rely on.
        if (chosen != nullptr) args.pop_back();
    }
    // Catches a report name left among the directories. In "A issues authors", authors is taken as
    // the report and issues is refused here unless a directory has that name.
    for (const std::string& directory : args)
        if (reportNamed(directory) != nullptr && !isDirectory(directory))
            return UsageError("stats", "takes at most one report, after the directories");
    for (const std::string& directory : args)
        if (const int status = CheckDirectoryName("stats", directory); status != 0) return status;

    // Must outlive catalogues, whose elements point into it, and must not be changed once they are
    // collected.
    const TLoadedMagazines loaded = LoadMagazines("stats", args, allRecords);
    // Nothing to count: a failure of every DIR prints no empty reports.
    if (loaded.Magazines.empty() && loaded.Status != 0) return loaded.Status;
    // The prefix depends on how many directories were given, not on how many loaded. "A issues"
    // leaves one operand and no prefix; "A B issues" leaves two, so files of A keep their prefix
    // even when B failed to load.
    TCatalogues catalogues;
    for (const TLoadedMagazine& magazine : loaded.Magazines)
        for (const TCataloguePart& part : magazine.Parts)
            catalogues.push_back(
                {&part.Catalogue, args.size() > 1 ? ArchiveIssuePrefix(magazine.Directory) : ""});

    std::string out;
    if (chosen != nullptr) {
        out = ReportLines(*chosen, catalogues, json);
    } else {
        // Text reports get a title and a closing empty line, but JSON rows get neither, as each
        // object names its own report. A single chosen report is printed without a title in both
        // forms.
        for (const TReport& report : Reports) {
            if (json) {
                out += ReportLines(report, catalogues, true);
            } else {
                out += std::string(report.Title) + '\n' + ReportLines(report, catalogues, false) +
                       '\n';
            }
        }
    }
    Print(out);
    // Nonzero here when some directories failed and others were counted, so a caller can tell that
    // the printed figures are incomplete.
    return loaded.Status;
}

} // namespace qwi

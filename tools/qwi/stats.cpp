// qwi stats DIR [REPORT]: the reader's statistics reports as TAB-separated lines.
#include "catalogueload.h"
#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/stats/statcount.h"
#include "cp437.h"

#include <string>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi stats DIR [departments|issues|authors|misc]\n"
    "\n"
    "Loads the index files of DIR as the reader does and prints its statistics reports,\n"
    "counted by the reader's own code:\n"
    "  departments, issues, authors: one line per row in the reader's order (largest byte\n"
    "    sum first), with TAB-separated fields: label, articles, bytes\n"
    "  misc: the lines Departments, Articles and Bytes, each with its total\n"
    "Without a report name prints all four, each headed by its title and followed by an\n"
    "empty line. Control bytes print as their PC glyphs, so every line is one row.\n"
    "Exits 1 when an index file cannot be loaded, 2 when DIR cannot be read.\n";

// labelText prints a row's label: FieldText for the magazine's names, VisibleName for files.
std::string RowLines(const TStatRowList& rows, std::string (*labelText)(std::string_view)) {
    std::string out;
    for (const TStatRow& row : rows.All())
        out += labelText(row.Label) + '\t' + std::to_string(row.Count) + '\t' + SumText(row.Bytes) +
               '\n';
    return out;
}

std::string MiscLines(const TCatalogue& catalogue) {
    const TMiscTotals totals = CountMisc(catalogue);
    return "Departments\t" + std::to_string(totals.Departments) + "\nArticles\t" +
           std::to_string(totals.Articles) + "\nBytes\t" + SumText(totals.Bytes) + '\n';
}

struct TReport {
    const char* Name;
    const char* Title;
    std::string (*Lines)(const TCatalogue&);
};

constexpr TReport Reports[] = {
    {"departments", DeptStatsTitle,
     [](const TCatalogue& c) { return RowLines(CountDepartments(c), FieldText); }},
    {"issues", IssueStatsTitle,
     [](const TCatalogue& c) { return RowLines(CountIssues(c), VisibleName); }},
    {"authors", AuthorStatsTitle,
     [](const TCatalogue& c) { return RowLines(CountAuthors(c), FieldText); }},
    {"misc", MiscStatsTitle, MiscLines},
};

} // namespace

int RunStats(const TArguments& arguments) {
    if (WantsHelp(arguments)) return PrintHelp(Help);
    const std::optional<TArguments> operands = OperandsOnly("stats", arguments);
    if (!operands) return ExitUsage;
    const TArguments& args = *operands;
    if (args.empty()) return UsageError("stats", "needs a directory");
    if (args.size() > 2) return UsageError("stats", "takes a directory and at most one report");

    const TReport* chosen = nullptr;
    if (args.size() == 2) {
        for (const TReport& report : Reports)
            if (args[1] == report.Name) chosen = &report;
        if (chosen == nullptr)
            return UsageError("stats", "unknown report '" + args[1] +
                                           "' (departments, issues, authors or misc)");
    }

    if (const int status = CheckDirectoryName("stats", args[0]); status != 0) return status;
    TCatalogue catalogue;
    if (const int status = LoadCatalogueFor("stats", args[0], catalogue); status != 0)
        return status;

    std::string out;
    if (chosen != nullptr) {
        out = chosen->Lines(catalogue);
    } else {
        for (const TReport& report : Reports)
            out += std::string(report.Title) + '\n' + report.Lines(catalogue) + '\n';
    }
    Print(out);
    return 0;
}

} // namespace qwi

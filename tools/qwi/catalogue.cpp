// qwi catalogue [DIR...]: the catalogue exactly as the reader loads it, one article a line.
#include "core/catalogue/catalogue.h"
#include "catalogueload.h"
#include "cli.h"
#include "cp437.h"
#include "jsonlines.h"

#include <string>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi catalogue [--all-records] [--header] [--json] [DIR...]\n"
    "\n"
    "Loads the index files of each DIR (default: the current directory) as the reader does\n"
    "and prints every article in catalogue order, one line each, with TAB-separated fields:\n"
    "  department number, article number, department, title, author, date,\n"
    "  stored length in bytes, file name, record number, flags\n"
    "With more than one DIR each line starts with its DIR. `qwi cat DIR/FILE RECORD` shows an\n"
    "article. Flags are three characters: S scrambled, P packed, C checksum tested ('-' when\n"
    "not). Control bytes print as their PC glyphs, so every line is one article.\n"
    "  --all-records  every record of every index file, past the reader's 25 departments and\n"
    "                 64 articles a department, ordered by the reader's rules as if it had no\n"
    "                 limits; the reader itself shows only the catalogue printed without it\n"
    "  --header       a first line naming the fields\n"
    "  --json         JSON Lines instead: one object per article (see qwi(1))\n"
    "A DIR that cannot be loaded is named on stderr and the others are still printed.\n"
    "Exits 1 when an index file cannot be loaded, 2 when a DIR cannot be read.\n";

// Each flag keeps its place, with a dash when it is off, so the text is always three characters: a
// scrambled, unpacked body with a checksum gives "S-C".
std::string FlagsText(const TBodyRef& body) {
    return {body.Scrambled ? 'S' : '-', body.Packed ? 'P' : '-', body.HasChecksum ? 'C' : '-'};
}

} // namespace

// Loads the directories first, then builds the whole output in one string and prints it once. The
// status from loading is returned at the end, so a directory that failed still lets the others be
// printed.
int RunCatalogue(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    bool allRecords = false, header = false, json = false;
    std::optional<TArguments> operands = OperandsAndFlags(
        "catalogue", args,
        {{"--all-records", &allRecords}, {"--header", &header}, {"--json", &json}});
    // No value means the arguments were refused, so nothing is loaded.
    if (!operands) return ExitUsage;
    if (operands->empty()) operands->push_back(".");
    // Names are checked before any loading starts, so one unusable name ends the run without
    // output from the others.
    for (const std::string& directory : *operands)
        if (const int status = CheckDirectoryName("catalogue", directory); status != 0)
            return status;

    const TLoadedMagazines loaded = LoadMagazines("catalogue", *operands, allRecords);
    // Goes by the directories asked for, not by those that loaded. The columns therefore stay the
    // same when one of them fails.
    const bool several = operands->size() > 1;
    std::string out;
    // The header line is left out of JSON output, where each line has to be an object and already
    // names its fields.
    if (header && !json) {
        out = several ? "dir\t" : "";
        out += "department\tarticle\tdepartment_name\ttitle\tauthor\tdate\tlength\tfile\trecord\t"
               "flags\n";
    }
    for (const TLoadedMagazine& magazine : loaded.Magazines) {
        const std::string dir = VisibleName(magazine.Directory);
        ForEachArticle(magazine, [&](const TNumberedArticle& at) {
            const TArticle& article = *at.Entry;
            // JSON objects carry dir even for a single directory, unlike the tab-separated lines,
            // and also the keywords, which those lines lack.
            if (json) {
                out += JsonLine({{"type", "article"},
                                 {"dir", dir},
                                 {"file", VisibleName(article.Body.FileName)},
                                 {"record", article.Record},
                                 {"department", at.Department},
                                 {"department_name", FieldText(*at.DepartmentName)},
                                 {"article", at.Article},
                                 {"title", FieldText(article.Title)},
                                 {"author", FieldText(article.Author)},
                                 {"date", FieldText(article.Date)},
                                 {"length", article.Body.Length},
                                 {"keywords", FieldText(article.Keywords)},
                                 {"flags", FlagsText(article.Body)}});
                // Leaves only the callback for this article; the loop goes on with the next one.
                return;
            }
            if (several) out += dir + '\t';
            // The fields from here on must stay in the order of the header line above and of the
            // help text, since scripts pick them by position.
            out += std::to_string(at.Department) + '\t' + std::to_string(at.Article) + '\t';
            out += FieldText(*at.DepartmentName) + '\t';
            out += FieldText(article.Title) + '\t';
            out += FieldText(article.Author) + '\t';
            out += FieldText(article.Date) + '\t';
            out += std::to_string(article.Body.Length) + '\t';
            // File names go through VisibleName and the text fields through FieldText, so that a
            // control byte in either cannot split a line or add a column.
            out += VisibleName(article.Body.FileName) + '\t';
            out += std::to_string(article.Record) + '\t';
            out += FlagsText(article.Body) + '\n';
        });
    }
    Print(out);
    // Zero only if loading reported no trouble, even though the output has been printed by now.
    return loaded.Status;
}

} // namespace qwi

// qwi catalogue [DIR]: the catalogue exactly as the reader loads it, one article a line.
#include "core/catalogue/catalogue.h"
#include "catalogueload.h"
#include "cli.h"
#include "cp437.h"

#include <string>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi catalogue [DIR]\n"
    "\n"
    "Loads the index files of DIR (default: the current directory) as the reader does and\n"
    "prints every article in catalogue order, one line each, with TAB-separated fields:\n"
    "  department number, article number, department, title, author, date,\n"
    "  stored length in bytes, file name, flags\n"
    "Flags are three characters: S scrambled, P packed, C checksum tested ('-' when not).\n"
    "Control bytes print as their PC glyphs, so every line is one article.\n"
    "Exits 1 when an index file cannot be loaded, 2 when DIR cannot be read.\n";

} // namespace

int RunCatalogue(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    const std::optional<TArguments> operands = OperandsOnly("catalogue", args);
    if (!operands) return ExitUsage;
    if (operands->size() > 1) return UsageError("catalogue", "takes at most one directory");
    const std::string directory = operands->empty() ? "." : operands->front();
    if (const int status = CheckDirectoryName("catalogue", directory); status != 0) return status;

    TCatalogue catalogue;
    if (const int status = LoadCatalogueFor("catalogue", directory, catalogue); status != 0)
        return status;

    std::string out;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a) {
            const TArticle& article = department.Article(a);
            out += std::to_string(d) + '\t' + std::to_string(a) + '\t';
            out += FieldText(department.Name) + '\t';
            out += FieldText(article.Title) + '\t';
            out += FieldText(article.Author) + '\t';
            out += FieldText(article.Date) + '\t';
            out += std::to_string(article.Body.Length) + '\t';
            out += VisibleName(article.Body.FileName) + '\t';
            out += article.Body.Scrambled ? 'S' : '-';
            out += article.Body.Packed ? 'P' : '-';
            out += article.Body.HasChecksum ? 'C' : '-';
            out += '\n';
        }
    }
    Print(out);
    return 0;
}

} // namespace qwi

// qwi search DIR PHRASE: the reader's phrase search from the command line.
#include "catalogueload.h"
#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "cp437.h"

#include <cstdio>
#include <optional>
#include <string>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi search [--in FIELDS] DIR PHRASE\n"
    "\n"
    "Searches the magazine in DIR for PHRASE as the reader's Search does: letter case is\n"
    "ignored (ASCII letters only), every article is tested in catalogue order, and the first\n"
    "field that holds the phrase, in the order author, title, keywords, body, is its one hit.\n"
    "  --in FIELDS   a comma-separated choice of keywords,author,title,body (default all)\n"
    "Prints one line per hit with TAB-separated fields: department number, article number,\n"
    "kind (author, title, keywords or body), title, and for a body hit the line it is in.\n"
    "Control bytes print as their PC glyphs. Articles whose bodies cannot be read are named\n"
    "on stderr. Exit status: 0 when something was found, 1 when nothing was, 2 on an error.\n";

constexpr int ExitNothingFound = 1;

struct TField {
    const char* Name;
    uint16_t Bit;
};
constexpr TField Fields[] = {
    {"keywords", siKeywords}, {"author", siAuthor}, {"title", siTitle}, {"body", siBody}};

std::optional<uint16_t> ParseFields(const std::string& list) {
    uint16_t searchIn = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(',', start);
        const std::string name = list.substr(start, end - start);
        bool known = false;
        for (const TField& field : Fields) {
            if (name == field.Name) {
                searchIn = static_cast<uint16_t>(searchIn | field.Bit);
                known = true;
            }
        }
        if (!known) return std::nullopt;
        if (end == std::string::npos) return searchIn;
        start = end + 1;
    }
}

const char* KindName(THitKind kind) {
    switch (kind) {
    case hkAuthor:
        return "author";
    case hkTitle:
        return "title";
    case hkKeywords:
        return "keywords";
    case hkBody:
        break;
    }
    return "body";
}

int Search(const std::string& directory, const std::string& phrase, uint16_t searchIn) {
    TCatalogue catalogue;
    if (LoadCatalogueFor("search", directory, catalogue) != 0) return SearchFailure;
    const TSearchResult result =
        SearchCatalogue(catalogue, SearchPhrase(phrase), searchIn, directory);
    for (const TUnsearched& u : result.Unsearched)
        Complain("qwi search: article " + std::to_string(u.Department) + "." +
                 std::to_string(u.Article) + " not searched: " + FileNameText(u.Problem));
    std::string out;
    for (const THitRecord& hit : result.Hits) {
        const TArticle& article = catalogue.Department(hit.Department).Article(hit.Article);
        out += std::to_string(hit.Department) + '\t' + std::to_string(hit.Article) + '\t' +
               KindName(hit.Kind) + '\t' + FieldText(article.Title);
        if (hit.Kind == hkBody) out += '\t' + FieldText(hit.Line);
        out += '\n';
    }
    Print(out);
    return result.Hits.empty() ? ExitNothingFound : 0;
}

} // namespace

int RunSearch(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    uint16_t searchIn = siAll;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--in" || arg.rfind("--in=", 0) == 0) {
            std::string list;
            if (arg == "--in") {
                if (i + 1 == args.size())
                    return UsageError("search", "--in needs a list of fields");
                list = args[++i];
            } else {
                list = arg.substr(5);
            }
            const std::optional<uint16_t> fields = ParseFields(list);
            if (!fields) {
                return UsageError("search",
                                  "--in takes keywords, author, title or body, not '" + list + "'");
            }
            searchIn = *fields;
        } else {
            return UsageError("search", "unknown option '" + arg + "'");
        }
    }
    if (operands.size() != 2) return UsageError("search", "needs a directory and a phrase");
    if (const int status = CheckDirectoryName("search", operands[0]); status != 0) return status;
    std::string phrase;
    if (const auto problem = Utf8ToCp437(operands[1], phrase)) {
        return UsageError("search", problem->InvalidUtf8
                                        ? "the phrase is not valid UTF-8"
                                        : "the phrase holds " + CodePointName(problem->CodePoint) +
                                              ", which the PC character set lacks");
    }
    return Search(operands[0], phrase, searchIn);
}

} // namespace qwi

// qwi search DIR PHRASE (or -e PHRASE DIR...): the reader's phrase search from the command
// line, over one magazine or several.
#include "catalogueload.h"
#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "cp437.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi search [--in FIELDS] [-n] [-j N] DIR PHRASE\n"
    "       qwi search [--in FIELDS] [-n] [-j N] -e PHRASE DIR...\n"
    "\n"
    "Searches the magazine in DIR for PHRASE as the reader's Search does: letter case is\n"
    "ignored (ASCII letters only), every article is tested in catalogue order, and the first\n"
    "field that holds the phrase, in the order author, title, keywords, body, is its one hit.\n"
    "  --in FIELDS         a comma-separated choice of keywords,author,title,body (default all)\n"
    "  -n, --line-number   give the number of the hit line of a body hit\n"
    "  -j, --threads N     read and scan bodies on N threads (default: one per 4 MiB\n"
    "                      of bodies, at most one per core)\n"
    "  -e PHRASE           the phrase; every operand is then a magazine directory\n"
    "Prints one line per hit with TAB-separated fields: department number, article number,\n"
    "kind (author, title, keywords or body), title, and for a body hit the number of the hit\n"
    "line (with -n) and the line itself. With more than one DIR each line starts with its DIR.\n"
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

struct TSearchRequest {
    std::vector<std::string> Directories;
    std::string Phrase; // in the PC character set
    uint16_t SearchIn = siAll;
    bool LineNumbers = false;
    unsigned Threads = 0;
};

// The hits of one magazine, its catalogue's parts searched one after the other.
struct TMagazineHits {
    const TLoadedMagazine* Magazine;
    std::vector<TSearchResult> Parts;
};

void PrintHits(const TSearchRequest& request, const TMagazineHits& found) {
    const TLoadedMagazine& magazine = *found.Magazine;
    const std::string first =
        request.Directories.size() > 1 ? VisibleName(magazine.Directory) + '\t' : std::string();
    std::string out;
    for (size_t p = 0; p < found.Parts.size(); ++p) {
        const TCataloguePart& part = magazine.Parts[p];
        const auto number = [&part](uint8_t department, uint8_t article) {
            const TPartDepartment& at = part.Departments[department - 1u];
            return std::pair{at.Department, at.ArticlesBefore + article};
        };
        for (const TUnsearched& u : found.Parts[p].Unsearched) {
            const auto [d, a] = number(u.Department, u.Article);
            Complain("qwi search: article " + std::to_string(d) + "." + std::to_string(a) +
                     " not searched: " + VisibleName(u.Problem));
        }
        for (const THitRecord& hit : found.Parts[p].Hits) {
            const TArticle& article =
                part.Catalogue.Department(hit.Department).Article(hit.Article);
            const auto [d, a] = number(hit.Department, hit.Article);
            out += first + std::to_string(d) + '\t' + std::to_string(a) + '\t' +
                   KindName(hit.Kind) + '\t' + FieldText(article.Title);
            if (hit.Kind == hkBody) {
                if (request.LineNumbers) out += '\t' + std::to_string(hit.LineNumber);
                out += '\t' + FieldText(hit.Line);
            }
            out += '\n';
        }
    }
    Print(out);
}

// Every catalogue is loaded first, then one pool of threads searches all of them; the hits
// come out magazine by magazine, as if each had been searched in turn. A magazine that cannot
// be loaded is said and skipped, and makes the status 2 as grep's unreadable files do.
int Search(const TSearchRequest& request) {
    const TLoadedMagazines loaded = LoadMagazines("search", request.Directories);
    std::vector<TMagazineSearch> searches;
    for (const TLoadedMagazine& magazine : loaded.Magazines)
        for (const TCataloguePart& part : magazine.Parts)
            searches.push_back({&part.Catalogue, magazine.Directory});
    std::vector<TSearchResult> results = SearchCatalogues(
        searches, SearchPhrase(request.Phrase), request.SearchIn, {}, {.Threads = request.Threads});
    bool found = false;
    size_t next = 0;
    for (const TLoadedMagazine& magazine : loaded.Magazines) {
        TMagazineHits hits{&magazine, {}};
        for (size_t p = 0; p < magazine.Parts.size(); ++p) {
            found = found || !results[next].Hits.empty();
            hits.Parts.push_back(std::move(results[next++]));
        }
        PrintHits(request, hits);
    }
    if (loaded.Status != 0) return SearchFailure;
    return found ? 0 : ExitNothingFound;
}

// The value of an option that takes one: "-j 4", "-j4", "--threads 4" or "--threads=4"
// (either name may be empty: the option has none of that kind). False when arg is not the
// option.
bool OptionValue(const TArguments& args, size_t& i, const std::string& shortName,
                 const std::string& longName, std::optional<std::string>& value) {
    const std::string& arg = args[i];
    value.reset();
    if ((!shortName.empty() && arg == shortName) || (!longName.empty() && arg == longName)) {
        if (i + 1 < args.size()) value = args[++i];
        return true;
    }
    if (!shortName.empty() && arg.size() > shortName.size() && arg.rfind(shortName, 0) == 0 &&
        arg[1] != '-') {
        value = arg.substr(shortName.size());
        return true;
    }
    if (!longName.empty() && arg.rfind(longName + "=", 0) == 0) {
        value = arg.substr(longName.size() + 1);
        return true;
    }
    return false;
}

std::optional<unsigned> ParseThreads(const std::string& text) {
    constexpr unsigned MaxThreads = 1024;
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n == 0 || n > MaxThreads) return std::nullopt;
    return n;
}

} // namespace

int RunSearch(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    TSearchRequest request;
    std::optional<std::string> phraseOption;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-n" || arg == "--line-number") {
            request.LineNumbers = true;
        } else if (OptionValue(args, i, "", "--in", value)) {
            if (!value) return UsageError("search", "--in needs a list of fields");
            const std::optional<uint16_t> fields = ParseFields(*value);
            if (!fields) {
                return UsageError("search", "--in takes keywords, author, title or body, not '" +
                                                *value + "'");
            }
            request.SearchIn = *fields;
        } else if (OptionValue(args, i, "-j", "--threads", value)) {
            const std::optional<unsigned> threads = value ? ParseThreads(*value) : std::nullopt;
            if (!threads)
                return UsageError("search", "-j takes a number of threads from 1 to 1024");
            request.Threads = *threads;
        } else if (OptionValue(args, i, "-e", "", value)) {
            if (!value) return UsageError("search", "-e needs a phrase");
            if (phraseOption) return UsageError("search", "-e takes one phrase");
            phraseOption = value;
        } else {
            return UsageError("search", "unknown option '" + arg + "'");
        }
    }
    std::string typed;
    if (phraseOption) {
        if (operands.empty()) return UsageError("search", "needs a directory");
        typed = *phraseOption;
        request.Directories = operands;
    } else {
        if (operands.size() != 2) return UsageError("search", "needs a directory and a phrase");
        typed = operands[1];
        request.Directories = {operands[0]};
    }
    for (const std::string& directory : request.Directories) {
        if (const int status = CheckDirectoryName("search", directory); status != 0) return status;
    }
    if (const auto problem = Utf8ToCp437(typed, request.Phrase)) {
        return UsageError("search", problem->InvalidUtf8
                                        ? "the phrase is not valid UTF-8"
                                        : "the phrase holds " + CodePointName(problem->CodePoint) +
                                              ", which the PC character set lacks");
    }
    return Search(request);
}

} // namespace qwi

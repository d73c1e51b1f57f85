// qwi search DIR PHRASE (or -e PHRASE DIR...): the reader's phrase search from the command
// line, over one magazine or several.
#include "catalogueload.h"
#include "cli.h"
#include "core/catalogue/catalogue.h"
#include "core/search/bodyscan.h"
#include "core/search/linematches.h"
#include "core/search/phrasesearch.h"
#include "core/search/searchbodies.h"
#include "cp437.h"
#include "jsonlines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi search [OPTION...] DIR PHRASE\n"
    "       qwi search [OPTION...] -e PHRASE DIR...\n"
    "\n"
    "Searches the magazine in DIR for PHRASE as the reader's Search does: letter case is\n"
    "ignored (ASCII letters only), every article is tested in catalogue order, and the first\n"
    "field that holds the phrase, in the order author, title, keywords, body, is its one hit.\n"
    "Several DIRs are loaded first and searched by one pool of threads, their hits given DIR\n"
    "by DIR as if each had been searched in turn.\n"
    "  --in FIELDS         a comma-separated choice of keywords,author,title,body (default all)\n"
    "  -n, --line-number   give the number of the hit line of a body hit\n"
    "  --all-lines         every body line that holds the phrase, each its own hit\n"
    "  -C, --context N     N lines before and after each body hit line\n"
    "  -c, --count         only the number of articles found (per DIR with several)\n"
    "  --all-records       every record of every index file, past the reader's 25\n"
    "                      departments and 64 articles a department (see qwi catalogue)\n"
    "  --header            a first line naming the fields\n"
    "  --json              JSON Lines instead: one object per hit and a summary (see qwi(1))\n"
    "  --color WHEN        auto (default: when stdout is a terminal and NO_COLOR is unset or\n"
    "                      empty), always or never\n"
    "  -j, --threads N     read and scan bodies on N threads (default: one per 4 MiB\n"
    "                      of bodies, at most one per core)\n"
    "  -e PHRASE           the phrase; every operand is then a magazine directory\n"
    "Prints one line per hit with TAB-separated fields: department number, article number,\n"
    "issue file and record number (`qwi cat DIR/FILE RECORD` shows the article), kind\n"
    "(author, title, keywords or body), title, and for a body hit the number of the hit line\n"
    "(with -n) and the line itself. With more than one DIR each line starts with its DIR.\n"
    "Context lines follow their hit with the kind before or after. Lines are cut to their\n"
    "first 85 characters, as the reader shows them. Control bytes print as their PC glyphs.\n"
    "Articles whose bodies cannot be read, and DIRs that cannot be loaded, are named on\n"
    "stderr and the rest is searched. Exit status: 0 when something was found, 1 when\n"
    "nothing was, 2 on an error.\n";

// Kept apart from the failure status so that a script can tell an empty result from a search that
// went wrong.
constexpr int ExitNothingFound = 1;

struct TField {
    const char* Name;
    uint16_t Bit;
};
// Names are compared exactly, so the --in list has to be in lower case.
constexpr TField Fields[] = {
    {"keywords", siKeywords}, {"author", siAuthor}, {"title", siTitle}, {"body", siBody}};

// Collects the bits of a comma-separated list: "title,body" gives siTitle and siBody together. A
// name given twice sets the same bit again. An empty name is unknown, so "", "title," and
// "title,,body" are all refused.
std::optional<uint16_t> ParseFields(const std::string& list) {
    uint16_t searchIn = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(',', start);
        // For the last name end is npos, and the huge count that end - start then gives is clamped
        // by substr to the rest of the list.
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
    // Without a default label a compiler can warn when a new kind is not handled here; the return
    // after the switch serves hkBody.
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

enum class TColor { Auto, Always, Never };

// What the command line asked for: RunSearch fills it in, and from Search onwards it is only read.
struct TSearchRequest {
    std::vector<std::string> Directories;
    std::string Phrase; // in the PC character set
    uint16_t SearchIn = siAll;
    bool LineNumbers = false;
    bool AllLines = false;
    unsigned Context = 0;
    bool CountOnly = false;
    bool AllRecords = false;
    bool Header = false;
    bool Json = false;
    TColor Color = TColor::Auto;
    // 0 means -j was not given and leaves the number to SearchCatalogues; the option itself
    // accepts no 0.
    unsigned Threads = 0;
};

// The escape sequences of the output's colours, as ripgrep colours paths, line numbers and
// matches; all empty without colour.
struct TPalette {
    std::string Path, Number, Match, Reset;
};

TPalette PaletteFor(TColor color) {
    // Always skips both the terminal test and NO_COLOR, so colours can be kept through a pipe.
    bool on = color == TColor::Always;
    if (color == TColor::Auto) {
        const char* noColor = std::getenv("NO_COLOR");
        on = ::isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0');
    }
    if (!on) return {};
    return {"\x1b[35m", "\x1b[32m", "\x1b[1;31m", "\x1b[0m"};
}

// Lines of a body as the search counts them: each CR ends one, and an LF right after a CR
// belongs to the line break.
std::vector<std::string_view> BodyLines(std::string_view text) {
    // The views point into text, which must outlive them; BodyHits also takes line offsets from
    // their addresses. The list is never empty: "ab\r\ncd\r" gives "ab", "cd" and a last empty
    // line, and an empty text gives one empty line.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t cr = text.find('\r', start);
        // Without another CR the count is npos, which takes the rest. start may equal the text's
        // size after a final CR, which substr allows and answers with an empty view.
        lines.push_back(text.substr(start, cr == std::string_view::npos ? cr : cr - start));
        if (cr == std::string_view::npos) break;
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// One line printed for a hit: the hit line itself, or a line of its context.
struct TShownLine {
    uint32_t Number = 0; // from 1; 0: the hit has no line (a field hit)
    std::string Text;    // in the PC character set, cut as the reader cuts context
};

// A hit as printed: its line, and with --context the lines around it.
struct TShownHit {
    // Points into the search's results, which have to outlive the shown hit.
    const THitRecord* Hit;
    TShownLine Line;
    std::vector<TShownLine> Before, After;
};

// The whole text of a body, read as the search reads it, piece by piece.
bool ReadWholeBody(TSearchBodies& bodies, const TBodyRef& body, std::string& text,
                   std::string& problem) {
    // The text is appended to, so the caller passes an empty string. After a failure it may hold
    // the part read so far, which BodyHits does not use.
    if (!bodies.Start(body, problem)) return false;
    constexpr size_t Piece = 64 * 1024;
    // Next may write past the piece it was asked for, so the buffer has the slack on top of the
    // capacity passed to it.
    std::vector<char> buffer(Piece + TPieceSource::PieceSlack);
    for (;;) {
        size_t produced = 0;
        if (!bodies.Next(buffer.data(), Piece, produced)) {
            problem = bodies.Problem();
            return false;
        }
        // A successful call that produces nothing marks the end of the body.
        if (produced == 0) return true;
        text.append(buffer.data(), produced);
    }
}

// Cuts before the conversion to UTF-8: in the PC character set a byte is a character, while the
// same cut after FieldText could split a sequence.
std::string CutLine(std::string_view line) {
    return std::string(line.substr(0, MaxContext));
}

// The shown hits of one body hit: with --all-lines one for every line that holds the phrase,
// else the search's own; each with its context lines. The body is read again only for them.
std::vector<TShownHit> BodyHits(const TSearchRequest& request, const THitRecord& hit,
                                const TArticle& article, TSearchBodies& bodies,
                                const TPhraseScanner& scanner) {
    std::vector<TShownHit> shown;
    // The hit as the search recorded it, which is the whole answer in the plain case and the
    // fallback when the body cannot be read again.
    TShownHit first{&hit, {hit.LineNumber, hit.Line}, {}, {}};
    if (!request.AllLines && request.Context == 0) {
        shown.push_back(std::move(first));
        return shown;
    }
    std::string whole, problem;
    if (!ReadWholeBody(bodies, article.Body, whole, problem)) {
        // Read once already by the search; gone since: what the search saw is still shown.
        Complain("qwi search: " + VisibleName(problem));
        shown.push_back(std::move(first));
        return shown;
    }
    const std::string_view text = whole;
    const std::vector<std::string_view> lines = BodyLines(text);
    // The search's own hit always leads the list, so it is shown even if the body read again no
    // longer matches.
    std::vector<uint32_t> numbers = {hit.LineNumber};
    if (request.AllLines) {
        // Every later line where a match starts, each once: each search goes on from the line
        // after the last match, so the whole body is scanned once.
        std::vector<size_t> starts;
        // starts[i] is the offset of line i + 1. The subtraction is valid because each view lies
        // within text.
        for (const std::string_view line : lines)
            starts.push_back(static_cast<size_t>(line.data() - text.data()));
        for (size_t next = hit.LineNumber; next < lines.size();) {
            // The rest of the body is searched in one go, not line by line, and the line is worked
            // out from the match's position afterwards.
            const size_t at = scanner.Find(text.substr(starts[next]));
            if (at == TPhraseScanner::npos) break;
            const size_t line = static_cast<size_t>(
                std::upper_bound(starts.begin(), starts.end(), starts[next] + at) - starts.begin() -
                1);
            numbers.push_back(static_cast<uint32_t>(line + 1));
            next = line + 1;
        }
    }
    for (const uint32_t number : numbers) {
        // The search's own line keeps the text it was found with; the text of other lines comes
        // from the body just read.
        TShownHit one{&hit, {number, number == hit.LineNumber ? hit.Line : std::string()}, {}, {}};
        if (number != hit.LineNumber && number <= lines.size())
            one.Line.Text = CutLine(lines[number - 1]);
        // The body read again may have become shorter than the one the search read.
        for (uint32_t n = number > request.Context ? number - request.Context : 1;
             n < number && n <= lines.size(); ++n)
            one.Before.push_back({n, CutLine(lines[n - 1])});
        for (uint32_t n = number + 1; n <= number + request.Context && n <= lines.size(); ++n)
            one.After.push_back({n, CutLine(lines[n - 1])});
        shown.push_back(std::move(one));
    }
    return shown;
}

// Field text with every match of the phrase in the match colour.
std::string Highlighted(std::string_view bytes, const TLineMatcher& matcher,
                        const TPalette& palette) {
    // Without colour, or with nothing to match, the spans would change nothing in the output.
    if (palette.Match.empty() || matcher.Empty()) return FieldText(bytes);
    std::string out;
    size_t at = 0;
    // Spans are offsets into the PC bytes, so the text is cut first and each part converted on its
    // own. The loop relies on spans in ascending order without overlap: for "old disk" with the
    // span 4 to 8, "old " goes out plain and "disk" coloured, and an empty rest follows.
    for (const TMatchSpan& span : matcher.Spans(bytes, 0, bytes.size())) {
        out += FieldText(bytes.substr(at, span.Start - at));
        out += palette.Match + FieldText(bytes.substr(span.Start, span.End - span.Start)) +
               palette.Reset;
        at = span.End;
    }
    return out + FieldText(bytes.substr(at));
}

// What the printing of the hits counts for the summary.
struct TTally {
    // Searched takes in every article of the catalogues, the unreadable ones too. Found counts
    // articles, Hits the hits as printed, so with --all-lines Hits can be the larger.
    uint64_t Searched = 0, Found = 0, Hits = 0, Unreadable = 0;
};

// Formats the results magazine by magazine. The tally runs on over all of them for the summary.
// Matcher marks matches inside a shown line, while Scanner looks for further hit lines in a whole
// body. Request is a reference and has to outlive the printer.
struct TPrinter {
    const TSearchRequest& Request;
    TPalette Palette;
    TLineMatcher Matcher;
    TPhraseScanner Scanner;
    TTally Tally;
    std::string Out;

    std::string Colored(const std::string& color, const std::string& text) const {
        // An empty colour leaves out the reset as well, so uncoloured output holds no escape
        // sequences.
        return color.empty() ? text : color + text + Palette.Reset;
    }

    // The fields of a TSV line up to its kind: DIR (with several), numbers, file, record.
    std::string Lead(const std::string& dir, uint32_t department, uint32_t number,
                     const TArticle& article) const {
        // DIR appears only with several directories. HeaderLine makes the same test, and the two
        // have to agree or the heading names the wrong columns. The lead ends with a TAB, so the
        // kind can follow at once.
        std::string lead = Request.Directories.size() > 1 ? Colored(Palette.Path, dir) + '\t' : "";
        return lead + Colored(Palette.Number, std::to_string(department)) + '\t' +
               Colored(Palette.Number, std::to_string(number)) + '\t' +
               Colored(Palette.Path, VisibleName(article.Body.FileName)) + '\t' +
               Colored(Palette.Number, std::to_string(article.Record)) + '\t';
    }

    void Tsv(const std::string& lead, const char* kind, const TArticle& article,
             const TShownLine* line) {
        Out += lead + kind + '\t' + Highlighted(article.Title, Matcher, Palette);
        // A field hit passes no line, so its row ends with the title and has neither line number
        // nor text, even with -n.
        if (line != nullptr) {
            if (Request.LineNumbers)
                Out += '\t' + Colored(Palette.Number, std::to_string(line->Number));
            Out += '\t' + Highlighted(line->Text, Matcher, Palette);
        }
        Out += '\n';
    }

    void Json(const std::string& dir, uint32_t department, uint32_t number,
              const std::string& departmentName, const TArticle& article, const TShownHit& shown) {
        // Keys come out in this order, as TJson keeps the order of insertion. Unlike the
        // TAB-separated form, dir is there for a single directory too.
        TJson hit = {{"type", "hit"},
                     {"dir", dir},
                     {"file", VisibleName(article.Body.FileName)},
                     {"record", article.Record},
                     {"department", department},
                     {"department_name", FieldText(departmentName)},
                     {"article", number},
                     {"title", FieldText(article.Title)},
                     {"author", FieldText(article.Author)},
                     {"field", KindName(shown.Hit->Kind)}};
        // Only body hits have the line keys, so a script should look at field before reading them.
        if (shown.Hit->Kind == hkBody) {
            hit["line_number"] = shown.Line.Number;
            hit["line"] = FieldText(shown.Line.Text);
            if (Request.Context > 0) {
                TJson before = TJson::array(), after = TJson::array();
                for (const TShownLine& line : shown.Before)
                    before.push_back(FieldText(line.Text));
                for (const TShownLine& line : shown.After)
                    after.push_back(FieldText(line.Text));
                hit["before"] = std::move(before);
                hit["after"] = std::move(after);
            }
        }
        Out += JsonLine(hit);
    }

    // The hits of one magazine, its catalogue's parts searched one after the other.
    void Magazine(const TLoadedMagazine& magazine, std::vector<TSearchResult>& parts) {
        const std::string dir = VisibleName(magazine.Directory);
        // One reader serves every body of the magazine that has to be read again for context or
        // further lines.
        TSearchBodies bodies(magazine.Directory);
        uint64_t found = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            // parts[p] must be the result for magazine.Parts[p], as the hits' department and
            // article numbers mean nothing in another part's catalogue.
            const TCataloguePart& part = magazine.Parts[p];
            for (int d = 1; d <= part.Catalogue.Count(); ++d)
                Tally.Searched += static_cast<uint64_t>(part.Catalogue.Department(d).Count);
            // Turns numbers within a part into those of the whole magazine. Departments are looked
            // up from 0 but numbered from 1; a hit on article 5 of a part's department with 64
            // articles before it is shown as article 69.
            const auto numbered = [&part](uint8_t department, uint8_t article) {
                const TPartDepartment& at = part.Departments[department - 1u];
                return std::pair{at.Department, at.ArticlesBefore + article};
            };
            // Comes before the test for --count, so unreadable articles are named in that mode
            // too.
            for (const TUnsearched& u : parts[p].Unsearched) {
                const auto [d, a] = numbered(u.Department, u.Article);
                Complain("qwi search: article " + std::to_string(d) + "." + std::to_string(a) +
                         " not searched: " + VisibleName(u.Problem));
                ++Tally.Unreadable;
            }
            // The search gives one hit per article, so the number of hits is the number of
            // articles found.
            found += parts[p].Hits.size();
            if (Request.CountOnly) continue;
            for (const THitRecord& hit : parts[p].Hits) {
                const TDepartment& department = part.Catalogue.Department(hit.Department);
                const TArticle& article = department.Article(hit.Article);
                const auto [d, a] = numbered(hit.Department, hit.Article);
                // A field hit becomes a single shown hit with an empty line, so the loop below
                // handles both kinds alike. The bodies are read here, one article at a time, and
                // dropped again after printing.
                const std::vector<TShownHit> shown =
                    hit.Kind == hkBody ? BodyHits(Request, hit, article, bodies, Scanner)
                                       : std::vector<TShownHit>{{&hit, {}, {}, {}}};
                for (const TShownHit& one : shown) {
                    ++Tally.Hits;
                    if (Request.Json) {
                        Json(dir, d, a, department.Name, article, one);
                        continue;
                    }
                    const std::string lead = Lead(dir, d, a, article);
                    Tsv(lead, KindName(hit.Kind), article,
                        hit.Kind == hkBody ? &one.Line : nullptr);
                    // Context comes after the hit's own row, the lines before it included, and
                    // repeats its lead and title so that each row stands on its own.
                    for (const TShownLine& line : one.Before)
                        Tsv(lead, "before", article, &line);
                    for (const TShownLine& line : one.After)
                        Tsv(lead, "after", article, &line);
                }
            }
        }
        Tally.Found += found;
        if (Request.CountOnly) {
            if (Request.Json) {
                Out += JsonLine({{"type", "count"}, {"dir", dir}, {"articles", found}});
            } else {
                if (Request.Directories.size() > 1) Out += Colored(Palette.Path, dir) + '\t';
                Out += std::to_string(found) + '\n';
            }
        }
        // Output is gathered per magazine and printed here, so the string never holds more than
        // one magazine's hits.
        Print(Out);
        Out.clear();
    }
};

std::string HeaderLine(const TSearchRequest& request) {
    // Counting prints other columns than listing, so it has a heading of its own, and -n has no
    // effect on it.
    if (request.CountOnly) return request.Directories.size() > 1 ? "dir\tarticles\n" : "articles\n";
    std::string line = request.Directories.size() > 1 ? "dir\t" : "";
    line += "department\tarticle\tfile\trecord\tkind\ttitle";
    if (request.LineNumbers) line += "\tline_number";
    return line + "\tline\n";
}

// Every catalogue is loaded first, then one pool of threads searches all of them; the hits
// come out magazine by magazine, as if each had been searched in turn. A magazine that cannot
// be loaded is said and skipped, and makes the status 2 as grep's unreadable files do.
int Search(const TSearchRequest& request) {
    const TLoadedMagazines loaded =
        LoadMagazines("search", request.Directories, request.AllRecords);
    // One search per catalogue part, with several for a magazine split into parts. Each holds the
    // address of a catalogue in loaded, which therefore has to stay alive and unmoved through the
    // search and the printing.
    std::vector<TMagazineSearch> searches;
    for (const TLoadedMagazine& magazine : loaded.Magazines)
        for (const TCataloguePart& part : magazine.Parts)
            searches.push_back({&part.Catalogue, magazine.Directory});
    // The prepared phrase goes to both the search and the scanner, so that --all-lines looks for
    // the same thing the search found; the line matcher takes the phrase from the request.
    const std::string phrase = SearchPhrase(request.Phrase);
    std::vector<TSearchResult> results =
        SearchCatalogues(searches, phrase, request.SearchIn, {}, {.Threads = request.Threads});

    // The members are set by position, so this list has to follow the order of TPrinter's fields.
    // JSON gets an empty palette, whatever --color says.
    TPrinter printer{request,
                     request.Json ? TPalette{} : PaletteFor(request.Color),
                     TLineMatcher(request.Phrase),
                     TPhraseScanner(phrase),
                     {},
                     {}};
    if (request.Header && !request.Json) Print(HeaderLine(request));
    // Runs on across magazines, taking results in the order searches was filled: with one part in
    // the first magazine and three in the second, they take result 0 and results 1 to 3.
    size_t next = 0;
    for (const TLoadedMagazine& magazine : loaded.Magazines) {
        std::vector<TSearchResult> parts;
        for (size_t p = 0; p < magazine.Parts.size(); ++p)
            parts.push_back(std::move(results[next++]));
        printer.Magazine(magazine, parts);
    }
    const TTally& tally = printer.Tally;
    if (request.Json) {
        // Unreadable directories are those asked for less those loaded: three given and two loaded
        // make 1.
        Print(JsonLine({{"type", "summary"},
                        {"dirs", loaded.Magazines.size()},
                        {"dirs_unreadable", request.Directories.size() - loaded.Magazines.size()},
                        {"articles_searched", tally.Searched},
                        {"articles_found", tally.Found},
                        {"hits", tally.Hits},
                        {"unreadable", tally.Unreadable}}));
    }
    // A directory that failed to load decides the status even when others gave hits. Unreadable
    // articles alone leave it at found or not found.
    if (loaded.Status != 0) return SearchFailure;
    return tally.Found > 0 ? 0 : ExitNothingFound;
}

// The value of an option that takes one: "-j 4", "-j4", "--threads 4" or "--threads=4"
// (either name may be empty: the option has none of that kind). False when arg is not the
// option.
bool OptionValue(const TArguments& args, size_t& i, const std::string& shortName,
                 const std::string& longName, std::optional<std::string>& value) {
    const std::string& arg = args[i];
    // Emptied first, so that true with no value can only mean that the option stood last without
    // one; the callers turn that into a usage error.
    value.reset();
    if ((!shortName.empty() && arg == shortName) || (!longName.empty() && arg == longName)) {
        // The next argument is taken whatever it looks like, so "-e -x" searches for "-x". Moving
        // i keeps the caller's loop from reading it again.
        if (i + 1 < args.size()) value = args[++i];
        return true;
    }
    // The joined short form: "-j4" gives "4". An equals sign is not dropped here, so "-j=4" gives
    // "=4", which ParseCount refuses.
    if (!shortName.empty() && arg.size() > shortName.size() && arg.rfind(shortName, 0) == 0 &&
        arg[1] != '-') {
        value = arg.substr(shortName.size());
        return true;
    }
    if (!longName.empty() && arg.rfind(longName + "=", 0) == 0) {
        // "--threads=" gives a value that is present but empty, which is not the same as no value;
        // ParseCount refuses it.
        value = arg.substr(longName.size() + 1);
        return true;
    }
    return false;
}

// A number from least to 1024 (threads, lines of context).
std::optional<unsigned> ParseCount(const std::string& text, unsigned least) {
    constexpr unsigned Most = 1024;
    // Four digits at most keep n below 10000, so the sum cannot overflow before the range is
    // tested. Leading zeros count as digits: "0004" is 4, "00004" is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n < least || n > Most) return std::nullopt;
    return n;
}

} // namespace

// Reads options and operands in any order, then settles which operand is what, checks the
// directories and converts the phrase. Search starts only when all of that has passed, so a usage
// error costs no loading.
int RunSearch(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    TSearchRequest request;
    std::optional<std::string> phraseOption;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        // An empty argument and a lone "-" are operands, and so is everything after "--", which
        // lets a phrase that starts with a dash be given without -e.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-n" || arg == "--line-number") {
            request.LineNumbers = true;
        } else if (arg == "--all-lines") {
            request.AllLines = true;
        } else if (arg == "-c" || arg == "--count") {
            request.CountOnly = true;
        } else if (arg == "--all-records") {
            request.AllRecords = true;
        } else if (arg == "--header") {
            request.Header = true;
        } else if (arg == "--json") {
            request.Json = true;
        } else if (OptionValue(args, i, "", "--color", value)) {
            // A missing value equals none of the three words and so ends in the same usage error
            // as a wrong one.
            if (value == "auto") {
                request.Color = TColor::Auto;
            } else if (value == "always") {
                request.Color = TColor::Always;
            } else if (value == "never") {
                request.Color = TColor::Never;
            } else {
                return UsageError("search", "--color takes auto, always or never");
            }
        } else if (OptionValue(args, i, "-C", "--context", value)) {
            // 0 is allowed here and means no context, while -j below starts at 1.
            const std::optional<unsigned> lines = value ? ParseCount(*value, 0) : std::nullopt;
            if (!lines) return UsageError("search", "-C takes a number of lines from 0 to 1024");
            request.Context = *lines;
        } else if (OptionValue(args, i, "", "--in", value)) {
            if (!value) return UsageError("search", "--in needs a list of fields");
            const std::optional<uint16_t> fields = ParseFields(*value);
            if (!fields) {
                return UsageError("search", "--in takes keywords, author, title or body, not '" +
                                                *value + "'");
            }
            // Replaces the earlier choice instead of adding to it, so the last --in counts.
            request.SearchIn = *fields;
        } else if (OptionValue(args, i, "-j", "--threads", value)) {
            const std::optional<unsigned> threads = value ? ParseCount(*value, 1) : std::nullopt;
            if (!threads)
                return UsageError("search", "-j takes a number of threads from 1 to 1024");
            request.Threads = *threads;
        } else if (OptionValue(args, i, "-e", "", value)) {
            if (!value) return UsageError("search", "-e needs a phrase");
            // A second phrase is refused, where a repeated -C or -j takes the last value, because
            // dropping one of two phrases unnoticed would give misleading results.
            if (phraseOption) return UsageError("search", "-e takes one phrase");
            phraseOption = value;
        } else {
            return UsageError("search", "unknown option '" + arg + "'");
        }
    }
    std::string typed;
    // With -e every operand is a directory, so "-e disk A B" searches A and B; without it exactly
    // two are needed, and "A disk" is one directory and its phrase.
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
        // The first directory name refused ends the run, before any of them is loaded.
        if (const int status = CheckDirectoryName("search", directory); status != 0) return status;
    }
    // Bodies and fields are compared in the PC character set, so the phrase is converted too. A
    // character that set lacks could never match; saying so is clearer than reporting that nothing
    // was found.
    if (const auto problem = Utf8ToCp437(typed, request.Phrase)) {
        return UsageError("search", problem->InvalidUtf8
                                        ? "the phrase is not valid UTF-8"
                                        : "the phrase holds " + CodePointName(problem->CodePoint) +
                                              ", which the PC character set lacks");
    }
    return Search(request);
}

} // namespace qwi

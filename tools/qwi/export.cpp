// qwi export [--format html|text] [--force] -o OUTDIR DIR...: an archive of magazines as a
// static web site that a browser opens from disk, or as UTF-8 text files.
#include "catalogueload.h"
#include "cli.h"
#include "cp437.h"
#include "export/archive.h"
#include "export/exporter.h"
#include "export/outdir.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi export [--format html|text] [--force] -o OUTDIR DIR...\n"
    "\n"
    "Writes the magazines in the directories DIR as one archive into OUTDIR, which is\n"
    "created, or must be empty unless --force is given (then the export's files replace\n"
    "those of the same names, and nothing else in it is touched).\n"
    "  --format html   (the default) a static web site that works opened from disk or from\n"
    "                  any web server: index.html lists the magazines; each magazine has a\n"
    "                  page of contents in the reader's order, a page per article and its\n"
    "                  statistics; search.html searches the archive as `qwi search -e`\n"
    "                  does, and shows its results for search.html?q=PHRASE\n"
    "  --format text   OUTDIR/MAGAZINE/DEPARTMENT/NN TITLE.txt for every article, as\n"
    "                  qwi cat gives it, and an INDEX.txt per magazine\n"
    "  --force         write into an OUTDIR that is not empty\n"
    "The same magazines always give the same files, byte for byte. On a terminal a\n"
    "progress line is shown on stderr. Articles whose bodies cannot be read are named on\n"
    "stderr and get a page that says why (the text form leaves them out).\n"
    "Exits 1 when an article or a magazine could not be exported, 2 on a usage error.\n";

enum class TFormat { Html, Text };

// An empty Output or Directories means that the command line gave none; RunExport refuses both
// before Export sees the request.
struct TRequest {
    TFormat Format = TFormat::Html;
    bool Force = false;
    std::string Output;
    std::vector<std::string> Directories;
};

// The value of --name VALUE, --name=VALUE, -x VALUE or -xVALUE at args[i]; nullopt when
// args[i] is not that option, an empty optional value when it lacks one.
std::optional<std::optional<std::string>>
Value(const TArguments& args, size_t& i, std::string_view shortName, std::string_view longName) {
    const std::string& arg = args[i];
    if (arg == longName || (!shortName.empty() && arg == shortName)) {
        // The outer optional says that the option is there, the empty inner one that its value is
        // missing.
        if (i + 1 >= args.size()) return std::optional<std::string>();
        // The next argument is taken whatever it looks like, so "-o --force" names a directory
        // "--force". Moving i onto the value lets the caller's loop step past it.
        return std::optional<std::string>(args[++i]);
    }
    // The "=" must follow the name at once, so "--formats" is no match, while "--format=" gives an
    // empty value.
    if (arg.size() > longName.size() && arg.compare(0, longName.size(), longName) == 0 &&
        arg[longName.size()] == '=')
        return std::optional<std::string>(arg.substr(longName.size() + 1));
    if (!shortName.empty() && arg.size() > shortName.size() &&
        arg.compare(0, shortName.size(), shortName) == 0 && arg[1] != '-')
        return std::optional<std::string>(arg.substr(shortName.size()));
    // A miss leaves i alone, so the caller can try the next option on the same argument.
    return std::nullopt;
}

// The line on a terminal's stderr that says how far the export has got, redrawn in place
// at most every tenth of a second and cleared at the end; nothing when stderr is not one.
class TProgressLine {
  public:
    // The terminal test is made once. Without a terminal Drawn is never set, so neither Update nor
    // Clear writes anything.
    explicit TProgressLine(size_t total) : Total(total), Shown(::isatty(STDERR_FILENO) == 1) {}
    // Clears the line also when an exception unwinds through Export.
    ~TProgressLine() { Clear(); }
    // A copy would have its own Drawn flag and could erase a line that the other object had drawn.
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    void Update(size_t done, const std::string& magazine) {
        if (!Shown) return;
        const auto now = std::chrono::steady_clock::now();
        // The first line and the last (done equal to Total) are drawn whatever the time. After
        // Clear the next call draws at once too, since Drawn is false again.
        if (Drawn && done != Total && now - Last < std::chrono::milliseconds(100)) return;
        Last = now;
        std::string line = "qwi export: " + std::to_string(done) + " of " + std::to_string(Total) +
                           " articles, " + magazine;
        line = CutToWidth(line);
        // Returns to the first column and erases to the end of the row, so a shorter line leaves
        // nothing of a longer one. Without a newline the cursor stays on the row for the next
        // redraw.
        std::fputs(("\r\x1b[K" + line).c_str(), stderr);
        std::fflush(stderr);
        Drawn = true;
    }

    // Before any other line on stderr.
    void Clear() {
        if (!Drawn) return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        Drawn = false;
    }

  private:
    // A line that wraps could not be redrawn in place: cut to the terminal's width.
    static std::string CutToWidth(const std::string& line) {
        winsize size{};
        // Used when the terminal does not tell its width or reports 0 columns.
        size_t width = 80;
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col;
        size_t characters = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // Continuation bytes of UTF-8 are not counted, so the limit is in characters and the
            // cut never falls inside one.
            if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
            // The character that reaches the width is itself dropped: with 80 columns, the 80th is
            // cut and 79 remain, which keeps the last column free.
            if (++characters >= width) return line.substr(0, i);
        }
        return line;
    }

    size_t Total;
    bool Shown;
    bool Drawn = false;
    // Has a meaning only after the first drawing; Update tests Drawn before it looks at this.
    std::chrono::steady_clock::time_point Last;
};

int Export(const TRequest& request) {
    TLoadedMagazines loaded = LoadMagazines("export", request.Directories);
    // A directory that cannot be read gives 1 here, not 2, as the magazines that did load are
    // still exported.
    int status = loaded.Status == 0 ? 0 : ExitFailure;
    TArchive archive;
    for (TLoadedMagazine& magazine : loaded.Magazines) {
        // Guards the front() below, which needs at least one part.
        if (magazine.Parts.empty()) continue;
        TExportMagazine& added = archive.emplace_back();
        added.Directory = magazine.Directory;
        added.Name = MagazineName(magazine.Directory);
        // The reader's own catalogue: the one part there is without all the records.
        added.Catalogue = std::move(magazine.Parts.front().Catalogue);
        // Must come after Directory and Catalogue are filled in, because the numbering finds the
        // index files through both.
        NumberRecords(added);
    }
    if (archive.empty()) {
        // Decided before the output directory is set up below, so a run with nothing to export
        // leaves it alone.
        Complain("export", "no magazine could be loaded; nothing was written");
        return ExitFailure;
    }
    size_t total = 0;
    for (const TExportMagazine& magazine : archive)
        total += static_cast<size_t>(magazine.ArticleCount());

    TOutputDir out(request.Output, request.Force);
    // Declared before report, whose callbacks refer to it, so that it outlives them.
    TProgressLine progress(total);
    TExportReport report;
    report.Progress = [&](size_t done, const std::string& name) { progress.Update(done, name); };
    report.Problem = [&](const std::string& message) {
        // Without this the message would be appended to the progress line.
        progress.Clear();
        Complain("export", message);
    };
    const size_t unreadable = request.Format == TFormat::Html ? ExportSite(archive, out, report)
                                                              : ExportText(archive, out, report);
    progress.Clear();
    // One unreadable article is enough for status 1, even when every magazine loaded.
    if (unreadable > 0) status = ExitFailure;
    return status;
}

} // namespace

int RunExport(const TArguments& args) {
    // Looked for before any parsing, so help is given even when other arguments are wrong.
    if (WantsHelp(args)) return PrintHelp(Help);
    TRequest request;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Operands follow the same rules as in OperandsAndFlags, which knows only switches and so
        // cannot take the options with values handled here.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            request.Directories.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--force") {
            request.Force = true;
        } else if (const auto format = Value(args, i, "", "--format")) {
            // A missing value is an empty optional, which equals neither word and so ends in the
            // usage error.
            if (*format == "html")
                request.Format = TFormat::Html;
            else if (*format == "text")
                request.Format = TFormat::Text;
            else
                return UsageError("export", "--format takes html or text");
        } else if (const auto output = Value(args, i, "-o", "--output")) {
            if (!*output || (*output)->empty())
                return UsageError("export", "-o needs an output directory");
            // A repeated -o replaces the earlier directory, whereas magazine directories add up in
            // the order given.
            request.Output = **output;
        } else {
            return UsageError("export", "unknown option '" + arg + "'");
        }
    }
    if (request.Output.empty())
        return UsageError("export", "needs an output directory (-o OUTDIR)");
    if (request.Directories.empty()) return UsageError("export", "needs a magazine directory");
    // All names are checked before the first load, so an empty one ends the command before any
    // magazine is read.
    for (const std::string& directory : request.Directories) {
        if (const int status = CheckDirectoryName("export", directory); status != 0) return status;
    }
    return Export(request);
}

} // namespace qwi

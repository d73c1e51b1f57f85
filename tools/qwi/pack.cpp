// qwi pack -o OUT FILE...: builds an index file from article text files.
#include "articletext.h"
#include "cli.h"
#include "core/catalogue/indexfile.h"
#include "core/catalogue/indexwriter.h"
#include "core/common/filewriter.h"
#include "indexreader.h"
#include "qwierror.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace qwi {
using namespace core;

namespace {

constexpr char Help[] =
    "usage: qwi pack -o OUT [--plain] [--unpacked] [--no-checksum] [FILE...]\n"
    "\n"
    "Builds the index file OUT from article text files, in the order given (at most 50;\n"
    "none gives an index file without records).\n"
    "Each text file (UTF-8) starts with a header block, then a blank line, then the body:\n"
    "  Title: ...              at most 40 characters\n"
    "  Author: ...             at most 25\n"
    "  Date: ...               at most 5\n"
    "  Department: ...         at most 50\n"
    "  Keywords: ...           at most 80\n"
    "  Order: N                0 to 998, the place within the department\n"
    "  Weight: N               optional, 0 to 65535\n"
    "  Order-By-Weight: yes    optional: the department orders equal keys by weight\n"
    "  Storage: ...            optional: scrambled|plain, packed|unpacked,\n"
    "                          checksum|no-checksum (overrides the options below)\n"
    "  Gap: N                  optional: N filler bytes before this body\n"
    "Body lines become CR LF lines; every character must exist in code page 437.\n"
    "Bodies are stored scrambled, run-length packed and checksummed unless told otherwise:\n"
    "  --plain        store bodies unscrambled\n"
    "  --unpacked     store bodies as they are, not run-length packed\n"
    "  --no-checksum  16-bit records without a checksum (bodies must start within the\n"
    "                 first 64 KiB of the file and be shorter than 64 KiB)\n"
    "Nothing is written when any file is refused; problems are reported as FILE:LINE.\n";

// Limit for one text file, 16777216 bytes; it bounds what ReadWholeFile will hold in memory.
constexpr uint64_t MaxTextFile = 16u * 1024u * 1024u;

// Gives "a.txt:3:7: message", or "a.txt:3: message" when column is 0, which stands for a problem
// of the whole line.
std::string Located(const std::string& path, int line, int column, const std::string& message) {
    std::string text = path + ":" + std::to_string(line);
    if (column > 0) text += ":" + std::to_string(column);
    return text + ": " + message;
}

// The checks of the file layout that need every article: the writer's own limits, found
// before it runs so they can name the text file.
void CheckLayout(const std::vector<TArticleText>& texts, const std::vector<std::string>& paths,
                 std::vector<std::string>& problems) {
    // The first body can start right after the two count bytes and the full table, so the number
    // of articles shifts every offset. From here end is the position just past the last body laid
    // out.
    uint64_t end = 2 + IndexEntrySize * texts.size();
    for (size_t i = 0; i < texts.size(); ++i) {
        const TArticleSource& source = texts[i].Source;
        std::vector<uint8_t> body(source.Body.begin(), source.Body.end());
        // Packing is done here only to learn the stored length, since the offsets of later bodies
        // depend on it. Scrambling is left out of the sum.
        const uint64_t stored = source.Pack ? PackRuns(body).size() : body.size();
        // The gap comes before the body. With end at 1000, Gap 20 and 300 stored bytes, the body
        // lies at offset 1020 and end becomes 1320.
        const uint64_t offset = end + source.Gap;
        end = offset + stored;
        if (end > UINT32_MAX) {
            problems.push_back(Located(paths[i], 1, 0, "the index file would grow past 4 GiB"));
            // Offsets only grow, so every later article would fail the same way; one message is
            // enough.
            return;
        }
        // 65535 is the last value a 16-bit field holds, for the offset as for the length. An
        // article can therefore be refused because of the bodies before it, although its own body
        // is small. Unlike the 4 GiB limit this does not end the loop, as later records may be
        // extended ones.
        if (!source.Extended && (offset > UINT16_MAX || stored > UINT16_MAX))
            problems.push_back(
                Located(paths[i], texts[i].StorageLine, 0,
                        "a record without checksum (16-bit) cannot describe a body at offset " +
                            std::to_string(offset) + " of " + std::to_string(stored) +
                            " bytes; store it with a checksum"));
    }
}

} // namespace

// Works in stages: options, then reading and parsing every input, then the layout check, then
// writing. Problems are gathered across all files and printed together, so one run shows as much
// as possible, and the output is not touched until the list is empty.
int RunPack(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    std::string output;
    TStorage defaults;
    std::vector<std::string> inputs;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument must be tested before arg[0] is looked at. A lone "-" counts as an
        // input name, and after "--" so does anything that starts with a dash.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 == args.size()) return UsageError("pack", arg + " needs a file name");
            // Steps over the file name so the loop does not take it for an input. A repeated -o
            // replaces the earlier one.
            output = args[++i];
        } else if (arg == "--plain") {
            // The defaults are used only after the loop, so these switches apply to every input,
            // even those named before them.
            defaults.Scramble = false;
        } else if (arg == "--unpacked") {
            defaults.Pack = false;
        } else if (arg == "--no-checksum") {
            defaults.Extended = false;
        } else {
            return UsageError("pack", "unknown option '" + arg + "'");
        }
    }
    if (output.empty()) return UsageError("pack", "needs -o OUT");

    std::vector<std::string> problems;
    std::vector<TArticleText> texts;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = inputs[i];
        // Tested with == so that the excess is reported once, at the first file over the limit;
        // the files from there on are still parsed for problems of their own.
        if (i == static_cast<size_t>(MaxIndexEntries)) {
            problems.push_back(Located(path, 1, 0,
                                       "more than " + std::to_string(MaxIndexEntries) +
                                           " articles; an index file holds at most " +
                                           std::to_string(MaxIndexEntries)));
        }
        std::vector<uint8_t> bytes;
        try {
            bytes = ReadWholeFile(path, MaxTextFile);
        } catch (const TQwiError& error) {
            problems.push_back(error.what());
            continue;
        }
        std::vector<TTextProblem> found;
        std::optional<TArticleText> text = ParseArticleText(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), defaults,
            found);
        for (const TTextProblem& problem : found)
            problems.push_back(Located(path, problem.Line, problem.Column, problem.Message));
        // A refused file adds nothing here, so texts can be shorter than inputs.
        if (text) texts.push_back(std::move(*text));
    }
    // CheckLayout pairs texts[i] with inputs[i], which only holds when no file was dropped. Its
    // offsets would also be wrong with an article left out.
    if (problems.empty()) CheckLayout(texts, inputs, problems);
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            Complain("pack", problem);
        Complain("pack", output + " not written");
        return ExitFailure;
    }

    std::vector<TArticleSource> sources;
    // Moves the bodies out instead of copying them; texts must not be used for its sources after
    // this.
    for (TArticleText& text : texts)
        sources.push_back(std::move(text.Source));
    try {
        // BuildIndexFile runs first, as the argument, so if it throws, WriteFileAtomically is
        // never entered. With no inputs, sources is empty and a file without records is still
        // written.
        WriteFileAtomically(output, BuildIndexFile(sources));
    } catch (const std::invalid_argument& error) {
        Complain("pack", output + ": " + error.what());
        return ExitFailure;
    } catch (const std::system_error& error) {
        Complain("pack", output + ": cannot write (" + error.code().message() + ")");
        return ExitFailure;
    }
    return 0;
}

} // namespace qwi

// qwi unpack FILE -d DIR: every record as an article text file that packs back the same.
#include "articletext.h"
#include "cli.h"
#include "core/body/bodyread.h"
#include "core/catalogue/indexwriter.h"
#include "core/common/filewriter.h"
#include "core/common/runerror.h"
#include "cp437.h"
#include "indexreader.h"
#include "qwierror.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace qwi {
using namespace core;

namespace {

// Splits an index file into one text file per record and then checks whether those texts would
// build the same file again. The records are read first, then every body is decoded into an
// article source and formatted as text in memory, and only after that is the output directory
// created. A body that cannot be read therefore stops the run before the disk is touched. The
// final check parses and packs the same texts in memory and compares the result with the input; a
// mismatch gives a note, not a failure.
constexpr char Help[] =
    "usage: qwi unpack FILE -d DIR\n"
    "\n"
    "Writes every record of the index file FILE into DIR (created when missing) as an\n"
    "article text file NN-title.txt, in the format qwi pack reads, with the storage of\n"
    "each body and any gap before it. Packing the files of DIR in name order rebuilds\n"
    "FILE byte for byte when qwi pack made it; unpack says so when it cannot.\n"
    "Nothing is written when a body cannot be read.\n";

// Files larger than this are not compared with their rebuilt form.
constexpr uint64_t MaxCompared = 64u * 1024u * 1024u;
// Counts the characters of the title part only; the number, its dash and ".txt" come on top.
constexpr size_t MaxSlug = 32;

// "03-using-the-reader.txt": the record number keeps name order equal to record order.
std::string TextFileName(size_t number, const std::string& title) {
    // Room for the 20 digits of the largest 64-bit size_t and the closing zero.
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%02zu", number);
    std::string slug;
    for (char c : title) {
        if (slug.size() >= MaxSlug) break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Anything but ASCII letters and digits acts as a separator. A run of separators gives one
        // dash and leading ones give none, so " A & B" becomes "a-b".
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    // A dash can be left over from closing punctuation or from the length limit: "Using the
    // Reader!" arrives here as "using-the-reader-".
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return std::string(prefix) + (slug.empty() ? "" : "-" + slug) + ".txt";
}

// Turns each entry and its decoded body into the form the packer takes, in entry order. The first
// body that fails throws, so the caller gets either all the records or none.
std::vector<TArticleSource> SourcesOf(const TIndexRecords& records) {
    std::vector<TArticleSource> sources;
    // The first body can start right after the 2 leading bytes and the entry table. From then on
    // end is the offset just past the previous body.
    uint64_t end = 2 + IndexEntrySize * records.Image.Entries.size();
    for (size_t r = 0; r < records.Image.Entries.size(); ++r) {
        const TIndexEntry& entry = records.Image.Entries[r];
        const std::string where = records.Path + ": record " + std::to_string(r + 1) + ": ";
        TArticleSource source;
        source.Title = entry.Title;
        source.Date = entry.Date;
        source.Author = entry.Author;
        source.Keywords = entry.Keywords;
        source.Department = entry.Department;
        source.OrderKey = entry.OrderKey;
        source.OrderWeight = entry.OrderWeight;
        source.OrderByWeight = entry.OrderByWeight != 0;
        source.Scramble = entry.Body.Scrambled;
        source.Pack = entry.Body.Packed;
        source.Extended = entry.Body.HasChecksum;
        // Bodies that pack laid out follow each other; a gap before one is filler.
        if (entry.Body.Offset >= end) source.Gap = static_cast<uint32_t>(entry.Body.Offset - end);
        // Follows the stored length, not the decoded one, since gaps are measured in the file.
        // With end at 1000, a body at 1010 of length 50 gets a gap of 10 and moves end to 1060.
        end = static_cast<uint64_t>(entry.Body.Offset) + entry.Body.Length;

        TBodyOutcome outcome;
        try {
            // Failure arrives in two ways: as a TRunError, reworded here with the file's path, or
            // as an outcome, checked below, where the message also names the record, counted from
            // 1.
            outcome = ReadArticleBody(BodyIn(records.Path, entry), source.Body);
        } catch (const TRunError& error) {
            throw TQwiError(records.Path + ": " + ReadFailureText(error.Code));
        }
        if (outcome == BodyChecksumFailed)
            throw TQwiError(where + "Checksum error while reading article");
        if (outcome == BodyReadFailed)
            throw TQwiError(where + "the body runs past the end of the file");
        if (outcome == BodyDamaged) throw TQwiError(where + "the article is damaged");
        sources.push_back(std::move(source));
    }
    return sources;
}

// True when packing the texts gives back exactly the file's bytes.
bool RebuildsExactly(const TIndexRecords& records, const std::vector<std::string>& texts) {
    if (records.FileSize > MaxCompared) return false;
    std::vector<TArticleSource> again;
    for (const std::string& text : texts) {
        std::vector<TTextProblem> problems;
        // Parsing starts from a default TStorage and not from the records, so a storage setting
        // survives only if the text itself carries it. That is what makes this a real test of the
        // written texts.
        std::optional<TArticleText> parsed = ParseArticleText(text, TStorage{}, problems);
        if (!parsed) return false;
        again.push_back(std::move(parsed->Source));
    }
    try {
        // Sources the packer refuses with invalid_argument count as not rebuilding, so the caller
        // prints its note instead of failing after the files are already written.
        return BuildIndexFile(again) == ReadWholeFile(records.Path, MaxCompared);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace

int RunUnpack(const TArguments& args) {
    if (WantsHelp(args)) return PrintHelp(Help);
    std::optional<std::string> directory;
    TArguments operands;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A lone "-" is an operand because of the length test, and after "--" even words that
        // start with a dash are.
        if (optionsEnded || args[i].size() < 2 || args[i][0] != '-') {
            operands.push_back(args[i]);
        } else if (args[i] == "--") {
            optionsEnded = true;
        } else if (args[i] == "-d" || args[i] == "--directory") {
            if (i + 1 == args.size()) return UsageError("unpack", args[i] + " needs a directory");
            // Takes the next word whatever it looks like and steps over it, so it is not read
            // again as an option or operand. If -d is given twice, the last one counts.
            directory = args[++i];
        } else {
            return UsageError("unpack", "unknown option '" + args[i] + "'");
        }
    }
    if (operands.size() != 1) return UsageError("unpack", "needs exactly one FILE");
    if (!directory) return UsageError("unpack", "needs -d DIR");
    if (const int status = CheckDirectoryName("unpack", *directory); status != 0) return status;

    const TIndexRecords records = ReadCompleteIndex(operands[0]);
    // Reading and formatting finish here, before create_directories; moving the writes into this
    // stage would leave half a set of files behind a damaged body.
    const std::vector<TArticleSource> sources = SourcesOf(records);
    std::vector<std::string> texts;
    for (const TArticleSource& source : sources)
        texts.push_back(FormatArticleText(source));

    std::error_code error;
    // An existing directory is not an error for this call, so a run can go into a directory that
    // already holds files.
    std::filesystem::create_directories(*directory, error);
    if (error) throw TQwiError(*directory + ": cannot create (" + error.message() + ")");
    // texts and sources run in parallel, and i + 1 gives the file the same number that error
    // messages use for the record.
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string path =
            (std::filesystem::path(*directory) / TextFileName(i + 1, sources[i].Title)).string();
        // If one write fails, the files before it stay in place, and their names have already been
        // printed.
        try {
            WriteFileAtomically(path, std::vector<uint8_t>(texts[i].begin(), texts[i].end()));
        } catch (const std::system_error& failure) {
            throw TQwiError(path + ": cannot write (" + failure.code().message() + ")");
        }
        Print(VisibleName(path) + "\n");
    }
    if (!RebuildsExactly(records, texts))
        Complain("unpack", records.Path +
                               ": note: it was not laid out by qwi pack, so packing these "
                               "texts will not rebuild it byte for byte");
    // The note above does not change the status: the texts are complete even when they would pack
    // to different bytes.
    return 0;
}

} // namespace qwi

/*
 * Walks a disk's index files in the order IndexFileNames gives them, reading just the head of each
 * and adding to one running summary. The first failure ends the walk and becomes the summary's
 * Problem, while the totals of the files before it stay. The two text helpers word that failure.
 */
#include "core/archive/summary.h"

#include <array>
#include <new>
#include <optional>

#include "core/catalogue/indexfile.h"
#include "core/catalogue/loader.h"
#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"

namespace core {

namespace {

// The name of a file within its disk: the path up to the disk is the same for every file.
std::string WithinDisk(const std::string& path, const std::string& directory) {
    // The size test leaves a path equal to the directory whole instead of cutting it to nothing.
    // For directory "/m/d1", "/m/d1//A.QWI" gives "A.QWI".
    if (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0) {
        size_t at = directory.size();
        while (at < path.size() && path[at] == '/')
            ++at;
        return path.substr(at);
    }
    return path;
}

} // namespace

std::string LoadProblemText(const TRunError& error, const std::string& directory) {
    std::string text = RunErrorReason(error);
    // An error about the directory itself gets no file in brackets.
    const std::string file =
        error.FileName == directory ? "" : WithinDisk(error.FileName, directory);
    if (!file.empty()) text += " (" + file + ")";
    return UnreadableText(text);
}

std::string UnreadableText(const std::string& reason) {
    return "cannot be read: " + reason;
}

TDiskSummary SummarizeDisk(const std::string& directory) {
    TDiskSummary summary;
    // An empty directory stays empty: adding a slash would turn the names into paths from the
    // root.
    const std::string prefix =
        directory.empty() || directory.back() == '/' ? directory : directory + "/";
    bool titled = false;
    try {
        for (const std::string& name : IndexFileNames(directory)) {
            std::array<uint8_t, 2 + IndexEntrySize> head{};
            const std::string path = prefix + name;
            TBinaryFile file(path, path);
            const size_t got = file.Read(head.data(), head.size());
            // A file shorter than the head counts as the bytes actually read; the rest of head
            // stays zero.
            const uint64_t size = got < head.size() ? got : file.OpenedSize();
            const std::optional<size_t> records = RecordCount(head.data(), size, path);
            // Counted only after RecordCount returns, so a file that throws is in none of the
            // totals.
            ++summary.IssueFiles;
            summary.Bytes += file.OpenedSize();
            if (!records) continue;
            const size_t count = *records;
            summary.Articles += static_cast<uint32_t>(count);
            // A flag, not a test of FirstTitle, so an empty first title is not replaced by a later
            // file's.
            if (count > 0 && !titled) {
                titled = true;
                // The first record is the first of the scrambled block: its key starts there.
                Descramble(head.data() + 2, IndexEntrySize);
                summary.FirstTitle = DecodeIndexEntry(head.data() + 2).Title;
            }
        }
    } catch (const TRunError& error) {
        summary.Problem = LoadProblemText(error, directory);
    } catch (const std::bad_alloc&) {
        // Running out of memory also ends as a Problem, with no file named.
        summary.Problem = UnreadableText(RunErrorMeaning(203));
    }
    return summary;
}

} // namespace core

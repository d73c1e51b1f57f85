// What the Magazines list shows of a disk, read from the index files' counts and first
// records only: the disk's catalogue is loaded when it is opened or searched.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct TDiskSummary {
    uint32_t IssueFiles = 0; // the index files a load would read
    uint32_t Articles = 0;   // the records they declare
    uint64_t Bytes = 0;      // their sizes together
    std::string FirstTitle;  // the title of the first record read
    // "" when the disk loads; else why not ("cannot be read: Read past end of file
    // (ISSUE04.QWI)"), and the disk cannot be opened.
    std::string Problem;

    bool Loads() const { return Problem.empty(); }
};

// The summary of the magazine in directory. A file the loader would stop at makes the
// disk's Problem, named by its name within the directory; a file the loader skips (more
// than MaxIndexEntries records) is counted with no articles.
TDiskSummary SummarizeDisk(const std::string& directory);

// "cannot be read: <reason>".
std::string UnreadableText(const std::string& reason);

class TRunError;
// "cannot be read: <reason> (<file>)" for a failure of loading the magazine in directory,
// the file named within the directory.
std::string LoadProblemText(const TRunError& error, const std::string& directory);

} // namespace core

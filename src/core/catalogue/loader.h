// Catalogue loading: which index files are read, in which order, and how records are filed.
#pragma once

#include "core/catalogue/catalogue.h"
#include "core/common/binaryfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// An index file opened and found sound (its count and the length of its table), its records
// not read yet: start-up checks every file before it takes the screen and files the records
// after the first frame.
struct TCheckedIndexFile {
    std::unique_ptr<TBinaryFile> File;
    std::string Name;       // as the directory lists it
    std::string ReportName; // as it was opened and is reported
    size_t Count = 0;
};

struct TLoadReport {
    int SkippedForDepartments = 0; // records that would have needed a 26th department
    int SkippedForArticles = 0;    // records that would have needed a 65th article
    int Skipped() const { return SkippedForDepartments + SkippedForArticles; }
};

// A record the catalogue had no room for, kept for a load that wants every record.
struct TSkippedRecord {
    std::string Department; // its department's name, cut to the stored length
    bool OrderByWeight = false;
    TArticle Article;
};

// Reads index files into one catalogue, which it files records into as they come. It keeps
// where each department name was last found, so it lives for one load.
class TCatalogueLoader {
  public:
    explicit TCatalogueLoader(TCatalogue& catalogue) : Catalogue(catalogue) {}

    // Reads every file IndexFileNames gives, in that order.
    void ScanIndexFiles(const std::string& directory);
    void ReadIndexFile(const std::string& directory, const std::string& name);
    // ReadIndexFile over a whole file already in memory (tools, fuzzing): the same checks, the
    // same reReadPastEnd for a short image, the same skip of a count above MaxIndexEntries.
    void ReadIndexImage(std::span<const uint8_t> file, const std::string& name);

    // Department number (1 or more) for a name, compared after UpperCopy; creates it when
    // new. Returns 0 when a new department would exceed MaxDepartments.
    int FindOrCreateDepartment(std::string_view name);

    // Orders every department: the last step of a load.
    void SortDepartments();

    // ScanIndexFiles in two steps, each file opened once: the first fails as ScanIndexFiles
    // would, before any record is filed; the second reads and files the records (TRunError
    // 100 for a file that has become shorter since) and closes the files.
    std::vector<TCheckedIndexFile> CheckIndexFiles(const std::string& directory);
    void FileCheckedIndexFiles(std::vector<TCheckedIndexFile>& files);

    TLoadReport Report;
    // Where the records the catalogue has no room for go, in the order they come, when set.
    std::vector<TSkippedRecord>* Skipped = nullptr;

  private:
    void FileTable(uint8_t* table, size_t count, const std::string& name);
    void FileRecord(const uint8_t* record, const std::string& name, size_t number);
    void Skip(const uint8_t* record, const std::string& name, size_t number);

    TCatalogue& Catalogue;
    // Where a department name was last found (number, 0 none), by its length and last bytes
    // with letter case folded. Only a hint: it is checked before use, the scan stays the rule.
    std::array<int16_t, 64> NameHints{};
};

// The catalogue of the index files of `directory` (kept as its Directory), every department
// ordered; `report` receives what did not fit. Throws TRunError on the failures that stop the
// program.
TCatalogue LoadCatalogue(const std::string& directory, TLoadReport& report);
TCatalogue LoadCatalogue(const std::string& directory = ".");

// The names of the index files of `directory` in reading order: the chosen DOFIRST file first
// (under its real name: without an entry of exactly the chosen name, the one that differs from
// it in letter case only and comes first in byte order, capitals before small letters), then
// every other "*.QWI" entry in directory order. Throws reFileNotFound when the chosen DOFIRST
// name has no regular file.
std::vector<std::string> IndexFileNames(const std::string& directory);

// The record count an index file starts with (`file` its first bytes), `size` being all the
// bytes the file has, or those read of it when fewer: none for a count past MaxIndexEntries,
// whose file a load skips; TRunError reReadPastEnd, naming `name`, for a file too short for
// its count. A file is sound for a load exactly when this returns.
std::optional<size_t> RecordCount(const uint8_t* file, uint64_t size, const std::string& name);

// The value of a DOFIRST extension: optional sign, decimal digits or "$" and hex digits;
// anything else, or a value outside 16 bits, is 0.
int DofirstExtensionValue(const std::string& extension);

} // namespace core

// Catalogue loading: which index files are read, in which order, and how records are filed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TLoadReport {
    int SkippedForDepartments = 0; // records that would have needed a 26th department
    int SkippedForArticles = 0;    // records that would have needed a 65th article
    int Skipped() const { return SkippedForDepartments + SkippedForArticles; }
};

// Fills the catalogue from the index files of `directory` (the program passes ".") and
// orders every department. Throws TRunError on the failures that stop the program.
TLoadReport LoadCatalogue(const std::string& directory = ".");

// The names of the index files of `directory` in reading order: the chosen DOFIRST file first
// (under its real name), then every other "*.QWI" entry in directory order. Throws TRunError 2
// when the chosen DOFIRST name has no regular file.
std::vector<std::string> IndexFileNames(const std::string& directory);

// Reads every file IndexFileNames gives, in that order.
void ScanIndexFiles(const std::string& directory, TLoadReport& report);
void ReadIndexFile(const std::string& directory, const std::string& name, TLoadReport& report);

// ReadIndexFile over a whole file already in memory (tools, fuzzing): the same checks, the
// same TRunError 100 for a short image, the same skip of a count above MaxIndexEntries.
void ReadIndexImage(std::span<const uint8_t> file, const std::string& name, TLoadReport& report);

// The value of a DOFIRST extension: optional sign, decimal digits or "$" and hex digits;
// anything else, or a value outside 16 bits, is 0.
int DofirstExtensionValue(const std::string& extension);

// Department number (1 or more) for a name, compared after UpperCopy; creates it when new.
// Returns 0 when a new department would exceed MaxDepartments.
int FindOrCreateDepartment(std::string_view name);

} // namespace core

// Catalogue loading: which index files are read, in which order, and how records are filed.
#pragma once

#include <string>

struct TLoadReport {
    int SkippedForDepartments = 0; // records that would have needed a 26th department
    int SkippedForArticles = 0;    // records that would have needed a 65th article
    int Skipped() const { return SkippedForDepartments + SkippedForArticles; }
};

// Fills the catalogue from the index files of `directory` (the program passes ".") and
// orders every department. Throws TRunError on the failures that stop the program.
TLoadReport LoadCatalogue(const std::string& directory = ".");

// The names of the index files LoadCatalogue reads, in reading order.
void ScanIndexFiles(const std::string& directory, TLoadReport& report);
void ReadIndexFile(const std::string& directory, const std::string& name, TLoadReport& report);

// Department number (1 or more) for a name, compared after UpperCopy; creates it when new.
// Returns 0 when a new department would exceed MaxDepartments.
int FindOrCreateDepartment(const std::string& name);

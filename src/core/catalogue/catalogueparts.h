// A catalogue of any size held as catalogues of the reader's size, so that the search and the
// statistics, which walk the reader's catalogue, walk it too.
#pragma once

#include "core/catalogue/catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Where a department of a part stands in the whole catalogue: the whole department's number,
// and how many of its articles come before this part's first one.
struct TPartDepartment {
    uint32_t Department = 0;
    uint32_t ArticlesBefore = 0;
};

// Departments of a part are slices of the whole catalogue's, in its order: walking the parts
// in turn, each department and article in turn, walks the whole catalogue in order.
struct TCataloguePart {
    TCatalogue Catalogue;
    std::vector<TPartDepartment> Departments; // of department n at n - 1
};

// The reader's catalogue as the one part of itself.
TCataloguePart WholePart(TCatalogue catalogue);

// Every record of the index files of directory, the files chosen and read as LoadCatalogue
// reads them, past the reader's limits: departments in the order their names are first met
// (letter case ignored, as the loader compares them), the articles of each in its order rule
// as if it had no limit. Throws TRunError on the failures that stop LoadCatalogue.
std::vector<TCataloguePart> LoadAllRecords(const std::string& directory);

} // namespace core

// Bytes as an index file: the table decoder, then the loader's own path into the catalogue
// (twice, so department and article capacities overflow), then ordering.
#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"
#include "core/catalogue/loader.h"
#include "core/catalogue/ordering.h"
#include "core/common/runerror.h"
#include "core/common/text.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

using namespace core;

// The table is decoded once on its own, and that image is the yardstick: the loader, given the
// same bytes, must fail or succeed as its status says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    TIndexImage image = DecodeIndexImage(file);
    Check(image.Status != IndexImageOk || image.Entries.size() == image.Count);
    for (const TIndexEntry& entry : image.Entries) {
        Check(entry.Title.size() <= 40 && entry.Date.size() <= 5 && entry.Author.size() <= 25 &&
              entry.Keywords.size() <= 80 && entry.Department.size() <= 50);
    }

    // Both passes share one catalogue and one loader, so the second adds to what the first filed.
    TCatalogue catalogue;
    TCatalogueLoader loader(catalogue);
    for (int pass = 0; pass < 2; ++pass) {
        try {
            loader.ReadIndexImage(file, "FUZZ.QWI");
            Check(image.Status != IndexImageShort);
        } catch (const TRunError& error) {
            // Only a short image may throw, and only with this code; any other status must let the
            // call return.
            Check(error.Code == reReadPastEnd && image.Status == IndexImageShort);
        }
    }
    int filed = 0;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        SortDepartment(catalogue.Department(d));
        const TDepartment& department = catalogue.Department(d);
        Check(department.Count >= 1 && department.Count <= MaxArticles);
        Check(department.Name.size() <= MaxDepartmentName);
        // Looking back only still covers each pair once: department 3 is compared with 1 and 2.
        for (int other = 1; other < d; ++other) {
            Check(!SameUpper(catalogue.Department(other).Name, department.Name));
        }
        filed += department.Count;
    }
    Check(catalogue.Count() <= MaxDepartments);
    if (image.Status == IndexImageOk) {
        // Each entry is filed or skipped once per pass, so a count of 3 must give 6 in all.
        Check(filed + loader.Report.Skipped() == 2 * static_cast<int>(image.Count));
    }
    return 0;
}
